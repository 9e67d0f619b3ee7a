#pragma once
// Ads: the game's one gateway to the ad mediation SDK (engine::AdNetwork on this platform).
//
//   Tavik::Ads::Instance()->Init();                                  // after each config load
//   Tavik::Ads::Instance()->ShowInterstitial([] { Continue(); }, "reward_continue");
//   Tavik::Ads::Instance()->ShowRewardedVideo("x5", [](Tavik::RewardedVideoState s) {
//     if (s == Tavik::RewardedVideoState::Watched) GrantReward();     // only on Watched
//   });
//
// What it does
// - Init starts the SDK once (later calls do nothing). When the SDK reports itself initialised
//   the interstitial unit is loaded after interstitialLoadDelayTime seconds of scaled time, the
//   rewarded unit at once, and the capping clocks start (both last-show times = now, the plays
//   count = the profile's play count).
// - Interstitial loads make up to maxInterstitialAttempts attempts per cycle; a new cycle starts
//   after each hidden ad and at a request that passes the capping rule with no ad ready.
// - CanShowInterstitial, in order: false for a VIP, before the SDK is up, or while a load is in
//   flight; false within interstitial_reward_capping_time of the last watched rewarded video (or
//   closed substitute, or the SDK start); true once games_for_interstitial plays have been
//   finished since the last display (or the SDK start); else true when interstitial_capping_time
//   (first_interstitial_capping_time before any display this run) has passed since the last
//   display (or the SDK start). Times are real seconds since start-up.
// - While an interstitial shows, the global time scale is 0; it is 1 again when the ad hides or
//   fails to display. The caller's onFinished runs when the ad is displayed (or at once when
//   nothing is shown).
// - Rewarded videos: one request at a time (a second one is answered Closed at once); the
//   loading shield shows while the video is fetched; the callback gets Watched only when the
//   reward arrived before the ad closed. With interstitial_as_rewarded_video on and no video
//   ready, a ready interstitial stands in (its closing counts as Watched). Load failures retry
//   after 2, 4, 8, 16, 32, then 64 s of scaled time; a successful load resets the back-off.
// - Every step logs its analytics event with the placement ("place"), and the attribution
//   events fs_shown, rw_shown and rw_watched (with "placement") are tracked.
//
// Sound behaviour where the plain rules would strand a caller
// - An ad that was reported ready but is gone at the moment of showing ends the request as a
//   display failure: a rewarded request (or its substitute interstitial) answers Failed, hides
//   the shield, shows both toasts and clears the substitute flag; an interstitial request logs
//   "ad_fs_show_failed", starts a new loading cycle and runs its onFinished.
// - A stored callback is moved out and cleared before it is invoked, so a new request made from
//   inside the callback is a fresh request.
// - An exception from the SDK's show call ends the request the same way.
//
// Outside services are reached through AdsServices (SetServices); each hook left empty falls
// back to the game's own service: Profile for the play count and VIP flag, Config for the remote
// values and the SDK settings (engine::sdk::Settings) for the SDK key and the unit ids, Analytics
// for the events, AttributionTracker for the attribution events (by the tracker's tokens),
// SceneManager for the loading shield, SoundManager for pausing and resuming audio and
// engine::PhoneBridge for toasts. Tests replace them.
// Main thread only.
#include <functional>
#include <map>
#include <string>

#include "framework/core/singleton.h"
#include "framework/services/ads_types.h"
#include "platform/core/event.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/sequence/sequence.h"

namespace Tavik {

using AdsEventParams = std::map<std::string, std::string>;

// Settings and remote values Ads reads (each time it needs them). The key and the unit ids come
// from the SDK settings ("sdk.ads.sdk_key", "sdk.ads.interstitial_unit", "sdk.ads.rewarded_unit").
struct AdsConfig {
  std::string mediationSdkKey = engine::sdk::Settings().adSdkKey;
  std::string interstitialAdUnitId = engine::sdk::Settings().adInterstitialUnitId;
  std::string rewardedAdUnitId = engine::sdk::Settings().adRewardedUnitId;
  float interstitialCappingTime = 45.0f;               // "interstitial_capping_time"
  float firstInterstitialCappingTime = 30.0f;          // "first_interstitial_capping_time"
  float interstitialRewardedVideoCappingTime = 45.0f;  // "interstitial_reward_capping_time"
  int gamesForInterstitial = 10;                       // "games_for_interstitial"
  bool interstitialAsRewardedVideo = false;            // "interstitial_as_rewarded_video"
};

struct AdsServices {
  std::function<int()> playCount;  // Profile.PlayCount
  std::function<bool()> vip;       // Profile.Vip
  std::function<AdsConfig()> config;
  std::function<void(const std::string& name, const AdsEventParams& params)> logEvent;  // Analytics.LogEvent
  std::function<void(const std::string& token, const AdsEventParams& callbackParams)> trackEvent;  // AttributionTracker
  std::function<void(float opacity)> showLoading;  // SceneManager.ShowLoading (animated, no completion)
  std::function<void()> hideLoading;               // SceneManager.HideLoading
  std::function<void(const std::string& text)> showToast;
  std::function<void()> pauseAllAudio;   // default: SoundManager
  std::function<void()> resumeAllAudio;  // default: SoundManager
};

class Ads : public Singleton<Ads> {
 public:
  enum class State { NotInitialized = 0, Initializing = 1, Initialized = 2 };

  static constexpr const char* kFailMessage = "No video available at the moment. Try again later";
  static constexpr const char* kNoInternetMessage = "No internet connection. Try again";
  static constexpr const char* kShowFailedMessage = "Video failed to show. Please retry";

  // Process-wide hooks (see the note above).
  static void SetServices(AdsServices services);
  static const AdsServices& services();

  // --- Fields (settings and run state) ---
  float interstitialLoadDelayTime = 3.0f;
  int maxInterstitialAttempts = 3;
  int nInterstitialAttempts = 0;
  bool interstitialShown = false;
  bool showingInterstitial = false;
  bool requestingInterstitial = false;
  bool interstitialAsRewardedVideo = false;
  float lastInterstitialShowTime = 0.0f;
  float lastRewardedVideoShowTime = 0.0f;
  int rewardedRetryAttempt = 0;
  int nPlaysUntilLastAd = 0;
  InterstitialState interstitialState = InterstitialState::NotReady;
  std::function<void(RewardedVideoState)> rewardedVideoCallback;
  RewardedVideoState rewardedVideoState = RewardedVideoState::Closed;
  std::string rewardedVideoTriggerPlace;
  std::string interstitialTriggerPlace;
  State state = State::NotInitialized;
  std::function<void()> onIntersitialRequestProcessed;

  // --- Operations ---
  void Init();
  bool InterstitialAllowed() const { return interstitialAllowed_; }
  void SetInterstitialAllowed(bool allowed) { interstitialAllowed_ = allowed; }
  bool CanShowInterstitial() const;
  bool InterstitialValid() const;
  bool RewardedVideoReady() const;
  bool ShowInterstitial(std::function<void()> onFinished, const std::string& place);
  void ShowRewardedVideo(const std::string& place, std::function<void(RewardedVideoState)> callback);

  // The delay of the last scheduled rewarded reload (tests and diagnostics).
  float lastRewardedRetryDelay() const { return lastRetryDelay_; }

 protected:
  void OnDestroy() override;

 private:
  void InitSDK();
  void OnSdkInitialized();
  void InitializeInterstitial();
  void InitializeRewardedAds();
  engine::Coroutine LoadInterstitialWithDelay(float delay);
  engine::Coroutine LoadRewardedWithDelay(float delay);
  void LoadInterstitial(bool showImmediately);
  void RetryInterstitial();
  void ShowReadyInterstitial(std::function<void()> onFinished);
  void LoadRewardedAd();
  void OnRewardedVideoAdClosed();
  void OnRewardedVideoFailed();
  void RunInterstitialProcessed();
  void InterstitialGone();

  // SDK callbacks.
  void OnInterstitialLoadedEvent();
  void OnInterstitialFailedEvent();
  void InterstitialFailedToDisplayEvent();
  void OnInterstitialDismissedEvent();
  void HandleInterstitialDisplayed();
  void HandleInterstitialClicked();
  void OnRewardedDisplayed();
  void OnRewardedHidden();
  void OnRewardedDisplayFailed();

  float Now() const;
  AdsConfig ReadConfig() const;
  void LogEvent(const std::string& name, const std::string& place) const;
  void LogEvent(const std::string& name) const;
  void Track(const std::string& token, const AdsEventParams& params = {}) const;
  void ShowLoading() const;
  void HideLoading() const;
  void Toast(const std::string& text) const;
  std::string FailMessage() const;

  bool interstitialAllowed_ = true;
  float lastRetryDelay_ = 0.0f;
  std::vector<engine::Subscription> sdkSubscriptions_;
  std::vector<engine::Subscription> timeScaleSubscriptions_;
};

}  // namespace Tavik
