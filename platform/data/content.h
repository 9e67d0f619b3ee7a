#pragma once
// Content: typed resource loading by id, object templates, data assets, scenes, validation.
//
// Usage:
//   engine::Content content(engine::Content::DefaultRoot());   // scans the folder once
//   content.InstallSceneLoader(world);             // world.LoadSceneAdditive("Demo") now works
//   engine::GameObject* skin = content.Instantiate("Skins/baby5", parentObject);
//   auto data = content.LoadData<WeaponData>("Data/pistol");  // cached, shared
//   std::string csv; content.LoadText("LevelsList", csv);
//   engine::ContentStatus all = content.ValidateAll();       // every file, every error
//
// The packaged index is built at start-up by scanning the content folder once (no generated
// file to go stale): every regular file (hidden files and symbolic links are skipped) becomes a
// resource whose id is its path relative to the folder without the extension:
//   Skins/baby5.json        -> id "Skins/baby5"   (JSON: a template or a data asset)
//   demo/Demo.scene.json    -> id "demo/Demo"     (a scene, loaded by its name "Demo")
//   LevelsList.csv          -> id "LevelsList"    (text)
//   Sound/bgm01.wav         -> id "Sound/bgm01"   (binary; other areas decode it)
// Two files with the same id, or two scenes with the same name, are index errors. Ids given to
// the loaders are checked (resource_id.h) and only looked up in the index, never joined into a
// path.
//
// File formats (JSON):
//   object   {"name": "Body", "tag": "Untagged", "layer": 0, "active": true,
//             "transform": {"position": [0,0,0], "rotation": [0,90,0] (Euler degrees),
//                           "scale": [1,1,1]},            (local values; all keys optional)
//             "components": [{"type": "Spinner", "degreesPerSecond": 90}, ...],
//             "children": [object, ...]}
//   template {"kind": "template", "root": object}
//   scene    {"kind": "scene", "roots": [object, ...]}        (file name <Name>.scene.json)
//   data     {"kind": "data", "type": "<registered data type>", fields...}
//   other    JSON without "kind" is a plain resource another area decodes (LoadText); the
//            content check only requires it to parse.
//
// Template instances. Wherever an object may stand (a scene root, a template's root, any child),
// an object that names a template is an instance of it: the template's whole tree, built in its
// place, changed only where the instance says so:
//   instance {"template": "Characters/Baby",        the template's resource id
//             "name": "Baby1",                      (default: the template root's name)
//             "tag": ..., "layer": ..., "active": false,       replace the template root's
//             "transform": {"position": [0.6, 0, 0.2]},        the keys given replace the root's
//             "components": {"Baby": {"speed": 3},              field overrides of the root's
//                            "BoxCollider[1]": {...}},          components, by registered type
//                                                               name ("Type[i]": the i-th of
//                                                               several of that type)
//             "addComponents": [component, ...],   components added to the root, after its own
//             "overrides": {"Model/Head": {"active": false, "tag", "layer", "transform",
//                                          "components", "addComponents",
//                                          "children": [object, ...]}},   the same changes to an
//                                                               object of the template, by its path
//                                                               in the template; children added
//                                                               under it
//             "children": [object, ...]}           children added under the root, after the
//                                                  template's (objects or instances)
// The template's own references resolve inside the instance ("" is the instance's root, "Model"
// its Model): every instance is wired to its own objects. What the instance writes (its
// overrides and added objects) is read in the file that holds it, so its references are paths of
// that file, which reach into an instance under the instance's path ("Baby1/Model").
// Templates may hold instances of other templates, to any depth, and a template may be an
// instance of another (a variant: "root": {"template": "Finishes/Ship", "name": "ShipBoss",
// "overrides": {...}}). These are errors naming the file, the instance's object path and the key:
// an unknown template id or one that is not an object template ("template"), a template that
// contains itself through its instances ("template": "template cycle: A -> B -> A"), a key an
// instance or override does not have, an override of an object the template lacks
// ("overrides.Model/Hed"), of a component its object lacks ("components.Fish"), or of a field the
// component lacks (the component's field, as any field error). A problem inside the template is
// reported against the template's own file. Saving (SaveObject) writes the built tree, instances
// expanded.
//
// Instantiate builds the whole tree inactive, reads every field, resolves the references, and
// only then sets the root's active flag, so the created calls run inside the call, parents before
// children in file order, re-ordered by each type's create order (component.h). Scene roots are
// built together and activated in file order. If anything is wrong, nothing is left behind: the
// partial tree is destroyed, every error is logged (and returned in the status) and the call
// returns nullptr (false for scenes).
//
// Depth: a file nested more than kMaxJsonDepth deep (json_depth.h), or objects nested more than
// kMaxObjectDepth deep, is refused with an error naming the file, before anything is built, so
// the recursive walks over loaded objects (building, activation, saving, UI layout) stay shallow.
//
// Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/data/content_error.h"
#include "platform/data/fields.h"
#include "platform/data/registry.h"

namespace engine {

class World;
class Scene;

// Objects inside objects (a root is depth 1); deeper is a content error.
inline constexpr int kMaxObjectDepth = 100;

enum class ResourceFormat { Json, Scene, Text, Binary };
const char* ToString(ResourceFormat format);

struct ResourceEntry {
  std::string id;
  std::string file;  // relative to the content folder, for messages ("demo/Demo.scene.json")
  ResourceFormat format = ResourceFormat::Binary;
};

class Content {
 public:
  explicit Content(std::filesystem::path root, Registry& registry = Registry::Global());
  ~Content();
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  // The most recently constructed live Content (nullptr if none).
  static Content* Current();
  // $TAVIK_CONTENT_DIR when set, else the source tree's content folder fixed at build time.
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& root() const { return root_; }
  Registry& registry() const { return registry_; }
  // Problems found while scanning (duplicate ids, unreadable folder).
  const ContentStatus& indexStatus() const { return indexStatus_; }

  // --- Index ---
  // nullptr when the id is malformed (outError says why) or not in the index.
  const ResourceEntry* Find(std::string_view id, std::string* outError = nullptr) const;
  // Every id under a folder ("Skins/" -> "Skins/baby1", "Skins/baby2", ... sorted); "" = all.
  std::vector<std::string> List(std::string_view folder, std::string* outError = nullptr) const;
  std::vector<std::string> SceneNames() const;
  size_t resourceCount() const { return entries_.size(); }

  // --- Raw resources ---
  bool LoadText(std::string_view id, std::string& outText, std::string* outError = nullptr) const;
  bool LoadBytes(std::string_view id, std::string& outBytes, std::string* outError = nullptr) const { return LoadText(id, outBytes, outError); }

  // --- Data assets (cached; the same shared instance for every caller) ---
  template <class T>
  std::shared_ptr<const T> LoadData(std::string_view id, ContentStatus* outStatus = nullptr) {
    return std::static_pointer_cast<const T>(LoadDataErased(id, typeid(T), outStatus));
  }
  template <class T>
  std::vector<std::shared_ptr<const T>> LoadAllData(std::string_view folder, ContentStatus* outStatus = nullptr) {
    std::vector<std::shared_ptr<const T>> out;
    std::string err;
    for (const std::string& id : List(folder, &err))
      if (auto d = LoadData<T>(id, outStatus)) out.push_back(std::move(d));
    if (!err.empty() && outStatus) outStatus->Error("", "", "", err);
    return out;
  }

  // --- Templates ---
  GameObject* Instantiate(std::string_view templateId, GameObject* parent, ContentStatus* outStatus = nullptr);
  GameObject* Instantiate(std::string_view templateId, Scene& scene, ContentStatus* outStatus = nullptr);
  // Builds a template from JSON text (tests, generated content); `fileName` is used in messages.
  GameObject* InstantiateJson(const Json& templateFile, const std::string& fileName, Scene& scene,
                              GameObject* parent, ContentStatus* outStatus = nullptr);

  // --- Scenes ---
  // Makes world.LoadSceneAdditive(name) / LoadScene(name) load "<name>.scene.json".
  void InstallSceneLoader(World& world);
  // Fills a fresh scene named after a scene file.
  bool LoadSceneInto(Scene& ioScene, ContentStatus& outStatus);

  // --- Saving ---
  // An object tree in the object format above (registered components only; others warn).
  Json SaveObject(const GameObject& root, ContentStatus* outStatus = nullptr) const;

  // --- Validation ---
  // Loads every resource of the index in a scratch world (objects never activated, so no
  // component code beyond constructors runs) and returns every error and warning.
  ContentStatus ValidateAll();

 private:
  struct BuiltRoot {
    GameObject* object = nullptr;
    bool active = true;  // the flag the file gives it, applied once everything is built
  };
  std::shared_ptr<const Json> ParseJson(const ResourceEntry& entry, ContentStatus& status);
  std::shared_ptr<const void> LoadDataErased(std::string_view id, std::type_index type, ContentStatus* outStatus);
  GameObject* InstantiateEntry(std::string_view id, Scene& scene, GameObject* parent, ContentStatus* outStatus);
  // `id` is the template's own id ("" for JSON from elsewhere): an instance of it inside is a cycle.
  GameObject* InstantiateTemplate(const Json& templateFile, const std::string& file, std::string_view id, Scene& scene,
                                  GameObject* parent, ContentStatus& status);
  // The parsed file of the template an instance names, or nullptr with the reason.
  std::shared_ptr<const Json> FindTemplate(const std::string& id, std::string& outFile, std::string& outWhy);
  bool SceneRoots(const Json& sceneFile, const std::string& file, ContentStatus& status, std::vector<const Json*>& outRoots);
  // Builds the roots of one file inactive (a template's one root, path ""; or a scene's roots,
  // reached by their names), resolves every reference, and returns the roots with their active
  // flags; on any error destroys them and returns false.
  bool BuildFile(const std::vector<const Json*>& roots, bool sceneRoots, const std::string& file, std::string_view templateId,
                 Scene& scene, GameObject* parent, ContentStatus& status, std::vector<BuiltRoot>& outBuilt);
  void Scan();

  std::filesystem::path root_;
  Registry& registry_;
  ContentStatus indexStatus_;
  std::map<std::string, ResourceEntry, std::less<>> entries_;
  std::map<std::string, std::string, std::less<>> scenes_;  // scene name -> id
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> jsonCache_;
  std::map<std::string, std::pair<std::type_index, std::shared_ptr<const void>>, std::less<>> dataCache_;
};

}  // namespace engine
