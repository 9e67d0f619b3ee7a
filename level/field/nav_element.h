#pragma once
// NavElement: marks a navigation piece; the field moves every one under the gameplay screen's
// partial-rebuild root at set-up.
#include "platform/core/component.h"

namespace Tavik {
class NavElement : public engine::Component {};
}  // namespace Tavik
