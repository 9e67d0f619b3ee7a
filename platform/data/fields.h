#pragma once
// Field reflection: one Describe declaration drives loading, validation and saving.
//
//   class Spinner : public engine::Component {
//    public:
//     float degreesPerSecond = 90;
//     engine::ObjectHandle target;                 // "Body/Head" in the file
//     engine::ResourceRef sound;                   // "Sound/bgm01", resolved lazily
//     engine::ActionList onDone;                   // [{"target":"", "component":"Counter", "method":"Add"}]
//     template <class V> void Describe(V& v) {
//       v("degreesPerSecond", degreesPerSecond);
//       v("target", target);
//       v("sound", sound);
//       v("onDone", onDone);
//     }
//   };
//
// JSON forms of the supported field types:
//   bool, integers (range-checked), float, double, std::string
//   enums: an integer, or a name when the enum has names: declare, next to the enum,
//       constexpr std::array<const char*, 3> EnumNames(Mode) { return {"Idle", "Run", "Dead"}; }
//     (index = value, found by argument-dependent lookup); they are saved as names.
//   glm::vec2/vec3/vec4: [x, y(, z(, w))]; a vec4 also takes a colour "#RRGGBB" / "#RRGGBBAA"
//   glm::quat: [x, y, z] Euler degrees (the engine's convention), or [x, y, z, w]; saved as Euler
//   std::vector<T>, std::array<T, N>: JSON arrays (an array's length must match)
//   plain records with their own Describe: JSON objects (unknown keys warn)
//   engine::ObjectHandle: a path within the same file ("" the template root; in scenes the path
//     starts with a root's name), or null
//   engine::ComponentHandle<T>: the path of an object; the first T on it (null allowed)
//   engine::ResourceRef: a resource id; checked against the index when loaded
//   engine::ActionList: [{"target": path, "component": type name, "method": name, "arg": value}]
// Missing fields keep the value the constructor gave. Unknown fields are warnings (errors in a
// template instance's overrides); a value of the wrong type, a dangling reference or a bad
// resource id is an error naming the field.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/message.h"
#include "platform/data/content_error.h"

namespace engine {

using Json = nlohmann::json;

// A reference to a resource by id, resolved when it is used (see Content).
struct ResourceRef {
  std::string id;
  bool empty() const { return id.empty(); }
  friend bool operator==(const ResourceRef&, const ResourceRef&) = default;
};

// Looks objects up by path within one file (implemented by the content loader).
class ObjectPathResolver {
 public:
  virtual ~ObjectPathResolver() = default;
  virtual GameObject* Resolve(const std::string& path) const = 0;
  // The path of `object` within the file, or false when it lies outside it.
  virtual bool PathOf(const GameObject& object, std::string& outPath) const = 0;
};

// Where a field is read from, for messages, and what to do after the whole file is built.
struct FieldContext {
  ContentStatus* status = nullptr;
  std::string file;
  std::string objectPath;
  // Checks a resource id; false with the reason (set by the loader; may be empty).
  std::function<bool(const std::string& id, std::string& why)> checkResource;
  // Fix-ups run once every object of the file exists (references).
  std::vector<std::function<void(const ObjectPathResolver&)>> fixups;
  // Unknown fields are errors instead of warnings (set while reading a template instance's
  // overrides: an override of a field the component lacks would otherwise change nothing).
  bool unknownFieldsAreErrors = false;

  void Error(const std::string& field, const std::string& message) {
    if (status) status->Error(file, objectPath, field, message);
  }
  void Warning(const std::string& field, const std::string& message) {
    if (status) status->Warning(file, objectPath, field, message);
  }
};

namespace fields {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsComponentHandle : std::false_type {};
template <class T> struct IsComponentHandle<ComponentHandle<T>> : std::true_type {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

struct DescribeProbe {
  template <class T> void operator()(const char*, T&) {}
};
template <class T>
concept Described = std::is_class_v<T> && requires(T& t, DescribeProbe& p) { t.Describe(p); };

inline std::string Got(const Json& j) { return std::string(j.type_name()); }

class Reader;
class Writer;

template <class T> void Read(const Json& j, T& out, FieldContext& ctx, const std::string& field);
template <class T> Json Write(const T& value, const ObjectPathResolver* paths);

// Reads the fields of a described value from a JSON object; `skip` lists keys handled
// elsewhere (e.g. "type"). Unknown keys warn.
class Reader {
 public:
  Reader(const Json& object, FieldContext& ctx, std::string prefix, std::set<std::string> skip = {})
      : object_(object), ctx_(ctx), prefix_(std::move(prefix)), skip_(std::move(skip)) {}
  template <class T>
  void operator()(const char* name, T& field) {
    seen_.insert(name);
    auto it = object_.find(name);
    if (it == object_.end()) return;
    Read(*it, field, ctx_, prefix_ + name);
  }
  void ReportUnknown() {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (seen_.count(it.key()) || skip_.count(it.key())) continue;
      if (ctx_.unknownFieldsAreErrors) ctx_.Error(prefix_ + it.key(), "unknown field");
      else ctx_.Warning(prefix_ + it.key(), "unknown field (ignored)");
    }
  }

 private:
  const Json& object_;
  FieldContext& ctx_;
  std::string prefix_;
  std::set<std::string> skip_;
  std::set<std::string> seen_;
};

class Writer {
 public:
  Writer(Json& object, const ObjectPathResolver* paths) : object_(object), paths_(paths) {}
  template <class T>
  void operator()(const char* name, T& field) {
    object_[name] = Write(static_cast<const T&>(field), paths_);
  }

 private:
  Json& object_;
  const ObjectPathResolver* paths_;
};

template <class T>
bool ReadNumberArray(const Json& j, T* out, size_t n, FieldContext& ctx, const std::string& field) {
  if (!j.is_array()) {
    ctx.Error(field, "expected an array of " + std::to_string(n) + " numbers, got " + Got(j));
    return false;
  }
  if (j.size() != n) {
    ctx.Error(field, "expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size()));
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      ctx.Error(field + "[" + std::to_string(i) + "]", "expected number, got " + Got(j[i]));
      return false;
    }
    out[i] = j[i].get<T>();
  }
  return true;
}

bool ParseColour(const std::string& text, glm::vec4& out);
glm::quat EulerDegreesToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEulerDegrees(const glm::quat& q);

template <class T>
void Read(const Json& j, T& out, FieldContext& ctx, const std::string& field) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) out = j.get<bool>(); else ctx.Error(field, "expected boolean, got " + Got(j));
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_integer()) {
      bool fits = j.is_number_unsigned()
                      ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                      : (j.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                         (std::is_unsigned_v<T> ? j.get<std::int64_t>() >= 0 : true) &&
                         static_cast<long double>(j.get<std::int64_t>()) <= static_cast<long double>(std::numeric_limits<T>::max()));
      if (fits) out = j.get<T>(); else ctx.Error(field, "integer out of range: " + j.dump());
    } else {
      ctx.Error(field, "expected integer, got " + Got(j));
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number()) out = j.get<T>(); else ctx.Error(field, "expected number, got " + Got(j));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) out = j.get<std::string>(); else ctx.Error(field, "expected string, got " + Got(j));
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    if constexpr (NamedEnum<T>) {
      if (j.is_string()) {
        const auto names = EnumNames(T{});
        for (size_t i = 0; i < names.size(); ++i)
          if (j.get<std::string>() == names[i]) { out = static_cast<T>(i); return; }
        std::string list;
        for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + n;
        ctx.Error(field, "unknown value '" + j.get<std::string>() + "' (one of: " + list + ")");
        return;
      }
    }
    if (j.is_number_integer()) {
      U u{};
      Read(j, u, ctx, field);
      out = static_cast<T>(u);
    } else {
      ctx.Error(field, "expected enum name or integer, got " + Got(j));
    }
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
    if constexpr (std::is_same_v<T, glm::vec4>) {
      if (j.is_string()) {
        if (!ParseColour(j.get<std::string>(), out)) ctx.Error(field, "bad colour '" + j.get<std::string>() + "' (use #RRGGBB or #RRGGBBAA)");
        return;
      }
    }
    float v[4] = {};
    if (ReadNumberArray(j, v, T::length(), ctx, field))
      for (int i = 0; i < T::length(); ++i) out[i] = v[i];
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    if (j.is_array() && j.size() == 4) {
      float v[4];
      if (ReadNumberArray(j, v, 4, ctx, field)) {
        glm::quat q(v[3], v[0], v[1], v[2]);
        float len = glm::length(q);
        if (!(len > 1e-6f) || !std::isfinite(len)) ctx.Error(field, "rotation quaternion has zero length");
        else out = q / len;
      }
    } else {
      float v[3];
      if (ReadNumberArray(j, v, 3, ctx, field)) out = EulerDegreesToQuat({v[0], v[1], v[2]});
    }
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) { ctx.Error(field, "expected array, got " + Got(j)); return; }
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], ctx, field + "[" + std::to_string(i) + "]");
  } else if constexpr (IsArray<T>::value) {
    if (!j.is_array()) { ctx.Error(field, "expected array, got " + Got(j)); return; }
    if (j.size() != out.size()) {
      ctx.Error(field, "expected " + std::to_string(out.size()) + " items, got " + std::to_string(j.size()));
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], ctx, field + "[" + std::to_string(i) + "]");
  } else if constexpr (std::is_same_v<T, ResourceRef>) {
    if (j.is_null()) { out.id.clear(); return; }
    if (!j.is_string()) { ctx.Error(field, "expected resource id string, got " + Got(j)); return; }
    out.id = j.get<std::string>();
    if (out.id.empty()) return;
    std::string why;
    if (ctx.checkResource && !ctx.checkResource(out.id, why)) ctx.Error(field, why);
  } else if constexpr (std::is_same_v<T, ObjectHandle>) {
    if (j.is_null()) { out = {}; return; }
    if (!j.is_string()) { ctx.Error(field, "expected object path string, got " + Got(j)); return; }
    std::string path = j.get<std::string>();
    ObjectHandle* target = &out;
    std::string where = ctx.objectPath;
    ctx.fixups.push_back([target, path, field, where, &ctx](const ObjectPathResolver& r) {
      GameObject* o = r.Resolve(path);
      if (!o) {
        if (ctx.status) ctx.status->Error(ctx.file, where, field, "dangling object reference '" + path + "'");
        return;
      }
      *target = MakeHandle(*o);
    });
  } else if constexpr (IsComponentHandle<T>::value) {
    if (j.is_null()) { out = {}; return; }
    if (!j.is_string()) { ctx.Error(field, "expected object path string, got " + Got(j)); return; }
    std::string path = j.get<std::string>();
    T* target = &out;
    std::string where = ctx.objectPath;
    ctx.fixups.push_back([target, path, field, where, &ctx](const ObjectPathResolver& r) {
      using C = std::remove_pointer_t<decltype(target->get())>;
      GameObject* o = r.Resolve(path);
      if (!o) {
        if (ctx.status) ctx.status->Error(ctx.file, where, field, "dangling object reference '" + path + "'");
        return;
      }
      C* c = o->GetComponent<C>();
      if (!c) {
        if (ctx.status) ctx.status->Error(ctx.file, where, field, "object '" + path + "' has no component of the referenced type");
        return;
      }
      *target = MakeHandle(c);
    });
  } else if constexpr (std::is_same_v<T, ActionList>) {
    if (!j.is_array()) { ctx.Error(field, "expected array of actions, got " + Got(j)); return; }
    out.Clear();
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string f = field + "[" + std::to_string(i) + "]";
      const Json& a = j[i];
      if (!a.is_object() || !a.contains("method") || !a["method"].is_string()) {
        ctx.Error(f, "expected {\"target\", \"component\", \"method\"[, \"arg\"]}");
        continue;
      }
      ActionBinding b;
      b.method = a["method"].get<std::string>();
      std::string path;
      if (auto t = a.find("target"); t != a.end()) {
        if (!t->is_string()) { ctx.Error(f + ".target", "expected object path string, got " + Got(*t)); continue; }
        path = t->get<std::string>();
      }
      if (auto c = a.find("component"); c != a.end()) {
        if (!c->is_string()) { ctx.Error(f + ".component", "expected string, got " + Got(*c)); continue; }
        b.componentType = c->get<std::string>();
      }
      if (auto arg = a.find("arg"); arg != a.end()) {
        if (arg->is_boolean()) b.argument = arg->get<bool>();
        else if (arg->is_number_integer()) b.argument = arg->get<int>();
        else if (arg->is_number()) b.argument = arg->get<float>();
        else if (arg->is_string()) b.argument = arg->get<std::string>();
        else if (!arg->is_null()) { ctx.Error(f + ".arg", "expected bool, number or string, got " + Got(*arg)); continue; }
      }
      out.Add(std::move(b));
      const size_t index = out.bindings().size() - 1;
      ActionList* list = &out;
      std::string where = ctx.objectPath;
      ctx.fixups.push_back([list, index, path, f, where, &ctx](const ObjectPathResolver& r) {
        ActionBinding& bind = list->bindings()[index];
        auto err = [&](const std::string& m) { if (ctx.status) ctx.status->Error(ctx.file, where, f, m); };
        GameObject* o = r.Resolve(path);
        if (!o) return err("dangling object reference '" + path + "'");
        bool found = false;
        for (const auto& comp : o->components()) {
          if (!bind.componentType.empty() && !Methods::IsOfType(*comp, bind.componentType)) continue;
          if (Methods::Find(*comp, bind.method)) { found = true; break; }
        }
        if (!found)
          return err("no method '" + bind.method + "' on " +
                     (bind.componentType.empty() ? std::string("any component") : "component '" + bind.componentType + "'") +
                     " of object '" + path + "'");
        bind.target = MakeHandle(*o);
      });
    }
  } else if constexpr (Described<T>) {
    if (!j.is_object()) { ctx.Error(field, "expected object, got " + Got(j)); return; }
    Reader r(j, ctx, field + ".");
    out.Describe(r);
    r.ReportUnknown();
  } else {
    static_assert(sizeof(T) == 0, "unsupported field type");
  }
}

template <class T>
Json Write(const T& v, const ObjectPathResolver* paths) {
  if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(v)) return nullptr;
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (NamedEnum<T>) {
      const auto names = EnumNames(T{});
      auto i = static_cast<size_t>(v);
      if (i < names.size()) return names[i];
    }
    return static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
    Json a = Json::array();
    for (int i = 0; i < T::length(); ++i) a.push_back(v[i]);
    return a;
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    glm::vec3 e = QuatToEulerDegrees(v);
    return Json::array({e.x, e.y, e.z});
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(Write(x, paths));
    return a;
  } else if constexpr (std::is_same_v<T, ResourceRef>) {
    if (v.id.empty()) return nullptr;
    return v.id;
  } else if constexpr (std::is_same_v<T, ObjectHandle> || IsComponentHandle<T>::value) {
    GameObject* o = nullptr;
    if constexpr (std::is_same_v<T, ObjectHandle>) o = v.get();
    else if (auto* c = v.get()) o = &dynamic_cast<const Component*>(c)->gameObject();
    std::string path;
    if (!o || !paths || !paths->PathOf(*o, path)) return nullptr;
    return path;
  } else if constexpr (std::is_same_v<T, ActionList>) {
    Json a = Json::array();
    for (const ActionBinding& b : v.bindings()) {
      Json e = Json::object();
      std::string path;
      GameObject* o = b.target.get();
      e["target"] = (o && paths && paths->PathOf(*o, path)) ? Json(path) : Json(nullptr);
      if (!b.componentType.empty()) e["component"] = b.componentType;
      e["method"] = b.method;
      std::visit([&](const auto& x) {
        using A = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
                      std::is_same_v<A, std::string>)
          e["arg"] = x;
      }, b.argument);
      a.push_back(std::move(e));
    }
    return a;
  } else if constexpr (Described<T>) {
    Json o = Json::object();
    Writer w(o, paths);
    const_cast<T&>(v).Describe(w);
    return o;
  } else {
    static_assert(sizeof(T) == 0, "unsupported field type");
  }
}

}  // namespace fields

// Loads the described fields of `value` from a JSON object (see the note on top).
template <class T>
void ReadFields(const Json& object, T& value, FieldContext& ctx, const std::set<std::string>& skip = {}) {
  fields::Reader r(object, ctx, "", skip);
  value.Describe(r);
  r.ReportUnknown();
}

// Saves the described fields of `value` into a JSON object.
template <class T>
void WriteFields(const T& value, Json& outObject, const ObjectPathResolver* paths = nullptr) {
  fields::Writer w(outObject, paths);
  const_cast<T&>(value).Describe(w);
}

}  // namespace engine
