/*
 * Two start-up components that check DevBuild::Enabled() first, one wiring a button to the wallet
 * and the other running a text tween on a label.
 */
#include "meta/settings/dev_widgets.h"

#include "framework/core/dev_build.h"
#include "framework/core/tavik_utils.h"
#include "framework/profile/profile.h"
#include "platform/core/game_object.h"
#include "platform/data/registry.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

namespace Tavik {

void AddCoinButton::OnStart() {
  if (!DevBuild::Enabled()) {
    gameObject().SetActive(false);
    return;
  }
  engine::ui::Button* button = gameObject().GetComponent<engine::ui::Button>();
  if (!button) return;
  button->onClick.AddListener([] {
    // The profile is looked up at each click, not when the listener is bound, so a click without a
    // profile does nothing.
    if (Profile* p = Profile::Instance()) p->SetCoinAmount(TavikUtils::AddSaturated(p->CoinAmount(), kGems));
  });
}

void DoTextTest::OnStart() {
  if (!DevBuild::Enabled()) return;
  engine::ui::Text* t = text.get();
  if (!t) return;
  engine::ComponentHandle<engine::ui::Text> h = text;
  // Both lambdas hold a handle and check it on each use, because the label may be destroyed during
  // the ten seconds the tween runs.
  engine::tween::Text([h] { return h.get() ? h->GetText() : std::string(); },
                      [h](const std::string& s) {
                        if (engine::ui::Text* label = h.get()) label->SetText(s);
                      },
                      kText, kSeconds, /*richText*/ true)
      .SetTarget(t)
      .SetLink(engine::tween::LinkTo(t->gameObject()));
}

void RegisterDeveloperWidgets(engine::Registry& registry) {
  registry.AddComponent<AddCoinButton>("AddCoinButton");
  registry.AddComponent<DoTextTest>("DoTextTest");
}

}  // namespace Tavik
