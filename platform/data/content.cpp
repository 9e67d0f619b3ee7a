/*
 * Indexes a content folder into resource ids at construction, then parses JSON files on demand and
 * turns them into object trees or typed data assets. Instantiating a template and loading a scene
 * both end in BuildFile, which walks the JSON with a Builder. A bad field does not stop the walk:
 * problems collect in a ContentStatus, and the error count before and after decides whether the
 * built objects are kept or destroyed. References between objects are queued as fix-ups and
 * resolved once their tree stands; roots get their active flag last, from BuildFile's caller.
 */
#include "platform/data/content.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/data/json_depth.h"
#include "platform/data/resource_id.h"
#include "platform/storage/file_write.h"

#ifndef TAVIK_DEFAULT_CONTENT_DIR
#define TAVIK_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

// Living Content objects in order of construction. The constructor calls this, so the vector is
// complete before any Content is, and it is therefore destroyed after even a static one whose
// destructor still erases itself here.
std::vector<Content*>& LiveContents() {
  static std::vector<Content*> v;
  return v;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// An empty parent adds no slash, so paths are relative to the root: Join("", "Door") is "Door",
// and Join("Door", "Handle") is "Door/Handle".
std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Paths of the objects built from one file.
class FileObjects final : public ObjectPathResolver {
 public:
  void Add(const std::string& path, GameObject& o) {
    byPath_.emplace(path, &o);  // the first of equally named siblings wins
    // The first path given to an object stays. Build registers an instance's root under the outer
    // file's path before the template is expanded, so the later AddAll cannot rename it.
    byObject_.emplace(&o, path);
  }
  // Every object of an inner scope (an instance's template), under `prefix`.
  void AddAll(const FileObjects& inner, const std::string& prefix) {
    // Example: a template holds "Handle" and its instance sits at "Door", so the enclosing file
    // gets "Door/Handle". Each nesting level adds its own prefix this way, which lets references
    // and overrides reach through several templates.
    for (const auto& [path, o] : inner.byPath_) Add(Join(prefix, path), *o);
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

// Gives the transform the same Describe form that fields::Reader visits, so its three keys go
// through the ordinary field reading and unknown-key reporting.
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

// The keys an object, a template instance and an instance's override of one of its objects may
// give (see content.h).
const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "transform", "components", "children"};
// No "type" or other component field belongs here: an instance changes its root's components
// through "components" keyed by type name, while "addComponents" takes the array form that plain
// objects use.
const std::set<std::string> kInstanceKeys = {"template", "name", "tag", "layer", "active", "transform",
                                             "components", "addComponents", "overrides", "children"};
// Has no "name" or "template": an override is found by the object's path in the template, so it
// changes an existing object but cannot rename or replace it.
const std::set<std::string> kOverrideKeys = {"tag", "layer", "active", "transform", "components", "addComponents", "children"};

std::string KeyList(const std::set<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

// "Type" or "Type[2]": a component of an instance's object, by registered type name.
bool ParseComponentKey(const std::string& key, std::string& outType, long& outIndex) {
  // -1 stands for "no index given", which OverrideComponents accepts only when a single component
  // matches.
  outIndex = -1;
  const size_t open = key.find('[');
  if (open == std::string::npos) {
    outType = key;
    return !key.empty();
  }
  // Needs a type name before the bracket, a closing bracket at the very end and at least one
  // character between. "Box[]" has its bracket at 3 and a length of 5, less than 3 + 3, and is
  // refused.
  if (open == 0 || key.back() != ']' || key.size() < open + 3) return false;
  // For "Box[12]" the bracket is at 3 and the length 7, so this takes 7 - 3 - 2 = 2 characters
  // from position 4: "12".
  const std::string digits = key.substr(open + 1, key.size() - open - 2);
  // At most six digits, so std::stol below can neither overflow nor meet a sign, a space or a
  // letter that would make it throw or stop early.
  if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  outType = key.substr(0, open);
  outIndex = std::stol(digits);
  return true;
}

// Finds the parsed file of a template id (nullptr with the reason) and its file name for messages.
using TemplateLookup = std::function<std::shared_ptr<const Json>(const std::string& id, std::string& outFile, std::string& outWhy)>;

// Builds objects (already created) from their JSON, expanding template instances.
//
// Build is the one recursive function: children and the templates of instances are built through
// it. An instance's template is built in a scope of its own (its file, its object paths, its
// reference fix-ups, run as soon as the template's tree stands), so the template's references
// resolve inside this instance; the instance's own changes are then read in the scope of the file
// that holds the instance, whose paths reach into the instance under the instance's path.
class Builder {
 public:
  Builder(Registry& registry, const TemplateLookup& templates, FieldContext& ctx, FileObjects& objects,
          std::vector<std::string> templateStack)
      : registry_(registry), templates_(templates), ctx_(&ctx), objects_(&objects), stack_(std::move(templateStack)) {}

  // Builds a root of a file and returns the active flag it asks for (applied by the caller once
  // the whole file stands). `refPath` is its path for references, `msgPath` for messages.
  bool BuildRoot(const Json& j, GameObject& o, const std::string& refPath, const std::string& msgPath) {
    // Reset for each root, because one Builder builds all roots of a scene and a root without
    // "active" must not inherit the flag of the one before.
    rootActive_ = true;
    Build(j, o, refPath, msgPath, true);
    return rootActive_;
  }

  // An object's name: its "name", else its template's root name (for an instance), else fallback.
  std::string NameOf(const Json& j, const std::string& fallback) const {
    // Holds the template file that `at` points into, so the JSON stays alive while the next hop
    // reads it.
    std::shared_ptr<const Json> keep;
    const Json* at = &j;
    for (size_t hops = 0; hops < 64 && at->is_object(); ++hops) {  // a cycle is reported by Build
      if (auto n = at->find("name"); n != at->end()) return n->is_string() ? n->get<std::string>() : fallback;
      auto t = at->find("template");
      if (t == at->end() || !t->is_string()) break;
      std::string file, why;
      keep = templates_(t->get<std::string>(), file, why);
      if (!keep) break;
      // The const operator[] needs the key to exist. FindTemplate returns only files with a "root"
      // object, and both this line and BuildInstance rely on that.
      at = &(*keep)["root"];
    }
    return fallback;
  }

 private:
  void Build(const Json& j, GameObject& o, const std::string& refPath, const std::string& msgPath, bool isRoot) {
    ctx_->objectPath = msgPath;
    // Registered before anything is checked, so a reference to an object with faulty JSON still
    // resolves and does not add a second, misleading error.
    objects_->Add(refPath, o);
    if (!j.is_object()) {
      ctx_->Error("", "expected an object, got " + std::string(j.type_name()));
      return;
    }
    if (j.contains("template")) {
      BuildInstance(j, o, refPath, msgPath, isRoot);
      return;
    }
    // On a plain object an unknown key is only a warning; on an instance or an override the same
    // mistake is an error, since there it would be a change that silently does nothing.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kObjectKeys.count(it.key())) ctx_->Warning(it.key(), "unknown field (ignored)");
    ReadObjectKeys(j, o, isRoot);
    if (auto cs = j.find("components"); cs != j.end()) ReadComponents(*cs, o, msgPath, "components");
    if (auto ch = j.find("children"); ch != j.end()) BuildChildren(*ch, o, refPath, msgPath);
  }

  // The template's tree first, then what the instance changes: its root, the objects it
  // overrides, the children it adds.
  void BuildInstance(const Json& j, GameObject& o, const std::string& refPath, const std::string& msgPath, bool isRoot) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kInstanceKeys.count(it.key())) ctx_->Error(it.key(), "not a key of a template instance (one of: " + KeyList(kInstanceKeys) + ")");
    const Json& t = j["template"];
    if (!t.is_string() || t.get<std::string>().empty()) {
      ctx_->Error("template", "expected a template id, got " + t.dump());
      return;
    }
    const std::string id = t.get<std::string>();
    // stack_ holds the ids being expanded right now, not all ids seen, so one template may be used
    // many times side by side. With a stack of a, b, c, meeting b again reports "b -> c -> b".
    if (auto first = std::find(stack_.begin(), stack_.end(), id); first != stack_.end()) {
      std::string chain;  // the cycle alone, the same wherever its expansion started
      for (auto s = first; s != stack_.end(); ++s) chain += *s + " -> ";
      ctx_->Error("template", "template cycle: " + chain + id);
      return;
    }
    // Counts templates, not objects. When a template's root is itself an instance, the chain
    // creates no child and depth_ never grows, so the limit in BuildChildren would not stop it.
    if (stack_.size() >= static_cast<size_t>(kMaxObjectDepth)) {
      ctx_->Error("template", "templates nested more than " + std::to_string(kMaxObjectDepth) + " deep");
      return;
    }
    std::string file, why;
    std::shared_ptr<const Json> templateFile = templates_(id, file, why);
    if (!templateFile) {
      ctx_->Error("template", why);
      return;
    }
    const Json& templateRoot = (*templateFile)["root"];

    // A fresh context gives the template its own file name in messages and its own fix-up list,
    // while errors still land in the shared status, where BuildFile counts them.
    FieldContext inner;
    inner.status = ctx_->status;
    inner.file = file;
    inner.checkResource = ctx_->checkResource;
    FileObjects innerObjects;
    {
      FieldContext* outerCtx = ctx_;
      FileObjects* outerObjects = objects_;
      ctx_ = &inner;
      objects_ = &innerObjects;
      stack_.push_back(id);
      // The template fills the very object the instance occupies, so no extra node appears. Its
      // paths start at "", making them relative to the template's root. isRoot is passed on, so a
      // template's "active" reaches rootActive_ too, and ApplyChanges can then replace it with the
      // instance's value.
      Build(templateRoot, o, "", NameOf(templateRoot, "Object"), isRoot);
      stack_.pop_back();
      // From here on fields are read for the instance's file again. Its references go to the outer
      // fix-up list and are resolved against the outer paths.
      ctx_ = outerCtx;
      objects_ = outerObjects;
    }
    // Must run before this function returns, because innerObjects is a local. It also comes before
    // the instance's own changes, whose references are resolved later and so have the last word
    // over the template's.
    for (auto& fix : inner.fixups) fix(innerObjects);
    // Done before the children below are built, so on equal names the template's object keeps the
    // path and an added child does not take it over.
    objects_->AddAll(innerObjects, refPath);

    // Changes to the root come first, then the overrides, then added children. Each step works on
    // the finished template tree, so an instance's value replaces the template's.
    ApplyChanges(j, o, msgPath, isRoot);
    if (auto ov = j.find("overrides"); ov != j.end()) {
      ctx_->objectPath = msgPath;
      if (!ov->is_object()) {
        ctx_->Error("overrides", "expected an object of overrides by object path, got " + std::string(ov->type_name()));
      } else {
        for (auto it = ov->begin(); it != ov->end(); ++it) {
          ctx_->objectPath = msgPath;
          const std::string field = "overrides." + it.key();
          // Looked up among the template's objects only, by path from its root. For a template
          // "room" whose child "Door" is an instance containing "Handle", the key "Door/Handle"
          // works. The empty key would resolve to the root, which the instance's own keys already
          // change, so it is refused.
          GameObject* target = it.key().empty() ? nullptr : innerObjects.Resolve(it.key());
          if (!target) {
            ctx_->Error(field, it.key().empty() ? "the instance's root is changed by the instance's own keys"
                                                : "template '" + id + "' has no object '" + it.key() + "'");
            continue;
          }
          if (!it->is_object()) {
            ctx_->Error(field, "expected an object, got " + std::string(it->type_name()));
            continue;
          }
          for (auto k = it->begin(); k != it->end(); ++k)
            if (!kOverrideKeys.count(k.key()))
              ctx_->Error(field + "." + k.key(), "not a key of an override (one of: " + KeyList(kOverrideKeys) + ")");
          // isRoot is false because the target lies below the instance's root: its "active" is set
          // directly instead of going to rootActive_.
          ApplyChanges(*it, *target, Join(msgPath, it.key()), false);
          if (auto ch = it->find("children"); ch != it->end())
            BuildChildren(*ch, *target, Join(refPath, it.key()), Join(msgPath, it.key()));
        }
      }
    }
    if (auto ch = j.find("children"); ch != j.end()) BuildChildren(*ch, o, refPath, msgPath);
  }

  // An instance's (or override's) changes to one object of its template: tag, layer, active,
  // transform, field overrides of its components (a field the component lacks is an error), and
  // added components.
  void ApplyChanges(const Json& j, GameObject& o, const std::string& msgPath, bool isRoot) {
    ctx_->objectPath = msgPath;
    // The earlier setting is put back before "addComponents" is read. Those are complete new
    // components rather than changes to existing ones, so they follow the rule that applies to
    // ordinary objects.
    const bool wasStrict = ctx_->unknownFieldsAreErrors;
    ctx_->unknownFieldsAreErrors = true;
    ReadObjectKeys(j, o, isRoot);
    // Overrides are matched before new components are added. If the template has one BoxCollider
    // and the instance adds another, the plain key "BoxCollider" still means the template's one
    // and is not ambiguous.
    if (auto cs = j.find("components"); cs != j.end()) OverrideComponents(*cs, o, msgPath);
    ctx_->unknownFieldsAreErrors = wasStrict;
    if (auto add = j.find("addComponents"); add != j.end()) ReadComponents(*add, o, msgPath, "addComponents");
  }

  // Touches only the keys that are present. This serves plain objects, where absent keys leave the
  // new object's defaults, as well as instances and overrides, where they leave what the template
  // set.
  void ReadObjectKeys(const Json& j, GameObject& o, bool isRoot) {
    if (auto t = j.find("tag"); t != j.end()) {
      if (t->is_string()) o.SetTag(t->get<std::string>()); else ctx_->Error("tag", "expected string, got " + std::string(t->type_name()));
    }
    if (auto l = j.find("layer"); l != j.end()) {
      // The integer test refuses 3.0 as well as "3". The range is checked on 64 bits before
      // narrowing to int, so a large number cannot wrap into 0..31.
      if (l->is_number_integer() && l->get<std::int64_t>() >= 0 && l->get<std::int64_t>() <= 31) o.SetLayer(l->get<int>());
      else ctx_->Error("layer", "expected an integer 0..31, got " + l->dump());
    }
    if (auto a = j.find("active"); a != j.end()) {
      if (!a->is_boolean()) ctx_->Error("active", "expected boolean, got " + std::string(a->type_name()));
      else if (isRoot) rootActive_ = a->get<bool>();  // applied by the caller once the file stands
      else o.SetActive(a->get<bool>());
    }
    if (auto t = j.find("transform"); t != j.end()) ReadTransform(*t, o);
  }

  void ReadTransform(const Json& t, GameObject& o) {
    if (!t.is_object()) {
      ctx_->Error("transform", "expected object, got " + std::string(t.type_name()));
      return;
    }
    TransformFields f;
    // Starts from the object's current values and not from the defaults of TransformFields, so an
    // override giving only "position" leaves the template's rotation and scale as they are.
    f.position = o.transform().localPosition();
    f.rotation = o.transform().localRotation();
    f.scale = o.transform().localScale();
    fields::Reader r(t, *ctx_, "transform.");
    f.Describe(r);
    r.ReportUnknown();
    o.transform().SetLocalPosition(f.position);
    o.transform().SetLocalRotation(f.rotation);
    o.transform().SetLocalScale(f.scale);
  }

  void ReadComponents(const Json& cs, GameObject& o, const std::string& msgPath, const std::string& field) {
    ctx_->objectPath = msgPath;
    if (!cs.is_array()) {
      ctx_->Error(field, "expected array, got " + std::string(cs.type_name()));
      return;
    }
    for (size_t i = 0; i < cs.size(); ++i) ReadComponent(cs[i], o, field + "[" + std::to_string(i) + "]", msgPath);
  }

  // Order matters: the type is looked up first, then the component is added, then its fields are
  // read into it. An unknown type therefore adds nothing, while a bad field leaves a component
  // behind that goes away with the whole tree when BuildFile sees the error.
  void ReadComponent(const Json& c, GameObject& o, const std::string& at, const std::string& msgPath) {
    ctx_->objectPath = msgPath;
    if (!c.is_object()) { ctx_->Error(at, "expected object, got " + std::string(c.type_name())); return; }
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) { ctx_->Error(at, "missing component \"type\""); return; }
    const std::string type = t->get<std::string>();
    const Registry::ComponentType* reg = registry_.FindComponent(type);
    if (!reg) {
      ctx_->Error(at, "unknown component type '" + type + "'");
      return;
    }
    Component& comp = reg->add(o);
    // The type name is part of the path while the fields are read, so their messages name the
    // component; the plain path is restored for what follows.
    ctx_->objectPath = msgPath + " (" + type + ")";
    reg->read(comp, c, *ctx_);
    ctx_->objectPath = msgPath;
  }

  // {"Type": {fields}, "Type[1]": {fields}}: field overrides of components the object has.
  void OverrideComponents(const Json& cs, GameObject& o, const std::string& msgPath) {
    ctx_->objectPath = msgPath;
    if (!cs.is_object()) {
      ctx_->Error("components", "expected an object of field overrides by component type, got " + std::string(cs.type_name()) +
                                    " (an instance adds components with \"addComponents\")");
      return;
    }
    for (auto it = cs.begin(); it != cs.end(); ++it) {
      ctx_->objectPath = msgPath;
      const std::string field = "components." + it.key();
      std::string type;
      long index = -1;
      if (!ParseComponentKey(it.key(), type, index)) {
        ctx_->Error(field, "expected a component type name, or a type name and an index ('BoxCollider[1]')");
        continue;
      }
      std::vector<Component*> matches;
      const Registry::ComponentType* reg = nullptr;
      for (const auto& c : o.components()) {
        // Destroyed and unregistered components are not counted. An index therefore means the
        // position among the object's live components of that registered type, not its position in
        // the full component list.
        const Registry::ComponentType* r = c->destroyed() ? nullptr : registry_.FindComponent(*c);
        if (r && r->name == type) {
          matches.push_back(c.get());
          reg = r;
        }
      }
      const std::string count = std::to_string(matches.size());
      if (matches.empty()) {
        ctx_->Error(field, "the object has no '" + type + "' component");
        continue;
      }
      // Indices start at 0. With two matches, [1] is the last valid one and [2] is refused; the -1
      // of a key without index passes this test and is handled next.
      if (index >= static_cast<long>(matches.size())) {
        ctx_->Error(field, "the object has " + count + " '" + type + "' component(s)");
        continue;
      }
      // Without an index the key must be unambiguous; picking the first would hide the others.
      // With three matches the message offers [0] to [2].
      if (index < 0 && matches.size() > 1) {
        ctx_->Error(field, "the object has " + count + " '" + type + "' components: name one as '" + type + "[0]' to '" + type + "[" +
                               std::to_string(matches.size() - 1) + "]'");
        continue;
      }
      if (!it->is_object()) {
        ctx_->Error(field, "expected an object of field overrides, got " + std::string(it->type_name()));
        continue;
      }
      if (it->contains("type")) {
        ctx_->Error(field + ".type", "an override names its component by its key, not by \"type\"");
        continue;
      }
      ctx_->objectPath = msgPath + " (" + type + ")";
      // An index of -1 can only get here with exactly one match, so element 0 is that match. Only
      // the fields in the override are given to the reader, and the component itself is reused.
      reg->read(*matches[index < 0 ? 0 : static_cast<size_t>(index)], *it, *ctx_);
    }
    ctx_->objectPath = msgPath;
  }

  // Creates each child under `o` and builds it at once, depth first. Used for plain objects, for
  // children added by an instance and for children added by an override, so all three share the
  // same naming and depth rules.
  void BuildChildren(const Json& ch, GameObject& o, const std::string& refPath, const std::string& msgPath) {
    ctx_->objectPath = msgPath;
    if (!ch.is_array()) {
      ctx_->Error("children", "expected array, got " + std::string(ch.type_name()));
      return;
    }
    for (size_t i = 0; i < ch.size(); ++i) {
      const Json& c = ch[i];
      // Reported here because NameOf quietly uses the fallback for such a name. The child is still
      // built, so its other problems show up in the same run.
      if (c.is_object() && c.contains("name") && !c["name"].is_string()) {
        ctx_->objectPath = msgPath;
        ctx_->Error("children[" + std::to_string(i) + "].name", "expected string");
      }
      // Checked before the child is created. With a limit of 3, a root (1), its child (2) and
      // grandchild (3) are built, and children of the grandchild are refused. This also ends the
      // recursion for templates that nest through children.
      if (depth_ >= kMaxObjectDepth) {
        if (!reportedDepth_) ctx_->Error("children", "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
        reportedDepth_ = true;
        return;
      }
      // The fallback uses the position in this array, so an unnamed third entry becomes "child2".
      // References to it by path break when entries are reordered.
      const std::string name = NameOf(c, "child" + std::to_string(i));
      GameObject* child = o.world().CreateObject(name, &o);
      ++depth_;
      Build(c, *child, Join(refPath, name), Join(msgPath, name), false);
      --depth_;
    }
  }

  Registry& registry_;
  // A reference, not a copy: BuildFile's lookup function, like the context and object map below,
  // has to outlive the Builder.
  const TemplateLookup& templates_;
  // This and objects_ are pointers because BuildInstance redirects both to the template's scope
  // and back; they must change together, or fix-ups would be resolved against the wrong paths.
  FieldContext* ctx_;
  FileObjects* objects_;
  std::vector<std::string> stack_;  // ids of the templates being expanded, outermost first
  bool rootActive_ = true;
  int depth_ = 1;                   // of the object being built (a root is 1), instances included
  bool reportedDepth_ = false;      // the depth limit is reported once per file
};

// Saves an object tree; paths relative to the saved root.
class SaveResolver final : public ObjectPathResolver {
 public:
  explicit SaveResolver(const GameObject& root) : root_(root) {}
  // Saving only turns objects into paths, so there is nothing to look up in the other direction.
  GameObject* Resolve(const std::string&) const override { return nullptr; }
  // Climbs from the object to the saved root and joins the names in reverse. For root Car and
  // object Bolt under Wheel, the chain is Bolt, Wheel and the path "Wheel/Bolt"; the root itself
  // gives "". An object outside the tree runs out of parents and returns false, since no path in
  // the saved file could reach it.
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

// Writes one object and, by recursion, its children, with the keys that Build reads for a plain
// object. No "template" key is written: an instance is saved as the full tree it became, without
// its link to the template.
Json SaveTree(const GameObject& o, const Registry& registry, const SaveResolver& paths, ContentStatus* status) {
  Json j = Json::object();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  // The object's own flag, not the effective one, so children of an inactive parent keep their
  // setting.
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
      // Saving goes on without the component, because there is no registered name or write
      // function for it. With a null status the loss goes unreported.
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
  // Reached only by a value outside the enumerators, for example from a cast.
  return "?";
}

Content::Content(std::filesystem::path root, Registry& registry) : root_(std::move(root)), registry_(registry) {
  LiveContents().push_back(this);
  Scan();
}

// Erases by value wherever the entry stands, so Content objects may be destroyed in any order.
Content::~Content() { std::erase(LiveContents(), this); }

// The most recently constructed Content that still lives. With A then B, B is current; once B is
// gone it is A again, and null when none is left.
Content* Content::Current() { return LiveContents().empty() ? nullptr : LiveContents().back(); }

std::filesystem::path Content::DefaultRoot() {
  // A variable that is set but empty counts as not set.
  if (const char* d = std::getenv("TAVIK_CONTENT_DIR"); d && *d) return d;
  return TAVIK_DEFAULT_CONTENT_DIR;
}

// Works in two passes: collect the files, then sort them and assign ids. Problems go to
// indexStatus_, and the file concerned is left out of the index while the rest stays usable.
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
      // A hidden folder is skipped with everything below it, not just its own entry.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    files.emplace_back(fs::relative(p, root_, ec).generic_string(), name);
  }
  // The files found before the error are still indexed below.
  if (ec) indexStatus_.Error(root_.string(), "", "", "cannot scan content folder: " + ec.message());
  // Directory order differs between systems. Sorting makes the winner of an id clash predictable:
  // "map.json" comes before "map.txt", both want the id "map", and the second is reported.
  std::sort(files.begin(), files.end());
  for (const auto& [rel, name] : files) {
    ResourceEntry e;
    e.file = rel;
    std::string id = rel;
    std::string ext;
    // Tested before the general extension rule, which would strip only ".json" and index
    // "levels/dock.scene.json" as plain JSON under "levels/dock.scene". The suffix has 11
    // characters, leaving "levels/dock".
    if (EndsWith(rel, ".scene.json")) {
      e.format = ResourceFormat::Scene;
      id.resize(rel.size() - 11);
    } else {
      size_t slash = rel.rfind('/');
      size_t dot = rel.rfind('.');
      // The dot must lie in the file name, past its first character. In "v1.2/readme" the dot is
      // at 2 and the slash at 4, so there is no extension and the id is the whole path. Only the
      // last dot counts: "a.b.png" becomes "a.b".
      if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
        ext = rel.substr(dot);
        id.resize(dot);
      }
      // The comparison is case-sensitive, so ".JSON" ends up as Binary.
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
    // Scenes are also found by their last path part alone, so "a/start" and "b/start" clash
    // although their ids differ. The later one is left out of both maps, which keeps every name in
    // scenes_ backed by an entry; LoadSceneInto relies on that.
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

// Tells a malformed id from a well-formed but unknown one in the message. The returned pointer
// refers into entries_ and belongs to this Content.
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
  // The ids are sorted, so all that share the prefix stand together: start at the first one not
  // below it and stop at the first that differs. With the prefix "icons/", "icons/a" and
  // "icons/b/c" are listed and "items/x" ends the loop. Subfolders are included, and an empty
  // prefix matches everything.
  for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    out.push_back(it->first);
  return out;
}

std::vector<std::string> Content::SceneNames() const {
  std::vector<std::string> out;
  for (const auto& [name, id] : scenes_) out.push_back(name);
  return out;
}

// Reads any indexed file whatever its format, straight from disk on each call and without caching.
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
  // A file that parsed once is served from here without being read again, so later edits on disk
  // do not show. Failures are not cached: each call tries again and reports into its own status.
  if (auto it = jsonCache_.find(entry.id); it != jsonCache_.end()) return it->second;
  std::string text, err;
  const std::string file = (root_ / entry.file).string();
  if (!ReadFileBytes(root_ / entry.file, text, &err)) {
    status.Error(file, "", "", err);
    return nullptr;
  }
  // Measured on the raw text, before a tree exists that recursive code would have to walk. Looking
  // one level past the limit is enough to tell too deep from just allowed.
  if (const int depth = JsonNestingDepth(text, kMaxJsonDepth + 1); depth > kMaxJsonDepth) {
    status.Error(file, "", "", "nested more than " + std::to_string(kMaxJsonDepth) + " deep (arrays and objects)");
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

// The untyped core of data asset loading: the caller names the wanted type, and every failure goes
// through finish(), which logs the problems only if the caller gave no status to collect them.
std::shared_ptr<const void> Content::LoadDataErased(std::string_view id, std::type_index type, ContentStatus* outStatus) {
  ContentStatus local;
  ContentStatus& status = outStatus ? *outStatus : local;
  auto finish = [&]() -> std::shared_ptr<const void> {
    if (!outStatus) local.LogAll();
    return nullptr;
  };
  if (auto it = dataCache_.find(id); it != dataCache_.end()) {
    // A cached value is returned only for the type it was stored with. A request for another type
    // goes on to the checks below and gets their error message.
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
  // The result is a pointer to void, so this comparison is what ties it to the type asked for.
  if (reg->type != type) { status.Error(file, "", "type", "data asset is a '" + reg->name + "', not the type asked for"); return finish(); }
  FieldContext ctx;
  ctx.status = &status;
  ctx.file = file;
  ctx.checkResource = [this](const std::string& rid, std::string& why) { return Find(rid, &why) != nullptr; };
  // The caller's status may already hold errors from earlier loads, so only the growth counts: 2
  // before and 2 after is a success, 2 and 3 a failure.
  const size_t before = status.errors.size();
  std::shared_ptr<void> value = reg->read(*j, ctx);
  // A data asset has no object tree to resolve paths in, so a queued fix-up is an error rather
  // than being dropped.
  if (!ctx.fixups.empty()) status.Error(file, "", "", "data assets cannot hold object references");
  if (status.errors.size() != before) return finish();
  if (!outStatus) local.LogAll();  // warnings
  // Stored only after an error-free read. Later hits return the same shared value and do not
  // repeat the warnings.
  dataCache_.insert_or_assign(std::string(id), std::make_pair(type, std::shared_ptr<const void>(value)));
  return value;
}

// Without a parent the object becomes a root in the current world's active scene; with one it goes
// into the parent's scene, whichever world is current.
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

// Checks that the id names a JSON file, then hands its parsed form on with the id, which lets
// BuildFile notice a template that contains itself.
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
  GameObject* o = InstantiateTemplate(*j, file, e->id, scene, parent, status);
  if (!outStatus) local.LogAll();
  return o;
}

GameObject* Content::InstantiateJson(const Json& tf, const std::string& file, Scene& scene, GameObject* parent,
                                     ContentStatus* outStatus) {
  ContentStatus local;
  ContentStatus& status = outStatus ? *outStatus : local;
  GameObject* o = nullptr;
  // Files are checked when they are parsed; JSON given here is checked before it is walked.
  if (JsonValueNestingDepth(tf, kMaxJsonDepth + 1) > kMaxJsonDepth)
    status.Error(file, "", "", "nested more than " + std::to_string(kMaxJsonDepth) + " deep (arrays and objects)");
  else
    o = InstantiateTemplate(tf, file, "", scene, parent, status);
  if (!outStatus) local.LogAll();
  return o;
}

// Shared by templates from files and JSON passed in directly. An empty id means there is no file
// id to put on the template stack; cycles among the templates it uses are still found.
GameObject* Content::InstantiateTemplate(const Json& tf, const std::string& file, std::string_view id, Scene& scene,
                                         GameObject* parent, ContentStatus& status) {
  if (!tf.is_object() || !tf.contains("kind") || tf["kind"] != "template") {
    status.Error(file, "", "kind", "not an object template (expected \"kind\": \"template\")");
    return nullptr;
  }
  auto rootIt = tf.find("root");
  if (rootIt == tf.end() || !rootIt->is_object()) {
    status.Error(file, "", "root", "missing root object");
    return nullptr;
  }
  std::vector<BuiltRoot> built;
  if (!BuildFile({&*rootIt}, false, file, id, scene, parent, status, built)) return nullptr;
  // One root went in, and BuildFile returns true only if it was created, so front() exists.
  // Setting the flag here, after fix-ups, means an activated object already has its references.
  built.front().object->SetActive(built.front().active);
  return built.front().object;
}

// Checks everything the Builder takes for granted about a template and gives a failure back as
// text, so the error is reported at the instance that asked for it.
std::shared_ptr<const Json> Content::FindTemplate(const std::string& id, std::string& outFile, std::string& outWhy) {
  std::string err;
  const ResourceEntry* e = Find(id, &err);
  if (!e) {
    outWhy = "unknown template '" + id + "': " + err;
    return nullptr;
  }
  outFile = (root_ / e->file).string();
  if (e->format != ResourceFormat::Json) {
    outWhy = "'" + id + "' is not an object template (" + std::string(ToString(e->format)) + ")";
    return nullptr;
  }
  // A separate status, so a parse error does not enter the caller's list directly; its first
  // message becomes part of the reason instead.
  ContentStatus parse;
  std::shared_ptr<const Json> j = ParseJson(*e, parse);
  if (!j) {
    outWhy = "template '" + id + "' cannot be read: " + (parse.errors.empty() ? std::string("?") : parse.errors.front().ToString());
    return nullptr;
  }
  auto root = j->find("root");
  if (!j->contains("kind") || (*j)["kind"] != "template" || root == j->end() || !root->is_object()) {
    outWhy = "'" + id + "' is not an object template (expected \"kind\": \"template\" and a \"root\" object)";
    return nullptr;
  }
  return j;
}

// Builds all roots of one file or none. On success outBuilt holds each root with the active flag
// it asks for, not yet applied: InstantiateTemplate and LoadSceneInto apply it, and ValidateAll
// leaves it.
bool Content::BuildFile(const std::vector<const Json*>& roots, bool sceneRoots, const std::string& file,
                        std::string_view templateId, Scene& scene, GameObject* parent, ContentStatus& status,
                        std::vector<BuiltRoot>& outBuilt) {
  FieldContext ctx;
  ctx.status = &status;
  ctx.file = file;
  ctx.checkResource = [this](const std::string& rid, std::string& why) { return Find(rid, &why) != nullptr; };
  const TemplateLookup templates = [this](const std::string& id, std::string& outFile, std::string& outWhy) {
    return FindTemplate(id, outFile, outWhy);
  };
  FileObjects objects;
  std::vector<std::string> stack;
  // The file's own id starts the stack, so a template that uses itself is caught at its first
  // instance, before it is expanded a second time.
  if (!templateId.empty()) stack.emplace_back(templateId);
  Builder builder(registry_, templates, ctx, objects, std::move(stack));
  const size_t before = status.errors.size();
  outBuilt.clear();
  for (size_t i = 0; i < roots.size(); ++i) {
    const Json& rj = *roots[i];
    // A scene's roots are reached by their names; a template's root is the path "".
    const std::string name = builder.NameOf(rj, sceneRoots ? "root" + std::to_string(i) : "Object");
    const std::string refPath = sceneRoots ? name : "";
    bool active = true;
    // Runs inside World::Instantiate and passes the root's wanted flag out through `active`, which
    // is read only after that call returns.
    auto build = [&](GameObject& root) { active = builder.BuildRoot(rj, root, refPath, name); };
    GameObject* root = parent ? scene.world().Instantiate(parent, name, false, build)
                              : scene.world().Instantiate(scene, name, false, build);
    if (!root) status.Error(file, "", "", "could not create the root object");
    else outBuilt.push_back({root, active});
  }
  // Waits until all roots exist, because a root may refer to one that comes later in the file.
  // Errors raised here still count in the check below.
  for (auto& fix : ctx.fixups) fix(objects);
  // Any new error, including one deep inside a template, discards the whole file, so callers never
  // get a half-built tree.
  if (status.errors.size() != before) {
    for (const BuiltRoot& r : outBuilt) DestroyImmediate(r.object);
    outBuilt.clear();
    return false;
  }
  return true;
}

bool Content::LoadSceneInto(Scene& scene, ContentStatus& status) {
  auto it = scenes_.find(scene.name());
  if (it == scenes_.end()) {
    status.Error("", "", "", "scene '" + scene.name() + "' not found in " + root_.string());
    return false;
  }
  const ResourceEntry& e = entries_.at(it->second);
  const std::string file = (root_ / e.file).string();
  // Must stay alive until BuildFile is done, since `roots` holds pointers into this JSON.
  auto j = ParseJson(e, status);
  if (!j) return false;
  std::vector<const Json*> roots;
  if (!SceneRoots(*j, file, status, roots)) return false;
  std::vector<BuiltRoot> built;
  if (!BuildFile(roots, true, file, "", scene, nullptr, status, built)) return false;
  // A second loop, so no root is switched on before all of them are built and linked.
  for (const BuiltRoot& r : built) r.object->SetActive(r.active);
  return true;
}

// Returns pointers into sceneFile and copies nothing. Entries that are not objects pass through;
// Build reports each of them with its own path.
bool Content::SceneRoots(const Json& sceneFile, const std::string& file, ContentStatus& status, std::vector<const Json*>& outRoots) {
  if (!sceneFile.contains("kind") || sceneFile["kind"] != "scene") {
    status.Error(file, "", "kind", "not a scene (expected \"kind\": \"scene\")");
    return false;
  }
  auto roots = sceneFile.find("roots");
  if (roots == sceneFile.end() || !roots->is_array()) {
    status.Error(file, "", "roots", "expected an array of root objects");
    return false;
  }
  for (const Json& r : *roots) outRoots.push_back(&r);
  return true;
}

void Content::InstallSceneLoader(World& world) {
  // The loader captures this Content, which therefore has to live as long as the world may still
  // call it.
  world.SetSceneLoader([this](Scene& scene, std::string& outError) {
    ContentStatus status;
    bool ok = LoadSceneInto(scene, status);
    // Warnings are logged here whether or not loading worked, because only the error text travels
    // back to the world.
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
  // Begins with the problems found while scanning, so files that never made it into the index are
  // reported too.
  ContentStatus all = indexStatus_;
  // Remembered because the scratch world takes its place during the checks. It is made current
  // again after the inner block has destroyed the scratch world.
  World* previous = World::Current();
  {
    // Files are built in a scratch world and never activated, so no component code beyond
    // constructors runs.
    World scratch;
    Scene& scene = scratch.CreateScene("validate-content");
    for (const auto& [id, e] : entries_) {
      const std::string file = (root_ / e.file).string();
      std::vector<BuiltRoot> built;
      if (e.format == ResourceFormat::Scene) {
        // Each scene file gets a scene under its own name, the same last path part that Scan uses;
        // templates share the one created above.
        Scene& s = scratch.CreateScene(id.substr(id.rfind('/') == std::string::npos ? 0 : id.rfind('/') + 1));
        auto j = ParseJson(e, all);
        std::vector<const Json*> roots;
        // The result can be ignored: errors are already in `all`, and after a failure `built` is
        // empty.
        if (j && SceneRoots(*j, file, all, roots)) BuildFile(roots, true, file, "", s, nullptr, all, built);
      } else if (e.format == ResourceFormat::Json) {
        auto j = ParseJson(e, all);
        if (!j) continue;
        auto kind = j->find("kind");
        if (kind != j->end() && *kind == "template") {
          auto root = j->find("root");
          if (root == j->end() || !root->is_object()) all.Error(file, "", "root", "missing root object");
          else BuildFile({&*root}, false, file, id, scene, nullptr, all, built);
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
          // Read only for the problems it reports. The value is dropped and does not enter
          // dataCache_.
          reg->read(*j, ctx);
        } else if (kind != j->end()) {
          all.Error(file, "", "kind", "unknown kind " + kind->dump() + " (expected \"template\" or \"data\")");
        }
        // No "kind": a plain JSON resource that another area decodes (icons, tables).
      }
      // Removes each file's objects before the next is built, so the scratch world does not fill
      // up with the whole content folder.
      for (const BuiltRoot& r : built) DestroyImmediate(r.object);
    }
  }
  if (previous) previous->MakeCurrent();
  // A template's problem is met again in every instance of it: report each problem once.
  all.RemoveDuplicates();
  return all;
}

}  // namespace engine
