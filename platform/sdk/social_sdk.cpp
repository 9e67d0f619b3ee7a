/*
 * Records every Init call, while only the first since start or ResetShared sets the flag and
 * writes the info line.
 */
#include "platform/sdk/social_sdk.h"

#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/sdk/sdk_settings.h"

namespace engine::sdk {

SocialSdk::SocialSdk() : log_("social.jsonl") {}

SocialSdk& SocialSdk::Shared() {
  static SocialSdk instance;
  return instance;
}
namespace {
const ProcessReset resetShared{&SocialSdk::ResetShared};
}  // namespace

void SocialSdk::ResetShared() {
  Shared().initialized_ = false;
  Shared().log_.Clear();
}

void SocialSdk::Init() {
  const std::string appId = Settings().socialAppId;
  // Appended before the flag changes, so "again" is false for the first call and true for repeats.
  log_.Append({{"call", "Init"}, {"appId", appId}, {"again", initialized_}});
  if (initialized_) return;
  initialized_ = true;
  Log::Info("SocialSdk: initialised (" + appId + ")");
}

}  // namespace engine::sdk
