/*
 * Checks a fixed table of screens against the packaged scenes. ValidateMetaScreens turns each
 * entry's id into a scene name, reports an error when the content does not list that name, and
 * otherwise parses the scene text and lets Carries search the tree for the paired component. A
 * failed entry adds one error to the caller's status and the loop goes on, so one run covers the
 * whole table.
 */
#include "meta/meta_validation.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/screens/scene_id.h"
#include "platform/data/content.h"
#include "platform/data/content_error.h"

namespace Tavik {

namespace {

struct ScreenSpec {
  SceneID id;
  const char* component;
};

constexpr ScreenSpec kScreens[] = {
    {SceneID::Reward, "RewardPopup"},          {SceneID::SkinReward, "UISkinReward"},
    {SceneID::WeaponReward, "UIWeaponReward"}, {SceneID::ChestRoom, "UIOpenChest"},
    {SceneID::BonusLevelPopup, "UIBonusLevel"}, {SceneID::LosePopup, "UILose"},
    {SceneID::LosePopupC, "UILoseC"},          {SceneID::LosePopup4, "UILose4"},
    {SceneID::LosePopupFree, "UILoseFree"},
};

// Whether any object of the scene text carries a component of type `type`.
bool Carries(const nlohmann::json& node, const std::string& type) {
  if (node.is_object()) {
    // Component entries are matched here and left out of the walk below, so a "type" string nested
    // inside a component's own data does not count.
    if (auto c = node.find("components"); c != node.end() && c->is_array())
      for (const auto& comp : *c)
        if (comp.is_object() && comp.value("type", std::string()) == type) return true;
    for (const auto& [key, value] : node.items())
      if (key != "components" && Carries(value, type)) return true;
  } else if (node.is_array()) {
    for (const auto& v : node)
      if (Carries(v, type)) return true;
  }
  return false;
}

}  // namespace

void ValidateMetaScreens(engine::Content& content, engine::ContentStatus& status) {
  const std::vector<std::string> scenes = content.SceneNames();
  for (const ScreenSpec& s : kScreens) {
    const std::string name = SceneNames::GetSceneName(s.id);
    const std::string file = "scenes/" + name + ".scene.json";
    if (std::find(scenes.begin(), scenes.end(), name) == scenes.end()) {
      status.Error(file, "", "", "the screen '" + name + "' is missing: the game opens it");
      continue;
    }
    std::string text;
    std::string err;
    nlohmann::json json;
    // With exceptions off, bad text parses to a discarded value; a failed load leaves json null,
    // where Carries finds nothing. Both end in the same error.
    if (content.LoadText("scenes/" + name, text, &err)) json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !Carries(json, s.component))
      status.Error(file, "", "", "the screen '" + name + "' carries no " + s.component);
  }
}

}  // namespace Tavik
