#include "platform/render/gpu_resource.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};
// Never destroyed: resources held by other statics die after it would have.
std::vector<uint64_t>& Released() {
  static auto* released = new std::vector<uint64_t>();
  return *released;
}
}  // namespace

GpuResource::GpuResource() : id_(gNextId++) {}
GpuResource::GpuResource(const GpuResource& other) : id_(gNextId++), version_(other.version_) {}
GpuResource& GpuResource::operator=(const GpuResource&) {
  MarkChanged();
  return *this;
}
GpuResource::~GpuResource() { Released().push_back(id_); }

std::vector<uint64_t> TakeReleasedGpuResources() {
  std::vector<uint64_t> out;
  out.swap(Released());
  return out;
}

}  // namespace engine
