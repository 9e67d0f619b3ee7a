/*
 * Simulates an ad SDK's load, show and close cycle in real time, without contacting a network.
 * Operations change the state flags and put the resulting events into a time-stamped queue, which
 * Pump empties from a frame hook on the current world. A load has to be delivered before Show
 * accepts its unit, and one ad shows at a time. All of this state lives in one singleton, so Reset
 * is what separates one run from the next.
 */
#include "platform/sdk/ad_network.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"

namespace engine {
namespace {
const char* FormatName(AdFormat f) { return f == AdFormat::Interstitial ? "interstitial" : "rewarded"; }
}  // namespace

AdNetwork& AdNetwork::Get() {
  static AdNetwork network;
  return network;
}
namespace {
const ProcessReset resetNetwork{[] { AdNetwork::Get().Reset(); }};
}  // namespace

// Without a world the clock reads 0, so an entry queued then is stamped with its bare delay.
double AdNetwork::Now() const {
  World* w = World::Current();
  return w ? w->time().realtimeSinceStartupAsDouble() : 0.0;
}

void AdNetwork::EnsureHooked() {
  World* w = World::Current();
  if (w == nullptr) return;
  // Hooks again when the current world changed or the subscription went inactive. With no world,
  // the entry stays in pending_ until a later Queue finds one or Pump is called directly.
  if (w == hookedWorld_ && hook_.active()) return;
  hookedWorld_ = w;
  hook_ = w->AddFrameHook(FramePhase::Input, [this] { Pump(); });
}

void AdNetwork::Queue(double delay, std::function<void()> callback) {
  EnsureHooked();
  pending_.push_back(Pending{Now() + std::max(0.0, delay), nextOrder_++, std::move(callback)});
}

void AdNetwork::Pump() {
  const double now = Now();
  // Take the due callbacks out first: a callback may queue more (they wait for the next pump).
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Sorted by due time, then by queue number: due 2.0 with order 7 runs after due 2.0 with order
  // 6, and both run after due 1.5.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& p : due) Guarded("ad network callback", [&] { p.callback(); });
}

void AdNetwork::Initialize() {
  if (initialized_ || initializing_) return;
  if (sdkKey_.empty()) {
    Log::Error("[ads] Initialize without an SDK key: the SDK does not start");
    return;
  }
  if (!settings_.expectedSdkKey.empty() && sdkKey_ != settings_.expectedSdkKey) {
    Log::Error("[ads] the SDK key is not valid for this app: the SDK does not start");
    return;
  }
  initializing_ = true;
  Queue(settings_.initLatency, [this] {
    initializing_ = false;
    initialized_ = true;
    Log::Info("[ads] SDK initialised");
    events.sdkInitialized.Raise();
  });
}

void AdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  const int f = Index(format);
  ++loadRequests_[f];
  // A load already in flight returns before a scripted result is taken, though the request is
  // still counted.
  if (loading_[f][adUnitId]) return;
  bool fill;
  std::string why;
  if (!scripted_[f].empty()) {
    fill = scripted_[f].front();
    scripted_[f].pop_front();
    why = "scripted no fill";
  } else {
    fill = format == AdFormat::Interstitial ? settings_.interstitialFill : settings_.rewardedFill;
    why = "no fill";
  }
  // These checks come after the script is read, so a load that fails here still uses up one
  // scripted result.
  if (!initialized_) {
    fill = false;
    why = "SDK not initialised";
  } else if (!settings_.networkReachable) {
    fill = false;
    why = "no network";
  }
  loading_[f][adUnitId] = true;
  // The outcome is captured now; changing the settings during the latency does not alter this
  // load.
  Queue(settings_.loadLatency, [this, format, f, adUnitId, fill, why] {
    // Cleared before the event is raised, so a handler can load the same unit again straight away.
    loading_[f][adUnitId] = false;
    AdInfo info{adUnitId, format};
    if (fill) {
      ready_[f][adUnitId] = true;
      (format == AdFormat::Interstitial ? events.interstitialLoaded : events.rewardedLoaded).Raise(info);
    } else {
      AdError error{204, why};
      Log::Info(std::string("[ads] ") + FormatName(format) + " load failed: " + why);
      (format == AdFormat::Interstitial ? events.interstitialLoadFailed : events.rewardedLoadFailed)
          .Raise(adUnitId, error);
    }
  });
}

bool AdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
  if (!initialized_) return false;
  auto it = ready_[Index(format)].find(adUnitId);
  return it != ready_[Index(format)].end() && it->second;
}

void AdNetwork::Show(AdFormat format, const std::string& adUnitId) {
  const int f = Index(format);
  ++showRequests_[f];
  AdInfo info{adUnitId, format};
  auto fail = [this, format, info](int code, std::string message) {
    Log::Info(std::string("[ads] ") + FormatName(format) + " failed to display: " + message);
    Queue(0.0, [this, format, info, code, message] {
      (format == AdFormat::Interstitial ? events.interstitialDisplayFailed : events.rewardedDisplayFailed)
          .Raise(info, AdError{code, message});
    });
  };
  if (!IsReady(format, adUnitId)) return fail(-24, "ad not ready");
  // From here on the ad is spent, even when one of the next two checks refuses to show it.
  ready_[f][adUnitId] = false;
  if (showing_) return fail(-23, "another ad is showing");
  if (settings_.displayFails) return fail(-1, "display failed");

  showing_ = true;
  showingAd_ = info;
  showStart_ = Now();
  // Ties the auto-close timer to this show: if ad 1 is closed at 2 s and ad 2 starts at 3 s, ad
  // 1's timer at 5 s finds serial 2 instead of 1 and leaves ad 2 open.
  const std::uint64_t serial = ++showSerial_;
  Log::Info(std::string("[ads] showing ") + FormatName(format) + " " + adUnitId);
  if (presenter_.started) presenter_.started(info);
  Queue(0.0, [this, format, info] {
    (format == AdFormat::Interstitial ? events.interstitialDisplayed : events.rewardedDisplayed).Raise(info);
  });
  if (settings_.autoClose) {
    const bool watched = settings_.rewardedOutcome == RewardedOutcome::Watched || format == AdFormat::Interstitial;
    // With adDuration 5, a rewarded ad set to ClosedEarly closes at 2.5 s with countdown left, so
    // Close queues no reward; the other cases close at 5 s.
    const double after = watched ? settings_.adDuration : settings_.adDuration * 0.5;
    Queue(after, [this, serial] {
      if (showing_ && showSerial_ == serial) Close();
    });
  }
}

double AdNetwork::CountdownRemaining() const {
  if (!showing_) return 0.0;
  return std::max(0.0, settings_.adDuration - (Now() - showStart_));
}

void AdNetwork::Click() {
  if (!showing_) return;
  AdInfo info = showingAd_;
  Queue(0.0, [this, info] {
    (info.format == AdFormat::Interstitial ? events.interstitialClicked : events.rewardedClicked).Raise(info);
  });
}

void AdNetwork::Close() {
  if (!showing_) return;
  AdInfo info = showingAd_;
  // Must be worked out while showing_ is still true: CountdownRemaining returns 0 when nothing
  // shows, which would reward an ad closed early.
  const bool rewarded = info.format == AdFormat::Rewarded && CountdownRemaining() <= 0.0;
  showing_ = false;
  if (presenter_.stopped) presenter_.stopped();
  if (rewarded) Queue(0.0, [this, info] { events.rewardedReceivedReward.Raise(info); });
  Queue(0.0, [this, info] {
    (info.format == AdFormat::Interstitial ? events.interstitialHidden : events.rewardedHidden).Raise(info);
  });
}

void AdNetwork::ScriptLoads(AdFormat format, std::vector<bool> results) {
  for (bool r : results) scripted_[Index(format)].push_back(r);
}

void AdNetwork::ExpireReady(AdFormat format) {
  for (auto& [unit, ready] : ready_[Index(format)]) ready = false;
}

void AdNetwork::Reset() {
  settings_ = AdNetworkSettings{};
  sdkKey_.clear();
  initialized_ = initializing_ = false;
  for (int f = 0; f < 2; ++f) {
    ready_[f].clear();
    loading_[f].clear();
    scripted_[f].clear();
    loadRequests_[f] = showRequests_[f] = 0;
  }
  // Dropping the queue also cancels an initialisation, loads and auto-close timers still in
  // flight. showSerial_ and nextOrder_ keep counting.
  pending_.clear();
  showing_ = false;
  showingAd_ = AdInfo{};
  presenter_ = Presenter{};
  hook_.Reset();
  hookedWorld_ = nullptr;
}

}  // namespace engine
