#pragma once
// INavSourceProvider: lets a component contribute build geometry to navigation surfaces.
//
// Usage
//   class Ramp : public engine::Component, public engine::INavSourceProvider {
//     void CollectNavSources(std::vector<engine::NavBuildSource>& out) const override {
//       out.push_back(engine::NavBuildSource::Box(transform().localToWorldMatrix(), {2, 0.2f, 4}));
//     }
//   };
// The collector calls it for enabled components on active objects whose layer is in the
// surface's layer mask. The area the provider sets is replaced by the surface's default area or
// by a modifier's override, as for any other source.

#include <vector>

#include "platform/nav/nav_types.h"

namespace engine {

class INavSourceProvider {
 public:
  virtual ~INavSourceProvider() = default;
  virtual void CollectNavSources(std::vector<NavBuildSource>& out) const = 0;
};

}  // namespace engine
