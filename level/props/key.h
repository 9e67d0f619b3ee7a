#pragma once
// Key: marks a level's key pickup. The level reads whether an active one lies under its
// template (Level::HasKey); the component itself does nothing.
#include "platform/core/component.h"

namespace Tavik {
class Key : public engine::Component {};
}  // namespace Tavik
