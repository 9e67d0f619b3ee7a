// The colouring of guards, their corpses and decorative guards, in the fixed colour mode and
// with the colour switch on.
#include <gtest/gtest.h>

#include "enemies/guards/guard_colors.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"

namespace {

constexpr glm::vec4 kRed = SetRedmanColor::OriginColor;
const glm::vec4 kEditor{1.0f, 0.0f, 0.0f, 1.0f};

// Builds guards in a bare world without content. The world owns the objects; body, head and hand
// are plain pointers that stay null until Guard() runs and refer to the guard made last.
class GuardColors : public ::testing::Test {
 protected:
  engine::MeshRenderer* Part(const char* name, engine::GameObject* parent) {
    engine::GameObject* o = world.CreateObject(name, parent);
    auto& r = o->AddComponent<engine::MeshRenderer>();
    // Every part gets a material of its own, so a colour seen on one can't come from painting
    // another.
    r.sharedMaterial(engine::Material::Create("Lit"));
    return &r;
  }
  // A guard with a body and two parts, painted by SetRedmanColor when created.
  SetRedmanColor* Guard(engine::GameObject*& outRoot) {
    SetRedmanColor* made = nullptr;
    // The fields are filled inside the callback because the guard is already painted when
    // Instantiate returns: the first test reads its colours without stepping the world.
    outRoot = world.Instantiate(nullptr, "Guard", true, [&](engine::GameObject& root) {
      body = Part("Body", &root);
      head = Part("Head", &root);
      hand = Part("Hand", &root);
      made = &root.AddComponent<SetRedmanColor>();
      made->bodyRender = engine::MakeHandle(static_cast<engine::Renderer*>(body));
      // The body is listed among the renderers too, yet must end up white and not red. The empty
      // last handle checks that painting passes over a missing renderer.
      made->renderers = {engine::MakeHandle(static_cast<engine::Renderer*>(body)),
                         engine::MakeHandle(static_cast<engine::Renderer*>(head)),
                         engine::MakeHandle(static_cast<engine::Renderer*>(hand)), {}};
      made->bodyShader = "Unlit";
    });
    return made;
  }
  engine::World world;
  engine::MeshRenderer* body = nullptr;
  engine::MeshRenderer* head = nullptr;
  engine::MeshRenderer* hand = nullptr;
};

TEST_F(GuardColors, InTheFixedModeEveryGuardWearsTheGuardRed) {
  engine::GameObject* root = nullptr;
  Guard(root);
  EXPECT_EQ(head->material()->color(), kRed);
  EXPECT_EQ(hand->material()->color(), kRed);
  EXPECT_EQ(body->material()->color(), glm::vec4(1.0f)) << "the body shows its texture in white";
  // Part() created the material as "Lit", so this name shows that bodyShader was applied.
  EXPECT_EQ(body->material()->shader->name(), "Unlit");
}

// Pins the boundary from both sides: 33 still gives the component's own colour, 34 the palette's.
TEST_F(GuardColors, WithTheSwitchOnAPaletteColourAppliesOnlyAboveLevel33) {
  engine::GameObject* root = nullptr;
  SetRedmanColor* c = Guard(root);
  // With a single entry the pick has one possible result, so the test can name the expected
  // colour.
  const std::vector<glm::vec4> palette = {{0, 0, 1, 1}};
  // Set after creation has already painted the guard, so the colours checked below come from the
  // Paint calls.
  c->color = kEditor;
  c->Paint(true, 33, palette);
  EXPECT_EQ(head->material()->color(), kEditor) << "level 33 keeps the editor colour";
  c->Paint(true, 34, palette);
  EXPECT_EQ(head->material()->color(), palette[0]);
  EXPECT_EQ(c->Color(), palette[0]);
}

TEST_F(GuardColors, AnEmptyPaletteKeepsTheGuardsOwnColour) {
  engine::GameObject* root = nullptr;
  SetRedmanColor* c = Guard(root);
  c->color = kEditor;
  // Level 40 is past the palette's threshold, so only the empty palette can be what keeps the
  // colour.
  c->Paint(true, 40, {});
  EXPECT_EQ(c->Color(), kEditor);
  EXPECT_EQ(head->material()->color(), kEditor) << "not the transparent black of an empty pick";
}

// The corpse renderer starts without materials; Apply gives it two, bone in slot 0 and the guard's
// colour in slot 1. The particles start in the guard's colour as well.
TEST_F(GuardColors, TheCorpseTakesTheGuardsFinalColour) {
  engine::GameObject* root = nullptr;
  SetRedmanColor* c = Guard(root);
  engine::GameObject* corpseObject = world.CreateObject("Corpse", root);
  auto& corpse = corpseObject->AddComponent<engine::MeshRenderer>();
  auto& ps = corpseObject->AddComponent<engine::ParticleSystem>();
  auto& dead = root->AddComponent<SetDeadColor>();
  dead.deadRender = engine::MakeHandle(static_cast<engine::Renderer*>(&corpse));
  dead.deadPs = engine::MakeHandle(&ps);
  dead.bone.color = {0.9f, 0.9f, 0.8f, 1.0f};
  // The palette colour is picked after the corpse component was made; it reads the guard then.
  c->Paint(true, 34, {{0, 1, 0, 1}});
  // Has to follow Paint, since Apply reads the guard's colour at the time of the call: green here,
  // from the one-entry palette.
  dead.Apply(true);
  // An ASSERT, so that a wrong count ends the test before the slots are indexed.
  ASSERT_EQ(corpse.sharedMaterials.size(), 2u);
  EXPECT_EQ(corpse.materials()[0]->color(), dead.bone.color);
  EXPECT_EQ(corpse.materials()[1]->color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(ps.main.startColor.min, glm::vec4(0, 1, 0, 1));
  // The guard itself is still green at this point, so red in slot 1 shows that the fixed mode
  // ignores the guard's current colour.
  dead.Apply(false);
  EXPECT_EQ(corpse.materials()[1]->color(), kRed) << "in the fixed mode the corpse is guard red";
  world.Step();  // the first frame applies the game's mode
  EXPECT_EQ(corpse.materials()[1]->color(), kRed);
}

// Goes through fixed mode, a one-colour palette and an emptied palette on the same object, so each
// Paint must replace the colour left by the one before. With no palette the result is guard red,
// whereas a guard falls back to its own colour.
TEST_F(GuardColors, DecorativeGuardsAreRedOrAPaletteColour) {
  engine::GameObject* o = world.CreateObject("Floating");
  engine::MeshRenderer* r = Part("Part", o);
  auto& f = o->AddComponent<SetFloatingReman>();
  f.renderers = {engine::MakeHandle(static_cast<engine::Renderer*>(r))};
  f.Paint(false);
  EXPECT_EQ(r->material()->color(), kRed);
  f.randomColors = {{0.2f, 0.3f, 0.4f, 1.0f}};
  f.Paint(true);
  EXPECT_EQ(r->material()->color(), f.randomColors[0]);
  f.randomColors.clear();
  f.Paint(true);
  EXPECT_EQ(r->material()->color(), kRed);
}

}  // namespace
