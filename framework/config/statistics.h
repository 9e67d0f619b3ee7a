#pragma once
// Statistics: whether the rating request was shown, stored as the integer setting
// "RatingRequestShown" (1 / 0; read once when created, default 0; the setter writes without
// flushing).
#include "framework/core/singleton.h"

namespace Tavik {

class Statistics : public Singleton<Statistics> {
 public:
  static constexpr const char* RATING_REQUEST_SHOWN = "RatingRequestShown";
  bool RatingRequestShown() const { return ratingRequestShown; }
  void SetRatingRequestShown(bool value);
  bool ratingRequestShown = false;

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
