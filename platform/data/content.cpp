#include "platform/data/content.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/data/resource_id.h"
#include "platform/storage/file_write.h"

#ifndef TAVIK_DEFAULT_CONTENT_DIR
#define TAVIK_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

std::vector<Content*>& LiveContents() {
  static std::vector<Content*> v;
  return v;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Paths of the objects built from one file.
class FileObjects final : public ObjectPathResolver {
 public:
  void Add(const std::string& path, GameObject& o) {
    byPath_.emplace(path, &o);  // the first of equally named siblings wins
    byObject_.emplace(&o, path);
  }
  GameObject* Resolve(const std::string& path) const override {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
  }
  bool PathOf(const GameObject& o, std::string& out) const override {
    auto it = byObject_.find(&o);
    if (it == byObject_.end()) return false;
    out = it->second;
    return true;
  }

 private:
  std::unordered_map<std::string, GameObject*> byPath_;
  std::unordered_map<const GameObject*, std::string> byObject_;
};

std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

struct TransformFields {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
  template <class V> void Describe(V& v) {
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

// Builds one object (already created) from its JSON; `refPath` is its path for references,
// ctx.objectPath its path for messages.
class Builder {
 public:
  Builder(Registry& registry, FieldContext& ctx, FileObjects& objects) : registry_(registry), ctx_(ctx), objects_(objects) {}

  void Build(const Json& j, GameObject& o, const std::string& refPath, const std::string& msgPath, bool isRoot) {
    ctx_.objectPath = msgPath;
    objects_.Add(refPath, o);
    if (!j.is_object()) {
      ctx_.Error("", "expected an object, got " + std::string(j.type_name()));
      return;
    }
    static const std::set<std::string> kKeys = {"name", "tag", "layer", "active", "transform", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kKeys.count(it.key())) ctx_.Warning(it.key(), "unknown field (ignored)");

    if (auto t = j.find("tag"); t != j.end()) {
      if (t->is_string()) o.SetTag(t->get<std::string>()); else ctx_.Error("tag", "expected string, got " + std::string(t->type_name()));
    }
    if (auto l = j.find("layer"); l != j.end()) {
      if (l->is_number_integer() && l->get<std::int64_t>() >= 0 && l->get<std::int64_t>() <= 31) o.SetLayer(l->get<int>());
      else ctx_.Error("layer", "expected an integer 0..31, got " + l->dump());
    }
    if (auto a = j.find("active"); a != j.end()) {
      if (!a->is_boolean()) ctx_.Error("active", "expected boolean, got " + std::string(a->type_name()));
      else if (!isRoot) o.SetActive(a->get<bool>());  // the root's flag is applied by the caller
    }
    if (auto t = j.find("transform"); t != j.end()) ReadTransform(*t, o);

    if (auto cs = j.find("components"); cs != j.end()) {
      if (!cs->is_array()) {
        ctx_.Error("components", "expected array, got " + std::string(cs->type_name()));
      } else {
        for (size_t i = 0; i < cs->size(); ++i) ReadComponent((*cs)[i], o, i, msgPath);
      }
    }
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) {
        ctx_.Error("children", "expected array, got " + std::string(ch->type_name()));
        return;
      }
      for (size_t i = 0; i < ch->size(); ++i) {
        const Json& c = (*ch)[i];
        std::string name = "child" + std::to_string(i);
        if (c.is_object() && c.contains("name")) {
          if (c["name"].is_string()) name = c["name"].get<std::string>();
          else { ctx_.objectPath = msgPath; ctx_.Error("children[" + std::to_string(i) + "].name", "expected string"); }
        }
        GameObject* child = o.world().CreateObject(name, &o);
        Build(c, *child, Join(refPath, name), Join(msgPath, name), false);
      }
    }
  }

 private:
  void ReadTransform(const Json& t, GameObject& o) {
    if (!t.is_object()) {
      ctx_.Error("transform", "expected object, got " + std::string(t.type_name()));
      return;
    }
    TransformFields f;
    f.position = o.transform().localPosition();
    f.rotation = o.transform().localRotation();
    f.scale = o.transform().localScale();
    fields::Reader r(t, ctx_, "transform.");
    f.Describe(r);
    r.ReportUnknown();
    o.transform().SetLocalPosition(f.position);
    o.transform().SetLocalRotation(f.rotation);
    o.transform().SetLocalScale(f.scale);
  }

  void ReadComponent(const Json& c, GameObject& o, size_t index, const std::string& msgPath) {
    ctx_.objectPath = msgPath;
    const std::string at = "components[" + std::to_string(index) + "]";
    if (!c.is_object()) { ctx_.Error(at, "expected object, got " + std::string(c.type_name())); return; }
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) { ctx_.Error(at, "missing component \"type\""); return; }
    const std::string type = t->get<std::string>();
    const Registry::ComponentType* reg = registry_.FindComponent(type);
    if (!reg) {
      ctx_.Error(at, "unknown component type '" + type + "'");
      return;
    }
    Component& comp = reg->add(o);
    const std::string savedPath = ctx_.objectPath;
    ctx_.objectPath = msgPath + " (" + type + ")";
    reg->read(comp, c, ctx_);
    ctx_.objectPath = savedPath;
  }

  Registry& registry_;
  FieldContext& ctx_;
  FileObjects& objects_;
};

// Saves an object tree; paths relative to the saved root.
class SaveResolver final : public ObjectPathResolver {
 public:
  explicit SaveResolver(const GameObject& root) : root_(root) {}
  GameObject* Resolve(const std::string&) const override { return nullptr; }
  bool PathOf(const GameObject& o, std::string& out) const override {
    std::vector<const GameObject*> chain;
    for (const GameObject* p = &o; p; p = p->parent()) {
      if (p == &root_) {
        out.clear();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) out = Join(out, (*it)->name());
        return true;
      }
      chain.push_back(p);
    }
    return false;
  }

 private:
  const GameObject& root_;
};

Json SaveTree(const GameObject& o, const Registry& registry, const SaveResolver& paths, ContentStatus* status) {
  Json j = Json::object();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.activeSelf();
  const Transform& t = o.transform();
  j["transform"] = {{"position", fields::Write(t.localPosition(), nullptr)},
                    {"rotation", fields::Write(t.localRotation(), nullptr)},
                    {"scale", fields::Write(t.localScale(), nullptr)}};
  Json comps = Json::array();
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    const Registry::ComponentType* reg = registry.FindComponent(*c);
    if (!reg) {
      if (status) status->Warning("", o.path(), "", "component " + c->TypeName() + " is not registered; not saved");
      continue;
    }
    Json cj = Json::object();
    cj["type"] = reg->name;
    reg->write(*c, cj, &paths);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  Json children = Json::array();
  for (size_t i = 0; i < o.childCount(); ++i) {
    const GameObject* child = o.GetChild(i);
    if (child && !child->destroyed()) children.push_back(SaveTree(*child, registry, paths, status));
  }
  j["children"] = std::move(children);
  return j;
}

}  // namespace

const char* ToString(ResourceFormat f) {
  switch (f) {
    case ResourceFormat::Json: return "json";
    case ResourceFormat::Scene: return "scene";
    case ResourceFormat::Text: return "text";
    case ResourceFormat::Binary: return "binary";
  }
  return "?";
}

Content::Content(std::filesystem::path root, Registry& registry) : root_(std::move(root)), registry_(registry) {
  LiveContents().push_back(this);
  Scan();
}

Content::~Content() { std::erase(LiveContents(), this); }

Content* Content::Current() { return LiveContents().empty() ? nullptr : LiveContents().back(); }

std::filesystem::path Content::DefaultRoot() {
  if (const char* d = std::getenv("TAVIK_CONTENT_DIR"); d && *d) return d;
  return TAVIK_DEFAULT_CONTENT_DIR;
}

void Content::Scan() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    indexStatus_.Error(root_.string(), "", "", "content folder not found");
    return;
  }
  std::vector<std::pair<std::string, std::string>> files;  // relative path, id-less
  fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    if (!name.empty() && name[0] == '.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    files.emplace_back(fs::relative(p, root_, ec).generic_string(), name);
  }
  if (ec) indexStatus_.Error(root_.string(), "", "", "cannot scan content folder: " + ec.message());
  std::sort(files.begin(), files.end());
  for (const auto& [rel, name] : files) {
    ResourceEntry e;
    e.file = rel;
    std::string id = rel;
    std::string ext;
    if (EndsWith(rel, ".scene.json")) {
      e.format = ResourceFormat::Scene;
      id.resize(rel.size() - 11);
    } else {
      size_t slash = rel.rfind('/');
      size_t dot = rel.rfind('.');
      if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
        ext = rel.substr(dot);
        id.resize(dot);
      }
      if (ext == ".json") e.format = ResourceFormat::Json;
      else if (ext == ".txt" || ext == ".csv" || ext == ".md") e.format = ResourceFormat::Text;
      else e.format = ResourceFormat::Binary;
    }
    std::string why;
    if (!ValidateResourceId(id, &why)) {
      indexStatus_.Warning(rel, "", "", "file skipped: " + why);
      continue;
    }
    e.id = id;
    if (auto prev = entries_.find(id); prev != entries_.end()) {
      indexStatus_.Error(rel, "", "", "resource id '" + id + "' is already used by " + prev->second.file);
      continue;
    }
    if (e.format == ResourceFormat::Scene) {
      std::string sceneName = id.substr(id.rfind('/') == std::string::npos ? 0 : id.rfind('/') + 1);
      if (auto prev = scenes_.find(sceneName); prev != scenes_.end()) {
        indexStatus_.Error(rel, "", "", "scene name '" + sceneName + "' is already used by " + entries_[prev->second].file);
        continue;
      }
      scenes_[sceneName] = id;
    }
    entries_.emplace(id, std::move(e));
  }
}

const ResourceEntry* Content::Find(std::string_view id, std::string* outError) const {
  std::string why;
  if (!ValidateResourceId(id, &why)) {
    if (outError) *outError = why;
    return nullptr;
  }
  auto it = entries_.find(id);
  if (it == entries_.end()) {
    if (outError) *outError = "resource '" + std::string(id) + "' not found";
    return nullptr;
  }
  return &it->second;
}

std::vector<std::string> Content::List(std::string_view folder, std::string* outError) const {
  std::vector<std::string> out;
  std::string prefix;
  if (!ValidateResourceFolder(folder, &prefix, outError)) return out;
  for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    out.push_back(it->first);
  return out;
}

std::vector<std::string> Content::SceneNames() const {
  std::vector<std::string> out;
  for (const auto& [name, id] : scenes_) out.push_back(name);
  return out;
}

bool Content::LoadText(std::string_view id, std::string& outText, std::string* outError) const {
  const ResourceEntry* e = Find(id, outError);
  if (!e) return false;
  std::string err;
  if (!ReadFileBytes(root_ / e->file, outText, &err)) {
    if (outError) *outError = err;
    return false;
  }
  return true;
}

std::shared_ptr<const Json> Content::ParseJson(const ResourceEntry& entry, ContentStatus& status) {
  if (auto it = jsonCache_.find(entry.id); it != jsonCache_.end()) return it->second;
  std::string text, err;
  const std::string file = (root_ / entry.file).string();
  if (!ReadFileBytes(root_ / entry.file, text, &err)) {
    status.Error(file, "", "", err);
    return nullptr;
  }
  auto j = std::make_shared<Json>();
  try {
    *j = Json::parse(text);
  } catch (const Json::parse_error& e) {
    status.Error(file, "", "", std::string("bad JSON: ") + e.what());
    return nullptr;
  }
  if (!j->is_object()) {
    status.Error(file, "", "", std::string("expected a JSON object at the top, got ") + j->type_name());
    return nullptr;
  }
  jsonCache_[entry.id] = j;
  return j;
}

std::shared_ptr<const void> Content::LoadDataErased(std::string_view id, std::type_index type, ContentStatus* outStatus) {
  ContentStatus local;
  ContentStatus& status = outStatus ? *outStatus : local;
  auto finish = [&]() -> std::shared_ptr<const void> {
    if (!outStatus) local.LogAll();
    return nullptr;
  };
  if (auto it = dataCache_.find(id); it != dataCache_.end()) {
    if (it->second.first == type) return it->second.second;
  }
  std::string err;
  const ResourceEntry* e = Find(id, &err);
  if (!e) { status.Error("", "", "", err); return finish(); }
  const std::string file = (root_ / e->file).string();
  if (e->format != ResourceFormat::Json) { status.Error(file, "", "", "not a data asset (" + std::string(ToString(e->format)) + ")"); return finish(); }
  auto j = ParseJson(*e, status);
  if (!j) return finish();
  if (!j->contains("kind") || (*j)["kind"] != "data") { status.Error(file, "", "kind", "not a data asset (expected \"kind\": \"data\")"); return finish(); }
  auto t = j->find("type");
  if (t == j->end() || !t->is_string()) { status.Error(file, "", "type", "missing data asset type"); return finish(); }
  const Registry::DataAssetType* reg = registry_.FindDataAsset(t->get<std::string>());
  if (!reg) { status.Error(file, "", "type", "unknown data asset type '" + t->get<std::string>() + "'"); return finish(); }
  if (reg->type != type) { status.Error(file, "", "type", "data asset is a '" + reg->name + "', not the type asked for"); return finish(); }
  FieldContext ctx;
  ctx.status = &status;
  ctx.file = file;
  ctx.checkResource = [this](const std::string& rid, std::string& why) { return Find(rid, &why) != nullptr; };
  const size_t before = status.errors.size();
  std::shared_ptr<void> value = reg->read(*j, ctx);
  if (!ctx.fixups.empty()) status.Error(file, "", "", "data assets cannot hold object references");
  if (status.errors.size() != before) return finish();
  if (!outStatus) local.LogAll();  // warnings
  dataCache_.insert_or_assign(std::string(id), std::make_pair(type, std::shared_ptr<const void>(value)));
  return value;
}

GameObject* Content::Instantiate(std::string_view id, GameObject* parent, ContentStatus* outStatus) {
  if (!parent) {
    World* w = World::Current();
    if (!w) {
      ContentStatus s;
      s.Error("", "", "", "Instantiate: no world");
      if (outStatus) outStatus->Append(s); else s.LogAll();
      return nullptr;
    }
    return InstantiateEntry(id, w->activeScene(), nullptr, outStatus);
  }
  return InstantiateEntry(id, parent->scene(), parent, outStatus);
}

GameObject* Content::Instantiate(std::string_view id, Scene& scene, ContentStatus* outStatus) {
  return InstantiateEntry(id, scene, nullptr, outStatus);
}

GameObject* Content::InstantiateEntry(std::string_view id, Scene& scene, GameObject* parent, ContentStatus* outStatus) {
  ContentStatus local;
  ContentStatus& status = outStatus ? *outStatus : local;
  std::string err;
  const ResourceEntry* e = Find(id, &err);
  if (!e) {
    status.Error("", "", "", err);
    if (!outStatus) local.LogAll();
    return nullptr;
  }
  const std::string file = (root_ / e->file).string();
  std::shared_ptr<const Json> j;
  if (e->format != ResourceFormat::Json) status.Error(file, "", "", "not an object template (" + std::string(ToString(e->format)) + ")");
  else j = ParseJson(*e, status);
  if (!j) {
    if (!outStatus) local.LogAll();
    return nullptr;
  }
  GameObject* o = InstantiateJson(*j, file, scene, parent, &status);
  if (!outStatus) local.LogAll();
  return o;
}

GameObject* Content::InstantiateJson(const Json& tf, const std::string& file, Scene& scene, GameObject* parent,
                                     ContentStatus* outStatus) {
  ContentStatus local;
  ContentStatus& status = outStatus ? *outStatus : local;
  auto done = [&](GameObject* o) {
    if (!outStatus) local.LogAll();
    return o;
  };
  if (!tf.is_object() || !tf.contains("kind") || tf["kind"] != "template") {
    status.Error(file, "", "kind", "not an object template (expected \"kind\": \"template\")");
    return done(nullptr);
  }
  auto rootIt = tf.find("root");
  if (rootIt == tf.end() || !rootIt->is_object()) {
    status.Error(file, "", "root", "missing root object");
    return done(nullptr);
  }
  const Json& rj = *rootIt;
  std::string name = "Object";
  if (auto n = rj.find("name"); n != rj.end() && n->is_string()) name = n->get<std::string>();
  bool active = true;
  if (auto a = rj.find("active"); a != rj.end() && a->is_boolean()) active = a->get<bool>();

  FieldContext ctx;
  ctx.status = &status;
  ctx.file = file;
  ctx.checkResource = [this](const std::string& rid, std::string& why) { return Find(rid, &why) != nullptr; };
  FileObjects objects;
  Builder builder(registry_, ctx, objects);
  const size_t before = status.errors.size();
  auto build = [&](GameObject& root) { builder.Build(rj, root, "", name, true); };
  GameObject* root = parent ? scene.world().Instantiate(parent, name, false, build)
                            : scene.world().Instantiate(scene, name, false, build);
  if (!root) {
    status.Error(file, "", "", "could not create the root object");
    return done(nullptr);
  }
  for (auto& fix : ctx.fixups) fix(objects);
  if (status.errors.size() != before) {
    DestroyImmediate(root);
    return done(nullptr);
  }
  root->SetActive(active);
  return done(root);
}

bool Content::LoadSceneInto(Scene& scene, ContentStatus& status) {
  auto it = scenes_.find(scene.name());
  if (it == scenes_.end()) {
    status.Error("", "", "", "scene '" + scene.name() + "' not found in " + root_.string());
    return false;
  }
  const ResourceEntry& e = entries_.at(it->second);
  const std::string file = (root_ / e.file).string();
  auto j = ParseJson(e, status);
  if (!j) return false;
  if (!j->contains("kind") || (*j)["kind"] != "scene") {
    status.Error(file, "", "kind", "not a scene (expected \"kind\": \"scene\")");
    return false;
  }
  auto roots = j->find("roots");
  if (roots == j->end() || !roots->is_array()) {
    status.Error(file, "", "roots", "expected an array of root objects");
    return false;
  }
  FieldContext ctx;
  ctx.status = &status;
  ctx.file = file;
  ctx.checkResource = [this](const std::string& rid, std::string& why) { return Find(rid, &why) != nullptr; };
  FileObjects objects;
  Builder builder(registry_, ctx, objects);
  const size_t before = status.errors.size();
  std::vector<std::pair<GameObject*, bool>> built;
  for (size_t i = 0; i < roots->size(); ++i) {
    const Json& rj = (*roots)[i];
    std::string name = "root" + std::to_string(i);
    bool active = true;
    if (rj.is_object()) {
      if (auto n = rj.find("name"); n != rj.end() && n->is_string()) name = n->get<std::string>();
      if (auto a = rj.find("active"); a != rj.end() && a->is_boolean()) active = a->get<bool>();
    }
    GameObject* root = scene.world().Instantiate(scene, name, false,
                                                 [&](GameObject& r) { builder.Build(rj, r, name, name, true); });
    if (root) built.emplace_back(root, active);
  }
  for (auto& fix : ctx.fixups) fix(objects);
  if (status.errors.size() != before) {
    for (auto& [root, active] : built) DestroyImmediate(root);
    return false;
  }
  for (auto& [root, active] : built) root->SetActive(active);
  return true;
}

void Content::InstallSceneLoader(World& world) {
  world.SetSceneLoader([this](Scene& scene, std::string& outError) {
    ContentStatus status;
    bool ok = LoadSceneInto(scene, status);
    for (const auto& w : status.warnings) Log::Warning(w.ToString());
    if (!ok) {
      outError = status.Summary();
      if (!outError.empty() && outError.back() == '\n') outError.pop_back();
    }
    return ok;
  });
}

Json Content::SaveObject(const GameObject& root, ContentStatus* status) const {
  SaveResolver paths(root);
  return SaveTree(root, registry_, paths, status);
}

ContentStatus Content::ValidateAll() {
  ContentStatus all = indexStatus_;
  World* previous = World::Current();
  {
    World scratch;
    Scene& scene = scratch.CreateScene("validate-content");
    for (const auto& [id, e] : entries_) {
      const std::string file = (root_ / e.file).string();
      if (e.format == ResourceFormat::Scene) {
        Scene& s = scratch.CreateScene(id.substr(id.rfind('/') == std::string::npos ? 0 : id.rfind('/') + 1));
        // Built directly (not through LoadSceneAdditive) so roots are never activated.
        auto j = ParseJson(e, all);
        if (!j) continue;
        auto roots = j->find("roots");
        if (!j->contains("kind") || (*j)["kind"] != "scene" || roots == j->end() || !roots->is_array()) {
          all.Error(file, "", "", "not a scene (expected \"kind\": \"scene\" and \"roots\": [...])");
          continue;
        }
        FieldContext ctx;
        ctx.status = &all;
        ctx.file = file;
        ctx.checkResource = [this](const std::string& rid, std::string& why) { return Find(rid, &why) != nullptr; };
        FileObjects objects;
        Builder builder(registry_, ctx, objects);
        std::vector<GameObject*> built;
        for (size_t i = 0; i < roots->size(); ++i) {
          const Json& rj = (*roots)[i];
          std::string name = "root" + std::to_string(i);
          if (rj.is_object())
            if (auto n = rj.find("name"); n != rj.end() && n->is_string()) name = n->get<std::string>();
          if (GameObject* r = scratch.Instantiate(s, name, false, [&](GameObject& o) { builder.Build(rj, o, name, name, true); }))
            built.push_back(r);
        }
        for (auto& fix : ctx.fixups) fix(objects);
        for (GameObject* r : built) DestroyImmediate(r);
      } else if (e.format == ResourceFormat::Json) {
        auto j = ParseJson(e, all);
        if (!j) continue;
        auto kind = j->find("kind");
        if (kind != j->end() && *kind == "template") {
          if (!j->contains("root") || !(*j)["root"].is_object()) {
            all.Error(file, "", "root", "missing root object");
            continue;
          }
          const Json& rj = (*j)["root"];
          FieldContext ctx;
          ctx.status = &all;
          ctx.file = file;
          ctx.checkResource = [this](const std::string& rid, std::string& why) { return Find(rid, &why) != nullptr; };
          FileObjects objects;
          Builder builder(registry_, ctx, objects);
          std::string name = rj.contains("name") && rj["name"].is_string() ? rj["name"].get<std::string>() : "Object";
          GameObject* r = scratch.Instantiate(scene, name, false, [&](GameObject& o) { builder.Build(rj, o, "", name, true); });
          for (auto& fix : ctx.fixups) fix(objects);
          if (r) DestroyImmediate(r);
        } else if (kind != j->end() && *kind == "data") {
          auto t = j->find("type");
          const Registry::DataAssetType* reg = (t != j->end() && t->is_string()) ? registry_.FindDataAsset(t->get<std::string>()) : nullptr;
          if (!reg) {
            all.Error(file, "", "type", "unknown data asset type " + (t != j->end() ? t->dump() : std::string("(missing)")));
            continue;
          }
          FieldContext ctx;
          ctx.status = &all;
          ctx.file = file;
          ctx.checkResource = [this](const std::string& rid, std::string& why) { return Find(rid, &why) != nullptr; };
          reg->read(*j, ctx);
        } else if (kind != j->end()) {
          all.Error(file, "", "kind", "unknown kind " + kind->dump() + " (expected \"template\" or \"data\")");
        }
        // No "kind": a plain JSON resource that another area decodes (icons, tables).
      }
    }
  }
  if (previous) previous->MakeCurrent();
  return all;
}

}  // namespace engine
