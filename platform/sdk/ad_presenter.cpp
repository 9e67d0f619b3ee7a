/*
 * Puts a full-screen placeholder over the game while the ad network shows an ad. Install hands the
 * network two hooks: the start hook builds the overlay through Started, Build and Fill, and the
 * stop hook destroys it. Refresh copies the network's countdown into the text and buttons. The
 * buttons only ask the network to close; the overlay goes when the network answers through the
 * stop hook.
 */
#include "platform/sdk/ad_presenter.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace engine {

namespace {

// The presenter the network currently talks to (a later Install replaces it).
ComponentHandle<AdPresenter>& Active() {
  static ComponentHandle<AdPresenter> active;
  return active;
}

// Brought along when no EventSystem is enabled; steps aside once another one is the current one,
// so a pointer press is never routed twice.
class OverlayEventSystem final : public ui::EventSystem {
 protected:
  void OnUpdate() override {
    if (ui::EventSystem::current() == this) ui::EventSystem::OnUpdate();
  }
};

const glm::vec4 kBackdropColour{0.04f, 0.05f, 0.08f, 0.97f};
const glm::vec4 kCreativeColour{0.16f, 0.19f, 0.30f, 1.0f};
const glm::vec4 kCloseColour{0.85f, 0.85f, 0.88f, 1.0f};
const glm::vec4 kSkipColour{0.30f, 0.32f, 0.40f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kGrey{0.70f, 0.72f, 0.78f, 1.0f};
const glm::vec4 kDark{0.08f, 0.08f, 0.10f, 1.0f};

// Both anchors sit on the same point, so size is the object's full size and position is its offset
// from that point of the parent.
GameObject* Child(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  GameObject* o = parent->world().CreateObject(name, parent);
  auto& rt = o->AddComponent<ui::RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return o;
}

ui::Text& Label(GameObject* o, std::string text, float fontSize, glm::vec4 colour) {
  auto& t = o->AddComponent<ui::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = colour;
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.supportRichText = false;  // unit ids and names are shown as they are
  return t;
}

// A text that fills its parent (a button's caption).
void Caption(GameObject* parent, std::string text, float fontSize, glm::vec4 colour) {
  GameObject* o = parent->world().CreateObject("Label", parent);
  o->AddComponent<ui::RectTransform>().Stretch();
  Label(o, std::move(text), fontSize, colour);
}

}  // namespace

AdPresenter& AdPresenter::Install(World& world, AdNetwork& network, Scene* home) {
  Scene& scene = home ? *home : world.dontDestroyOnLoadScene();
  GameObject* object = world.CreateObject("AdPresenter", scene);
  AdPresenter& presenter = object->AddComponent<AdPresenter>();
  presenter.network_ = &network;
  Active() = MakeHandle(&presenter);
  // The hooks hold a handle, not a pointer, so a call after the presenter is destroyed finds null
  // and does nothing.
  const ComponentHandle<AdPresenter> self = MakeHandle(&presenter);
  AdNetwork::Presenter hooks;
  hooks.started = [self](const AdInfo& ad) {
    if (AdPresenter* p = self.get()) p->Started(ad);
  };
  hooks.stopped = [self] {
    if (AdPresenter* p = self.get()) p->Stopped();
  };
  network.SetPresenter(std::move(hooks));
  // An ad that started before Install will not fire the start hook again, so its overlay is built
  // here.
  if (network.showing()) presenter.Started(network.showingAd());
  return presenter;
}

void AdPresenter::OnDestroy() {
  // A presenter that a later Install replaced fails this test and leaves its successor's hooks in
  // place.
  if (Active().unsafePointer() == this) {
    // This presenter is the active one and is going: the network must not call into it.
    if (network_) network_->SetPresenter({});
    Active().Reset();
  }
}

void AdPresenter::Started(const AdInfo& ad) {
  Stopped();  // one overlay at a time
  Guarded("ad presenter", [&] { Build(ad); });
}

void AdPresenter::Stopped() {
  // Works with nothing up too, as the handle is then null. With overlay_ reset, Refresh returns
  // early until the next Build.
  if (GameObject* o = overlay_.get()) Destroy(o);
  overlay_.Reset();
  countdown_.Reset();
  close_.Reset();
  skip_.Reset();
}

void AdPresenter::Build(const AdInfo& ad) {
  format_ = ad.format;
  // Built inactive and switched on at the end: a canvas takes its place in the drawing order
  // when it is enabled, so the sort order must be set first.
  GameObject* root = world().Instantiate(&gameObject(), "AdOverlay", true,
                                         [&](GameObject& overlay) { Fill(overlay, ad); });
  overlay_ = MakeHandle(root);
  Log::Info(std::string("[ads] placeholder up for ") + (ad.format == AdFormat::Rewarded ? "rewarded " : "interstitial ") +
            ad.adUnitId);
  // Needs overlay_ to be set first, or it would return at once. It writes the first countdown
  // text, which Fill leaves empty, and sets the buttons' first state.
  Refresh();
}

// Creates the overlay's objects and stores handles to the parts that change later: the countdown
// text, the close button and, for rewarded ads, the skip object.
void AdPresenter::Fill(GameObject& overlay, const AdInfo& ad) {
  const bool rewarded = ad.format == AdFormat::Rewarded;
  GameObject* root = &overlay;
  auto& canvas = root->AddComponent<ui::Canvas>();
  canvas.sortOrder = kSortOrder;
  root->AddComponent<ui::RectTransform>().Stretch();
  // Sits on the overlay root, so a substitute event system is destroyed together with the overlay.
  if (ui::EventSystem::current() == nullptr) root->AddComponent<OverlayEventSystem>();

  GameObject* backdrop = world().CreateObject("Backdrop", root);
  backdrop->AddComponent<ui::RectTransform>().Stretch();
  auto& shade = backdrop->AddComponent<ui::Image>();
  shade.color = kBackdropColour;
  shade.raycastTarget = true;  // takes every press meant for the game below

  Label(Child(root, "Title", {0.5f, 1.0f}, {640, 80}, {0, -140}), kTitle, 52, kWhite);
  Label(Child(root, "Format", {0.5f, 1.0f}, {640, 50}, {0, -205}), rewarded ? "Rewarded video" : "Interstitial", 30,
        kGrey);

  GameObject* creative = Child(root, "Creative", {0.5f, 0.5f}, {560, 560}, {0, 20});
  creative->AddComponent<ui::Image>().color = kCreativeColour;
  GameObject* name = Child(creative, "Network", {0.5f, 0.5f}, {520, 60}, {0, 40});
  Label(name, ad.networkName, 40, kWhite);
  GameObject* unit = Child(creative, "Unit", {0.5f, 0.5f}, {520, 50}, {0, -30});
  Label(unit, "ad unit " + ad.adUnitId, 26, kGrey);

  auto& countdown = Label(Child(root, "Countdown", {0.5f, 0.0f}, {640, 60}, {0, 260}), "", 36, kWhite);
  countdown_ = MakeHandle(&countdown);

  GameObject* close = Child(root, "Close", {1.0f, 1.0f}, {96, 96}, {-72, -72});
  close->AddComponent<ui::Image>().color = kCloseColour;
  auto& closeButton = close->AddComponent<ui::Button>();
  Caption(close, "X", 48, kDark);
  // A local copy lets the click listeners capture the network alone, without this presenter.
  AdNetwork* network = network_;
  closeButton.onClick.AddListener([network] {
    if (network) network->Close();
  });
  // Stays disabled until Refresh sees the countdown at 0, for both formats.
  closeButton.SetInteractable(false);
  close_ = MakeHandle(&closeButton);

  // Skip calls the same Close as the X button, but while time remains, so the network queues no
  // reward.
  if (rewarded) {
    GameObject* skip = Child(root, "Skip", {0.5f, 0.0f}, {380, 90}, {0, 140});
    skip->AddComponent<ui::Image>().color = kSkipColour;
    auto& skipButton = skip->AddComponent<ui::Button>();
    Caption(skip, kSkipLabel, 30, kWhite);
    skipButton.onClick.AddListener([network] {
      if (network) network->Close();
    });
    skip_ = MakeHandle(skip);
  }
}

void AdPresenter::Refresh() {
  if (!overlay_ || network_ == nullptr) return;
  const double left = network_->CountdownRemaining();
  const bool done = left <= 0.0;
  const bool rewarded = format_ == AdFormat::Rewarded;
  // Seconds are rounded up: 4.2 left reads 5 and 0.3 reads 1, and at 0 the finished wording
  // replaces the number.
  if (ui::Text* t = countdown_.get()) {
    if (done) t->text = rewarded ? kRewardEarned : kCanClose;
    else t->text = std::string(rewarded ? kRewardIn : kCloseIn) + std::to_string(static_cast<long long>(std::ceil(left)));
  }
  if (ui::Button* b = close_.get(); b && b->interactable() != done) b->SetInteractable(done);
  // Skip is active just while the countdown runs, the opposite of the close button; skip_ is empty
  // for an interstitial. Both setters are called only when the state has to change.
  if (GameObject* s = skip_.get(); s && s->activeSelf() == done) s->SetActive(!done);
}

}  // namespace engine
