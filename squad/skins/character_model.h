#pragma once
// CharacterModel: a character's model with its interchangeable head and tail features (one set
// per character index), the renderers that take the skin's textures, and the extra per-skin
// objects (SkinMoreItem). SkinController applies a SkinData to it.
//
//   model.UpdateModel(5);              // only the features of index 5 shown (no tail on a boss)
//   model.ChangeSkin(skin, 5);         // textures, backpack colour, extra objects
//
// UpdateModel(index): every feature of every index hidden; then, for a valid index, its
//   mandatory head, head and (unless isBoss) tail features shown. Empty entries are skipped. An
//   index outside the arrays shows none.
// ChangeSkin(skin, modelIndex): skinSeted; UpdateModel(configured character index); body and
//   hand textures (the test textures for a default skin under EnemyWithColors, which is off) on
//   each renderer's own material; the backpack's colour = skin Color; then the extra objects:
//   a matching holder keeps the configured index's features (it hides its disableItems once
//   more); no matching holder -> UpdateModel(modelIndex). A model without a SkinMoreItem is
//   treated as having no holder.
// ChangeSkinShared(skin): the same textures on the shared materials (no features, no colour).
// When created: with a valid configured index and no skin applied yet, UpdateModel(index); an
//   empty skinMoreItem is found on the same object.
// The configured character index is ProfileLinks::characterIndex when set, else
// Config::CharacterIndex (5).
//
// SkinMoreItem.SetSkinData(skin): every holder whose skin is not `skin` disables (hides its
//   activeItems); the last matching holder activates (shows activeItems, hides disableItems)
//   and is returned; nullptr when none matches.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Renderer;
class GameObject;
}  // namespace engine

namespace Tavik {

struct SkinData;
class SkinMoreItem;

int ConfiguredCharacterIndex();

// One extra-object entry: which skin it belongs to and what it shows and hides.
struct SkinMoreItemHolder {
  engine::ResourceRef skinData;  // "Skins/<id>"
  std::vector<engine::ObjectHandle> activeItems;
  std::vector<engine::ObjectHandle> disableItems;

  template <class V>
  void Describe(V& v) {
    v("skinData", skinData);
    v("activeItems", activeItems);
    v("disableItems", disableItems);
  }

  // True when this entry belongs to that skin (by its id).
  bool Matches(const SkinData* skin) const;
  void Active();
  void Disable();
  void HideDisableItems();
};

class SkinMoreItem : public engine::Component {
 public:
  std::vector<SkinMoreItemHolder> skinMores;

  template <class V>
  void Describe(V& v) {
    v("skinMores", skinMores);
  }

  SkinMoreItemHolder* SetSkinData(const SkinData* skinData);
};

class CharacterModel : public engine::Component {
 public:
  std::vector<engine::ObjectHandle> mandatoryHeadFeatures;
  std::vector<engine::ObjectHandle> headFeatures;
  std::vector<engine::ObjectHandle> tailFeatures;
  std::vector<engine::ComponentHandle<engine::Renderer>> bodyRenderers;
  engine::ComponentHandle<engine::Renderer> hand;
  engine::ComponentHandle<engine::Renderer> scuba_backpack;
  bool isBoss = false;
  int editorTestIndex = 0;
  engine::ComponentHandle<SkinMoreItem> skinMoreItem;
  bool skinSeted = false;

  template <class V>
  void Describe(V& v) {
    v("mandatoryHeadFeatures", mandatoryHeadFeatures);
    v("headFeatures", headFeatures);
    v("tailFeatures", tailFeatures);
    v("bodyRenderers", bodyRenderers);
    v("hand", hand);
    v("scuba_backpack", scuba_backpack);
    v("isBoss", isBoss);
    v("editorTestIndex", editorTestIndex);
    v("skinMoreItem", skinMoreItem);
  }

  // Number of character indices (the length of headFeatures).
  int IndexCount() const { return static_cast<int>(headFeatures.size()); }
  void UpdateModel(int index);
  void ChangeSkin(const SkinData* skin, int modelIndex);
  void ChangeSkinShared(const SkinData* skin);
  void TestCharacter();

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
