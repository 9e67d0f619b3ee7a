/*
 * Gathers development helpers: level previews and level switching, tuning sliders, joystick-driven
 * navigation, a check of the level list, a skin switch and a quadtree demonstration. The level
 * tools work by changing the level in the profile and then reloading the gameplay screen. The
 * tuning rows keep their values in the shared key-value store, under a common prefix. The tools
 * are independent components, made available by name through the registration function at the end.
 */
#include "level/debug/dev_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "framework/assets/asset_manager.h"
#include "framework/config/config.h"
#include "framework/core/dev_build.h"
#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/widgets/ui_slider.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/render/camera.h"
#include "platform/render/screen_capture.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/ui.h"
#include "squad/input/joystick.h"
#include "squad/skins/skin_controller.h"

namespace Tavik {

namespace {

// Both callers store the new level in the profile first, so it is already in place when the screen
// reloads.
void ReloadGameplay() {
  if (SceneManager* screens = SceneManager::Instance()) screens->ReloadScene(SceneID::Gameplay);
}

// The %g format drops trailing zeros, so 45.0 is logged as "45" and 2.50 as "2.5".
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

// ---- AutoScreenshot -------------------------------------------------------------------------------

std::string AutoScreenshot::PreviewFile(int level) {
  // Three digits are a minimum width: level 7 gives Level_007.png and level 1234 keeps all four
  // digits.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", level);
  return std::string("Preview/Level_") + digits + ".png";
}

void AutoScreenshot::OnUpdate() {
  // The counter rises before the build check and equals 2 on a single update, so one component
  // takes at most one picture.
  if (++frames_ != 2 || !DevBuild::Enabled()) return;  // one frame after its first
  Profile* profile = Profile::Instance();
  if (!profile) return;
  // The file name must be taken before the level is raised below, or the picture would carry the
  // next level's number.
  engine::ScreenCapture::CaptureScreenshot(PreviewFile(profile->Level()));
  if (!goNext) return;
  profile->SetLevel(profile->Level() + 1);
  // With a list of 50, stepping from 49 to 50 clears goNext, yet the reload below still runs for
  // level 50.
  if (profile->Level() == static_cast<int>(AssetManager::LevelList().size())) goNext = false;
  ReloadGameplay();
}

// ---- LevelSelect ----------------------------------------------------------------------------------

void LevelSelect::OnStart() {
  // A dropdown assigned in content is kept; otherwise one is added to this object, so the pointer
  // used below is set either way.
  if (!dropdown) dropdown = engine::MakeHandle(&gameObject().AddComponent<engine::ui::Dropdown>());
  engine::ui::Dropdown* d = dropdown.get();
  d->ClearOptions();
  std::vector<std::string> names;
  // A level list that cannot be loaded is logged and leaves the dropdown without options, while
  // the rest of the setup continues.
  try {
    names = AssetManager::LevelList();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("LevelSelect: ") + e.what());
  }
  d->AddOptions(names);
  const Profile* profile = Profile::Instance();
  // Profile levels count from 1 and options from 0, so level 3 selects index 2. The value is set
  // silently and before the listener is attached, so showing the current level does not trigger a
  // reload.
  d->SetValueWithoutNotify(profile ? profile->Level() - 1 : 0);
  d->onValueChanged.AddListener([this](int index) { OnValueChange(index); });
}

void LevelSelect::OnValueChange(int index) {
  Profile* profile = Profile::Instance();
  // Picking the level that is already current must not restart it.
  if (!profile || profile->Level() == index + 1) return;
  profile->SetLevel(index + 1);
  // A caller can set reload to replace the standard screen reload.
  if (reload) reload();
  else ReloadGameplay();
}

// ---- UITuning -------------------------------------------------------------------------------------

void UITuning::OnCreate() {
  if (engine::ui::Toggle* t = toggleHide.get()) t->onValueChanged.AddListener([this](bool on) { OnValueChanged(on); });
  if (engine::ui::Button* b = btnSave.get()) b->onClick.AddListener([this] { Save(); });
  if (engine::ui::Button* b = btnLoad.get()) b->onClick.AddListener([this] { Load(); });
  if (engine::ui::Toggle* t = toggleHide.get()) t->SetIsOn(false);
  // Called directly so that the panel starts hidden even when no toggle is assigned.
  OnValueChanged(false);
  const Config* config = Config::CachedInstance();
  AddNewTunningOption("Draw Speed", config ? config->InterstitialCappingTime() : 45.0f, 1.0f, 10.0f,
                      [](float) { engine::Log::Error("Change Config.Instance.InterstitialCappingTime here"); });
  // Has to follow the adding of rows, because Load walks the rows that exist and replaces their
  // initial values with the stored ones.
  Load();
}

void UITuning::OnValueChanged(bool on) {
  if (engine::GameObject* panel = TunningPanel.get()) panel->SetActive(on);
}

// Null covers two cases: an id that was never added, and a row whose slider component no longer
// exists. Load and Save both rely on this.
UISlider* UITuning::Row(const std::string& id) const {
  auto it = dictUISlider.find(id);
  return it == dictUISlider.end() ? nullptr : it->second.get();
}

// Builds one slider row in code and records it under its id. The id serves as map key, object
// name, caption and storage key, so it must be unique: on a duplicate the first row stays and the
// new callback is dropped.
void UITuning::AddNewTunningOption(const std::string& id, float value, float min, float max,
                                   std::function<void(float)> onValueChanged) {
  if (dictUISlider.count(id)) {
    engine::Log::Error("Already added this key: " + id);
    return;
  }
  engine::World& w = world();
  engine::GameObject* parent = content.get() ? content.get() : &gameObject();
  // The row: the option's name, its slider (a fill and a handle) and the value's read-out.
  engine::GameObject* row = w.CreateObject(id, parent);
  auto& rowRect = row->AddComponent<engine::ui::RectTransform>();
  rowRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rowRect.SetSizeDelta({0.0f, 80.0f});
  // The list does not hold this row yet, so its size is the row's index: the rows land at -50,
  // -140, -230 and so on. At 80 units high this leaves 10 between neighbours.
  rowRect.SetAnchoredPosition({0.0f, -50.0f - 90.0f * static_cast<float>(listKey.size())});
  row->transform().SetLocalScale(glm::vec3(1.0f));
  // Makes a label in the row and returns its Text, which the slider component needs for the name
  // and the read-out.
  auto text = [&](const char* name, glm::vec2 anchor, glm::vec2 pos) {
    engine::GameObject* o = w.CreateObject(name, row);
    auto& r = o->AddComponent<engine::ui::RectTransform>();
    r.SetAnchors(anchor, anchor);
    r.SetSizeDelta({180.0f, 60.0f});
    r.SetAnchoredPosition(pos);
    auto& t = o->AddComponent<engine::ui::Text>();
    t.fontSize = 26;
    t.alignment = engine::ui::TextAnchor::MiddleCenter;
    return &t;
  };
  engine::ui::Text* name = text("Name", {0.0f, 0.5f}, {100.0f, 0.0f});
  engine::ui::Text* number = text("Value", {1.0f, 0.5f}, {-70.0f, 0.0f});
  engine::GameObject* sliderObject = w.CreateObject("Slider", row);
  auto& sliderRect = sliderObject->AddComponent<engine::ui::RectTransform>();
  sliderRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  sliderRect.SetSizeDelta({300.0f, 30.0f});
  sliderObject->AddComponent<engine::ui::Image>().color = {0.2f, 0.24f, 0.33f, 1.0f};
  engine::GameObject* fill = w.CreateObject("Fill", sliderObject);
  auto& fillRect = fill->AddComponent<engine::ui::RectTransform>();
  fill->AddComponent<engine::ui::Image>().color = {0.24f, 0.75f, 0.35f, 1.0f};
  engine::GameObject* handle = w.CreateObject("Handle", sliderObject);
  auto& handleRect = handle->AddComponent<engine::ui::RectTransform>();
  handleRect.SetSizeDelta({36.0f, 36.0f});
  handle->AddComponent<engine::ui::Image>();
  auto& slider = sliderObject->AddComponent<engine::ui::Slider>();
  slider.fillRect = &fillRect;
  slider.handleRect = &handleRect;
  auto& uiSlider = row->AddComponent<UISlider>();
  uiSlider.txtName = name;
  uiSlider.slider = &slider;
  uiSlider.txtNumb = number;
  uiSlider.Bind();
  uiSlider.Init(id, value, min, max, std::move(onValueChanged));
  // The list keeps the order of adding, which drives layout, Load and Save, while the map serves
  // lookup by id. Both must be updated together, since Load and Save find each listed id through
  // the map.
  listKey.push_back(id);
  dictUISlider[id] = engine::MakeHandle(&uiSlider);
}

void UITuning::Load() {
  const engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  for (const std::string& id : listKey) {
    UISlider* row = Row(id);
    // NaN serves as the default because every ordinary number, 0 included, is a valid setting and
    // could not signal a missing key.
    const float stored = store.GetFloat(kPrefix + id, std::nanf(""));
    if (!row || std::isnan(stored)) {  // missing, or stored as another type
      engine::Log::Info("Doesn't has key " + id);
      continue;
    }
    row->SetValue(stored);
    // The value is read back from the row, so the log tells what the slider now holds and not the
    // raw stored number.
    engine::Log::Info("Load " + id + " = " + Number(row->value()));
  }
}

void UITuning::Save() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  for (const std::string& id : listKey) {
    UISlider* row = Row(id);
    // A row that is gone is skipped, and whatever was stored for it earlier stays in the store.
    if (!row) continue;
    store.SetFloat(kPrefix + id, row->value());
    engine::Log::Info("Save " + id + " = " + Number(row->value()));
  }
}

// ---- Screenshoot ----------------------------------------------------------------------------------

void Screenshoot::OnCreate() {
  // A camera on the same object takes precedence over one assigned to the field; without one the
  // field is left alone.
  if (engine::Camera* own = gameObject().GetComponent<engine::Camera>()) cam = engine::MakeHandle(own);
  std::error_code ec;
  // The path is relative to the process's working directory, and a directory that already exists
  // is no error.
  std::filesystem::create_directories("Screenshots", ec);  // a failure is ignored
}

// A missing profile shows as level 0 in the name. The stamp counts whole seconds, so two calls in
// the same second at the same level return the same name.
std::string Screenshoot::ScreenShotName() {
  const Profile* profile = Profile::Instance();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  return "Screenshots/screen_" + std::to_string(profile ? profile->Level() : 0) + "_" + stamp + ".png";
}

// ---- PlayerMove -----------------------------------------------------------------------------------

void PlayerMove::OnCreate() {
  // A joystick found in the world replaces an assigned one, whereas an assigned agent is kept and
  // the own object is searched only without it.
  if (::Joystick* stick = world().FindObjectOfType<::Joystick>()) joystick = engine::MakeHandle(stick);
  if (!agent)
    if (engine::NavAgent* own = gameObject().GetComponent<engine::NavAgent>()) agent = engine::MakeHandle(own);
}

// Steers by moving the goal: while the stick is held, each update sets a destination a fixed
// distance ahead of the agent's current position.
void PlayerMove::OnUpdate() {
  engine::NavAgent* a = agent.get();
  ::Joystick* stick = joystick.get();
  if (!a || !stick) return;
  const glm::vec2 dir = stick->Direction();
  const glm::vec3 d{dir.x, 0.0f, dir.y};
  // A zero vector cannot be normalized, as that divides by its length. Returning here also leaves
  // the last destination in force after the stick is released.
  if (d == glm::vec3(0.0f)) return;
  const glm::vec3 n = glm::normalize(d);
  const glm::vec3 at = a->transform().position();
  // The distance ahead equals the agent's speed: at x 2, z 3 with speed 4 and the stick straight
  // up, the goal is (2, 0, 7). Normalizing makes a half push count as much as a full one.
  a->SetDestination({at.x + a->speed * n.x, 0.0f, at.z + a->speed * n.z});
}

// Random points within radius r can miss the navigation mesh, so up to 30 are tried and the first
// hit is returned. On failure out becomes the zero vector, which could also be a real position, so
// callers must go by the return value.
bool PlayerMove::RandomPoint(const glm::vec3& center, float r, glm::vec3& out) {
  engine::NavSystem& nav = engine::NavSystem::Ensure(world());
  for (int i = 0; i < 30; ++i) {
    const glm::vec3 p = center + engine::Random::Shared().insideUnitSphere() * r;
    engine::NavMeshHit hit;
    if (nav.SamplePosition(p, 1.0f, hit) && hit.hit) {
      out = hit.position;
      return true;
    }
  }
  out = glm::vec3(0.0f);
  return false;
}

}  // namespace Tavik

// ---- CheckLevelList -------------------------------------------------------------------------------

void CheckLevelList::Check() {
  // Collects the root names of the level templates, then looks up each listed level among them.
  // The match is on the exact root name, not on the template's id or file name.
  std::vector<std::string> names;
  try {
    names = Tavik::AssetManager::LoadCsv(LevelList);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("CheckLevelList: ") + e.what());
    return;
  }
  std::vector<std::string> templates;
  if (engine::Content* content = engine::Content::Current()) {
    std::string folder = LevelsPath;
    // Gives the listing a path that ends in a slash whether or not LevelsPath has one.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    for (const std::string& id : content->List(folder)) {
      std::string text;
      if (!content->LoadText(id, text)) continue;
      // With exceptions switched off, broken JSON yields a discarded value, which is not an object
      // and so fails the next test.
      const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
      // The object test has to come first, because value() throws on other JSON types.
      if (j.is_object() && j.value("kind", "") == "template" && j.contains("root") && j["root"].is_object())
        templates.push_back(j["root"].value("name", ""));
    }
  }
  for (const std::string& name : names) {
    if (std::find(templates.begin(), templates.end(), name) != templates.end()) engine::Log::Info(name + " ok");
    else engine::Log::Error("Level: " + name + "not found at:" + LevelsPath);
  }
}

// ---- TestSkin -------------------------------------------------------------------------------------

void TestSkin::ChangeSkin() {
  Tavik::SkinController* controller = skinController.get();
  if (!controller) return;
  std::shared_ptr<const Tavik::SkinData> skin = Tavik::LoadSkinData(skinName);
  controller->SetSkin(skin.get());
}

// ---- QuadTree -------------------------------------------------------------------------------------

QuadTree::QuadTree(const glm::vec3& c, float width, float height) : center(c.x, 0.0f, c.z), size(width, 0.0f, height) {}

// Tests the ground plane only and ignores height. Borders are included: a 10 x 10 square at the
// origin holds x = 5 but not x = 5.1, and a point on a shared border lies in more than one
// quadrant.
bool QuadTree::Contains(const glm::vec3& p) const {
  return p.x >= center.x - size.x * 0.5f && p.x <= center.x + size.x * 0.5f && p.z >= center.z - size.z * 0.5f &&
         p.z <= center.z + size.z * 0.5f;
}

bool QuadTree::Insert(MyTree* tree) {
  if (!tree) return false;
  return InsertPosition(tree, tree->transform().position());
}

// Fills this node up to CAPACITY, then splits it once and passes later entries down. Entries
// stored before the split stay in this node, so a search has to look at inner nodes as well as
// leaves.
bool QuadTree::InsertPosition(MyTree* tree, const glm::vec3& p) {
  if (!Contains(p)) return false;
  // The first quadrant that accepts the point ends the loop, so a point on a shared border is
  // stored once; the exact centre goes to the top-left one.
  auto offer = [&] {
    for (QuadTree* child : {tlTree.get(), trTree.get(), blTree.get(), brTree.get()})
      if (child->InsertPosition(tree, p)) return true;
    return false;
  };
  // The four children are created together, so testing one tells whether the node has been split.
  if (tlTree) return offer();
  if (static_cast<int>(trees.size()) < CAPACITY) {
    trees.push_back(tree);
    return true;
  }
  const float w = size.x, h = size.z;
  // Top means larger z. For a 10 x 10 node at the origin this child is centred at (-2.5, 0, 2.5)
  // with side 5, covering x from -5 to 0 and z from 0 to 5.
  tlTree = std::make_unique<QuadTree>(glm::vec3(center.x - w / 4, 0, center.z + h / 4), w / 2, h / 2);
  trTree = std::make_unique<QuadTree>(glm::vec3(center.x + w / 4, 0, center.z + h / 4), w / 2, h / 2);
  blTree = std::make_unique<QuadTree>(glm::vec3(center.x - w / 4, 0, center.z - h / 4), w / 2, h / 2);
  brTree = std::make_unique<QuadTree>(glm::vec3(center.x + w / 4, 0, center.z - h / 4), w / 2, h / 2);
  return offer();
}

// Appends the four border lines of this node and then those of its children, without clearing the
// list. A root that has been split once adds 4 + 16 = 20 lines.
void QuadTree::DrawGizmos(std::vector<std::pair<glm::vec3, glm::vec3>>& out) const {
  const glm::vec3 e = size * 0.5f;
  const glm::vec3 a = center + glm::vec3(-e.x, 0, -e.z), b = center + glm::vec3(e.x, 0, -e.z);
  const glm::vec3 c = center + glm::vec3(e.x, 0, e.z), d = center + glm::vec3(-e.x, 0, e.z);
  out.insert(out.end(), {{a, b}, {b, c}, {c, d}, {d, a}});
  for (const QuadTree* child : {tlTree.get(), trTree.get(), blTree.get(), brTree.get()})
    if (child) child->DrawGizmos(out);
}

// The root covers -5 to 5 in x and z. AddPoint does nothing until it exists.
void QuadtreeTest::OnStart() { rootTree = std::make_unique<QuadTree>(glm::vec3(0.0f), 10.0f, 10.0f); }

// Makes a visible marker and offers it to the tree. A point outside the root's square still gets
// its object, which is returned, but the tree does not hold it.
engine::GameObject* QuadtreeTest::AddPoint(const glm::vec3& ground) {
  engine::Content* content = engine::Content::Current();
  if (!content || pointTemplate.empty() || !rootTree) return nullptr;
  engine::GameObject* made = content->Instantiate(pointTemplate.id, &gameObject());
  if (!made) return nullptr;
  // The position must be set before the insertion, which reads it from the transform to choose the
  // node.
  made->transform().SetPosition(ground);
  MyTree* tree = made->GetComponent<MyTree>();
  if (!tree) tree = &made->AddComponent<MyTree>();
  rootTree->Insert(tree);
  return made;
}

void QuadtreeTest::OnUpdate() {
  if (!engine::Input::GetPointerDown()) return;
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const glm::vec2 p = engine::Input::pointerPosition();
  const engine::Ray ray = cam->ScreenPointToRay({p.x, p.y, 0.0f});
  // A ray almost parallel to the ground has no usable crossing, and the division below would blow
  // up.
  if (std::fabs(ray.direction.y) < 1e-6f) return;
  // Solves for height 0 along the ray: from a height of 10 with a direction y of -0.5, t is 20. A
  // negative t means the ground lies behind the ray's origin.
  const float t = -ray.origin.y / ray.direction.y;
  if (t < 0.0f) return;
  AddPoint(ray.GetPoint(t));
}

namespace Tavik {

// The strings are the lookup names and stand apart from the C++ names: a class can be renamed
// without touching content as long as its string stays the same.
void RegisterDebugTools(engine::Registry& r) {
  r.AddComponent<AutoScreenshot>("AutoScreenshot");
  r.AddComponent<LevelSelect>("LevelSelect");
  r.AddComponent<UITuning>("UITuning");
  r.AddComponent<Screenshoot>("Screenshoot");
  r.AddComponent<PlayerMove>("PlayerMove");
  r.AddComponent<::CheckLevelList>("CheckLevelList");
  r.AddComponent<::TestSkin>("TestSkin");
  r.AddComponent<::AutoCaptureSkins>("AutoCaptureSkins");
  r.AddComponent<::RunTunning>("RunTunning");
  r.AddComponent<::MyTree>("MyTree");
  r.AddComponent<::QuadtreeTest>("QuadtreeTest");
}

}  // namespace Tavik
