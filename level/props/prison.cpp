/*
 * Gathers the bars and starts the light's blink at creation, then waits for a single Explosion
 * call that throws the bars outward and clears away the rest. The two steps share `ribs`: creation
 * fills it and Explosion reads it, so creation has to come first. Work that runs later holds
 * handles and resolves them again, because the objects may be gone by then.
 */
#include "level/props/prison.h"

#include <glm/geometric.hpp>

#include "framework/core/extension_methods.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"

void Prison::OnCreate() {
  ribs.clear();
  for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(false))
    ribs.push_back(engine::MakeHandle(body));
  // The light's colour is read and written through the renderer each step: its material is
  // only settled once the light's own object is enabled (after this call).
  if (engine::Renderer* r = led.get()) {
    // The lambdas capture a copy of the handle, not `this`. With no renderer or material the
    // getter answers white and the setter does nothing.
    engine::ComponentHandle<engine::Renderer> light = led;
    engine::tween::To<glm::vec4>(
        [light] {
          engine::Renderer* l = light.get();
          engine::Material* m = l != nullptr ? l->material() : nullptr;
          return m != nullptr ? m->color() : glm::vec4(1.0f);
        },
        [light](const glm::vec4& c) {
          engine::Renderer* l = light.get();
          if (engine::Material* m = l != nullptr ? l->material() : nullptr) m->color(c);
        },
        glm::vec4(1.0f), 1.0f)
        .SetTarget(r)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(engine::tween::LinkTo(r->gameObject()));
  }
}

void Prison::Explosion() {
  if (exploded_) return;
  exploded_ = true;
  const glm::vec3 c = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
  for (const auto& handle : ribs) {
    engine::Rigidbody* body = handle.get();
    if (body == nullptr) continue;
    // A kinematic body ignores forces, so this must come before the impulse.
    body->SetIsKinematic(false);
    const glm::vec3 d = body->transform().position() - c;
    const float len = glm::length(d);
    // A bar exactly at c has no direction and would divide by zero, so it goes straight up. With
    // the cage at the origin, c is (0, 1, 0); a bar at (2, 1, 0) gets direction (1, 0, 0).
    const glm::vec3 dir = len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
    body->AddForce(dir * force, engine::ForceMode::Impulse);
  }
  if (engine::ParticleSystem* fx = glassFx.get()) {
    fx->gameObject().SetActive(true);
    fx->Play();
  }
  if (engine::GameObject* g = glass.get()) g->SetActive(false);
  engine::ObjectHandle base = baseObject;
  ExtensionMethods::DelayRoutine(*this, 0.5f, [base] {
    engine::GameObject* b = base.get();
    if (b == nullptr) return;
    // The height is read when the delay ends, so the base sinks from wherever it stands then.
    engine::Transform& t = b->transform();
    engine::ObjectHandle sinking = base;
    engine::tween::LocalMoveY(t, t.localPosition().y - 0.2f, 1.0f).OnComplete([sinking] {
      if (engine::GameObject* o = sinking.get()) o->SetActive(false);
    });
  });
}
