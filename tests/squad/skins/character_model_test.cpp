// Character models: the feature table, skin holders, skin application and its guards.
#include <gtest/gtest.h>

#include "framework/profile/skin_data.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/render/texture.h"
#include "squad/skins/character_model.h"
#include "squad/skins/skin_controller.h"
#include "squad/skins/skins_fx.h"
#include "tests/squad/squad_test_support.h"

namespace squad_test {
namespace {

// Number of feature sets per model. Valid indices are 0 to 2, so the table's index 3 is the first
// one past the end; raising this would change what that row tests.
constexpr int kIndices = 3;

// Builds a small character model in code and reads back which of its parts are active. Tests that
// care about the configured index set characterIndex before MakeModel, because the model already
// applies it while being created; skins come from the three content files written in SetUp.
class ModelWorld : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    // The lambda reads the member at each call, so a test can change the configured index at any
    // time before the model asks for it.
    Tavik::GetProfileLinks().characterIndex = [this] { return characterIndex; };
    Put("Skins/red.json", R"({"kind": "data", "type": "SkinData", "Color": "#FF0000", "BodyTexture": "SkinTextures/red"})");
    // Blue has no BodyTexture, and red does. Only red can therefore be used to check that a
    // texture reaches the material.
    Put("Skins/blue.json", R"({"kind": "data", "type": "SkinData", "Color": "#0000FF"})");
    Put("SkinTextures/red.json", R"({"kind": "data", "type": "SkinTexture", "color": "#FF0000", "size": 4})");
    // The folder is scanned here, so the Put calls have to come first.
    LoadContent();
  }
  // A model with kIndices feature sets; the tail of index 2 is missing on purpose.
  Tavik::CharacterModel* MakeModel(bool boss, bool withMoreItem) {
    Tavik::CharacterModel* model = nullptr;
    // The lists are filled inside the build callback because the model picks its features during
    // creation. Filled after Instantiate returned, they would be empty at that moment and Shown
    // would not report the configured index.
    world->Instantiate(nullptr, "Model", true, [&](engine::GameObject& root) {
      for (int i = 0; i < kIndices; ++i) {
        mandatory.push_back(world->CreateObject("Mandatory" + std::to_string(i), &root));
        head.push_back(world->CreateObject("Head" + std::to_string(i), &root));
        // The null keeps the tail list the same length as the others, so that index 2 still means
        // the same set in all three lists.
        tail.push_back(i == 2 ? nullptr : world->CreateObject("Tail" + std::to_string(i), &root));
      }
      engine::GameObject* body = world->CreateObject("Body", &root);
      bodyRenderer = &body->AddComponent<engine::MeshRenderer>();
      bodyRenderer->sharedMaterial(engine::Material::Create("Lit"));
      // Added to the same object as the model, which finds it there by itself; nothing here
      // assigns model->skinMoreItem.
      if (withMoreItem) more = &root.AddComponent<Tavik::SkinMoreItem>();
      model = &root.AddComponent<Tavik::CharacterModel>();
      for (int i = 0; i < kIndices; ++i) {
        // These vectors are appended to and never cleared, so call MakeModel once per test. Shown
        // looks at the first kIndices entries and would miss the parts of a second model.
        model->mandatoryHeadFeatures.push_back(engine::MakeHandle(mandatory[i]));
        model->headFeatures.push_back(engine::MakeHandle(head[i]));
        model->tailFeatures.push_back(engine::MakeHandle(tail[i]));
      }
      model->bodyRenderers.push_back(engine::MakeHandle(static_cast<engine::Renderer*>(bodyRenderer)));
      model->isBoss = boss;
    });
    return model;
  }
  // Which index's features are shown: "m0h0t0" style, "" when none.
  std::string Shown() const {
    std::string s;
    for (int i = 0; i < kIndices; ++i) {
      if (mandatory[i]->activeSelf()) s += "m" + std::to_string(i);
      if (head[i]->activeSelf()) s += "h" + std::to_string(i);
      // Tail entries can be null, unlike the mandatory and head ones, hence the extra check.
      if (tail[i] && tail[i]->activeSelf()) s += "t" + std::to_string(i);
    }
    return s;
  }
  // The default of 1 differs from the index 0 that the holder test passes to ChangeSkin, so the
  // two sources can be told apart.
  int characterIndex = 1;
  std::vector<engine::GameObject*> mandatory, head, tail;
  engine::MeshRenderer* bodyRenderer = nullptr;
  // Stays null when MakeModel is called with withMoreItem false; tests that fill skinMores need it
  // true.
  Tavik::SkinMoreItem* more = nullptr;
};

// One row: the index requested, whether the model is a boss, and the exact text Shown must return,
// where an empty string means that no part is active.
struct FeatureCase {
  int index;
  bool boss;
  const char* shown;
  const char* name;
};

class ModelFeatures : public ModelWorld, public testing::WithParamInterface<FeatureCase> {};

TEST_P(ModelFeatures, OnlyTheFeaturesOfTheIndex) {
  Tavik::CharacterModel* model = MakeModel(GetParam().boss, true);
  // Creation has already shown set 1, so the rows for other indices also prove that the old set is
  // hidden. Index 0 must give "m0h0t0", not "m0h0t0m1h1t1", and for 3 or -1 everything goes dark.
  model->UpdateModel(GetParam().index);
  EXPECT_EQ(Shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ModelFeatures,
                         testing::Values(FeatureCase{0, false, "m0h0t0", "First"},
                                         FeatureCase{1, false, "m1h1t1", "Middle"},
                                         FeatureCase{1, true, "m1h1", "BossHasNoTail"},
                                         FeatureCase{2, false, "m2h2", "MissingTailSkipped"},
                                         FeatureCase{3, false, "", "PastTheEnd"},
                                         FeatureCase{-1, false, "", "Negative"}),
                         [](const testing::TestParamInfo<FeatureCase>& i) { return std::string(i.param.name); });

TEST_F(ModelWorld, CreatedWithTheConfiguredIndexAndItsOwnExtraObjects) {
  // Has to be set before MakeModel, since the index is read during creation and no frame is
  // stepped before the check.
  characterIndex = 2;
  Tavik::CharacterModel* model = MakeModel(false, true);
  EXPECT_EQ(Shown(), "m2h2");
  EXPECT_EQ(model->skinMoreItem.get(), more);
}

TEST_F(ModelWorld, ASkinWithoutHolderEndsOnTheModelIndexAndAHolderKeepsTheConfiguredOne) {
  Tavik::CharacterModel* model = MakeModel(false, true);
  engine::GameObject* hat = world->CreateObject("Hat");
  engine::GameObject* bow = world->CreateObject("Bow");
  Tavik::SkinMoreItemHolder holder;
  holder.skinData = {"Skins/red"};
  holder.activeItems = {engine::MakeHandle(hat)};
  holder.disableItems = {engine::MakeHandle(bow)};
  // push_back copies the holder, so its skin and object lists must be complete by this point.
  more->skinMores.push_back(holder);
  auto red = Tavik::LoadSkinData("red");
  auto blue = Tavik::LoadSkinData("blue");
  // Blue has no holder, so the passed index 0 decides the features. The red holder does not match
  // either, and its hat is switched off.
  model->ChangeSkin(blue.get(), 0);
  EXPECT_EQ(Shown(), "m0h0t0") << "no holder: the model index";
  EXPECT_FALSE(hat->activeSelf());
  // The same index 0 is passed, but red has a holder, so the configured index 1 wins. The holder's
  // activeItems are turned on and its disableItems off.
  model->ChangeSkin(red.get(), 0);
  EXPECT_EQ(Shown(), "m1h1t1") << "a holder: the configured index";
  EXPECT_TRUE(hat->activeSelf());
  EXPECT_FALSE(bow->activeSelf());
  // B after A, only A has a holder: A's objects hidden again, what A hid stays hidden.
  model->ChangeSkin(blue.get(), 1);
  EXPECT_FALSE(hat->activeSelf());
  EXPECT_FALSE(bow->activeSelf());
  EXPECT_TRUE(model->skinSeted);
}

TEST_F(ModelWorld, TheLastMatchingHolderWinsAndOthersAreDisabled) {
  MakeModel(false, true);
  engine::GameObject* a = world->CreateObject("A");
  engine::GameObject* b = world->CreateObject("B");
  engine::GameObject* other = world->CreateObject("Other");
  // Red stands at positions 0 and 2 with blue between them, so the result shows both which
  // duplicate wins and what happens to a holder of another skin.
  more->skinMores.resize(3);
  more->skinMores[0].skinData = {"Skins/red"};
  more->skinMores[0].activeItems = {engine::MakeHandle(a)};
  more->skinMores[1].skinData = {"Skins/blue"};
  more->skinMores[1].activeItems = {engine::MakeHandle(other)};
  more->skinMores[2].skinData = {"Skins/red"};
  more->skinMores[2].activeItems = {engine::MakeHandle(b)};
  auto red = Tavik::LoadSkinData("red");
  // The return value points into skinMores itself, so it is valid only until that vector is
  // resized.
  EXPECT_EQ(more->SetSkinData(red.get()), &more->skinMores[2]);
  // Switched off by hand so that the second call would reveal any activation of the earlier match;
  // it must stay off.
  a->SetActive(false);
  more->SetSkinData(red.get());
  EXPECT_FALSE(a->activeSelf()) << "an earlier match is passed over, not activated";
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(other->activeSelf());
}

TEST_F(ModelWorld, AModelWithoutExtraObjectsTakesASkinAsHavingNoHolder) {
  Tavik::CharacterModel* model = MakeModel(false, false);
  ASSERT_FALSE(model->skinMoreItem);
  // With no extra objects there is no holder to match, so the passed index 2 is used and the
  // configured 1 is not. Index 2 has no tail, hence "m2h2".
  model->ChangeSkin(Tavik::LoadSkinData("red").get(), 2);
  EXPECT_EQ(Shown(), "m2h2");
}

TEST_F(ModelWorld, ChangeSkinTexturesTheOwnMaterialAndLeavesTheSharedOne) {
  Tavik::CharacterModel* model = MakeModel(false, true);
  // Taken before the skin change, so the later comparison is against the material that other
  // renderers may also be using. Writing the texture into that one would recolour them too.
  auto shared = bodyRenderer->sharedMaterial();
  model->ChangeSkin(Tavik::LoadSkinData("red").get(), 1);
  ASSERT_NE(bodyRenderer->materials()[0], shared);
  auto tex = std::dynamic_pointer_cast<engine::Texture>(bodyRenderer->materials()[0]->mainTexture());
  ASSERT_TRUE(tex);
  // "#FF0000" gives no alpha and is read as opaque. The pixel packs red in the highest byte and
  // alpha in the lowest, which gives 0xFF0000FF.
  EXPECT_EQ(tex->GetPixelRGBA(0, 0), 0xFF0000FFu);
  EXPECT_FALSE(shared->mainTexture());
}

TEST_F(ModelWorld, AMissingSkinOnlyWarnsAndChangesNothing) {
  Tavik::CharacterModel* model = MakeModel(false, true);
  engine::GameObject* o = world->CreateObject("Controller");
  auto& controller = o->AddComponent<Tavik::SkinController>();
  controller.model = engine::MakeHandle(model);
  const std::string before = Shown();
  // No file exists for this name, so the controller is handed no skin. Both setters must return
  // false and leave the model untouched, including its skinSeted flag.
  EXPECT_FALSE(controller.SetSkin(Tavik::LoadSkinData("nope").get()));
  EXPECT_FALSE(controller.SetSkinShareMaterial(nullptr));
  EXPECT_TRUE(Logged("Missing skin:"));
  EXPECT_EQ(Shown(), before);
  EXPECT_FALSE(model->skinSeted);
}

TEST_F(ModelWorld, SkinsFxShowsOnlyTheNamedEffect) {
  engine::GameObject* o = world->CreateObject("Fx");
  auto& fx = o->AddComponent<::SkinsFx>();
  // The effects are matched by object name, so the names given here are the keys that TryActive
  // looks for.
  engine::GameObject* red = world->CreateObject("red", o);
  engine::GameObject* blue = world->CreateObject("blue", o);
  fx.fxs = {engine::MakeHandle(red), engine::MakeHandle(blue)};
  fx.TryActive("blue");
  EXPECT_FALSE(red->activeSelf());
  EXPECT_TRUE(blue->activeSelf());
  // No effect has this name, so the one that was showing is hidden and none replaces it.
  fx.TryActive("green");
  EXPECT_FALSE(red->activeSelf());
  EXPECT_FALSE(blue->activeSelf());
}

}  // namespace
}  // namespace squad_test
