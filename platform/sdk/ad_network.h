#pragma once
// AdNetwork: the local stand-in for the ad mediation SDK (no mediation SDK exists for Linux).
//
// Usage:
//   engine::AdNetwork& ads = engine::AdNetwork::Get();
//   auto s1 = ads.events.sdkInitialized.Subscribe([] { ... });
//   auto s2 = ads.events.rewardedReceivedReward.Subscribe([](const engine::AdInfo& ad) { ... });
//   ads.SetSdkKey(key);
//   ads.Initialize();
//   ads.LoadRewarded(unitId);                    // later: rewardedLoaded or rewardedLoadFailed
//   if (ads.IsRewardedReady(unitId)) ads.ShowRewarded(unitId);
//
// Behaviour (what the game relies on, in the order a real network gives it)
// - Callbacks are never raised inside the call that causes them: they are queued and delivered
//   on the main thread by a frame hook (input phase) of the current world, once their real-time
//   delay has passed (real time since start-up: ads run while the time scale is 0). A delay of 0
//   delivers at the next frame. Callbacks due together are delivered in the order they were queued.
// - Initialize: with a non-empty SDK key (and, when settings.expectedSdkKey is set, that key),
//   sdkInitialized follows after settings.initLatency. A missing or wrong key is logged as an
//   error and the SDK never reports itself initialised.
// - Load: after settings.loadLatency, loaded (the unit becomes ready) or load failed. The result
//   is the next scripted one (ScriptLoads) when any is queued, else settings' fill for the format;
//   loads before initialisation or while the network is unreachable fail. A load of a unit that
//   is already loading is ignored; a load of a ready unit reports loaded again.
// - Show: a unit that is not ready answers displayFailed (code -24); with settings.displayFails
//   the ad is used up and displayFailed follows. Otherwise the ad is used up (not ready until
//   loaded again) and displayed follows. While it shows, Click() raises clicked and Close() (the
//   close control) ends it: a rewarded ad raises receivedReward first when its countdown
//   (settings.adDuration) has run out, then hidden. With settings.autoClose (the default, for
//   headless runs and tests) the ad closes by itself: after adDuration real seconds when
//   settings.rewardedOutcome is Watched, after half of it when it is ClosedEarly.
// - ExpireReady(format) drops every ready ad of a format at once (an ad that expired between a
//   readiness check and the show).
// - A presenter (SetPresenter) is told when an ad starts and stops showing, so the windowed game
//   can draw a full-screen placeholder with the countdown and a close control that calls Close().
// - networkReachable is a setting; IsNetworkReachable() reads it.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace engine {

class World;

enum class AdFormat { Interstitial, Rewarded };

struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName = "LocalNetwork";
};
struct AdError {
  int code = 0;
  std::string message;
};

enum class RewardedOutcome { Watched, ClosedEarly };

struct AdNetworkSettings {
  std::string expectedSdkKey;  // empty: any non-empty key is accepted
  double initLatency = 0.0;    // real seconds
  double loadLatency = 0.0;    // real seconds
  bool interstitialFill = true;
  bool rewardedFill = true;
  bool displayFails = false;
  RewardedOutcome rewardedOutcome = RewardedOutcome::Watched;
  double adDuration = 5.0;  // real seconds: an interstitial's length, a rewarded video's countdown
  bool autoClose = true;
  bool networkReachable = true;
};

class AdNetwork {
 public:
  static AdNetwork& Get();

  struct Events {
    Event<> sdkInitialized;
    Event<const AdInfo&> interstitialLoaded;
    Event<const std::string&, const AdError&> interstitialLoadFailed;
    Event<const AdInfo&, const AdError&> interstitialDisplayFailed;
    Event<const AdInfo&> interstitialDisplayed;
    Event<const AdInfo&> interstitialClicked;
    Event<const AdInfo&> interstitialHidden;
    Event<const AdInfo&> rewardedLoaded;
    Event<const std::string&, const AdError&> rewardedLoadFailed;
    Event<const AdInfo&, const AdError&> rewardedDisplayFailed;
    Event<const AdInfo&> rewardedDisplayed;
    Event<const AdInfo&> rewardedClicked;
    Event<const AdInfo&> rewardedHidden;
    Event<const AdInfo&> rewardedReceivedReward;
  } events;

  AdNetworkSettings& settings() { return settings_; }
  void Configure(const AdNetworkSettings& settings) { settings_ = settings; }

  // --- SDK operations ---
  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdFormat::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }
  void LoadRewarded(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedReady(const std::string& adUnitId) const { return IsReady(AdFormat::Rewarded, adUnitId); }
  void ShowRewarded(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }
  bool IsNetworkReachable() const { return settings_.networkReachable; }

  // --- The showing ad ---
  bool showing() const { return showing_; }
  const AdInfo& showingAd() const { return showingAd_; }
  // Real seconds left of the countdown (0 when nothing shows or it ran out).
  double CountdownRemaining() const;
  void Click();
  void Close();

  // --- Scripting (tests, headless runs) ---
  // The next loads of a format succeed (true) or fail (false) in this order, before the fill
  // settings apply again.
  void ScriptLoads(AdFormat format, std::vector<bool> results);
  void ExpireReady(AdFormat format);
  // Delivers the callbacks that are due now (the frame hook calls it).
  void Pump();
  // Number of SDK calls of each kind so far (tests).
  int loadRequests(AdFormat format) const { return loadRequests_[Index(format)]; }
  int showRequests(AdFormat format) const { return showRequests_[Index(format)]; }

  struct Presenter {
    std::function<void(const AdInfo&)> started;
    std::function<void()> stopped;
  };
  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  // Back to a fresh SDK with default settings (subscribed handlers stay).
  void Reset();

 private:
  static int Index(AdFormat f) { return f == AdFormat::Interstitial ? 0 : 1; }
  void Load(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId);
  void Queue(double delay, std::function<void()> callback);
  void EnsureHooked();
  double Now() const;
  void Finish();

  struct Pending {
    double due;
    std::uint64_t order;
    std::function<void()> callback;
  };
  AdNetworkSettings settings_;
  std::string sdkKey_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::map<std::string, bool> ready_[2];
  std::map<std::string, bool> loading_[2];
  std::deque<bool> scripted_[2];
  int loadRequests_[2] = {0, 0};
  int showRequests_[2] = {0, 0};
  std::vector<Pending> pending_;
  std::uint64_t nextOrder_ = 0;
  bool showing_ = false;
  AdInfo showingAd_;
  double showStart_ = 0.0;
  std::uint64_t showSerial_ = 0;
  Presenter presenter_;
  World* hookedWorld_ = nullptr;
  Subscription hook_;
};

}  // namespace engine
