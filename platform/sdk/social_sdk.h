#pragma once
// Local stand-in of the social-network SDK: initialised once at start, recorded.
//
//   engine::sdk::SocialSdk::Shared().Init();   // no callbacks
//
// Init records {"call": "Init", "appId"} (the app id of the settings) in memory and in
// "social.jsonl" and logs an info line; a second Init is recorded and does nothing else.
#include "platform/sdk/sdk_runtime.h"

namespace engine::sdk {

class SocialSdk {
 public:
  static SocialSdk& Shared();
  static void ResetShared();
  void Init();
  bool initialized() const { return initialized_; }
  JsonLinesLog& log() { return log_; }

 private:
  SocialSdk();
  JsonLinesLog log_;
  bool initialized_ = false;
};

}  // namespace engine::sdk
