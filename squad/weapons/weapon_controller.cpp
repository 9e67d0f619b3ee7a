/*
 * Fills a unit's weapon slot from an id: it finds the definition, then the template the definition
 * names, builds the weapon under the holder and only then removes what was there. Equip serves
 * both the played and the shop variant, which differ in template prefix and in whether the change
 * event is raised. Equip reports a missing definition, template or holder by throwing, and
 * EquipProfileWeapon turns that into a log line. Animation overrides are an extra: if they cannot
 * be read, the weapon is equipped all the same.
 */
#include "squad/weapons/weapon_controller.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/config/experiment_manager.h"
#include "framework/profile/profile.h"
#include "framework/profile/weapon_data.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "squad/units/baby.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_list.h"

namespace Tavik {

namespace {
constexpr const char* kDataError = "weapon data not exist NAME:";
constexpr const char* kModelError = "weapon model not exist NAME:";

// The override controller the definition names, on top of the animator's controller; nullptr
// when the definition names none or it cannot be read (logged).
std::shared_ptr<engine::AnimatorOverrideController> LoadOverride(const WeaponData& data, engine::Animator& animator,
                                                                 engine::Content& content) {
  // An override needs a base controller to sit on, so without one the named file is not even read.
  // Neither case is logged.
  if (data.Animator.empty() || !animator.runtimeAnimatorController()) return nullptr;
  std::string text, error;
  if (!content.LoadText(data.Animator.id, text, &error)) {
    engine::Log::Warning("weapon animator not loaded: " + data.Animator.id + " " + error);
    return nullptr;
  }
  // With exceptions switched off, a syntax error comes back as a discarded value, which must be
  // tested before the JSON is used.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Warning("weapon animator is not JSON: " + data.Animator.id);
    return nullptr;
  }
  // Read in place (never copied): a file nested thousands deep costs no deep recursion.
  auto overrides = engine::AnimatorOverrideController::Make(animator.runtimeAnimatorController());
  const auto clips = json.find("clips");
  // Without a clips array the result is an override that replaces nothing, not nullptr, so the
  // caller still installs it.
  if (clips == json.end() || !clips->is_array()) return overrides;
  for (std::size_t i = 0; i < clips->size(); ++i) {
    const nlohmann::json& clip = (*clips)[i];
    const bool isObject = clip.is_object();
    // clip.end() stands for an absent field in all four look-ups, and also for every field of an
    // entry that is not an object.
    const auto original = isObject ? clip.find("original") : clip.end(), name = isObject ? clip.find("name") : clip.end(),
               length = isObject ? clip.find("length") : clip.end(), loop = isObject ? clip.find("loop") : clip.end();
    // Only "original" is required; the others may be absent but not of the wrong type. An entry
    // with "length": "0.6" is skipped because the length is text, and the loop goes on to the next
    // one.
    if (!isObject || original == clip.end() || !original->is_string() || (name != clip.end() && !name->is_string()) ||
        (length != clip.end() && !length->is_number()) || (loop != clip.end() && !loop->is_boolean())) {
      engine::Log::Warning("weapon animator " + data.Animator.id + ": clip " + std::to_string(i) +
                           " skipped (expected \"original\" and \"name\" texts, a number \"length\", a true/false \"loop\")");
      continue;
    }
    engine::AnimationClip replacement;
    if (name != clip.end()) replacement.name = name->get<std::string>();
    // An entry holding only "original" keeps the default name and gets a length of 1.0 and no
    // looping.
    replacement.length = length != clip.end() ? length->get<float>() : 1.0f;
    replacement.loop = loop != clip.end() && loop->get<bool>();
    overrides->SetClip(original->get<std::string>(), replacement);
  }
  return overrides;
}
}  // namespace

engine::Event<Weapon&>& WeaponController::OnWeaponChanged() {
  static engine::Event<Weapon&> event;
  static bool seeded = [] {
    event.Subscribe([](Weapon&) {}).Detach();
    return true;
  }();
  (void)seeded;
  return event;
}
namespace {
// A new game's event starts as the first game's: with one empty handler.
const engine::ProcessReset resetWeaponChanged{[] {
  // The static flag in OnWeaponChanged has already run and will not seed again, so the empty
  // handler is put back by hand after Clear.
  WeaponController::OnWeaponChanged().Clear();
  WeaponController::OnWeaponChanged().Subscribe([](Weapon&) {}).Detach();
}};
}  // namespace

bool WeaponController::WeaponExists(const std::string& weaponName) {
  engine::Content* content = engine::Content::Current();
  if (!content) return false;
  std::shared_ptr<const WeaponData> data = LoadWeaponData(weaponName, content);
  // The template is searched by the definition's WeaponName, not by the id passed in, so the
  // definition has to load first.
  return data && content->Find(data->WeaponName()) != nullptr;
}

void WeaponController::OnCreate() {
  if (equipOnCreate) EquipProfileWeapon(GetComponent<Baby>());
  if (engine::GameObject* holder = weaponHolder.get()) {
    // This is the holder's own pose, which equipping leaves alone, as Equip poses only the new
    // child. Without a holder the fields keep their defaults, the origin and no rotation.
    weaponLocalPoint = holder->transform().localPosition();
    weaponLocalRoate = holder->transform().localRotation();
  }
}

std::string WeaponController::EquipProfileWeapon(Baby* baby) {
  Profile* profile = Profile::Instance();
  std::string id = profile ? profile->CurrentWeapon() : std::string();
  if (!WeaponExists(id)) {
    engine::Log::Warning("Weapon '" + id + "' of the profile has no weapon; equipping " + kDefaultWeapon);
    id = kDefaultWeapon;
  }
  // WeaponExists covers neither a missing holder nor a template without a Weapon component, so
  // SetWeapon can still throw. Catching it here keeps the exception from escaping OnCreate.
  try {
    SetWeapon(id, baby);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
  return id;
}

void WeaponController::SetWeapon(const std::string& weaponName, Baby*) { Equip(weaponName, "", true); }

void WeaponController::SetPreviewWeapon(const std::string& weaponName, Baby*) {
  // A definition named "Sword" is looked up as "ShopPreview/Sword". Passing false keeps
  // OnWeaponChanged listeners from taking a shop display for a real change.
  Equip(weaponName, "ShopPreview/", false);
}

void WeaponController::Equip(const std::string& weaponName, const std::string& templatePrefix, bool raise) {
  engine::Content* content = engine::Content::Current();
  std::shared_ptr<const WeaponData> data = content ? LoadWeaponData(weaponName, content) : nullptr;
  // A missing content store ends here too, because data is then null; below this point content can
  // be used without a test.
  if (!data) throw std::runtime_error(kDataError + weaponName);
  const std::string templateId = templatePrefix + data->WeaponName();
  engine::GameObject* holder = weaponHolder.get();
  if (!content->Find(templateId) || !holder) throw std::runtime_error(kModelError + weaponName);

  // Build the new weapon beside the old one, so a broken template leaves the holder untouched.
  std::vector<engine::GameObject*> old;
  // The children are listed before the new weapon is made under the same holder; listing them
  // later would put the new one among those to destroy.
  for (engine::Transform* child : holder->transform().children()) old.push_back(&child->gameObject());
  engine::GameObject* made = content->Instantiate(templateId, holder);
  Weapon* weapon = made ? made->GetComponent<Weapon>() : nullptr;
  if (!weapon) {
    // The rejected object already hangs under the holder, so it is removed at once, leaving the
    // former children as they were.
    if (made) engine::DestroyImmediate(made);
    throw std::runtime_error(kModelError + weaponName);
  }
  for (auto it = old.rbegin(); it != old.rend(); ++it) engine::Destroy(*it);
  made->transform().SetLocalPosition(glm::vec3(0.0f));
  made->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The handle and the animator are updated before the event, so a listener that calls GetWeapon
  // gets the new weapon.
  weapon_ = engine::MakeHandle(weapon);

  if (ExperimentManager::WeaponAttackAnimation)
    if (engine::Animator* a = animator.get())
      if (auto overrides = LoadOverride(*data, *a, *content)) a->SetOverrideController(overrides);

  if (raise) OnWeaponChanged().Raise(*weapon);
}

void WeaponController::ResetWeaponPosition() {
  if (engine::GameObject* holder = weaponHolder.get()) {
    holder->transform().SetLocalPosition(weaponLocalPoint);
    holder->transform().SetLocalRotation(weaponLocalRoate);
  }
}

const std::vector<std::shared_ptr<const WeaponData>>& WeaponController::WeaponList() {
  return Tavik::WeaponList::Weapons();
}

engine::GameObject* WeaponController::LoadWeapon(const std::string& modelPath, engine::GameObject* parent) {
  engine::Content* content = engine::Content::Current();
  // Only makes the object: unlike Equip, it does not look for a Weapon component or touch the
  // slot, and it returns nullptr without content.
  return content ? content->Instantiate(modelPath, parent) : nullptr;
}

engine::GameObject* WeaponController::LoadWeaponPreview(const std::string& name, engine::GameObject* parent) {
  // The name "Default" becomes "Preview3D/DefaultPreview".
  return LoadWeapon("Preview3D/" + name + "Preview", parent);
}

}  // namespace Tavik
