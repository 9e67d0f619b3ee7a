#pragma once
// Content check of the squad's revive template: the "BabyGroup" object template must exist and
// hold at least one unit (an object with a "Baby" component, at any depth, also inside the
// templates of its instances), or a revive could bring back nobody.
//
//   engine::ContentStatus status;
//   Tavik::ValidateBabyGroupTemplate(content, status);   // appends an error when it fails
#include "platform/data/content.h"
#include "platform/data/content_error.h"

namespace Tavik {

// The number of "Baby" components in the template (with its instances' templates), or -1 when it is missing or unreadable.
int CountBabyGroupUnits(const engine::Content& content);
void ValidateBabyGroupTemplate(const engine::Content& content, engine::ContentStatus& outStatus);

}  // namespace Tavik
