/*
 * Plays one banner's text, sound and animation, then removes the banner. Show starts the scale
 * tween, its completion starts both fades, and the end of the text fade destroys the object. The
 * three tween handles are kept so that a restart or the banner's destruction can stop the chain at
 * any stage.
 */
#include "level/control/kill_streak.h"

#include <algorithm>

#include "framework/audio/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

namespace {

// Fades a graphic's alpha to `end` over `duration`, linked to `owner`.
template <class G>
engine::TweenHandle FadeAlpha(const engine::ComponentHandle<G>& h, float end, float duration, const engine::Component& owner) {
  // The handle is captured by value and checked at each step, so a vanished graphic reads as 0 and
  // is not written.
  return engine::tween::To<float>([h] { return h ? h->color.a : 0.0f; },
                                  [h](const float& a) {
                                    if (h) h->color.a = a;
                                  },
                                  end, duration)
      .SetLink(engine::tween::LinkTo(owner));
}

}  // namespace

int KillStreak::EntryIndex(int streak, std::size_t tableSize) {
  if (tableSize == 0) return -1;
  // With three entries, streak 2 gives 0, streak 4 gives 2 and streak 9 also gives 2.
  return std::min(std::max(streak - 2, 0), static_cast<int>(tableSize) - 1);
}

void KillStreak::Show(const KillStreakElement& element) {
  if (engine::ui::Text* t = _text.get()) t->SetText(element.text);
  if (!element.sound.empty()) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(element.sound, 1.0f);
  }
  TextEffect();
}

void KillStreak::TextEffect() {
  // Stopped first, so that a text fade from an earlier run cannot destroy the banner during this
  // one.
  scaleTween_.Kill();
  bgFade_.Kill();
  textFade_.Kill();
  engine::Transform& t = transform();
  t.SetLocalScale(glm::vec3(0.0f));
  if (engine::ui::Image* image = bg.get()) image->color.a = 1.0f;
  scaleTween_ = engine::tween::Scale(t, 1.0f, 0.3f);
  scaleTween_.SetEase(engine::Ease::InBack).SetLink(engine::tween::LinkTo(*this)).OnComplete([this] {
    scaleTween_ = {};
    bgFade_ = FadeAlpha(bg, 0.0f, 0.8f, *this);
    bgFade_.SetEase(engine::Ease::OutBack).SetDelay(0.8f);
    // The text fade ends the banner: it is destroyed, so banners never pile up under the HUD.
    textFade_ = FadeAlpha(_text, 0.0f, 0.8f, *this);
    textFade_.SetEase(engine::Ease::OutBack).SetDelay(0.8f).OnComplete([this] {
      textFade_ = {};
      gameObject().SetActive(false);
      engine::Destroy(&gameObject());
    });
  });
}

void KillStreak::OnDestroy() {
  // The completion callbacks capture this, so they must not outlive the component.
  scaleTween_.Kill();
  bgFade_.Kill();
  textFade_.Kill();
}
