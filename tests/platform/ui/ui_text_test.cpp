/*
 * Tests text layout, colour markup, UTF-8 decoding and the painting of vector icons from JSON. The
 * layout tests share a fixture that loads the default font, and they compare against measured line
 * widths or allow a tolerance, so they do not hang on exact glyph sizes. The icon tests read
 * single pixels of a small drawing, feed in faulty JSON for its error messages, and load icons by
 * name from the game's content folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ui/font.h"
#include "platform/ui/sprite.h"

namespace engine::ui {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Default();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so Lay never dereferences a
    // null font.
    ASSERT_TRUE(font) << "DejaVu Sans is needed (fonts-dejavu-core)";
  }
  TextLayout Lay(const std::string& t, glm::vec2 size, TextAnchor a = TextAnchor::UpperLeft, bool wrap = true) {
    TextSettings s;
    s.fontSize = 20;
    s.alignment = a;
    s.horizontalWrap = wrap;
    return LayOutText(*font, t, size, s);
  }
  std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  TextLayout one = Lay("Hello brave world", {1000, 100});
  ASSERT_EQ(one.lines.size(), 1u);
  const float full = one.lines[0].width;
  // Sizing the box from the measured width puts the break after the second word without
  // hard-coding glyph widths. The space at the break is dropped from the first line's text.
  TextLayout two = Lay("Hello brave world", {full * 0.75f, 100});
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_EQ(Utf32ToUtf8(two.lines[0].text), "Hello brave");
  EXPECT_EQ(Utf32ToUtf8(two.lines[1].text), "world");
  EXPECT_LT(two.lines[1].baseline, two.lines[0].baseline) << "the second line is below";
  TextLayout narrow = Lay("Unbreakable", {30, 200});
  EXPECT_GT(narrow.lines.size(), 2u) << "a word wider than the line breaks between letters";
  // A line may run past the 30 wide box by up to 20, which equals the font size set in Lay.
  for (auto& l : narrow.lines) EXPECT_LE(l.width, 30.01f + 20);
  TextLayout nowrap = Lay("Hello brave world", {50, 100}, TextAnchor::UpperLeft, false);
  EXPECT_EQ(nowrap.lines.size(), 1u);
  EXPECT_FALSE(nowrap.fits);
  EXPECT_EQ(Lay("a\nb\n\nc", {500, 500}).lines.size(), 4u);
}

struct AlignCase {
  const char* name;
  TextAnchor anchor;
  float leftFactor;  // the line's left edge as a share of the free width
  int row;           // 0 top, 1 middle, 2 bottom
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }
// Takes only the parameter interface, since TestWithParam would bring in a second ::testing::Test
// base beside the one from TextLayoutTest.
class TextAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheLineInTheRect) {
  const glm::vec2 rect(300, 200);
  TextLayout l = Lay("Gems", rect, GetParam().anchor);
  ASSERT_EQ(l.lines.size(), 1u);
  ASSERT_FALSE(l.glyphs.empty());
  float left = 1e9f, top = -1e9f, bottom = 1e9f;
  for (auto& g : l.glyphs) {
    left = std::min(left, g.rect.x);
    top = std::max(top, g.rect.yMax());
    bottom = std::min(bottom, g.rect.y);
  }
  // Free width is what the line leaves over, so a factor of 0 is flush left, 0.5 centred and 1
  // flush right. Here y points up: in the 200 high rect the top row must reach 192 to 200, and the
  // bottom row 0 to 12.
  const float free = rect.x - l.lines[0].width;
  EXPECT_NEAR(left, free * GetParam().leftFactor, 3.0f);
  if (GetParam().row == 0) {
    EXPECT_NEAR(top, rect.y - 4, 4.0f);
  } else if (GetParam().row == 1) {
    EXPECT_NEAR((top + bottom) / 2, rect.y / 2, 4.0f);
  } else {
    EXPECT_NEAR(bottom, 6, 6.0f);
  }
}
INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{"UpperLeft", TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{"MiddleCenter", TextAnchor::MiddleCenter, 0.5f, 1},
                                           AlignCase{"LowerRight", TextAnchor::LowerRight, 1, 2},
                                           AlignCase{"UpperCenter", TextAnchor::UpperCenter, 0.5f, 0}),
                         [](const ::testing::TestParamInfo<AlignCase>& i) { return std::string(i.param.name); });

TEST_F(TextLayoutTest, RichTextColoursGlyphsAndLeavesUnknownTagsAsText) {
  std::vector<glm::vec4> colours;
  std::u32string t = StripRichText("a<color=#ff0000>b</color>c<b>", true, glm::vec4(1), &colours);
  EXPECT_EQ(Utf32ToUtf8(t), "abc<b>");
  // colours holds one entry per character left after stripping, so index 1 is the red b and index
  // 2 the c in the base colour.
  EXPECT_EQ(colours[1], glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(colours[2], glm::vec4(1));
  // A colour of only two digits is not accepted, and both of its tags stay in the text.
  EXPECT_EQ(Utf32ToUtf8(StripRichText("<color=#12>x</color>", true, glm::vec4(1), nullptr)), "<color=#12>x</color>");
  EXPECT_EQ(Utf32ToUtf8(StripRichText("<color=#ff0000>x", false, glm::vec4(1), nullptr)), "<color=#ff0000>x");
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextSettings s;
  s.bestFit = true;
  s.bestFitMin = 8;
  s.bestFitMax = 80;
  TextLayout l = LayOutText(*font, "Level complete", {200, 40}, s);
  EXPECT_TRUE(l.fits);
  EXPECT_GT(l.fontSizeUsed, 8);
  EXPECT_LT(l.fontSizeUsed, 80);
  // Pins the range to the next whole size; that this no longer fits shows the chosen size was the
  // largest.
  s.bestFitMin = s.bestFitMax = int(l.fontSizeUsed) + 1;
  EXPECT_FALSE(LayOutText(*font, "Level complete", {200, 40}, s).fits);
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf32("a\xC3"), (std::u32string{U'a', 0xFFFD}));
  EXPECT_EQ(Utf8ToUtf32("\xE2\x82\xAC"), std::u32string(U"\u20AC"));
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(Utf8ToUtf32("\xFF" "b"), (std::u32string{0xFFFD, U'b'}));
}

TEST(VectorIconTest, RasterisesLayersWithColourAndCoverage) {
  std::string err;
  // The 10 x 10 view box is painted 20 pixels wide, so one unit is 2 pixels: the red half fills
  // rows 0 to 9, and the circle is centred on (10, 10) with radius 4. Pixels are packed with red
  // in the highest byte and alpha in the lowest, so the circle's 0x80 reads back as about 128.
  auto s = RasteriseIcon(R"({"size": [10, 10], "layers": [{"fill": "#ff0000", "path": "M 0 0 H 10 V 5 H 0 Z"},
                            {"fill": "#0000ff80", "circle": [5, 5, 2]}]})", 20, &err);
  ASSERT_TRUE(s) << err;
  ASSERT_EQ(s->texture->width(), 20);
  // The size is known at once; the pixels are painted on the first read, once.
  const long long painted = IconsPainted();
  EXPECT_FALSE(s->texture->pixelsMade());
  EXPECT_EQ(s->texture->GetPixelRGBA(2, 2), 0xFF0000FFu) << "the top half is red (y down in the view box)";
  EXPECT_TRUE(s->texture->pixelsMade());
  EXPECT_EQ(s->texture->pixels().size(), 20u * 20u * 4u);
  EXPECT_EQ(IconsPainted(), painted + 1);
  EXPECT_EQ(s->texture->GetPixelRGBA(2, 18) & 0xFF, 0u) << "the bottom half is empty";
  uint32_t mid = s->texture->GetPixelRGBA(10, 12);  // inside the circle, below the red half
  EXPECT_GT(mid & 0x0000FF00u, 0u);
  EXPECT_NEAR(int(mid & 0xFF), 128, 3);
  EXPECT_EQ(IconsPainted(), painted + 1);
}

struct BadIcon {
  const char* name;
  const char* json;
  const char* expected;
};
void PrintTo(const BadIcon& c, std::ostream* os) { *os << c.name; }
class BadIconTest : public ::testing::TestWithParam<BadIcon> {};
TEST_P(BadIconTest, IsRefusedWithAMessage) {
  std::string err;
  EXPECT_FALSE(RasteriseIcon(GetParam().json, 32, &err));
  EXPECT_NE(err.find(GetParam().expected), std::string::npos) << err;
}
INSTANTIATE_TEST_SUITE_P(
    Faults, BadIconTest,
    ::testing::Values(BadIcon{"NotJson", "[", "not a JSON object"},
                      BadIcon{"NoLayers", R"({"size": [4, 4]})", "'layers' must be an array"},
                      BadIcon{"BadColour", R"({"layers": [{"fill": "red", "path": "M 0 0 L 1 1 L 0 1 Z"}]})", "'fill'"},
                      BadIcon{"BadCommand", R"({"layers": [{"path": "M 0 0 X 1 1"}]})", "unknown command 'X'"},
                      BadIcon{"MissingNumber", R"({"layers": [{"path": "M 0 0 L 1"}]})", "missing number"},
                      BadIcon{"NegativeSize", R"({"size": [-4, 4], "layers": []})", "'size' must be positive"}),
    [](const ::testing::TestParamInfo<BadIcon>& i) { return std::string(i.param.name); });

TEST(SpriteLibraryTest, LoadsTheShippedIconsAndRefusesPathNames) {
  SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
  for (const char* n : {"gem", "key", "skull", "play", "settings", "close", "home", "star", "joystick_base",
                        "joystick_knob"}) {
    auto s = SpriteLibrary::Get(n);
    ASSERT_TRUE(s) << n;
    EXPECT_EQ(s->name, n);
    int opaque = 0;
    // Reads every fourth pixel in both directions, one in sixteen, so more than 50 hits stand for
    // roughly 800 solid pixels.
    for (int y = 0; y < s->texture->height(); y += 4)
      for (int x = 0; x < s->texture->width(); x += 4) opaque += (s->texture->GetPixelRGBA(x, y) & 0xFF) > 128;
    EXPECT_GT(opaque, 50) << n << " draws something";
  }
  // Names with path parts and names without an icon both give null, so a caller has to test the
  // result.
  EXPECT_FALSE(SpriteLibrary::Get("../secret"));
  EXPECT_FALSE(SpriteLibrary::Get("/etc/passwd"));
  EXPECT_FALSE(SpriteLibrary::Get("missing_icon"));
}

}  // namespace
}  // namespace engine::ui
