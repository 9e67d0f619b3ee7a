/*
 * Hands out and recycles handle slots: releasing one moves its generation on, so ids issued for it
 * before stop matching in IsLive while the index is reused.
 */
#include "platform/core/handle.h"

namespace engine::detail {
namespace {
std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> slots;
  return slots;
}
}  // namespace

std::vector<std::uint32_t>& HandleTable::Generations() {
  static std::vector<std::uint32_t> generations(1, 0u);  // slot 0 stays unused
  return generations;
}

HandleId HandleTable::Allocate() {
  auto& gens = Generations();
  auto& slots = FreeSlots();
  if (!slots.empty()) {
    const std::uint32_t index = slots.back();
    slots.pop_back();
    return HandleId{index, gens[index]};
  }
  gens.push_back(1u);
  return HandleId{static_cast<std::uint32_t>(gens.size() - 1), 1u};
}

void HandleTable::Release(HandleId id) {
  // Stale and default ids stop here; a repeated release would otherwise queue the index twice and
  // give two owners the same slot.
  if (!IsLive(id)) return;
  auto& gens = Generations();
  std::uint32_t next = gens[id.index] + 1;
  if (next == 0) next = 1;  // after wrap-around, never hand out generation 0
  gens[id.index] = next;
  FreeSlots().push_back(id.index);
}

}  // namespace engine::detail
