#pragma once
// The makers' own tools: components that act only where a scene places them (the scene
// "DevTools", `game --scene DevTools`, holds the level picker, the tuning panel, the level-list
// check and the quadtree harness). No code creates them.
//
// AutoScreenshot   a preview of every level in turn: one frame after it starts, the screen goes to
//                  "Preview/Level_<level, 3+ digits>.png"; while goNext, the profile level rises
//                  and scene Gameplay reloads, until the level equals the list's length. It
//                  rewrites the profile's level, so it acts only in a development build.
// LevelSelect      a dropdown of AssetManager::LevelList() at Profile.Level - 1; choosing another
//                  entry sets the level to it and reloads scene Gameplay, the same one nothing.
// CheckLevelList   logs "<name> ok" for every name of the level list LevelList whose template
//                  is under LevelsPath, else the error "Level: <name>not found at:<LevelsPath>".
// UITuning         a panel of slider rows shown while its toggle is on; Save stores each row as
//                  the float "tunning_" + id, Load sets each row from it ("Load id = v"), a value
//                  missing or stored as another type leaves the row ("Doesn't has key id"). It
//                  holds the row "Draw Speed" (the interstitial capping time, 1..10).
// Screenshoot      makes the folder "Screenshots" (failures ignored); ScreenShotName() names a
//                  capture "Screenshots/screen_<level>_<yyyy-MM-dd_HH-mm-ss>.png".
// TestSkin         applies "Skins/" + skinName to its SkinController before its first frame and
//                  on ChangeSkin.
// PlayerMove       drives its navigation agent by the scene's joystick.
// QuadTree, QuadtreeTest, MyTree  a point quadtree (capacity 4 per leaf) and its harness: each
//                  press puts a point (MyTree) where the main camera's ray meets the ground.
// AutoCaptureSkins, RunTunning: holders without behaviour.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"
#include "platform/data/fields.h"

namespace engine {
class Camera;
class NavAgent;
class Registry;
namespace ui {
class Button;
class Dropdown;
class Toggle;
}  // namespace ui
}  // namespace engine

class Joystick;

namespace Tavik {

class SkinController;
class UISlider;

class AutoScreenshot : public engine::Component {
 public:
  static inline bool goNext = true;
  static inline const engine::ProcessReset resetGoNext_{[] { goNext = true; }};

  template <class V>
  void Describe(V&) {}

  // "Preview/Level_007.png" for level 7, "Preview/Level_123.png" for 123.
  static std::string PreviewFile(int level);

 protected:
  void OnUpdate() override;

 private:
  int frames_ = 0;
};

class LevelSelect : public engine::Component {
 public:
  engine::ComponentHandle<engine::ui::Dropdown> dropdown;

  template <class V>
  void Describe(V&) {}

  void OnValueChange(int index);
  // Reloads scene Gameplay; tests replace it.
  std::function<void()> reload;

 protected:
  void OnStart() override;
};

class UITuning : public engine::Component {
 public:
  static constexpr const char* kPrefix = "tunning_";

  engine::ComponentHandle<engine::ui::Toggle> toggleHide;
  engine::ComponentHandle<engine::ui::Button> btnSave;
  engine::ComponentHandle<engine::ui::Button> btnLoad;
  engine::ObjectHandle TunningPanel;
  engine::ObjectHandle content;  // parent of the rows
  std::map<std::string, engine::ComponentHandle<UISlider>> dictUISlider;
  std::vector<std::string> listKey;

  template <class V>
  void Describe(V& v) {
    v("toggleHide", toggleHide);
    v("btnSave", btnSave);
    v("btnLoad", btnLoad);
    v("TunningPanel", TunningPanel);
    v("content", content);
  }

  void AddNewTunningOption(const std::string& id, float value, float min, float max, std::function<void(float)> onValueChanged);
  void Save();
  void Load();
  void OnValueChanged(bool on);
  UISlider* Row(const std::string& id) const;

 protected:
  void OnCreate() override;
};

class Screenshoot : public engine::Component {
 public:
  engine::ComponentHandle<engine::Camera> cam;
  std::string key1 = "Space";
  std::string key2 = "LeftShift";
  int resWidth = 1920;
  int resHeight = 1080;

  template <class V>
  void Describe(V& v) {
    v("resWidth", resWidth);
    v("resHeight", resHeight);
  }

  static std::string ScreenShotName();

 protected:
  void OnCreate() override;
};

class PlayerMove : public engine::Component {
 public:
  engine::ComponentHandle<engine::NavAgent> agent;
  engine::ComponentHandle<::Joystick> joystick;
  float range = 10.0f;

  template <class V>
  void Describe(V& v) {
    v("agent", agent);
    v("range", range);
  }

  // Up to 30 random points within `range` of `center`; the first the navigation mesh places within
  // 1 unit gives the placed point and true; else the zero vector and false.
  bool RandomPoint(const glm::vec3& center, float range, glm::vec3& outResult);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace Tavik

class CheckLevelList : public engine::Component {
 public:
  std::string LevelList = "Levels/LevelsList";
  std::string LevelsPath = "Levels";

  template <class V>
  void Describe(V& v) {
    v("LevelList", LevelList);
    v("LevelsPath", LevelsPath);
  }

  // The check itself (run once before the first frame).
  void Check();

 protected:
  void OnStart() override { Check(); }
};

class TestSkin : public engine::Component {
 public:
  engine::ComponentHandle<Tavik::SkinController> skinController;
  std::string skinName;

  template <class V>
  void Describe(V& v) {
    v("skinController", skinController);
    v("skinName", skinName);
  }

  void ChangeSkin();

 protected:
  void OnStart() override { ChangeSkin(); }
};

class AutoCaptureSkins : public engine::Component {
 public:
  engine::ComponentHandle<Tavik::SkinController> skinController;
  template <class V>
  void Describe(V& v) {
    v("skinController", skinController);
  }
};

class RunTunning : public engine::Component {
 public:
  engine::ComponentHandle<engine::Component> animator;
  template <class V>
  void Describe(V&) {}
};

class MyTree : public engine::Component {
 public:
  template <class V>
  void Describe(V&) {}
};

// A point quadtree over the ground plane (x, z); a leaf holds up to CAPACITY points.
class QuadTree {
 public:
  static constexpr int CAPACITY = 4;

  QuadTree(const glm::vec3& center, float width, float height);

  // Accepts the point when its ground position lies in the bounds (see the order of children).
  bool Insert(MyTree* tree);
  bool Contains(const glm::vec3& position) const;
  // The outline of this node and then its children's, as line segments (for drawing).
  void DrawGizmos(std::vector<std::pair<glm::vec3, glm::vec3>>& outLines) const;

  glm::vec3 center;
  glm::vec3 size;
  std::vector<MyTree*> trees;
  std::unique_ptr<QuadTree> tlTree, trTree, blTree, brTree;

 private:
  bool InsertPosition(MyTree* tree, const glm::vec3& position);
};

class QuadtreeTest : public engine::Component {
 public:
  engine::ResourceRef pointTemplate;  // an object template carrying a MyTree
  std::unique_ptr<QuadTree> rootTree;

  template <class V>
  void Describe(V& v) {
    v("pointTemplate", pointTemplate);
  }

  // Puts a point at `ground` (y 0) and inserts it; the point's object, or nullptr.
  engine::GameObject* AddPoint(const glm::vec3& ground);

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

namespace Tavik {
void RegisterDebugTools(engine::Registry& registry);
}  // namespace Tavik
