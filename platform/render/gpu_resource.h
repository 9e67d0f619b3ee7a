#pragma once
// engine::GpuResource: base of the data objects that the GL backend mirrors on the GPU
// (Texture, Mesh, RenderTexture).
//
// Usage: the data object lives on the CPU and works headless. Each has a process-unique
// resourceId() that is never reused, and a version() that MarkChanged() bumps whenever the
// data the GPU copy depends on changes. The backend keeps its GL objects keyed by id, re-uploads
// when the version moved, and each frame calls TakeReleasedGpuResources() to delete the GL
// objects of data objects that were destroyed. So a data object may die at any time, on any
// path, without a GL context being current.
#include <cstdint>
#include <vector>

namespace engine {

class GpuResource {
 public:
  GpuResource();
  GpuResource(const GpuResource& other);             // a copy is a new resource
  GpuResource& operator=(const GpuResource& other);  // keeps own id, bumps version
  virtual ~GpuResource();

  uint64_t resourceId() const { return id_; }
  uint32_t version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  uint64_t id_;
  uint32_t version_ = 1;
};

// Ids of resources destroyed since the last call (main thread only).
std::vector<uint64_t> TakeReleasedGpuResources();

}  // namespace engine
