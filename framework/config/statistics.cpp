/*
 * Keeps one flag both in memory and in the key-value store; creation loads it and the setter
 * updates both.
 */
#include "framework/config/statistics.h"

#include "platform/storage/key_value_store.h"

namespace Tavik {

void Statistics::OnCreate() {
  ratingRequestShown = engine::KeyValueStore::Shared().GetInt(RATING_REQUEST_SHOWN, 0) > 0;
}

void Statistics::SetRatingRequestShown(bool value) {
  ratingRequestShown = value;
  engine::KeyValueStore::Shared().SetInt(RATING_REQUEST_SHOWN, value ? 1 : 0);
}

}  // namespace Tavik
