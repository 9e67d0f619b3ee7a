#pragma once
// Developer widgets; they act only in a development build (Tavik::DevBuild).
//
// AddCoinButton: before its first frame, its own button's click is bound to add 10000 gems to the
// wallet (Profile::CoinAmount). Outside a development build it hides its object instead.
// DoTextTest: before its first frame, types "ji j adfl; a;dkf;adkf ;l akdf!" into `text` over
// 10 s (rich text on, no scrambling). Outside a development build it does nothing.
// Main thread only.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class Registry;
namespace ui {
class Text;
}
}  // namespace engine

namespace Tavik {

class AddCoinButton : public engine::Component {
 public:
  static constexpr int kGems = 10000;

  template <class V>
  void Describe(V&) {}

 protected:
  void OnStart() override;
};

class DoTextTest : public engine::Component {
 public:
  static constexpr const char* kText = "ji j adfl; a;dkf;adkf ;l akdf!";
  static constexpr float kSeconds = 10.0f;

  engine::ComponentHandle<engine::ui::Text> text;

  template <class V>
  void Describe(V& v) {
    v("text", text);
  }

 protected:
  void OnStart() override;
};

void RegisterDeveloperWidgets(engine::Registry& registry);

}  // namespace Tavik
