#pragma once
// KillStreakElement and KillStreak: the kill-streak banner of the in-level HUD.
//
//   // Gameplay::ShowKillStreak: a banner copy of the template under the HUD panel
//   KillStreak* banner = made->GetComponent<KillStreak>();
//   banner->Show(table[KillStreak::EntryIndex(streak, table.size())]);
//
// KillStreakElement is the content record of one banner: its text and the key of the sound effect
// played with it. The table is ordered: entry 0 for the second kill of a streak, entry 1 for the
// third, ...; kills past the end repeat the last entry. EntryIndex gives -1 for an empty table
// (the caller then shows nothing).
//
// KillStreak::Show(element) sets the text, plays the sound at volume 1 and starts TextEffect():
// scale 0 -> 1 over 0.3 s (in-back), the background alpha set to 1; then, after 0.8 s, the
// background and text fade to alpha 0 over 0.8 s (out-back); when the text's fade ends the banner
// object is destroyed (a banner never outlives its animation). All on scaled time.
// Content ("KillStreak" fields): _text (a Text), bg (an Image).
// Threads: main thread only.
#include <cstddef>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "platform/tween/tween.h"

struct KillStreakElement {
  std::string text;
  std::string sound;

  template <class V>
  void Describe(V& v) {
    v("text", text);
    v("sound", sound);
  }
};

class KillStreak : public engine::Component {
 public:
  engine::ComponentHandle<engine::ui::Text> _text;
  engine::ComponentHandle<engine::ui::Image> bg;

  template <class V>
  void Describe(V& v) {
    v("_text", _text);
    v("bg", bg);
  }

  // The table entry for the `streak`-th kill of a streak (streak >= 2 shows a banner):
  // min(max(streak - 2, 0), n - 1), or -1 when the table is empty.
  static int EntryIndex(int streak, std::size_t tableSize);

  void Show(const KillStreakElement& element);
  void TextEffect();

 protected:
  void OnDestroy() override;

 private:
  engine::TweenHandle scaleTween_;
  engine::TweenHandle bgFade_;
  engine::TweenHandle textFade_;
};
