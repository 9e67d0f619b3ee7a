#pragma once
// Key: the key pickup of a level (the least declaration level play needs: the level notes
// whether an active one lies under its template; the pickup itself comes later).
#include "platform/core/component.h"

namespace Tavik {
class Key : public engine::Component {};
}  // namespace Tavik
