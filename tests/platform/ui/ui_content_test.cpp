/*
 * Loads UI screens from JSON into a World and checks the components that come out, the form they
 * save back to and the errors that bad fields give. The fixture makes a temporary content folder,
 * registers the component types and one callable method, and puts a sprite into the static
 * SpriteLibrary. Its Load wraps a test's children in a canvas object named HUD. Two tables drive
 * most cases: one pairs valid JSON with a check on the loaded objects, the other pairs broken JSON
 * with the message expected. The remaining tests cover saving and reloading, and where icons come
 * from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/render/renderers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_content.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace engine::ui;

// Receiver for the actions that screens bind to buttons, toggles and sliders. Load puts it on the
// HUD root, so the hits show both that an action ran and how often.
class Counter : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

class UiContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place with the name it has
    // chosen.
    char tmpl[] = "/tmp/tavik-ui-content-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    RegisterUiComponents(registry);
    // Two separate registrations: the first lets JSON name "Counter" as a component type, the
    // second lets an action find "Hit" by name. Both have to be in place before a screen is
    // loaded.
    registry.AddComponent<Counter>("Counter");
    Methods::For<Counter>("Counter").Add("Hit", &Counter::Hit);
    // This folder is not created, so an icon resolves only if a test has put it into the library
    // by hand.
    SpriteLibrary::SetRoot((root / "icons").string());
    auto gem = std::make_shared<ui::Sprite>();
    // The sprite has a size but no texture, which is enough for tests that only compare pointers
    // and names.
    gem->rect = {0, 0, 32, 16};
    SpriteLibrary::Put("gem", gem);
  }
  void TearDown() override {
    content.reset();
    SpriteLibrary::Clear();
    SpriteLibrary::SetRoot("");
    // The overload with an error code reports a failed removal through ec instead of throwing out
    // of the teardown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A canvas "HUD" whose children are given as JSON text.
  GameObject* Load(const std::string& children, ContentStatus& status) {
    // Made on the first load rather than in SetUp, so a test can still change the sprite root or
    // write files into the folder beforehand.
    if (!content) content = std::make_unique<Content>(root, registry);
    // The children text is pasted in unchanged, so it has to be a complete JSON array. The two
    // braces added after it close the root object and the file.
    Json file = Json::parse(R"({"kind":"template","root":{"name":"HUD","components":[{"type":"Canvas"},
                                 {"type":"RectTransform"},{"type":"Counter"}],"children":)" + children + "}}");
    // "Screen.json" is not opened, since the JSON is already parsed. It is the name that error
    // messages begin with, and the broken cases below expect it.
    return content->InstantiateJson(file, "Screen.json", world.activeScene(), nullptr, &status);
  }

  fs::path root;
  Registry registry;
  World world;
  // Declared after the root and the registry it is built from, so it is destroyed before them.
  std::unique_ptr<Content> content;
};

struct FieldCase {
  const char* name;
  const char* components;  // of the child "Part"; a sibling "Mark" has a RectTransform and an Image
  // Runs once the load has succeeded, without any world step, so it sees the state that loading
  // alone produced.
  std::function<void(GameObject& part, GameObject& mark, GameObject& hud)> check;
};
// GoogleTest finds this function by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class UiFields : public UiContent, public ::testing::WithParamInterface<FieldCase> {};

// A null root stops the test, because the check dereferences the objects. Warnings count as
// failures too, so each case must use fields that load without any complaint.
TEST_P(UiFields, LandInTheComponent) {
  ContentStatus status;
  GameObject* r = Load(std::string(R"([{"name":"Mark","components":[{"type":"RectTransform"},{"type":"Image"}]},
                                        {"name":"Part","components":)") + GetParam().components + "}]",
                       status);
  ASSERT_NE(r, nullptr) << status.Summary();
  EXPECT_TRUE(status.ok()) << status.Summary();
  EXPECT_TRUE(status.warnings.empty()) << status.Summary();
  GetParam().check(*r->FindChild("Part"), *r->FindChild("Mark"), *r);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UiFields,
    ::testing::Values(
        FieldCase{"RectTransform",
                  R"([{"type":"RectTransform","anchorMin":[0,0.25],"anchorMax":[1,0.75],"pivot":[0,1],
                       "sizeDelta":[-20,40],"anchoredPosition":[5,-6]}])",
                  [](GameObject& p, GameObject&, GameObject&) {
                    auto* rt = p.GetComponent<RectTransform>();
                    ASSERT_NE(rt, nullptr);
                    // The two anchors differ on both axes and the other pairs have unequal parts,
                    // so swapped x and y values would show.
                    EXPECT_EQ(rt->anchorMin(), glm::vec2(0, 0.25f));
                    EXPECT_EQ(rt->anchorMax(), glm::vec2(1, 0.75f));
                    EXPECT_EQ(rt->pivot(), glm::vec2(0, 1));
                    EXPECT_EQ(rt->sizeDelta(), glm::vec2(-20, 40));
                    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(5, -6));
                  }},
        FieldCase{"Canvas",
                  R"([{"type":"Canvas","renderMode":"WorldSpace","sortOrder":7,"referenceResolution":[1080,1920],
                       "matchWidthOrHeight":1,"scaleWithScreenSize":false,"constantScaleFactor":2}])",
                  [](GameObject& p, GameObject&, GameObject&) {
                    auto* c = p.GetComponent<Canvas>();
                    ASSERT_NE(c, nullptr);
                    EXPECT_EQ(c->renderMode, RenderMode::WorldSpace);
                    EXPECT_EQ(c->sortOrder, 7);
                    EXPECT_EQ(c->referenceResolution, glm::vec2(1080, 1920));
                    EXPECT_EQ(c->matchWidthOrHeight, 1.0f);
                    EXPECT_FALSE(c->scaleWithScreenSize);
                    EXPECT_EQ(c->constantScaleFactor, 2.0f);
                  }},
        FieldCase{"CanvasGroupAndMask",
                  R"([{"type":"RectTransform"},{"type":"RectMask2D"},{"type":"CanvasGroup","alpha":0.5,
                       "interactable":false,"blocksRaycasts":false,"ignoreParentGroups":true}])",
                  [](GameObject& p, GameObject&, GameObject&) {
                    auto* g = p.GetComponent<CanvasGroup>();
                    ASSERT_NE(g, nullptr);
                    EXPECT_EQ(g->alpha, 0.5f);
                    EXPECT_FALSE(g->interactable);
                    EXPECT_FALSE(g->blocksRaycasts);
                    EXPECT_TRUE(g->ignoreParentGroups);
                    EXPECT_NE(p.GetComponent<RectMask2D>(), nullptr);
                  }},
        FieldCase{"Image",
                  R"([{"type":"RectTransform"},{"type":"Image","sprite":"gem","color":"#FF000080","imageType":"Filled",
                       "fillMethod":"Radial360","fillOrigin":2,"fillAmount":0.25,"fillClockwise":false,
                       "preserveAspect":true,"raycastTarget":false}])",
                  [](GameObject& p, GameObject&, GameObject&) {
                    auto* i = p.GetComponent<Image>();
                    ASSERT_NE(i, nullptr);
                    EXPECT_EQ(i->sprite(), SpriteLibrary::Get("gem"));
                    // The last two digits of the colour are alpha: hex 80 is 128, and 128 / 255 is
                    // about 0.502, not exactly one half.
                    EXPECT_NEAR(i->color.a, 128 / 255.0f, 1e-4f);
                    EXPECT_EQ(i->type, ImageType::Filled);
                    EXPECT_EQ(i->fillMethod, FillMethod::Radial360);
                    EXPECT_EQ(i->fillOrigin, 2);
                    EXPECT_EQ(i->fillAmount(), 0.25f);
                    EXPECT_FALSE(i->fillClockwise);
                    EXPECT_TRUE(i->preserveAspect);
                    EXPECT_FALSE(i->raycastTarget);
                  }},
        FieldCase{"ImageFillAmountIsClamped", R"([{"type":"RectTransform"},{"type":"Image","fillAmount":3}])",
                  [](GameObject& p, GameObject&, GameObject&) {
                    // The JSON asks for 3, and loading brings it down to the upper limit of 1.
                    EXPECT_EQ(p.GetComponent<Image>()->fillAmount(), 1.0f);
                  }},
        FieldCase{"Text",
                  R"([{"type":"RectTransform"},{"type":"Text","text":"Level 5","fontSize":48,"color":"#00FF00",
                       "alignment":"MiddleCenter","wrap":false,"bestFit":true,"bestFitMin":12,"bestFitMax":60,
                       "raycastTarget":true,"lineSpacing":1.5,"supportRichText":false,"verticalOverflow":false}])",
                  [](GameObject& p, GameObject&, GameObject&) {
                    auto* t = p.GetComponent<Text>();
                    ASSERT_NE(t, nullptr);
                    EXPECT_EQ(t->text, "Level 5");
                    EXPECT_EQ(t->fontSize, 48.0f);
                    // A colour of six digits carries no alpha and loads as fully opaque.
                    EXPECT_EQ(t->color, glm::vec4(0, 1, 0, 1));
                    EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
                    // The JSON key is "wrap" while the member is called horizontalWrap. Renaming
                    // one does not rename the other.
                    EXPECT_FALSE(t->horizontalWrap);
                    EXPECT_TRUE(t->bestFit);
                    EXPECT_EQ(t->bestFitMin, 12);
                    EXPECT_EQ(t->bestFitMax, 60);
                    EXPECT_TRUE(t->raycastTarget);
                    EXPECT_EQ(t->lineSpacing, 1.5f);
                    EXPECT_FALSE(t->supportRichText);
                    EXPECT_FALSE(t->verticalOverflow);
                  }},
        FieldCase{"ButtonOnClickCallsTheBoundMethod",
                  R"([{"type":"RectTransform"},{"type":"Image"},{"type":"Button","targetGraphic":"Mark",
                       "colors":{"pressedColor":"#808080"},
                       "onClick":[{"target":"","component":"Counter","method":"Hit"}]}])",
                  [](GameObject& p, GameObject& mark, GameObject& hud) {
                    auto* b = p.GetComponent<Button>();
                    ASSERT_NE(b, nullptr);
                    EXPECT_TRUE(b->interactable());
                    // The reference is written as an object name and resolves to the Image on that
                    // object. Part has an Image of its own, so this also shows that the named one
                    // wins.
                    EXPECT_EQ(b->targetGraphic, mark.GetComponent<Image>());
                    EXPECT_NEAR(b->colors.pressedColor.r, 128 / 255.0f, 1e-4f);
                    b->Press();
                    // Part has no Counter. The press has to travel through the bound action to the
                    // one on the HUD root.
                    EXPECT_EQ(hud.GetComponent<Counter>()->hits, 1);
                  }},
        FieldCase{"ButtonNotInteractable", R"([{"type":"RectTransform"},{"type":"Image"},{"type":"Button","interactable":false}])",
                  [](GameObject& p, GameObject&, GameObject&) {
                    EXPECT_FALSE(p.GetComponent<Button>()->interactable());
                  }},
        FieldCase{"ToggleHidesItsGraphicWhenOff",
                  R"([{"type":"RectTransform"},{"type":"Image"},{"type":"Toggle","isOn":false,"graphic":"Mark",
                       "onValueChanged":[{"target":"","method":"Hit"}]}])",
                  [](GameObject& p, GameObject& mark, GameObject& hud) {
                    auto* t = p.GetComponent<Toggle>();
                    ASSERT_NE(t, nullptr);
                    EXPECT_FALSE(t->isOn());
                    EXPECT_EQ(t->graphic, mark.GetComponent<Image>());
                    // Being off disables only the Image component of Mark. Loading already applies
                    // this, before any call to SetIsOn.
                    EXPECT_FALSE(mark.GetComponent<Image>()->enabled());
                    EXPECT_EQ(hud.GetComponent<Counter>()->hits, 0) << "loading does not notify";
                    // A real change from off to on, so it shows the graphic and notifies exactly
                    // once. This action gives just the method name, without a component.
                    t->SetIsOn(true);
                    EXPECT_TRUE(mark.GetComponent<Image>()->enabled());
                    EXPECT_EQ(hud.GetComponent<Counter>()->hits, 1);
                  }},
        FieldCase{"SliderSetsRangeThenValueAndItsFill",
                  R"([{"type":"RectTransform"},{"type":"Slider","value":7.6,"minValue":2,"maxValue":12,
                       "wholeNumbers":true,"fillRect":"Mark","onValueChanged":[{"target":"","method":"Hit"}]}])",
                  [](GameObject& p, GameObject& mark, GameObject& hud) {
                    auto* s = p.GetComponent<Slider>();
                    ASSERT_NE(s, nullptr);
                    EXPECT_EQ(s->minValue(), 2.0f);
                    EXPECT_EQ(s->maxValue(), 12.0f);
                    EXPECT_TRUE(s->wholeNumbers());
                    // The JSON lists value before minValue and maxValue, yet the value has to be
                    // fitted to the new range of 2 to 12. It lies inside, and wholeNumbers rounds
                    // 7.6 to 8.
                    EXPECT_EQ(s->value(), 8.0f) << "the value is kept inside the range read with it";
                    EXPECT_EQ(s->fillRect, mark.GetComponent<RectTransform>());
                    // The fill ends at the value's share of the range: (8 - 2) / (12 - 2) = 0.6.
                    EXPECT_FLOAT_EQ(mark.GetComponent<RectTransform>()->anchorMax().x, 0.6f);
                    EXPECT_EQ(hud.GetComponent<Counter>()->hits, 0) << "loading does not notify";
                  }},
        FieldCase{"ScrollRect",
                  R"([{"type":"RectTransform"},{"type":"ScrollRect","content":"Mark","viewport":"Part",
                       "horizontal":true,"vertical":false,"clamped":false}])",
                  [](GameObject& p, GameObject& mark, GameObject&) {
                    auto* s = p.GetComponent<ScrollRect>();
                    ASSERT_NE(s, nullptr);
                    EXPECT_EQ(s->content, mark.GetComponent<RectTransform>());
                    // A reference may name the object that holds the component itself.
                    EXPECT_EQ(s->viewport, p.GetComponent<RectTransform>());
                    EXPECT_TRUE(s->horizontal);
                    EXPECT_FALSE(s->vertical);
                    EXPECT_FALSE(s->clamped);
                  }},
        FieldCase{"EventSystem", R"([{"type":"EventSystem","dragThreshold":24}])",
                  [](GameObject& p, GameObject&, GameObject&) {
                    EXPECT_EQ(p.GetComponent<EventSystem>()->dragThreshold, 24.0f);
                  }}),
    [](const ::testing::TestParamInfo<FieldCase>& i) { return std::string(i.param.name); });

// Saving a loaded screen and loading the saved form gives the same saved form (references and
// actions point into the copy).
TEST_F(UiContent, ScreenRoundTrips) {
  ContentStatus status;
  GameObject* r = Load(R"([{"name":"Mark","components":[{"type":"RectTransform","pivot":[0,0]},{"type":"Image","sprite":"gem"}]},
                           {"name":"Part","components":[{"type":"RectTransform","sizeDelta":[10,20]},
                              {"type":"Slider","minValue":1,"maxValue":3,"value":2,"fillRect":"Mark"},
                              {"type":"Button","onClick":[{"target":"","component":"Counter","method":"Hit"}]}]}])",
                       status);
  ASSERT_NE(r, nullptr) << status.Summary();
  // SaveObject gives only the object's own JSON, so the next line wraps it in the "template" form
  // that InstantiateJson reads.
  Json saved = content->SaveObject(*r, &status);
  Json file = {{"kind", "template"}, {"root", saved}};
  GameObject* copy = content->InstantiateJson(file, "saved.json", world.activeScene(), nullptr, &status);
  ASSERT_NE(copy, nullptr) << status.Summary();
  // Compares the text of both saved forms, so a field that is lost or changed on the way through
  // loading makes them differ.
  EXPECT_EQ(content->SaveObject(*copy).dump(1), saved.dump(1));
  // Both screens are alive in the same scene and each has a Mark. The slider of the copy has to
  // point at its own, or the two screens would share a fill.
  EXPECT_EQ(copy->FindChild("Part")->GetComponent<Slider>()->fillRect,
            copy->FindChild("Mark")->GetComponent<RectTransform>());
  // Component 1 of the first child is the Image. Its sprite is saved as the icon name, which is
  // what a later load looks up.
  EXPECT_EQ(saved["children"][0]["components"][1]["sprite"], "gem");
  copy->FindChild("Part")->GetComponent<Button>()->Press();
  EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
  // The original stays at 0, so the copied button calls the Counter of the copy and not the one it
  // was saved from.
  EXPECT_EQ(r->GetComponent<Counter>()->hits, 0);
}

// An icon that does not exist is logged; the image loads without a sprite.
TEST_F(UiContent, UnknownIconLeavesTheImageWithoutSprite) {
  LogCapture capture;
  ContentStatus status;
  GameObject* r = Load(R"([{"name":"Part","components":[{"type":"RectTransform"},{"type":"Image","sprite":"nosuchicon"}]}])", status);
  // Unlike a malformed field, which makes the load return null, a missing icon leaves the screen
  // usable.
  ASSERT_NE(r, nullptr) << status.Summary();
  EXPECT_EQ(r->FindChild("Part")->GetComponent<Image>()->sprite(), nullptr);
  // The error has to contain the icon's name, so that the log tells which one is missing.
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "nosuchicon"));
}

// Before the app sets the icon folder, icons come from the loaded content's "ui/icons".
TEST_F(UiContent, IconsComeFromTheLoadedContentUntilTheLibraryHasARoot) {
  // Replaces the root that SetUp gave. This has to happen before Load, which creates the Content
  // and looks up the icon.
  SpriteLibrary::SetRoot("");
  fs::create_directories(root / "ui" / "icons");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when Load reads it.
  std::ofstream(root / "ui" / "icons" / "dot.json") << R"({"size":[8,8],"layers":[{"fill":"#ffffff","circle":[4,4,3]}]})";
  ContentStatus status;
  GameObject* r = Load(R"([{"name":"Part","components":[{"type":"RectTransform"},{"type":"Image","sprite":"dot"}]}])", status);
  ASSERT_NE(r, nullptr) << status.Summary();
  const auto& sprite = r->FindChild("Part")->GetComponent<Image>()->sprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "dot");
  // Loading has set the library's root to the icon folder of the content, not merely found one
  // file there.
  EXPECT_EQ(SpriteLibrary::root(), (root / "ui" / "icons").string());
}

// The UI registration lets scene sprites name icons too: one scene sprite per icon, same pixels.
TEST_F(UiContent, SceneSpritesComeFromTheIconLibrary) {
  auto icon = std::make_shared<ui::Sprite>();
  icon->texture = std::make_shared<Texture>(64, 32);
  icon->rect = {0, 0, 64, 32};
  icon->border = {1, 2, 3, 4};  // left, bottom, right, top
  SpriteLibrary::Put("flag", icon);
  // A callable set up by RegisterUiComponents in SetUp. It is checked before use because calling
  // an empty std::function throws.
  const auto& source = SpriteRenderer::spriteSource();
  ASSERT_TRUE(source);
  std::shared_ptr<engine::Sprite> s = source("flag");
  ASSERT_NE(s, nullptr);
  // Compares pointers: asking twice for one name has to return the same scene sprite, not an equal
  // one.
  EXPECT_EQ(s, source("flag")) << "made once per icon";
  EXPECT_EQ(s->texture(), icon->texture);
  EXPECT_EQ(s->name, "flag");
  EXPECT_EQ(s->rect().width, 64.0f);
  // The two sprite types order their borders differently. Left 1, bottom 2, right 3, top 4 becomes
  // 1, 4, 3, 2: top and bottom change places. Four distinct numbers make any other mix-up visible.
  EXPECT_EQ(s->border(), glm::vec4(1, 4, 3, 2)) << "left, top, right, bottom";
  LogCapture quiet;
  // An unknown icon gives a null sprite, so callers have to test the result.
  EXPECT_EQ(source("nosuchicon"), nullptr);
}

// The expected text is searched for inside the status summary, so the summary may hold more than
// this one message.
struct BrokenCase {
  const char* name;
  const char* components;
  const char* expected;
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
class UiBroken : public UiContent, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(UiBroken, ReportsFileObjectAndField) {
  LogCapture quiet;
  ContentStatus status;
  GameObject* r = Load(std::string(R"([{"name":"Part","components":)") + GetParam().components + "}]", status);
  // One bad field is enough to refuse the whole screen, and no partly loaded object is returned.
  EXPECT_EQ(r, nullptr);
  EXPECT_NE(status.Summary().find(GetParam().expected), std::string::npos) << status.Summary();
}

// Messages name the file, the object path, the component and the field, then the reason. Fields
// inside lists and nested blocks carry their full place, as in 'onClick[0]' and
// 'colors.normalColor'. In the RenderMode case 3.5 is a number but not an integer. In
// ToggleGraphic the object Part is found, but it has no graphic component to refer to.
INSTANTIATE_TEST_SUITE_P(
    Table, UiBroken,
    ::testing::Values(
        BrokenCase{"Pivot", R"([{"type":"RectTransform","pivot":[1]}])",
                   "Screen.json: HUD/Part (RectTransform): field 'pivot': expected 2 numbers, got 1"},
        BrokenCase{"FontSize", R"([{"type":"RectTransform"},{"type":"Text","fontSize":"big"}])",
                   "Screen.json: HUD/Part (Text): field 'fontSize': expected number, got string"},
        BrokenCase{"FillMethod", R"([{"type":"RectTransform"},{"type":"Image","fillMethod":"Diagonal"}])",
                   "Screen.json: HUD/Part (Image): field 'fillMethod': unknown value 'Diagonal'"},
        BrokenCase{"RenderMode", R"([{"type":"Canvas","renderMode":3.5}])",
                   "Screen.json: HUD/Part (Canvas): field 'renderMode': expected enum name or integer, got number"},
        BrokenCase{"OnClickMethod", R"([{"type":"RectTransform"},{"type":"Button","onClick":[{"target":"","method":"Nope"}]}])",
                   "Screen.json: HUD/Part (Button): field 'onClick[0]': no method 'Nope'"},
        BrokenCase{"ToggleGraphic", R"([{"type":"RectTransform"},{"type":"Toggle","graphic":"Part"}])",
                   "Screen.json: HUD/Part (Toggle): field 'graphic': object 'Part' has no component of the referenced type"},
        BrokenCase{"ColorBlock", R"([{"type":"RectTransform"},{"type":"Button","colors":{"normalColor":"red"}}])",
                   "Screen.json: HUD/Part (Button): field 'colors.normalColor': bad colour 'red'"}),
    [](const ::testing::TestParamInfo<BrokenCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
