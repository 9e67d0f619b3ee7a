#pragma once
// Scripted input: timed pointer and key events for headless runs and tests.
//
// Usage:
//   engine::ScriptedInput script;
//   script.AtTime(0.5, engine::InputEvent::Down({360, 900}));   // programmatic
//   script.AtFrame(3, engine::InputEvent::KeyPress(engine::KeyCode::Escape));
//   std::string err;
//   auto loaded = engine::ScriptedInput::FromJsonText(text, "run.json", &err);  // from a file's text
//   state.SetSource(&script);
//
// JSON form: an array of events, or an object {"events": [...]}. Each event has a trigger, either
//   "t": seconds of unscaled time since start-up (fires in the first frame whose sample time is
//        >= t), or
//   "frame": a frame number (0 is the first frame of the run; fires in the first frame whose
//        index is >= frame),
// and a "type":
//   "down" / "move" / "up" with "x", "y" (screen pixels, y down) and optional "id" (pointer, 0);
//   "cancel" with optional "id";
//   "tap": a down and an up at "x","y" in the same frame;
//   "key_down" / "key_up" / "key" (down and up in one frame) with "key": a key name ("escape",
//        "space", "enter", "a", "7", ... see KeyFromName);
//   "resize" with "w", "h".
// Within one frame, frame-triggered events fire first (by frame, then file order), then
// time-triggered ones (by time, then file order). A broken script (bad JSON, missing or wrong
// field, unknown type or key) is refused as a whole with an error naming the event index and
// the field.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace engine {

class ScriptedInput : public InputSource {
 public:
  void AtTime(double seconds, const InputEvent& event);
  void AtFrame(int64_t frame, const InputEvent& event);

  // Parses a JSON script; on failure returns nullptr and sets outError
  // ("<sourceName>: event 3: field 'x': expected number").
  static std::unique_ptr<ScriptedInput> FromJsonText(const std::string& text, const std::string& sourceName,
                                                     std::string* outError);
  // Reads and parses a script file.
  static std::unique_ptr<ScriptedInput> FromFile(const std::string& path, std::string* outError);

  void Poll(const InputFrame& frame, std::vector<InputEvent>& ioEvents) override;

  size_t pendingCount() const { return entries_.size() - fired_; }
  // The time or frame of the last event (0 when empty): how long a run must last to play it all.
  double lastTime() const;
  int64_t lastFrame() const;

 private:
  struct Entry {
    bool byFrame = false;
    double time = 0.0;
    int64_t frame = 0;
    size_t order = 0;
    InputEvent event;
  };
  std::vector<Entry> entries_;  // sorted: frame-triggered by frame, then time-triggered by time
  std::vector<bool> done_;
  size_t fired_ = 0;
  size_t counter_ = 0;
  void Insert(Entry e);
};

}  // namespace engine
