/*
 * Finds or adds the object's Animator, then gives it a controller parsed from JSON and shared by
 * the components that name the same id. On a cache miss the text is loaded, parsed and stored
 * before it is assigned.
 */
#include "squad/units/animator_setup.h"

#include <map>
#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/data/content.h"
#include "squad/units/run_behaviour.h"

namespace Tavik {

namespace {
// Controllers by resource id, parsed once per game (the content may differ in the next).
std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>>& Controllers() {
  // Function-local, so it is constructed on first use, whatever the order of static
  // initialisation.
  static std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>> cache;
  return cache;
}
const engine::ProcessReset resetControllers{[] { Controllers().clear(); }};
}  // namespace

void AnimatorSetup::OnCreate() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (!animator) animator = &gameObject().AddComponent<engine::Animator>();
  if (controller.empty()) return;
  engine::Content* content = engine::Content::Current();
  if (!content) return;
  // Comes before the parse, so that the behaviour is known by the time a controller could name it.
  RegisterRunBehaviour();
  auto& cache = Controllers();
  auto it = cache.find(controller.id);
  if (it == cache.end()) {
    std::string text, error;
    std::shared_ptr<const engine::AnimatorController> made;
    // Both steps write to the same string, so the log shows whichever one failed. Failures aren't
    // cached: the next component with this id tries again.
    if (content->LoadText(controller.id, text, &error)) made = engine::AnimatorController::FromJsonText(text, &error);
    if (!made) {
      engine::Log::Error("animator controller " + controller.id + ": " + error);
      return;
    }
    it = cache.emplace(controller.id, made).first;
  }
  animator->SetController(it->second);
}

}  // namespace Tavik
