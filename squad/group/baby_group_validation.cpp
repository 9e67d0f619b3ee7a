#include "squad/group/baby_group_validation.h"

#include <nlohmann/json.hpp>

namespace Tavik {
namespace {

int CountUnits(const nlohmann::json& object, int depth) {
  if (!object.is_object() || depth > 64) return 0;
  int count = 0;
  if (auto c = object.find("components"); c != object.end() && c->is_array())
    for (const auto& component : *c)
      if (component.is_object() && component.value("type", std::string()) == "Baby") ++count;
  if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
    for (const auto& child : *ch) count += CountUnits(child, depth + 1);
  return count;
}

}  // namespace

int CountBabyGroupUnits(const engine::Content& content) {
  std::string text;
  if (!content.LoadText("BabyGroup", text)) return -1;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("root")) return -1;
  return CountUnits(j["root"], 0);
}

void ValidateBabyGroupTemplate(const engine::Content& content, engine::ContentStatus& outStatus) {
  const int units = CountBabyGroupUnits(content);
  if (units < 0)
    outStatus.Error("BabyGroup", "", "", "the squad template \"BabyGroup\" is missing or unreadable");
  else if (units == 0)
    outStatus.Error("BabyGroup", "root", "", "the squad template \"BabyGroup\" holds no unit");
}

}  // namespace Tavik
