/*
 * Plays scripted pointer, touch, key and resize events into an InputState and checks what the
 * static Input queries report on each frame. The script is attached as the state's source,
 * BeginFrame takes in the events due by that frame's number or time, and the queries are read
 * afterwards. Pressed and released flags last one frame, while an ended touch stays listed for the
 * frame that shows its end. Further tests load scripts from JSON, check that malformed ones are
 * refused with a precise message, and map key names to codes and back.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

using engine::Input;
using engine::InputEvent;
using engine::InputState;
using engine::KeyCode;
using engine::ScriptedInput;
using engine::TouchPhase;

namespace {

// Drives an InputState with a scripted source at 60 frames per second.
class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override { state.SetSource(&script); }
  // The counter goes up after BeginFrame, so the first call runs frame 0 and the frame just played
  // is always frame - 1.
  void Frame() {
    state.BeginFrame({frame, static_cast<double>(frame) / 60.0});
    ++frame;
  }
  InputState state;
  ScriptedInput script;
  int64_t frame = 0;
};

// The down and up flags are edges and may both be set in one frame, while GetPointer gives the
// state at the end of the frame. The position is that of the last event.
TEST_F(InputFixture, PressAndReleaseInOneFrameRegisterBoth) {
  script.AtFrame(1, InputEvent::Down({10, 20}));
  script.AtFrame(1, InputEvent::Up({12, 22}));
  Frame();
  EXPECT_FALSE(Input::GetPointerDown());
  Frame();  // frame 1
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(12, 22));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "a quick tap must still show Began";
  Frame();
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_FALSE(Input::GetPointerUp());
  ASSERT_EQ(Input::touchCount(), 1);
  // The release came a frame earlier, but Began was shown then, so Ended is put off to this frame
  // and the touch leaves the list on the next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, TouchPhasesAndPointerFlagsFollowTheFrames) {
  script.AtFrame(0, InputEvent::Down({100, 200}));
  script.AtFrame(2, InputEvent::Move({110, 190}));
  script.AtFrame(2, InputEvent::Move({120, 180}));
  // Finger 1 adds a touch without setting the pressed flag, because the pointer flags follow
  // finger 0.
  script.AtFrame(3, InputEvent::Down({5, 5}, 1));  // second finger
  script.AtFrame(4, InputEvent::Up({120, 180}));
  script.AtFrame(4, InputEvent::Cancel(1));
  struct Expect { bool pressed, held, released; int count; TouchPhase first; };
  // Row i holds the expected state after frame i, so the row order must match the script above.
  const Expect table[] = {
      {true, true, false, 1, TouchPhase::Began},       // 0
      {false, true, false, 1, TouchPhase::Stationary}, // 1
      {false, true, false, 1, TouchPhase::Moved},      // 2
      {false, true, false, 2, TouchPhase::Stationary}, // 3
      {false, false, true, 2, TouchPhase::Ended},      // 4
      {false, false, false, 0, TouchPhase::Began},     // 5 (count 0: phase unused)
  };
  for (const Expect& e : table) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Frame();
    EXPECT_EQ(Input::GetPointerDown(), e.pressed);
    EXPECT_EQ(Input::GetPointer(), e.held);
    EXPECT_EQ(Input::GetPointerUp(), e.released);
    ASSERT_EQ(Input::touchCount(), e.count);
    if (e.count > 0) { EXPECT_EQ(Input::GetTouch(0).phase, e.first); }
    // The delta adds up both moves of the frame: from (100, 200) to (120, 180) is (20, -20), not
    // the (10, -10) of the last move alone.
    if (frame - 1 == 2) { EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, -20)); }
    if (frame - 1 == 3) { EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began); }
    // A cancelled finger is still listed for one frame, like a lifted one, but with its own phase.
    if (frame - 1 == 4) { EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled); }
  }
}

TEST_F(InputFixture, KeysDownHeldUpAndOneFramePress) {
  script.AtFrame(0, InputEvent::KeyPress(KeyCode::Space));
  script.AtFrame(2, InputEvent::KeyRelease(KeyCode::Space));
  script.AtFrame(3, InputEvent::KeyPress(KeyCode::Escape));
  script.AtFrame(3, InputEvent::KeyRelease(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  // Space is still held here, so this shows that anyKeyDown reports new presses and not held keys.
  EXPECT_FALSE(Input::anyKeyDown());
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Frame();
  // As with the pointer, a press and release in one frame set both edges and leave the key not
  // held.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
}

TEST_F(InputFixture, JsonScriptFiresByTimeAndFrameInOrder) {
  std::string err;
  auto loaded = ScriptedInput::FromJsonText(R"({"events":[
      {"t":0.05,"type":"up","x":300,"y":400},
      {"t":0.04,"type":"down","x":360,"y":900},
      {"frame":1,"type":"resize","w":1080,"h":1920},
      {"t":0.1,"type":"key","key":"Escape"},
      {"t":0.1,"type":"tap","x":1,"y":2,"id":2}]})", "s.json", &err);
  ASSERT_TRUE(loaded) << err;
  // The state now reads from the loaded script instead of the fixture's own. It gets a raw
  // pointer, so loaded keeps ownership and must outlive the frames played below.
  state.SetSource(loaded.get());
  // Five entries make seven events, because "key" and "tap" each expand into a press and a
  // release: 1 + 1 + 1 + 2 + 2.
  EXPECT_EQ(loaded->pendingCount(), 7u);
  Frame();  // t = 0
  EXPECT_EQ(Input::screenSize(), glm::ivec2(720, 1280));
  Frame();  // t = 1/60
  EXPECT_EQ(Input::screenSize(), glm::ivec2(1080, 1920));
  Frame();  // 2/60
  // 2/60 is about 0.033, still short of the down event at 0.04.
  EXPECT_FALSE(Input::GetPointerDown());
  Frame();  // 3/60 = 0.05: both pointer events, sorted by time despite the file order
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(300, 400));
  for (int i = 0; i < 3; ++i) Frame();  // up to 6/60 = 0.1
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_FALSE(Input::GetPointerDown()) << "finger 2 is not the primary pointer";
  EXPECT_EQ(loaded->pendingCount(), 0u);
}

struct BadScript {
  std::string name;
  std::string text;
  std::string expected;  // part of the error
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const BadScript& b, std::ostream* os) { *os << b.name; }

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

// A refused script gives a null result and an error that starts from the source name passed in, so
// a user can tell which script failed.
TEST_P(ScriptErrors, RefusedWithClearError) {
  std::string err;
  EXPECT_EQ(ScriptedInput::FromJsonText(GetParam().text, "run.json", &err), nullptr);
  EXPECT_NE(err.find("run.json: "), std::string::npos) << err;
  EXPECT_NE(err.find(GetParam().expected), std::string::npos) << err;
}

// Expected texts are fragments, matched anywhere in the error. In "MissingX" both events lack a
// coordinate and the first one is reported, which is event 0 without its y. "HugeResize" fails at
// the low end, with a width of 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        BadScript{"BadJson", "[{\"t\":1,", "not valid JSON"},
        BadScript{"NotAList", "{\"t\":1}", "expected an array"},
        BadScript{"UnknownType", R"([{"t":0,"type":"jump"}])", "event 0: field 'type': unknown event type 'jump'"},
        BadScript{"MissingX", R"([{"t":0,"type":"tap","x":1},{"t":0,"type":"down","y":3}])", "event 0: field 'y': missing"},
        BadScript{"StringCoordinate", R"([{"t":0,"type":"down","x":"1","y":3}])", "field 'x': expected number, got string"},
        BadScript{"UnknownKey", R"([{"t":0,"type":"key_down","key":"hyper"}])", "unknown key 'hyper'"},
        BadScript{"NoTrigger", R"([{"type":"up","x":1,"y":1}])", "exactly one of 't'"},
        BadScript{"BothTriggers", R"([{"t":1,"frame":2,"type":"up","x":1,"y":1}])", "exactly one of 't'"},
        BadScript{"NegativeTime", R"([{"t":-1,"type":"up","x":1,"y":1}])", "must not be negative"},
        BadScript{"FractionalFrame", R"([{"frame":1.5,"type":"up","x":1,"y":1}])", "field 'frame'"},
        BadScript{"HugeResize", R"([{"t":0,"type":"resize","w":0,"h":100}])", "expected 1..16384"},
        // Out of int's range: refused before any conversion (which would be undefined).
        BadScript{"PointerIdFarOutOfRange", R"([{"t":0,"type":"down","x":1,"y":1,"id":1e82}])", "expected an integer 0..63"},
        BadScript{"PointerIdNegativeHuge", R"([{"t":0,"type":"up","x":1,"y":1,"id":-1e300}])", "expected an integer 0..63"},
        BadScript{"CoordinateFarOutOfRange", R"([{"t":0,"type":"move","x":1e300,"y":1}])", "expected -1000000..1000000"},
        BadScript{"ResizeFarOutOfRange", R"([{"t":0,"type":"resize","w":1e40,"h":100}])", "expected 1..16384"}),
    [](const auto& info) { return info.param.name; });

TEST(KeyNames, RoundTripEveryKey) {
  // Walking the enum by number covers a newly added key without a change here, as long as it is
  // placed before Count.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto code = static_cast<KeyCode>(k);
    EXPECT_EQ(engine::KeyFromName(engine::KeyName(code)), code) << engine::KeyName(code);
  }
  // "enter" is accepted as another name for Return, which the round trip cannot show because it
  // tries one name per key.
  EXPECT_EQ(engine::KeyFromName("enter"), KeyCode::Return);
  EXPECT_EQ(engine::KeyFromName(""), KeyCode::None);
}

}  // namespace
