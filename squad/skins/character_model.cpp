/*
 * Shows the features of one character index and dresses the model in a skin's textures, colour and
 * extra objects. ChangeSkin is the main path: it resets the features through UpdateModel, paints
 * the materials, then lets SkinMoreItem pick the holder for the skin, and that choice decides
 * which features stay visible. OnCreate supplies a default look only if no skin came first.
 */
#include "squad/skins/character_model.h"

#include <algorithm>

#include "framework/config/config.h"
#include "framework/config/experiment_manager.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/skin_data.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/render/texture.h"
#include "squad/skins/skin_texture.h"

namespace Tavik {

int ConfiguredCharacterIndex() {
  const ProfileLinks& links = GetProfileLinks();
  return links.characterIndex ? links.characterIndex() : Config::CharacterIndex;
}

namespace {
void SetActive(const engine::ObjectHandle& handle, bool active) {
  if (engine::GameObject* o = handle.get()) o->SetActive(active);
}
void SetAll(const std::vector<engine::ObjectHandle>& list, bool active) {
  for (const auto& h : list) SetActive(h, active);
}
// Null for an index outside the list, which lets the three feature lists differ in length.
const engine::ObjectHandle* At(const std::vector<engine::ObjectHandle>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[i] : nullptr;
}

struct SkinTextures {
  std::shared_ptr<engine::Texture> body;
  std::shared_ptr<engine::Texture> hand;
};
SkinTextures TexturesOf(const SkinData& skin, bool allowTest) {
  // Both test textures must be named; with just one, the normal pair is used, so body and hand
  // always come from the same set.
  if (allowTest && ExperimentManager::EnemyWithColors && skin.DefaultSkin && !skin.BodyTextureTest.empty() &&
      !skin.HandTextureTest.empty())
    return {LoadSkinTexture(skin.BodyTextureTest), LoadSkinTexture(skin.HandTextureTest)};
  return {LoadSkinTexture(skin.BodyTexture), LoadSkinTexture(skin.HandTexture)};
}
}  // namespace

bool SkinMoreItemHolder::Matches(const SkinData* skin) const {
  if (!skin || skinData.empty()) return false;
  return skinData.id == std::string(kSkinsFolder) + skin->name;
}

void SkinMoreItemHolder::Active() {
  SetAll(activeItems, true);
  SetAll(disableItems, false);
}

// Leaves disableItems hidden; those that are also model features come back through UpdateModel.
void SkinMoreItemHolder::Disable() { SetAll(activeItems, false); }

void SkinMoreItemHolder::HideDisableItems() { SetAll(disableItems, false); }

SkinMoreItemHolder* SkinMoreItem::SetSkinData(const SkinData* skin) {
  SkinMoreItemHolder* match = nullptr;
  for (SkinMoreItemHolder& holder : skinMores) {
    if (holder.Matches(skin))
      match = &holder;
    else
      holder.Disable();
  }
  // Activated only after the loop, so an object shared with a non-matching holder ends up shown,
  // whatever the holders' order. If two holders match, the earlier one is neither shown nor
  // hidden.
  if (match) match->Active();
  return match;
}

void CharacterModel::OnCreate() {
  const int index = ConfiguredCharacterIndex();
  // skinSeted guards a skin applied before creation, whose features would otherwise be replaced by
  // the configured ones.
  if (index >= 0 && index < IndexCount() && !skinSeted) UpdateModel(index);
  if (!skinMoreItem) skinMoreItem = engine::MakeHandle(GetComponent<SkinMoreItem>());
}

void CharacterModel::UpdateModel(int index) {
  // The longest list sets the count so that nothing stays visible: with 6 heads, 8 mandatory heads
  // and 4 tails, 8 rounds run. Index 6 would then show nothing, because headFeatures alone sets
  // the valid range.
  const int count = std::max({IndexCount(), static_cast<int>(mandatoryHeadFeatures.size()),
                              static_cast<int>(tailFeatures.size())});
  for (int i = 0; i < count; ++i) {
    if (auto* h = At(mandatoryHeadFeatures, i)) SetActive(*h, false);
    if (auto* h = At(headFeatures, i)) SetActive(*h, false);
    if (auto* h = At(tailFeatures, i)) SetActive(*h, false);
  }
  if (index < 0 || index >= IndexCount()) return;
  if (auto* h = At(mandatoryHeadFeatures, index)) SetActive(*h, true);
  if (auto* h = At(headFeatures, index)) SetActive(*h, true);
  if (!isBoss)
    if (auto* h = At(tailFeatures, index)) SetActive(*h, true);
}

void CharacterModel::ChangeSkin(const SkinData* skin, int modelIndex) {
  if (!skin) return;
  skinSeted = true;
  // Must come before the holder is chosen, since it shows features again that the holder's
  // disableItems then hide. With configured index 5 and modelIndex 2, a matching holder leaves set
  // 5 minus its disableItems; otherwise set 2 replaces it.
  UpdateModel(ConfiguredCharacterIndex());
  SkinTextures textures = TexturesOf(*skin, true);
  for (auto& handle : bodyRenderers)
    if (engine::Renderer* r = handle.get())
      if (engine::Material* m = r->material()) m->mainTexture(textures.body);
  if (engine::Renderer* r = hand.get())
    if (engine::Material* m = r->material()) m->mainTexture(textures.hand);
  if (engine::Renderer* r = scuba_backpack.get())
    if (engine::Material* m = r->material()) m->color(skin->Color);
  // A model without its extra-object component is a model without holders.
  SkinMoreItem* more = skinMoreItem.get();
  if (SkinMoreItemHolder* holder = more ? more->SetSkinData(skin) : nullptr)
    holder->HideDisableItems();
  else
    UpdateModel(modelIndex);
}

void CharacterModel::ChangeSkinShared(const SkinData* skin) {
  if (!skin) return;
  SkinTextures textures = TexturesOf(*skin, false);
  for (auto& handle : bodyRenderers)
    if (engine::Renderer* r = handle.get())
      if (auto m = r->sharedMaterial()) m->mainTexture(textures.body);
  if (engine::Renderer* r = hand.get())
    if (auto m = r->sharedMaterial()) m->mainTexture(textures.hand);
}

void CharacterModel::TestCharacter() {
  if (IndexCount() == 0) return;
  // The empty case has to return first, as clamp needs an upper bound that is not below 0.
  editorTestIndex = std::clamp(editorTestIndex, 0, IndexCount() - 1);
  UpdateModel(editorTestIndex);
}

}  // namespace Tavik
