#pragma once
// The registry of component types and data-asset types that content files may name.
//
// Each area registers its types once at start-up (not from static initialisers):
//   void RegisterLevelComponents(engine::Registry& r) {
//     r.AddComponent<Spinner>("Spinner");        // needs: template <class V> void Describe(V&)
//     r.AddDataAsset<SkinData>("SkinData");      // a plain record with Describe
//   }
// A component type without fields may skip Describe (AddComponent detects it).
// Registered component types are also registered for by-name method calls
// (engine::Methods::For<T>(name)), so action lists can name them.
//
// Registry::Global() is the process registry the content loader uses by default; tests make
// their own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/data/fields.h"

namespace engine {

class Registry {
 public:
  struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Adds a default-constructed component to the object.
    std::function<Component&(GameObject&)> add;
    // Reads the fields of a component of this type (fix-ups go to ctx).
    std::function<void(Component&, const Json&, FieldContext&)> read;
    std::function<void(const Component&, Json&, const ObjectPathResolver*)> write;
  };
  struct DataAssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<void>(const Json&, FieldContext&)> read;
  };

  static Registry& Global();

  template <class T>
  void AddComponent(std::string_view name) {
    ComponentType t;
    t.name = std::string(name);
    t.type = typeid(T);
    t.add = [](GameObject& o) -> Component& { return o.AddComponent<T>(); };
    t.read = [](Component& c, const Json& j, FieldContext& ctx) {
      if constexpr (fields::Described<T>) {
        ReadFields(j, static_cast<T&>(c), ctx, {"type"});
      } else {
        fields::Reader r(j, ctx, "", {"type"});
        r.ReportUnknown();
      }
    };
    t.write = [](const Component& c, Json& j, const ObjectPathResolver* paths) {
      if constexpr (fields::Described<T>) WriteFields(static_cast<const T&>(c), j, paths);
    };
    Methods::For<T>(name);
    AddComponentType(std::move(t));
  }

  template <class T>
  void AddDataAsset(std::string_view name) {
    static_assert(fields::Described<T>, "a data asset type needs Describe");
    DataAssetType t;
    t.name = std::string(name);
    t.type = typeid(T);
    t.read = [](const Json& j, FieldContext& ctx) -> std::shared_ptr<void> {
      auto v = std::make_shared<T>();
      ReadFields(j, *v, ctx, {"kind", "type"});
      return v;
    };
    dataTypes_[t.name] = std::move(t);
  }

  const ComponentType* FindComponent(std::string_view name) const;
  // The registration of the component's most derived registered class.
  const ComponentType* FindComponent(const Component& component) const;
  const DataAssetType* FindDataAsset(std::string_view name) const;
  std::string ComponentNames() const;  // "A, B, C" for messages

 private:
  void AddComponentType(ComponentType t);
  std::map<std::string, ComponentType, std::less<>> components_;
  std::map<std::type_index, std::string> byType_;
  std::map<std::string, DataAssetType, std::less<>> dataTypes_;
};

}  // namespace engine
