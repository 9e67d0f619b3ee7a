/*
 * Counts the units in the squad template by walking its JSON, following nested templates, and
 * reports an error when there is none. The count keeps "unreadable" (-1) apart from "empty" (0),
 * so the two cases get different messages.
 */
#include "squad/group/baby_group_validation.h"

#include <nlohmann/json.hpp>

namespace Tavik {
namespace {

nlohmann::json TemplateRoot(const engine::Content& content, const std::string& id) {
  std::string text;
  if (!content.LoadText(id, text)) return nullptr;
  // With exceptions off, malformed text comes back as a discarded value, which the next line turns
  // into null.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("root")) return nullptr;
  return std::move(j["root"]);
}

// Units of an object tree, counting those an instance's template holds (the depth limit ends a
// template cycle, which the content check reports).
int CountUnits(const engine::Content& content, const nlohmann::json& object, int depth) {
  if (!object.is_object() || depth > 64) return 0;
  int count = 0;
  // An object that names a template is counted through it, and its own component list is not
  // looked at; its children are counted either way.
  if (auto t = object.find("template"); t != object.end() && t->is_string())
    count += CountUnits(content, TemplateRoot(content, t->get<std::string>()), depth + 1);
  else if (auto c = object.find("components"); c != object.end() && c->is_array())
    for (const auto& component : *c)
      if (component.is_object() && component.value("type", std::string()) == "Baby") ++count;
  if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
    for (const auto& child : *ch) count += CountUnits(content, child, depth + 1);
  return count;
}

}  // namespace

int CountBabyGroupUnits(const engine::Content& content) {
  const nlohmann::json root = TemplateRoot(content, "BabyGroup");
  // Tested here because CountUnits returns 0 for null, which would look like an empty template.
  if (root.is_null()) return -1;
  return CountUnits(content, root, 0);
}

void ValidateBabyGroupTemplate(const engine::Content& content, engine::ContentStatus& outStatus) {
  const int units = CountBabyGroupUnits(content);
  if (units < 0)
    outStatus.Error("BabyGroup", "", "", "the squad template \"BabyGroup\" is missing or unreadable");
  else if (units == 0)
    outStatus.Error("BabyGroup", "root", "", "the squad template \"BabyGroup\" holds no unit");
}

}  // namespace Tavik
