// The effects service and the small behaviours: clippings gating, one-shot copies and their
// removal, fades.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "level/effects/fade_loop.h"
#include "level/effects/fx_controller.h"
#include "level/effects/small_behaviours.h"
#include "level/field/grass_registration.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/render/text_mesh.h"

namespace {

// The tests here step a private world frame by frame and judge the effects by particle counts,
// live or emptied handles, scales and colours. FxTest wires an inactive service to four quiet
// particle systems and a seeded generator, then activates it; FxCopies adds a folder of templates
// on disk for the one-shot copies. The content test takes neither fixture, because it has to get
// its references from JSON instead of from code. The fades and small behaviours need no service,
// so each of those tests builds its own world. Throughout, fields are filled while the object is
// inactive whenever the component reads them on creation.
class FxTest : public ::testing::Test {
 protected:
  engine::World world;
  FxController* fx = nullptr;
  engine::ParticleSystem* grassFx = nullptr;
  engine::ParticleSystem* childFx = nullptr;
  engine::ParticleSystem* grassFxNew = nullptr;
  engine::ParticleSystem* childFxNew = nullptr;
  // The seed must equal the one given to the replay generator in the one-in-five test, which
  // predicts the service's draws one by one.
  engine::Random rng{42};

  // With no play on awake and a rate of 0, particles come only from explicit emits, and the 100 s
  // lifetime outlasts every test. So particleCount() is the total emitted so far.
  engine::ParticleSystem* System(const char* name) {
    engine::GameObject* o = world.CreateObject(name);
    auto& ps = o->AddComponent<engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.startLifetime = 100.0f;
    ps.emission.rateOverTime = 0.0f;
    return &ps;
  }
  void SetUp() override {
    grassFx = System("GrassFx");
    childFx = System("ChildGrassFx");
    grassFxNew = System("GrassFxNew");
    childFxNew = System("ChildGrassFxNew");
    engine::GameObject* o = world.CreateObject("Fx");
    // The object stays inactive until its handles and generator are set, so the service's creation
    // code finds them in place.
    o->SetActive(false);
    fx = &o->AddComponent<FxController>();
    fx->grassFx = engine::MakeHandle(grassFx);
    fx->childGrassFx = engine::MakeHandle(childFx);
    fx->grassFxNew = engine::MakeHandle(grassFxNew);
    fx->childGrassFxNew = engine::MakeHandle(childFxNew);
    fx->random = &rng;
    o->SetActive(true);
  }
  // Runs about seconds x 60 frames, so 0.25 becomes some 15 steps. The sum of 1/60 is inexact and
  // may add one frame, which is why callers stay clear of exact limits.
  void StepFor(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) world.Step();
  }
};

TEST_F(FxTest, NoClippingsInTheFirstFifthOfASecondOfRealTime) {
  EXPECT_EQ(FxController::Instance(), fx);
  world.time().SetTimeScale(0.0f);  // real time counts, not game time
  for (int k = 0; k < 10; ++k) {
    // Two hundred refusals cannot be put down to luck: at a rate of one in five the chance of that
    // is 0.8 to the power 200. The refusal has to come from the time gate.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(fx->ShowGrassFx({1, 0, 1}));
    world.Step();  // 10 frames of 1/60 s: 0.167 s
  }
  EXPECT_FALSE(fx->ready());
  EXPECT_EQ(grassFxNew->particleCount(), 0);
  // Brings the total to about 0.27 s, past the 0.2 s gate.
  StepFor(0.1);
  EXPECT_TRUE(fx->ready()) << "ready after 0.2 s of real time even at time scale 0";
}

TEST_F(FxTest, OneCallInFiveShowsClippingsWithTheSeededGenerator) {
  // The wait makes no ShowGrassFx call, so the first call in the loop below meets the first draw
  // of the seeded generator.
  StepFor(0.25);
  ASSERT_TRUE(fx->ready());
  // Runs in lockstep with the fixture's generator. This holds only while the service takes exactly
  // one draw per call and shows on a value below 0.2; an extra draw anywhere would shift each
  // later prediction.
  engine::Random replay(42);
  int shown = 0, expected = 0;
  for (int i = 0; i < 2000; ++i) {
    const bool want = replay.value() < 0.2f;
    const bool got = fx->ShowGrassFx({0.5f, 0, float(i) * 0.01f});
    EXPECT_EQ(got, want) << "call " << i;
    shown += got;
    expected += want;
  }
  EXPECT_EQ(shown, expected);
  // Allows 340 to 460 shown out of 2000, around the expected 400. The standard deviation is about
  // 18, so the band is over three of them wide on either side, and the fixed seed makes the result
  // repeatable.
  EXPECT_NEAR(double(shown) / 2000.0, 0.2, 0.03);
  // The newer look: the system is moved to the cut and both emit 2 per call.
  EXPECT_EQ(grassFxNew->particleCount(), 2 * shown);
  EXPECT_EQ(childFxNew->particleCount(), 2 * shown);
  EXPECT_EQ(grassFx->particleCount(), 0);
  // Without the older pair nothing shows, whichever look is in use.
  fx->childGrassFx.Reset();
  // Fifty calls are enough to tell a real refusal from bad luck, since 0.8 to the power 50 is
  // about 0.00001.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(fx->ShowGrassFx({0, 0, 0}));
}

// Every field of the service comes from content: the particle systems and the scene-wide
// objects by path, the one-shot effects by template id. Loaded this way, the clippings, the coin
// sparkle, the snow and the paralysis show, and a one-shot copy lands under effectsParent.
TEST(FxFromContent, ReferencesLoadAndEveryEffectShows) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) /
                                     ("fx_from_content_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Fx");
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the content is asked for it.
  std::ofstream(root / "Fx/Impact.json") << R"({"kind": "template", "root": {"name": "Impact"}})";
  engine::Registry registry;
  Tavik::RegisterGrassComponents(registry);
  registry.AddComponent<engine::ParticleSystem>("ParticleSystem");
  engine::Content content(root, registry);
  engine::World world;
  // Equal ends make the lifetime range exactly 100 s, and automatic emission is off, so the counts
  // below are pure emit counts, as in the fixture.
  const char* kSystem = R"({"type": "ParticleSystem", "main": {"playOnAwake": false, "startLifetime": {"min": 100, "max": 100}},
                            "emission": {"rateOverTime": 0}})";
  // References are paths from the root object, which is how the two children both called "Child"
  // are told apart. The rate of 1 is set because this test gives the service no generator of its
  // own and so cannot predict a draw.
  const std::string file = std::string(R"({"kind": "template", "root": {"name": "Effects", "components": [
      {"type": "FxController", "grassFx": "GrassFx", "childGrassFx": "GrassFx/Child",
       "grassFxRenderer1": "GrassFx", "grassFxRenderer2": "GrassFx/Child",
       "grassFxNew": "GrassFxNew", "childGrassFxNew": "GrassFxNew/Child",
       "grassFxRenderer1New": "GrassFxNew", "grassFxRenderer2New": "GrassFxNew/Child",
       "coinFeedbackFx": "Coin", "snowFx": "Snow", "paralyzedFx": "Paralyzed",
       "bulletImpactTemplate": "Fx/Impact", "fxGrassRate": 1.0}],
    "children": [
      {"name": "GrassFx", "components": [)") + kSystem + R"(], "children": [{"name": "Child", "components": [)" +
                           kSystem + R"(]}]},
      {"name": "GrassFxNew", "components": [)" + kSystem + R"(], "children": [{"name": "Child", "components": [)" +
                           kSystem + R"(]}]},
      {"name": "Coin", "components": [)" + kSystem + R"(]},
      {"name": "Snow", "active": false},
      {"name": "Paralyzed", "active": false}]}})";
  engine::ContentStatus status;
  engine::GameObject* o = content.InstantiateJson(engine::Json::parse(file), "Effects.json", world.activeScene(), nullptr, &status);
  ASSERT_NE(o, nullptr) << status.Summary();
  // A load that succeeds with warnings fails too, and the summary then says what was wrong.
  EXPECT_TRUE(status.ok() && status.warnings.empty()) << status.Summary();
  FxController* fx = o->GetComponent<FxController>();
  ASSERT_NE(fx, nullptr);
  // Looks up by the same path as the JSON, so the comparisons below prove that each field points
  // at that very component and not at a namesake.
  auto system = [&](const char* path) { return o->FindChild(path)->GetComponent<engine::ParticleSystem>(); };
  EXPECT_EQ(fx->grassFx.get(), system("GrassFx"));
  EXPECT_EQ(fx->childGrassFx.get(), system("GrassFx/Child"));
  EXPECT_EQ(fx->grassFxRenderer2New.get(), system("GrassFxNew/Child"));
  EXPECT_EQ(fx->coinFeedbackFx.get(), system("Coin"));
  // Gets past the 0.2 s in which clippings are refused; without it the first ShowGrassFx call
  // would return false.
  for (double t = 0; t < 0.25; t += 1.0 / 60.0) world.Step();

  // Clippings: the newer look in use (a draw below the rate of 1 always shows).
  EXPECT_TRUE(fx->ShowGrassFx({1.0f, 0.0f, 2.0f}));
  EXPECT_EQ(system("GrassFxNew")->particleCount(), 2);
  EXPECT_EQ(system("GrassFxNew/Child")->particleCount(), 2);
  EXPECT_EQ(system("GrassFx")->particleCount(), 0);
  // Coin sparkle at the leader.
  fx->leaderPosition = [](glm::vec3& out) { out = {3.0f, 0.0f, 4.0f}; return true; };
  fx->FeedbackCollectCoin();
  EXPECT_EQ(system("Coin")->particleCount(), 1);
  // The leader stands at height 0, so the 0.1 shows that the sparkle is lifted and does not take
  // the leader's position unchanged.
  EXPECT_FLOAT_EQ(system("Coin")->transform().position().y, 0.1f);
  // Snow and paralysis: on for 4 s of game time.
  fx->ShowNowFx();
  fx->ShowParalyzedFx();
  // Both objects are loaded inactive, so only the two calls above can have switched them on.
  EXPECT_TRUE(o->FindChild("Snow")->activeSelf());
  EXPECT_TRUE(o->FindChild("Paralyzed")->activeSelf());
  for (double t = 0; t < 4.1; t += 1.0 / 60.0) world.Step();
  EXPECT_FALSE(o->FindChild("Snow")->activeSelf());
  EXPECT_FALSE(o->FindChild("Paralyzed")->activeSelf());
  // One-shot copies under the effects parent.
  engine::GameObject* level = world.CreateObject("GameplayController");
  // With a parent set, copies go under it; left unset, as in the ice break test, they go under the
  // service's own object.
  fx->effectsParent = level;
  fx->ShowBulletFx({0.0f, 0.5f, 1.0f});
  ASSERT_NE(fx->lastCopy(), nullptr);
  EXPECT_EQ(fx->lastCopy()->parent(), level);
  // The error_code form does not throw on a file system error, so a failed clean-up cannot fail
  // the test.
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

class FxCopies : public FxTest {
 protected:
  std::filesystem::path root;
  engine::Registry registry;
  // Built in SetUp because the folder name depends on the running test. It is declared after the
  // registry it was built with, and so is destroyed before it.
  std::unique_ptr<engine::Content> content;
  void SetUp() override {
    // The base set-up has to come first, as the template fields at the end are set on the service
    // it creates.
    FxTest::SetUp();
    // One folder per test process: CTest runs these tests in parallel.
    root = std::filesystem::path(::testing::TempDir()) /
           ("fx_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Fx");
    std::ofstream(root / "Fx/IceBreak.json") << R"({"kind": "template", "root": {"name": "IceBreak"}})";
    // The scale of 0.5 is deliberately not 1, so that a text which grows and returns to its
    // template's scale can be told from one that returns to 1.
    std::ofstream(root / "Fx/Gem.json")
        << R"({"kind": "template", "root": {"name": "Gem", "transform": {"scale": [0.5, 0.5, 0.5]},
              "children": [{"name": "Label", "components": [{"type": "TextMesh"}]}]}})";
    std::ofstream(root / "Fx/baby5.json") << R"({"kind": "template", "root": {"name": "baby5"}})";
    registry.AddComponent<engine::TextMesh>("TextMesh");
    Tavik::RegisterGrassComponents(registry);
    content = std::make_unique<engine::Content>(root, registry);
    // These two can be set on a service that is already active, because they are read when an
    // effect is shown. The skin templates differ: they are gathered once, at creation.
    fx->iceBreakFxTemplate = {"Fx/IceBreak"};
    fx->gem3dBonusTemplate = {"Fx/Gem"};
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

TEST_F(FxCopies, IceBreakAndGemTextAreDestroyedNotLeftBehind) {
  fx->ShowFreezeFx({1, 0, 2});
  engine::GameObject* ice = fx->lastCopy();
  ASSERT_NE(ice, nullptr);
  // No effectsParent is set in this fixture, so the copy falls back to the service's object.
  EXPECT_EQ(ice->parent(), &fx->gameObject());
  EXPECT_FLOAT_EQ(ice->transform().position().z, 2.0f);
  // A handle is kept because the object is destroyed during the test: it then reads as empty,
  // where the raw pointer would dangle.
  engine::ObjectHandle iceHandle = engine::MakeHandle(ice);
  engine::GameObject* gem = fx->ShowGemBonusText({0, 1, 0}, 25);
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->GetComponentInChildren<engine::TextMesh>(true)->text, "+25");
  engine::ObjectHandle gemHandle = engine::MakeHandle(gem);
  // The checks at 2.9 s and 3.2 s bracket the ice break's 3 s life. The gem text outlives it,
  // being back at its own scale at 3.2 s and gone by 4.2 s.
  StepFor(2.9);
  EXPECT_TRUE(iceHandle.get());
  StepFor(0.3);
  EXPECT_FALSE(iceHandle.get()) << "ice break gone after 3 s";
  EXPECT_TRUE(gemHandle.get());
  EXPECT_NEAR(gem->transform().localScale().x, 0.5f, 1e-4f) << "back to the template's scale";
  StepFor(1.0);
  EXPECT_FALSE(gemHandle.get()) << "gem text gone once shrunk";
  fx->iceBreakFxTemplate = {"Fx/Missing"};
  fx->ShowFreezeFx({0, 0, 0});  // logged, nothing shown
}

TEST_F(FxCopies, SkinAppearOnlyForColouredUnitsWithATemplate) {
  fx->skinVfxTemplates = {{"Fx/baby5"}};
  fx->gameObject().SetActive(false);
  fx->gameObject().SetActive(true);
  engine::Destroy(&fx->gameObject());
  // Lets the destruction take effect before a second service is made. The fixture's fx pointer
  // must not be used from here on.
  world.Step();
  // A fresh service so the dictionary is built when created.
  engine::GameObject* o = world.CreateObject("Fx2");
  o->SetActive(false);
  FxController& f = o->AddComponent<FxController>();
  f.skinVfxTemplates = {{"Fx/baby5"}};
  o->SetActive(true);
  // The refused calls come first because a null lastCopy() is their only evidence; after one
  // success it would no longer be null.
  f.ShowAppearSkinVFX(true, "baby5", {0, 0, 0});
  EXPECT_EQ(f.lastCopy(), nullptr) << "white units get none";
  f.ShowAppearSkinVFX(false, "baby9", {0, 0, 0});
  EXPECT_EQ(f.lastCopy(), nullptr) << "no template for that skin";
  f.ShowAppearSkinVFX(false, "baby5", {0, 0, 0});
  ASSERT_NE(f.lastCopy(), nullptr);
  engine::ObjectHandle h = engine::MakeHandle(f.lastCopy());
  StepFor(3.1);
  EXPECT_FALSE(h.get());
}

// ---- Fades ---------------------------------------------------------------------------------

engine::MeshRenderer& Painted(engine::World& world, engine::GameObject* parent, glm::vec4 colour) {
  engine::GameObject* o = world.CreateObject("Painted", parent);
  auto& r = o->AddComponent<engine::MeshRenderer>();
  // Each call creates its own material, so fading one renderer cannot change the colour of
  // another.
  auto m = engine::Material::Create("Unlit");
  m->color(colour);
  r.sharedMaterial(m);
  return r;
}

TEST(FadeLoopTest, ActionRunsOnceInTheComponentsLife) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Shoes");
  o->SetActive(false);
  Painted(world, o, {1, 1, 1, 1});
  Painted(world, o, {1, 0, 0, 1});
  FadeLoop& fade = o->AddComponent<FadeLoop>();
  o->SetActive(true);
  ASSERT_EQ(fade.renderers.size(), 2u);
  int first = 0, second = 0;
  fade.Fade([&] { ++first; });
  // Two seconds is enough for all the loops. Their number is odd, so alpha goes 1, 0.2, 1, 0.2, 1,
  // 0.2 and rests at the target, not at its starting value.
  for (int i = 0; i < 120; ++i) world.Step();
  fade.Fade([&] { ++second; });
  for (int i = 0; i < 120; ++i) world.Step();
  EXPECT_EQ(first, 1) << "once, although two renderers completed";
  EXPECT_EQ(second, 0) << "a later Fade(action) never runs its action";
  // This flag stays set after the first action has run, and a later Fade does not clear it, which
  // is why the second action is skipped.
  EXPECT_TRUE(fade.callBacked);
  // Five loops back and forth end at the target alpha.
  EXPECT_NEAR(fade.renderers[0]->material()->color().a, 0.2f, 1e-4f);
}

TEST(ColorFadeTest, HideRestoresTheColourSavedWhenCreated) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Boss");
  o->SetActive(false);
  engine::MeshRenderer& r = Painted(world, nullptr, {0.2f, 0.4f, 0.6f, 1});
  r.gameObject().SetParent(o);
  ColorFade& cf = o->AddComponent<ColorFade>();
  // Has to be set before activation, since that is when the colour to restore is saved.
  cf.renderer = &r;
  o->SetActive(true);
  r.material()->color({0, 0, 0, 1});  // changed after creation
  cf.Show();
  for (int i = 0; i < 5; ++i) world.Step();
  cf.Hide();
  // Read with no step after Hide(), so the colour must be restored at once and not by a further
  // fade. The black set above would show up here if Hide() used the colour at the time of Show().
  const glm::vec4 c = r.material()->color();
  EXPECT_FLOAT_EQ(c.r, 0.2f);
  EXPECT_FLOAT_EQ(c.g, 0.4f);
  EXPECT_FLOAT_EQ(c.b, 0.6f);
  for (int i = 0; i < 5; ++i) world.Step();
  EXPECT_FLOAT_EQ(r.material()->color().r, 0.2f) << "the ping-pong was killed";
}

TEST(SmallBehaviours, TimeDestroyAndItemController) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Shard");
  o->SetActive(false);
  o->AddComponent<TimeDestroy>().Duration = 0.5f;
  o->SetActive(true);
  engine::ObjectHandle h = engine::MakeHandle(o);
  // At 1/60 s a frame, 25 frames are 0.42 s and the 10 more below make 0.58 s, either side of the
  // 0.5 s duration.
  for (int i = 0; i < 25; ++i) world.Step();
  EXPECT_TRUE(h.get());
  for (int i = 0; i < 10; ++i) world.Step();
  EXPECT_FALSE(h.get());

  engine::GameObject* holder = world.CreateObject("Items");
  ItemController& items = holder->AddComponent<ItemController>();
  engine::GameObject* a = world.CreateObject("Axe", holder);
  engine::GameObject* b = world.CreateObject("Bow", holder);
  items.items = {engine::MakeHandle(a), engine::MakeHandle(b)};
  // Items are matched by object name; the match is left active and the other is switched off.
  items.SetItem("Bow");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

}  // namespace

namespace {
TEST(SmallBehaviours, VatCanGoesToWorldXThreeAndBack) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Can");
  o->transform().SetPosition({-1.0f, 0.5f, 2.0f});
  o->AddComponent<VatCan>();
  // Starts below the can's own x of -1, so the first frame already replaces it.
  float highest = -10.0f;
  for (int i = 0; i < 121; ++i) {
    world.Step();
    highest = std::max(highest, o->transform().position().x);
  }
  // The target is a place, not a distance: moving by 3 from -1 would peak at 2. The outward trip
  // takes about two seconds, and the return takes as long.
  EXPECT_NEAR(highest, 3.0f, 0.05f);
  for (int i = 0; i < 120; ++i) world.Step();
  EXPECT_NEAR(o->transform().position().x, -1.0f, 0.1f) << "and back to where it started";
  EXPECT_FLOAT_EQ(o->transform().position().z, 2.0f);
}
}  // namespace
