/*
 * Turns a JSON script or direct calls into a sorted list of input events and hands each one out
 * once, when its frame or time arrives. Parsing feeds the same AtTime and AtFrame calls that other
 * code can use, and both go through Insert, which keeps entries_ and done_ matched index for
 * index. Poll walks the list front to back, so the sort order is the delivery order. Problems
 * inside an event are thrown as ParseError and caught in FromJsonText, so a caller gets a whole
 * script or nullptr, never part of one.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/storage/file_write.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Takes auto because Entry is private to ScriptedInput and can't be named by a free function; the
// lambda in Insert can name it.
bool Before(const auto& a, const auto& b) {
  if (a.byFrame != b.byFrame) return a.byFrame;  // frame-triggered first
  // Compares only the field that belongs to the shared trigger kind; the other one still holds its
  // default.
  if (a.byFrame ? a.frame != b.frame : a.time != b.time) return a.byFrame ? a.frame < b.frame : a.time < b.time;
  return a.order < b.order;
}

struct ParseError {
  std::string text;
};

const char* TypeName(const json& j) { return j.type_name(); }

// The fallback covers only an absent field. A field that is present with the wrong type is refused
// even when it is optional.
double Number(const json& ev, const char* field, size_t index, bool required, double fallback = 0.0) {
  auto it = ev.find(field);
  if (it == ev.end()) {
    if (required) throw ParseError{"event " + std::to_string(index) + ": field '" + field + "': missing"};
    return fallback;
  }
  if (!it->is_number())
    throw ParseError{"event " + std::to_string(index) + ": field '" + field + "': expected number, got " +
                     TypeName(*it)};
  double v = it->get<double>();
  // A NaN would slip through checks such as t < 0, since comparisons like that are false for it.
  if (!std::isfinite(v))
    throw ParseError{"event " + std::to_string(index) + ": field '" + field + "': not a finite number"};
  return v;
}

}  // namespace

void ScriptedInput::Insert(Entry e) {
  // The running number makes each entry distinct, so entries with equal triggers keep the order
  // they were added in.
  e.order = counter_++;
  auto pos = std::upper_bound(entries_.begin(), entries_.end(), e, [](const Entry& a, const Entry& b) { return Before(a, b); });
  // The index is taken before the insert, which invalidates pos; done_ needs it to open its slot
  // at the same place.
  const size_t at = static_cast<size_t>(pos - entries_.begin());
  entries_.insert(pos, std::move(e));
  done_.insert(done_.begin() + static_cast<std::ptrdiff_t>(at), false);
}

void ScriptedInput::AtTime(double seconds, const InputEvent& event) {
  Entry e;
  e.time = seconds;
  e.event = event;
  Insert(std::move(e));
}

void ScriptedInput::AtFrame(int64_t frame, const InputEvent& event) {
  Entry e;
  e.byFrame = true;
  e.frame = frame;
  e.event = event;
  Insert(std::move(e));
}

void ScriptedInput::Poll(const InputFrame& frame, std::vector<InputEvent>& ioEvents) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (done_[i]) continue;
    const Entry& e = entries_[i];
    // The test is "at or after", so an event whose frame was skipped, or that was added late,
    // fires at the next poll. The slack absorbs rounding: ten steps of 0.1 add up to just under
    // 1.0, and an event at 1.0 still fires then.
    const bool due = e.byFrame ? frame.frameIndex >= e.frame : frame.unscaledTime + 1e-9 >= e.time;
    if (!due) continue;
    ioEvents.push_back(e.event);
    // Fired entries are flagged, not erased, so lastTime and lastFrame still cover the whole
    // script.
    done_[i] = true;
    ++fired_;
  }
}

// Frame-triggered entries don't count here, so a mixed script needs both lastTime and lastFrame to
// find its end.
double ScriptedInput::lastTime() const {
  double t = 0.0;
  for (const Entry& e : entries_)
    if (!e.byFrame) t = std::max(t, e.time);
  return t;
}

int64_t ScriptedInput::lastFrame() const {
  int64_t f = 0;
  for (const Entry& e : entries_)
    if (e.byFrame) f = std::max(f, e.frame);
  return f;
}

std::unique_ptr<ScriptedInput> ScriptedInput::FromJsonText(const std::string& text, const std::string& sourceName,
                                                           std::string* outError) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<ScriptedInput> {
    if (outError) *outError = sourceName + ": " + why;
    return nullptr;
  };
  // With exceptions turned off, malformed text comes back as a discarded value instead of a throw.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return fail("not valid JSON");
  const json* list = &root;
  if (root.is_object()) {
    auto it = root.find("events");
    if (it == root.end()) return fail("expected an array of events or {\"events\": [...]}");
    // Points into root without copying, so root has to outlive the loop below.
    list = &*it;
  }
  if (!list->is_array()) return fail(std::string("expected an array of events, got ") + list->type_name());

  auto script = std::make_unique<ScriptedInput>();
  try {
    for (size_t i = 0; i < list->size(); ++i) {
      const json& ev = (*list)[i];
      const std::string at = "event " + std::to_string(i) + ": ";
      if (!ev.is_object()) throw ParseError{at + "expected an object, got " + TypeName(ev)};
      auto typeIt = ev.find("type");
      if (typeIt == ev.end()) throw ParseError{at + "field 'type': missing"};
      if (!typeIt->is_string()) throw ParseError{at + "field 'type': expected string, got " + TypeName(*typeIt)};
      const std::string type = typeIt->get<std::string>();

      const bool hasT = ev.contains("t"), hasFrame = ev.contains("frame");
      // Equal flags mean both triggers are given or neither is.
      if (hasT == hasFrame) throw ParseError{at + "needs exactly one of 't' (seconds) or 'frame'"};
      double t = 0.0;
      int64_t frame = 0;
      if (hasT) {
        t = Number(ev, "t", i, true);
        if (t < 0) throw ParseError{at + "field 't': must not be negative"};
      } else {
        const json& f = ev["frame"];
        // 3.0 is refused too, because JSON numbers with a fraction part are stored as floats. An
        // unsigned value too large for int64_t turns negative in the conversion and fails the same
        // test.
        if (!f.is_number_integer() || f.get<int64_t>() < 0)
          throw ParseError{at + "field 'frame': expected a non-negative integer"};
        frame = f.get<int64_t>();
      }
      auto add = [&](const InputEvent& e) {
        if (hasT) script->AtTime(t, e); else script->AtFrame(frame, e);
      };
      auto id = [&] {
        double v = Number(ev, "id", i, false, 0.0);
        // Range first: converting a double outside int's range is undefined.
        if (!(v >= 0 && v <= 63) || v != std::floor(v)) throw ParseError{at + "field 'id': expected an integer 0..63"};
        return static_cast<int>(v);
      };
      auto pos = [&] {
        const double x = Number(ev, "x", i, true), y = Number(ev, "y", i, true);
        if (std::abs(x) > 1e6 || std::abs(y) > 1e6) throw ParseError{at + "fields 'x','y': expected -1000000..1000000"};
        return glm::vec2(static_cast<float>(x), static_cast<float>(y));
      };
      auto key = [&] {
        auto k = ev.find("key");
        if (k == ev.end()) throw ParseError{at + "field 'key': missing"};
        if (!k->is_string()) throw ParseError{at + "field 'key': expected string, got " + TypeName(*k)};
        KeyCode code = KeyFromName(k->get<std::string>());
        if (code == KeyCode::None) throw ParseError{at + "field 'key': unknown key '" + k->get<std::string>() + "'"};
        return code;
      };

      // C++ leaves the order of pos() and id() open, so when both are bad either error may be the
      // one reported.
      if (type == "down") add(InputEvent::Down(pos(), id()));
      else if (type == "move") add(InputEvent::Move(pos(), id()));
      else if (type == "up") add(InputEvent::Up(pos(), id()));
      else if (type == "cancel") add(InputEvent::Cancel(id()));
      else if (type == "tap") {
        glm::vec2 p = pos();
        int pid = id();
        // Both events share one trigger, so insertion order alone puts the down first. The other
        // way round the up would be ignored and the pointer would stay held.
        add(InputEvent::Down(p, pid));
        add(InputEvent::Up(p, pid));
      } else if (type == "key_down") add(InputEvent::KeyPress(key()));
      else if (type == "key_up") add(InputEvent::KeyRelease(key()));
      else if (type == "key") {
        KeyCode k = key();
        add(InputEvent::KeyPress(k));
        add(InputEvent::KeyRelease(k));
      } else if (type == "resize") {
        double w = Number(ev, "w", i, true), h = Number(ev, "h", i, true);
        if (w < 1 || h < 1 || w > 16384 || h > 16384) throw ParseError{at + "fields 'w','h': expected 1..16384"};
        // Fractions are cut off, so 720.9 gives 720; the range check above keeps the cast within
        // int.
        add(InputEvent::Resized(static_cast<int>(w), static_cast<int>(h)));
      } else {
        throw ParseError{at + "field 'type': unknown event type '" + type + "'"};
      }
    }
  } catch (const ParseError& e) {
    // The script built so far is destroyed on return, along with the events already added.
    return fail(e.text);
  }
  return script;
}

std::unique_ptr<ScriptedInput> ScriptedInput::FromFile(const std::string& path, std::string* outError) {
  std::string text, err;
  if (!ReadFileBytes(path, text, &err)) {
    if (outError) *outError = err;
    return nullptr;
  }
  return FromJsonText(text, path, outError);
}

}  // namespace engine
