#pragma once
// The outcome of a rewarded video and of an interstitial load. A reward is granted only on
// Watched.
namespace Tavik {

enum class RewardedVideoState { Closed = 0, NotReady = 1, Failed = 2, Watched = 3 };
enum class InterstitialState { NotReady = 0, LoadFailed = 1, Available = 2 };

const char* ToString(RewardedVideoState state);

}  // namespace Tavik
