// Generic tween builders: To, ToAlpha, Text (typewriter), DelayedCall, sequences, kill by target.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tween.h"

namespace engine {

int TweenTraits<int>::Lerp(int a, int b, float t) {
  const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
  // The clamp has to come before the conversion: an ease that overshoots can carry v past the int
  // limits, and an out-of-range conversion has no defined result.
  return static_cast<int>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0)));
}
int TweenTraits<int>::Scale(int a, float k) {
  const double v = static_cast<double>(a) * k;
  return static_cast<int>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0)));
}

namespace {

// A tween with nothing to move: delayed calls and free-standing numbers.
class StepTween final : public Tween {
 public:
  StepTween(float duration, float from, float to, std::function<void(float)> onStep)
      : Tween(duration), from_(from), to_(to), onStep_(std::move(onStep)) {}

 protected:
  void Render(int loop, float position, bool forward) override {
    // Without a callback the tween is a pure timer. DelayedCall relies on this and passes nullptr.
    if (!onStep_) return;
    // A tween without duration counts as finished, which also avoids a division by zero.
    const float p = duration() > 0.0f ? position / duration() : 1.0f;
    // A backward pass mirrors the progress before easing, so it retraces the same curve: position
    // 0.25 of 1.0 evaluates the ease at 0.75.
    const float k = Evaluate(forward ? p : 1.0f - p);
    float v = from_ + (to_ - from_) * k;
    // Each finished loop adds one full span: from 0 to 10 in loop 2 at k = 0.5 gives 5 + 20 = 25.
    if (loopType() == LoopType::Incremental) v += (to_ - from_) * static_cast<float>(loop);
    onStep_(v);
  }
  bool MakeFrom(bool relative) override {
    if (!onStep_) return false;
    std::swap(from_, to_);
    fromApplied_ = true;
    // The new start value is delivered at once instead of waiting for the first Render.
    onStep_(from_);
    return true;
  }

 private:
  float from_, to_;
  std::function<void(float)> onStep_;
};

// Splits a text into visible characters (UTF-8 code points) and markup tags.
struct TextToken {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool tag = false;
};

// The tokens are half-open byte ranges that cover the text without gaps. With rich text on,
// "<b>Hé</b>" gives tag [0,3), H [3,4), é [4,6) and tag [6,10).
std::vector<TextToken> Tokenise(std::string_view s, bool richText) {
  std::vector<TextToken> out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (richText && s[i] == '<') {
      const std::size_t close = s.find('>', i + 1);
      // A '<' without a later '>' and the empty pair "<>" are ordinary characters, so "a < b"
      // counts as five visible ones.
      if (close != std::string_view::npos && close > i + 1) {
        out.push_back({i, close + 1, true});
        i = close + 1;
        continue;
      }
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length. A stray continuation byte counts as one
    // character, so the loop always moves forward.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A character cut off at the end of the text must not reach past the end of the view.
    len = std::min(len, s.size() - i);
    out.push_back({i, i + len, false});
    i += len;
  }
  return out;
}

std::string_view TagName(std::string_view tag) {
  // "<color=red>" -> "color", "</b>" -> "b"
  std::size_t b = 1;
  if (b < tag.size() && tag[b] == '/') ++b;
  std::size_t e = b;
  while (e < tag.size() && tag[e] != '=' && tag[e] != '>' && tag[e] != ' ') ++e;
  return tag.substr(b, e - b);
}

// The comparison is exact, so "<B>" or a name outside the list is copied through but never gets a
// closing tag from Build.
bool PairedTag(std::string_view name) {
  static constexpr std::string_view kPaired[] = {"b", "i", "u", "s", "color", "size", "alpha", "mark",
                                                 "sup", "sub", "font", "material", "noparse"};
  for (auto n : kPaired) {
    if (n == name) return true;
  }
  return false;
}

class TextTween final : public Tween {
 public:
  TextTween(std::function<std::string()> getter, std::function<void(const std::string&)> setter, std::string end,
            float duration, bool richText)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(std::move(end)),
        richText_(richText) {}

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : std::string();
    endTokens_ = Tokenise(end_, richText_);
    // Markup in the old text is not recognised: its tags count as plain characters and are
    // replaced one by one.
    startTokens_ = Tokenise(start_, false);
    visible_ = 0;
    for (const auto& t : endTokens_) visible_ += t.tag ? 0 : 1;
  }
  void Render(int, float position, bool forward) override {
    const float p = duration() > 0.0f ? position / duration() : 1.0f;
    // An ease may leave 0..1, and a negative product would turn into a huge count in the unsigned
    // cast below.
    const float k = std::clamp(Evaluate(forward ? p : 1.0f - p), 0.0f, 1.0f);
    const std::size_t shown = static_cast<std::size_t>(std::lround(k * static_cast<float>(visible_)));
    // The setter runs only when the count changes. rendered_ is needed because lastShown_ starts
    // at 0, which would otherwise swallow a first frame that shows no characters.
    if (shown == lastShown_ && rendered_) return;
    lastShown_ = shown;
    rendered_ = true;
    setter_(Build(shown));
  }

 private:
  std::string Build(std::size_t shown) const {
    // The remainder of a longer old text disappears in this last step: old "abcdef" and new "XYZ"
    // read "XYcdef" at 2 and "XYZ" at 3.
    if (shown >= visible_) return end_;
    std::string out;
    std::vector<std::string_view> open;
    std::size_t count = 0;
    std::size_t cut = 0;
    for (const auto& t : endTokens_) {
      if (!t.tag) {
        // Stopping at the next visible character, not right after the last one, lets tags in
        // between through: "<b>Hi</b> you" at 2 is cut after "</b>".
        if (count == shown) break;
        ++count;
      } else {
        if (count == shown && shown == 0) break;  // nothing visible yet: no markup either
        const std::string_view tag(end_.data() + t.begin, t.end - t.begin);
        const std::string_view name = TagName(tag);
        if (PairedTag(name)) {
          if (tag.size() > 1 && tag[1] == '/') {
            // The search starts at the innermost open tag. Crossed tags are tolerated: after
            // "<b><i></b>" only i is still open, and a closing tag without a partner changes
            // nothing.
            for (std::size_t j = open.size(); j-- > 0;) {
              if (open[j] == name) {
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(j));
                break;
              }
            }
          } else {
            open.push_back(name);
          }
        }
      }
      cut = t.end;
    }
    out.assign(end_, 0, cut);
    // Tags still open at the cut are closed innermost first, so "<b><i>Hello</i></b>" at 2 starts
    // with "<b><i>He</i></b>".
    for (std::size_t j = open.size(); j-- > 0;) {
      out += "</";
      out += open[j];
      out += '>';
    }
    // What is left of the old text beyond the revealed characters stays until overwritten.
    if (startTokens_.size() > shown) out.append(start_, startTokens_[shown].begin, std::string::npos);
    return out;
  }

  std::function<std::string()> getter_;
  std::function<void(const std::string&)> setter_;
  std::string end_;
  std::string start_;
  bool richText_;
  std::vector<TextToken> endTokens_, startTokens_;
  std::size_t visible_ = 0;
  std::size_t lastShown_ = 0;
  bool rendered_ = false;
};

}  // namespace

namespace tween {
namespace {
// Silent lookup for Kill, KillAll and IsTweening, where having no manager just means there is
// nothing to do. A current world without a tween system yields null and does not fall back to
// TweenManager::Current().
TweenManager* CurrentManager() {
  if (World* w = World::Current()) {
    TweenSystem* s = w->GetSystem<TweenSystem>();
    return s ? &s->manager() : nullptr;
  }
  return TweenManager::Current();
}
}  // namespace

// A current world takes precedence over the free-standing manager. The result can be null, so each
// builder tests it and returns an empty handle.
TweenManager* Manager() {
  if (World* w = World::Current()) return &TweenSystem::Of(*w).manager();
  TweenManager* m = TweenManager::Current();
  if (!m) Log::Error("tween: no tween manager (no world?); the tween is ignored");
  return m;
}

TweenHandle To(float from, float to, float duration, std::function<void(float)> onStep) {
  TweenManager* m = Manager();
  if (!m) return {};
  return m->Add(std::make_unique<StepTween>(duration, from, to, std::move(onStep)));
}

TweenHandle ToAlpha(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, float alpha,
                    float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  // Tween the alpha alone; the colour channels are re-read each step so that other code may
  // change them meanwhile.
  auto get = getter;
  // This closure uses its own copy of the getter because the original is moved into the setter
  // closure.
  auto alphaGetter = [get] { return get().w; };
  auto alphaSetter = [get = std::move(getter), set = std::move(setter)](const float& a) {
    glm::vec4 c = get();
    c.w = a;
    set(c);
  };
  return m->Add(std::make_unique<ValueTween<float>>(alphaGetter, alphaSetter, alpha, duration));
}

TweenHandle Text(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                 std::string end, float duration, bool richText) {
  TweenManager* m = Manager();
  // TextTween calls the setter unchecked, so an empty one is refused here. An empty getter is fine
  // and stands for an empty old text.
  if (!m || !setter) return {};
  return m->Add(std::make_unique<TextTween>(std::move(getter), std::move(setter), std::move(end), duration, richText));
}

TweenHandle DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  TweenManager* m = Manager();
  if (!m) return {};
  // The delay is the duration of a tween that moves nothing, and fn runs as its completion
  // callback.
  TweenHandle h = m->Add(std::make_unique<StepTween>(delay, 0.0f, 0.0f, nullptr));
  h.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnComplete(std::move(fn));
  return h;
}

TweenSequence NewSequence() {
  TweenManager* m = Manager();
  return m ? m->NewSequence() : TweenSequence();
}

int Kill(const void* target, bool complete) {
  TweenManager* m = CurrentManager();
  return m ? m->Kill(target, complete) : 0;
}
int KillAll(bool complete) {
  TweenManager* m = CurrentManager();
  return m ? m->KillAll(complete) : 0;
}
bool IsTweening(const void* target) {
  TweenManager* m = CurrentManager();
  return m && m->IsTweening(target);
}

}  // namespace tween
}  // namespace engine
