/*
 * Runs the game's interstitial and rewarded ads over one ad network: it starts loads, applies the
 * display limits and reports each outcome through a stored callback. Init starts the SDK; its
 * initialised event subscribes to the ad events, begins the first loads and then opens the class
 * for requests. Showing only starts an ad, and the network's events carry the request to its end.
 * An interstitial can stand in for a rewarded video, and the flag interstitialAsRewardedVideo then
 * steers the shared interstitial events to the rewarded side. Calls to the rest of the game go
 * through replaceable hooks, with the game's singletons as fallback.
 */
#include "framework/services/ads.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/audio/sound_manager.h"
#include "framework/config/config.h"
#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/analytics.h"
#include "framework/services/attribution_tracker.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/sdk/phone_bridge.h"

namespace Tavik {

const char* ToString(RewardedVideoState state) {
  switch (state) {
    case RewardedVideoState::Closed: return "Closed";
    case RewardedVideoState::NotReady: return "NotReady";
    case RewardedVideoState::Failed: return "Failed";
    case RewardedVideoState::Watched: return "Watched";
  }
  return "?";
}

namespace {
// The hook wins over the profile; with neither, the count is 0.
int PlayCount() {
  const auto& s = Ads::services();
  if (s.playCount) return s.playCount();
  Profile* profile = Profile::Instance();
  return profile ? profile->PlayCount() : 0;
}
bool IsVip() {
  const auto& s = Ads::services();
  if (s.vip) return s.vip();
  Profile* profile = Profile::Instance();
  return profile != nullptr && profile->Vip();
}
// A function-local static is built on first use, so callers do not depend on the order in which
// static objects are initialised.
AdsServices& ServiceStore() {
  static AdsServices services;
  return services;
}
// Puts back empty hooks on a process reset, so overrides from SetServices do not outlast it.
const engine::ProcessReset resetServices{[] { ServiceStore() = AdsServices{}; }};
std::string ParamText(const AdsEventParams& params) {
  std::string out;
  for (const auto& [k, v] : params) out += " " + k + "=" + v;
  return out;
}
}  // namespace

void Ads::SetServices(AdsServices services) { ServiceStore() = std::move(services); }
const AdsServices& Ads::services() { return ServiceStore(); }

// --- Helpers --------------------------------------------------------------------------------

float Ads::Now() const { return world().time().realtimeSinceStartup(); }

// A config hook replaces the whole result. Otherwise the AdsConfig defaults stand, with five
// values overlaid when a Config exists. Callers read it afresh for each decision, so changed
// values count from the next call.
AdsConfig Ads::ReadConfig() const {
  const auto& s = services();
  if (s.config) return s.config();
  AdsConfig values;  // the key and unit ids as the SDK settings hold them now
  if (Config* remote = Config::Instance()) {
    values.interstitialCappingTime = remote->InterstitialCappingTime();
    values.firstInterstitialCappingTime = remote->FirstInterstitialCappingTime();
    values.interstitialRewardedVideoCappingTime = remote->InterstitialRewardedVideoCappingTime();
    values.gamesForInterstitial = remote->GamesForInterstitial();
    values.interstitialAsRewardedVideo = remote->InterstitialAsRewadedVideo();
  }
  return values;
}

// An event is dropped when there is neither a hook nor an Analytics instance.
void Ads::LogEvent(const std::string& name, const std::string& place) const {
  const auto& s = services();
  AdsEventParams params{{"place", place}};
  if (s.logEvent) {
    s.logEvent(name, params);
  } else if (Analytics* analytics = Analytics::Instance()) {
    analytics->LogEvent(name, "place", place);
  }
}
void Ads::LogEvent(const std::string& name) const {
  const auto& s = services();
  if (s.logEvent) {
    s.logEvent(name, {});
  } else if (Analytics* analytics = Analytics::Instance()) {
    analytics->LogEvent(name);
  }
}
// The hook receives all parameters. The calls in this class pass none or just "placement", so the
// warning below concerns longer lists.
void Ads::Track(const std::string& token, const AdsEventParams& params) const {
  const auto& s = services();
  if (s.trackEvent) {
    s.trackEvent(token, params);
    return;
  }
  // AttributionTracker takes at most one callback parameter.
  if (params.empty()) {
    AttributionTracker::TrackEvent(token);
  } else {
    if (params.size() > 1) engine::Log::Warning("Ads: attribution " + token + " sent with its first parameter only:" + ParamText(params));
    AttributionTracker::TrackEvent(token, params.begin()->first, params.begin()->second);
  }
}
void Ads::ShowLoading() const {
  if (services().showLoading) {
    services().showLoading(0.7f);
  } else if (SceneManager* screens = SceneManager::Instance()) {
    screens->ShowLoading(true, 0.7f);
  }
}
void Ads::HideLoading() const {
  if (services().hideLoading) {
    services().hideLoading();
  } else if (SceneManager* screens = SceneManager::Instance()) {
    screens->HideLoading();
  }
}
void Ads::Toast(const std::string& text) const {
  if (services().showToast) {
    services().showToast(text);
  } else {
    engine::PhoneBridge::Get().ShowToast(text);
  }
}
// Reachability is checked when the message is needed, so the text reflects the connection at the
// moment of failure.
std::string Ads::FailMessage() const {
  return engine::AdNetwork::Get().IsNetworkReachable() ? kFailMessage : kNoInternetMessage;
}

// --- Start-up -------------------------------------------------------------------------------

void Ads::Init() {
  // InitSDK leaves NotInitialized as its first step, so a repeated call does nothing and the
  // events are not subscribed twice.
  if (state != State::NotInitialized) return;
  InitSDK();
}

void Ads::InitSDK() {
  state = State::Initializing;
  engine::AdNetwork& network = engine::AdNetwork::Get();
  // The callbacks capture a handle, not this, so an event that arrives after the object is
  // destroyed finds null and does nothing.
  auto self = engine::MakeHandle(this);
  sdkSubscriptions_.push_back(network.events.sdkInitialized.Subscribe([self] {
    if (Ads* ads = self.get()) ads->OnSdkInitialized();
  }));
  // The subscription above and the key both precede Initialize, so an initialised event raised
  // during that call is still heard.
  network.SetSdkKey(ReadConfig().mediationSdkKey);
  network.Initialize();

  // The game stops behind an interstitial.
  auto setScale = [self](float scale) {
    if (Ads* ads = self.get()) ads->world().time().SetTimeScale(scale);
  };
  // Both ways out, hidden and display failed, set the scale to 1; without the second, a failed
  // display could leave the game stopped.
  timeScaleSubscriptions_.push_back(
      network.events.interstitialDisplayed.Subscribe([setScale](const engine::AdInfo&) { setScale(0.0f); }));
  timeScaleSubscriptions_.push_back(
      network.events.interstitialHidden.Subscribe([setScale](const engine::AdInfo&) { setScale(1.0f); }));
  timeScaleSubscriptions_.push_back(network.events.interstitialDisplayFailed.Subscribe(
      [setScale](const engine::AdInfo&, const engine::AdError&) { setScale(1.0f); }));
}

void Ads::OnSdkInitialized() {
  // The state becomes Initialized last, so neither ad type can be requested before its
  // subscriptions and first load are in place.
  InitializeInterstitial();
  InitializeRewardedAds();
  state = State::Initialized;
}

void Ads::OnDestroy() {
  timeScaleSubscriptions_.clear();
  sdkSubscriptions_.clear();
}

// --- Interstitials --------------------------------------------------------------------------

void Ads::InitializeInterstitial() {
  engine::AdNetwork& network = engine::AdNetwork::Get();
  auto self = engine::MakeHandle(this);
  auto& subs = sdkSubscriptions_;
  subs.push_back(network.events.interstitialLoaded.Subscribe([self](const engine::AdInfo&) {
    if (Ads* a = self.get()) a->OnInterstitialLoadedEvent();
  }));
  subs.push_back(network.events.interstitialLoadFailed.Subscribe([self](const std::string&, const engine::AdError&) {
    if (Ads* a = self.get()) a->OnInterstitialFailedEvent();
  }));
  subs.push_back(
      network.events.interstitialDisplayFailed.Subscribe([self](const engine::AdInfo&, const engine::AdError&) {
        if (Ads* a = self.get()) a->InterstitialFailedToDisplayEvent();
      }));
  subs.push_back(network.events.interstitialHidden.Subscribe([self](const engine::AdInfo&) {
    if (Ads* a = self.get()) a->OnInterstitialDismissedEvent();
  }));
  subs.push_back(network.events.interstitialDisplayed.Subscribe([self](const engine::AdInfo&) {
    if (Ads* a = self.get()) a->HandleInterstitialDisplayed();
  }));
  subs.push_back(network.events.interstitialClicked.Subscribe([self](const engine::AdInfo&) {
    if (Ads* a = self.get()) a->HandleInterstitialClicked();
  }));

  // A positive delay puts off only the first load; the subscriptions above are already active.
  if (interstitialLoadDelayTime > 0.0f) {
    engine::StartSequence(*this, LoadInterstitialWithDelay(interstitialLoadDelayTime), "LoadInterstitialWithDelay");
  } else {
    LoadInterstitial(false);
  }
  // Limits are measured from this moment, not from zero. With 40 games already played and
  // gamesForInterstitial at 5, the games rule is first met at 45.
  nPlaysUntilLastAd = PlayCount();
  lastInterstitialShowTime = Now();
  lastRewardedVideoShowTime = Now();
}

engine::Coroutine Ads::LoadInterstitialWithDelay(float delay) {
  co_await engine::Seconds{delay};
  LoadInterstitial(false);
}

// Starts a fresh round with the attempt count at 0. While requestingInterstitial is set,
// CanShowInterstitial refuses. Passing true makes the loaded event show the ad at once with the
// stored callback.
void Ads::LoadInterstitial(bool showImmediately) {
  showingInterstitial = showImmediately;
  interstitialState = InterstitialState::NotReady;
  nInterstitialAttempts = 0;
  requestingInterstitial = true;
  engine::AdNetwork::Get().LoadInterstitial(ReadConfig().interstitialAdUnitId);
}

void Ads::OnInterstitialLoadedEvent() {
  // Cleared before a possible show, so the finished load no longer counts as under way.
  requestingInterstitial = false;
  interstitialState = InterstitialState::Available;
  if (showingInterstitial) ShowReadyInterstitial(std::move(onIntersitialRequestProcessed));
}

void Ads::OnInterstitialFailedEvent() {
  interstitialState = InterstitialState::LoadFailed;
  RetryInterstitial();
}

// Serves both load and display failures. A pending substitute ends as a failed rewarded video;
// otherwise the load is repeated at once. With maxInterstitialAttempts at 3, two failures each
// start another load and the third gives up. The flags are then cleared so that a later
// ShowInterstitial can begin a new round.
void Ads::RetryInterstitial() {
  if (interstitialAsRewardedVideo) {
    // The flag is cleared before the caller hears of it, so a request made from its callback
    // starts clean.
    interstitialAsRewardedVideo = false;
    OnRewardedVideoFailed();
    LogEvent("fs_as_rw_failed");
    return;
  }
  ++nInterstitialAttempts;
  if (nInterstitialAttempts < maxInterstitialAttempts) {
    engine::AdNetwork::Get().LoadInterstitial(ReadConfig().interstitialAdUnitId);
    return;
  }
  showingInterstitial = false;
  requestingInterstitial = false;
}

bool Ads::CanShowInterstitial() const {
  if (IsVip() || state != State::Initialized || showingInterstitial || requestingInterstitial) return false;
  const AdsConfig cfg = ReadConfig();
  const float now = Now();
  // This limit is absolute: neither enough games nor enough time below can override a recent
  // rewarded video.
  if (now - lastRewardedVideoShowTime < cfg.interstitialRewardedVideoCappingTime) return false;
  const int plays = PlayCount();
  // Either rule is enough. With 3 games and 60 seconds required, 3 games after 20 seconds pass and
  // 1 game after 60 seconds passes, but 1 game after 20 seconds does not. The first-time limit
  // applies until an interstitial has been shown.
  if (plays - nPlaysUntilLastAd >= cfg.gamesForInterstitial) return true;
  const float capping = interstitialShown ? cfg.interstitialCappingTime : cfg.firstInterstitialCappingTime;
  return now - lastInterstitialShowTime >= capping;
}

// The readiness part of CanShowInterstitial without the VIP, games and time rules; a substitute
// for a rewarded video is held only to this.
bool Ads::InterstitialValid() const {
  return state == State::Initialized && !showingInterstitial && !requestingInterstitial;
}

// When an ad is shown, onFinished runs as it appears, not when it is closed; a refusal runs it at
// once. True means the request was passed on, and it can still end without an ad.
bool Ads::ShowInterstitial(std::function<void()> onFinished, const std::string& place) {
  if (!CanShowInterstitial()) {
    if (onFinished) onFinished();
    return false;
  }
  interstitialTriggerPlace = place;
  LogEvent("ad_fs_requested", place);
  if (engine::AdNetwork::Get().IsInterstitialReady(ReadConfig().interstitialAdUnitId)) {
    showingInterstitial = false;
    ShowReadyInterstitial(std::move(onFinished));
    return true;
  }
  switch (interstitialState) {
    case InterstitialState::Available: LogEvent("ad_fs_ready", place); break;
    case InterstitialState::LoadFailed: LogEvent("ad_fs_load_failed", place); break;
    case InterstitialState::NotReady: LogEvent("ad_fs_not_ready", place); break;
  }
  // Loads for a later request; this caller is released straight away instead of waiting for the
  // result.
  LoadInterstitial(false);
  if (onFinished) onFinished();
  return false;
}

void Ads::ShowReadyInterstitial(std::function<void()> onFinished) {
  if (!interstitialAllowed_) {
    if (onFinished) onFinished();
    return;
  }
  // Kept in a member because the outcome arrives later, through the network's display events.
  onIntersitialRequestProcessed = std::move(onFinished);
  showingInterstitial = false;
  engine::AdNetwork& network = engine::AdNetwork::Get();
  const std::string unit = ReadConfig().interstitialAdUnitId;
  // Checked again because this is also reached from the loaded event, not only after the check in
  // ShowInterstitial.
  if (!network.IsInterstitialReady(unit)) {
    InterstitialGone();
    return;
  }
  try {
    network.ShowInterstitial(unit);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[ads] showing the interstitial failed: ") + e.what());
    // No display event can be counted on after an exception, so the callback is run here.
    RunInterstitialProcessed();
  }
}

void Ads::RunInterstitialProcessed() {
  // The slot is emptied before the call, so the callback runs once and may itself store a new
  // request without having it wiped. The explicit null is needed because a moved-from
  // std::function has an unspecified value.
  std::function<void()> callback = std::move(onIntersitialRequestProcessed);
  onIntersitialRequestProcessed = nullptr;
  if (callback) callback();
}

void Ads::InterstitialGone() {
  engine::Log::Warning("[ads] the interstitial reported ready is gone; the request ends as a display failure");
  LogEvent("ad_fs_show_failed");
  // Loading starts before the callback runs, so a ShowInterstitial made from it meets a request
  // under way and is refused, unless that load has already ended.
  if (!requestingInterstitial) LoadInterstitial(false);
  RunInterstitialProcessed();
}

void Ads::HandleInterstitialDisplayed() {
  // A substitute leaves the interstitial limits alone: the games mark, the last show time and
  // interstitialShown change only for a real interstitial.
  if (interstitialAsRewardedVideo) {
    LogEvent("fs_as_rw_shown", rewardedVideoTriggerPlace);
    return;
  }
  nPlaysUntilLastAd = PlayCount();
  LogEvent("ad_fs_shown", interstitialTriggerPlace);
  Track(AttributionTracker::fs_shown());
  lastInterstitialShowTime = Now();
  interstitialShown = true;
  RunInterstitialProcessed();
}

void Ads::HandleInterstitialClicked() {
  if (!interstitialAsRewardedVideo) LogEvent("ad_fs_clicked", interstitialTriggerPlace);
}

void Ads::InterstitialFailedToDisplayEvent() {
  LogEvent("ad_fs_show_failed");
  // For a substitute this ends the rewarded request. The call after it releases a plain
  // interstitial's caller; ShowRewardedVideo had already emptied that slot for a substitute.
  RetryInterstitial();
  RunInterstitialProcessed();
}

void Ads::OnInterstitialDismissedEvent() {
  if (interstitialAsRewardedVideo) {
    lastRewardedVideoShowTime = Now();
    // Interstitials have no reward event here, so being dismissed counts as watched. The state
    // must be set before the close step, which reads it.
    rewardedVideoState = RewardedVideoState::Watched;
    OnRewardedVideoAdClosed();  // clears interstitialAsRewardedVideo
  }
  LoadInterstitial(false);
}

// --- Rewarded videos ------------------------------------------------------------------------

void Ads::InitializeRewardedAds() {
  engine::AdNetwork& network = engine::AdNetwork::Get();
  auto self = engine::MakeHandle(this);
  auto& subs = sdkSubscriptions_;
  subs.push_back(network.events.rewardedLoaded.Subscribe([self](const engine::AdInfo&) {
    if (Ads* a = self.get()) a->rewardedRetryAttempt = 0;
  }));
  subs.push_back(network.events.rewardedLoadFailed.Subscribe([self](const std::string&, const engine::AdError&) {
    Ads* a = self.get();
    if (a == nullptr) return;
    ++a->rewardedRetryAttempt;
    // The wait doubles with each failure in a row: 2, 4, 8, 16, 32, then 64 seconds, where the cap
    // of 6 holds it. A successful load sets the count back to 0.
    a->lastRetryDelay_ = std::pow(2.0f, static_cast<float>(std::min(6, a->rewardedRetryAttempt)));
    engine::StartSequence(*a, a->LoadRewardedWithDelay(a->lastRetryDelay_), "LoadRewardedWithDelay");
  }));
  subs.push_back(network.events.rewardedDisplayFailed.Subscribe([self](const engine::AdInfo&, const engine::AdError&) {
    if (Ads* a = self.get()) a->OnRewardedDisplayFailed();
  }));
  subs.push_back(network.events.rewardedDisplayed.Subscribe([self](const engine::AdInfo&) {
    if (Ads* a = self.get()) a->OnRewardedDisplayed();
  }));
  subs.push_back(network.events.rewardedClicked.Subscribe([](const engine::AdInfo&) {}));
  subs.push_back(network.events.rewardedHidden.Subscribe([self](const engine::AdInfo&) {
    if (Ads* a = self.get()) a->OnRewardedHidden();
  }));
  subs.push_back(network.events.rewardedReceivedReward.Subscribe([self](const engine::AdInfo&) {
    // Only records the reward; the caller is told when the video is hidden.
    if (Ads* a = self.get()) a->rewardedVideoState = RewardedVideoState::Watched;
  }));
  LoadRewardedAd();
}

engine::Coroutine Ads::LoadRewardedWithDelay(float delay) {
  co_await engine::Seconds{delay};
  LoadRewardedAd();
}

void Ads::LoadRewardedAd() { engine::AdNetwork::Get().LoadRewarded(ReadConfig().rewardedAdUnitId); }

bool Ads::RewardedVideoReady() const {
  return state == State::Initialized && engine::AdNetwork::Get().IsRewardedReady(ReadConfig().rewardedAdUnitId);
}

void Ads::ShowRewardedVideo(const std::string& place, std::function<void(RewardedVideoState)> callback) {
  rewardedVideoTriggerPlace = place;
  LogEvent("ad_rw_clicked", place);
  // A stored callback doubles as the mark of a video in progress. A second request is answered
  // Closed and leaves the first untouched.
  if (rewardedVideoCallback) {
    if (callback) callback(RewardedVideoState::Closed);
    return;
  }
  engine::AdNetwork& network = engine::AdNetwork::Get();
  const AdsConfig cfg = ReadConfig();
  // Lets the request go ahead without a rewarded video when the config allows substitution and an
  // interstitial is ready.
  const bool substituteReady =
      cfg.interstitialAsRewardedVideo && InterstitialValid() && network.IsInterstitialReady(cfg.interstitialAdUnitId);
  if (!RewardedVideoReady() && !substituteReady) {
    LogEvent("ad_rw_not_available", place);
    if (callback) callback(RewardedVideoState::NotReady);
    Toast(FailMessage());
    return;
  }
  // A caller without a callback gets an empty one, since an empty slot would read as no request in
  // progress.
  rewardedVideoCallback = callback ? std::move(callback) : [](RewardedVideoState) {};
  // Closed is the starting result; only a reward, or a dismissed substitute, turns it into
  // Watched. A video left early therefore reports Closed.
  rewardedVideoState = RewardedVideoState::Closed;
  ShowLoading();

  try {
    if (network.IsRewardedReady(cfg.rewardedAdUnitId)) {
      network.ShowRewarded(cfg.rewardedAdUnitId);
      return;
    }
    if (cfg.interstitialAsRewardedVideo) {
      // Drops any leftover interstitial callback, so that a failed substitute does not also report
      // to an earlier interstitial's caller.
      onIntersitialRequestProcessed = nullptr;
      // Set before the show call, because the interstitial handlers read it to tell a substitute
      // from a plain interstitial.
      interstitialAsRewardedVideo = true;
      if (network.IsInterstitialReady(cfg.interstitialAdUnitId)) {
        network.ShowInterstitial(cfg.interstitialAdUnitId);
        return;
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[ads] showing the rewarded video failed: ") + e.what());
  }
  // Reported ready a moment ago, gone now: end the request as a display failure.
  engine::Log::Warning("[ads] the video reported ready is gone; the request ends as a display failure");
  // Reached when neither ad could be shown or a show call threw. The flag is cleared first so that
  // later interstitial events are not taken for a substitute's.
  interstitialAsRewardedVideo = false;
  OnRewardedVideoFailed();
}

void Ads::OnRewardedDisplayed() {
  LogEvent("ad_rw_shown", rewardedVideoTriggerPlace);
  Track(AttributionTracker::rw_shown());
  // The loading shield covered the wait since the request; the video itself is on screen now.
  HideLoading();
  if (services().pauseAllAudio) {
    services().pauseAllAudio();
  } else if (auto* sound = SoundManager::Instance()) {
    sound->PauseAllAudio();
  }
}

void Ads::OnRewardedHidden() {
  // The caller gets its result before the next video is requested.
  OnRewardedVideoAdClosed();
  LoadRewardedAd();
}

void Ads::OnRewardedDisplayFailed() {
  LogEvent("ad_rw_show_failed", rewardedVideoTriggerPlace);
  OnRewardedVideoFailed();
  LoadRewardedAd();
}

void Ads::OnRewardedVideoAdClosed() {
  // Remembered before the flag is cleared, because the event name below depends on it.
  const bool substitute = interstitialAsRewardedVideo;
  interstitialAsRewardedVideo = false;
  if (rewardedVideoState == RewardedVideoState::Watched) {
    lastRewardedVideoShowTime = Now();
    LogEvent(substitute ? "fs_as_rw_watched" : "ad_rw_watched", rewardedVideoTriggerPlace);
    Track(AttributionTracker::rw_watched(), {{"placement", rewardedVideoTriggerPlace}});
  }
  HideLoading();
  // Freeing the slot first lets the callback request another video; were it still filled, that
  // request would be answered Closed.
  std::function<void(RewardedVideoState)> callback = std::move(rewardedVideoCallback);
  rewardedVideoCallback = nullptr;
  const RewardedVideoState result = rewardedVideoState;
  if (callback) callback(result);
  if (services().resumeAllAudio) {
    services().resumeAllAudio();
  } else if (auto* sound = SoundManager::Instance()) {
    sound->ResumeAllAudio();
  }
}

// Gives the likely reason first, then reports Failed, and shows the general message after the
// callback has returned. Audio is not touched, since it is paused only once a rewarded video is
// displayed.
void Ads::OnRewardedVideoFailed() {
  Toast(FailMessage());
  HideLoading();
  std::function<void(RewardedVideoState)> callback = std::move(rewardedVideoCallback);
  rewardedVideoCallback = nullptr;
  if (callback) callback(RewardedVideoState::Failed);
  Toast(kShowFailedMessage);
}

}  // namespace Tavik
