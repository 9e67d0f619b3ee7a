/*
 * Builds a fixed little level in a World and hands back raw pointers to a few of its parts.
 * BuildDemoScene creates the camera and light first, then scenery, characters, path and gem, and
 * last the optional HUD and music. Its helpers nest: Character assembles Prim objects under a rig,
 * while GrassPatch and GemTexture compute their data instead of loading it. Materials and meshes
 * are held by shared_ptr, so several objects can use one. DemoBob supplies per-frame motion from
 * world time, without accumulating steps.
 */
#include "platform/render/demo/demo_scene.h"

#include <cmath>
#include <random>

#include <glm/gtc/constants.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui.h"

namespace engine {
namespace {

// Bobs a character and turns the gem, so the window does not look frozen.
class DemoBob : public Component {
 public:
  // Radians added to the sine's argument, so characters with different phases hop out of step.
  float phase = 0.0f;
  float height = 0.06f;
  float spin = 0.0f;  // degrees per second
 protected:
  // The rest position is read once. A local position set on this object afterwards is overwritten
  // by the next OnUpdate.
  void OnCreate() override { base_ = transform().localPosition(); }
  void OnUpdate() override {
    const float t = world().time().time();
    // Computed from absolute time, so uneven frames cause no drift. The absolute value keeps the
    // object at or above its rest height and gives two hops per sine period: at 7 radians per
    // second, one about every 0.45 s.
    transform().SetLocalPosition(base_ + glm::vec3(0, std::abs(std::sin(t * 7.0f + phase)) * height, 0));
    // With spin at 0 the rotation is left to others; otherwise all three angles are replaced, x
    // and z with 0.
    if (spin != 0.0f) transform().SetLocalEulerAngles({0, t * spin, 0});
  }
 private:
  glm::vec3 base_{0.0f};
};

std::shared_ptr<Material> Mat(const char* shader, glm::vec4 color) {
  auto m = Material::Create(shader);
  m->color(color);
  return m;
}

// Position, scale and angles are local to the parent, so the parts of a Character are offsets from
// its rig.
GameObject* Prim(World& w, const char* name, GameObject* parent, PrimitiveType type, const std::shared_ptr<Material>& mat,
                 glm::vec3 pos, glm::vec3 scale, glm::vec3 euler = {0, 0, 0}) {
  GameObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(pos);
  o->transform().SetLocalScale(scale);
  o->transform().SetLocalEulerAngles(euler);
  o->AddComponent<MeshFilter>().sharedMesh = Mesh::Primitive(type);
  o->AddComponent<MeshRenderer>().sharedMaterial(mat);
  return o;
}

// A little character: capsule body, sphere head, two eyes.
GameObject* Character(World& w, const char* name, glm::vec3 pos, const std::shared_ptr<Material>& body, float yaw,
                      bool animate, float phase) {
  // Made on the first call and kept until the program ends, so every character shares it, even
  // across worlds.
  static const auto eyes = Mat("Unlit", {0.08f, 0.08f, 0.12f, 1});
  GameObject* root = w.CreateObject(name);
  root->transform().SetPosition(pos);
  root->transform().SetEulerAngles({0, yaw, 0});
  // The rig separates the two movers: DemoBob rewrites the rig's local position, while the root
  // stays free for placement and yaw.
  GameObject* rig = w.CreateObject("Rig", root);
  Prim(w, "Body", rig, PrimitiveType::Capsule, body, {0, 0.42f, 0}, {0.42f, 0.3f, 0.42f});
  Prim(w, "Head", rig, PrimitiveType::Sphere, body, {0, 0.95f, 0}, {0.48f, 0.48f, 0.48f});
  // The eyes lie on the +z side, so a character at yaw 0 looks along +z.
  Prim(w, "EyeL", rig, PrimitiveType::Sphere, eyes, {-0.09f, 1.0f, 0.21f}, {0.07f, 0.09f, 0.05f});
  Prim(w, "EyeR", rig, PrimitiveType::Sphere, eyes, {0.09f, 1.0f, 0.21f}, {0.07f, 0.09f, 0.05f});
  if (animate) rig->AddComponent<DemoBob>().phase = phase;
  return root;
}

// Walks a grid of 0.1 steps and plants two single-triangle blades at each point. The level's patch
// has about 45 by 57 points, so roughly 15,000 vertices. The random draws form one sequence:
// adding or removing one changes every blade after it.
std::shared_ptr<Mesh> GrassPatch(float x0, float x1, float z0, float z1, uint32_t seed) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "grass";
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<uint32_t> idx;
  const float step = 0.1f;
  for (float z = z0; z < z1; z += step)
    for (float x = x0; x < x1; x += step) {
      // One value per grid point, shared by both blades: it sets their height (0.22 to 0.36) and
      // goes into uv2.
      const float n = u(rng);
      // The jitter is at most 0.025 each way, a quarter of the step, so neighbouring points never
      // change places.
      const glm::vec3 c(x + (u(rng) - 0.5f) * 0.05f, 0.0f, z + (u(rng) - 0.5f) * 0.05f);
      for (int b = 0; b < 2; ++b) {
        // Half a turn is enough, because turning a blade's base by 180 degrees only swaps its two
        // ends.
        const float a = u(rng) * glm::pi<float>();
        const glm::vec3 side(std::cos(a) * 0.035f, 0, std::sin(a) * 0.035f);
        const float h = 0.22f + 0.14f * n;
        const glm::vec3 lean(std::sin(a * 3.0f) * 0.04f, 0, std::cos(a * 5.0f) * 0.04f);
        // Taken before the insert, so it is the index of this blade's first vertex: 0, then 3,
        // then 6.
        const uint32_t base = uint32_t(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {c - side, c + side, c + lean + glm::vec3(0, h, 0)});
        // The sideways part is only 0.035 against 0.6 upwards, so the normal tilts about 3 degrees
        // and blades are lit much like flat ground.
        const glm::vec3 nrm = glm::normalize(glm::vec3(-side.z, 0.6f, side.x));
        mesh->normals.insert(mesh->normals.end(), {nrm, nrm, nrm});
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
        mesh->uv2.insert(mesh->uv2.end(), {{n, n}, {n, n}, {n, n}});
        idx.insert(idx.end(), {base, base + 2, base + 1});
      }
    }
  mesh->SetTriangles(std::move(idx));
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Texture> GemTexture() {
  auto t = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Pixel centres mapped to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984, so the shape is
      // symmetric.
      const float fx = (float(x) + 0.5f) / 32.0f - 1.0f, fy = (float(y) + 0.5f) / 32.0f - 1.0f;
      const float d = std::abs(fx) * 1.1f + std::abs(fy);  // a diamond
      // Pixels outside the diamond keep what the Texture constructor gave them. The outline
      // reaches 0.95 vertically but only about 0.86 sideways, because of the 1.1 factor.
      if (d > 0.95f) continue;
      // The signs of fx and fy pick one of four brightnesses, from 0.68 to 1.1.
      const float facet = (fx < 0 ? 0.85f : 1.0f) * (fy < 0 ? 1.1f : 0.8f);
      const float edge = d > 0.85f ? 0.7f : 1.0f;
      // The clamp is needed: 0.95 * 1.1 is 1.045, which would become 266 and spill into the
      // neighbouring channel's byte.
      auto c = [&](float v) { return uint32_t(std::clamp(v * facet * edge, 0.0f, 1.0f) * 255.0f); };
      t->SetPixelRGBA(x, y, c(0.35f) << 24 | c(0.95f) << 16 | c(0.9f) << 8 | 0xFF);
    }
  t->Apply();
  return t;
}

void BuildUi(World& w) {
  using namespace engine::ui;
  GameObject* canvasObj = w.CreateObject("HUD");
  canvasObj->AddComponent<Canvas>();
  canvasObj->AddComponent<RectTransform>();
  // Both anchors are the same point, so the size delta is the element's full size and pos is its
  // offset from that point. Elements anchored at the top use negative y to move down.
  auto place = [&](const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    GameObject* o = w.CreateObject(name, parent);
    auto& rt = o->AddComponent<RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return o;
  };
  GameObject* title = place("Level", canvasObj, {0.5f, 1.0f}, {600, 90}, {0, -90});
  auto& t = title->AddComponent<Text>();
  t.SetText("LEVEL 3");
  t.fontSize = 64;
  t.alignment = engine::ui::TextAnchor::MiddleCenter;
  t.color = {1, 1, 1, 1};
  GameObject* gems = place("Gems", canvasObj, {0.0f, 1.0f}, {260, 70}, {160, -215});
  auto& g = gems->AddComponent<Text>();
  g.SetText("<color=#7ef0e0>125</color> gems");
  g.fontSize = 40;
  g.alignment = engine::ui::TextAnchor::MiddleLeft;
  GameObject* barBack = place("ProgressBack", canvasObj, {0.5f, 1.0f}, {420, 34}, {0, -160});
  barBack->AddComponent<Image>().color = {0.1f, 0.15f, 0.25f, 0.75f};
  // Centred in its 420 x 34 parent, which leaves a border of 6 units at the sides and 5 above and
  // below.
  GameObject* bar = place("Progress", barBack, {0.5f, 0.5f}, {408, 24}, {0, 0});
  auto& fill = bar->AddComponent<Image>();
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Horizontal;
  fill.SetFillAmount(0.62f);
  fill.color = {1.0f, 0.78f, 0.18f, 1};
  GameObject* ring = place("Cooldown", canvasObj, {1.0f, 0.0f}, {120, 120}, {-110, 130});
  auto& radial = ring->AddComponent<Image>();
  radial.type = ImageType::Filled;
  radial.fillMethod = FillMethod::Radial360;
  radial.SetFillAmount(0.7f);
  radial.color = {1.0f, 0.85f, 0.3f, 1.0f};
  radial.SetSprite(SpriteLibrary::Get("star"));  // flat when the icon is missing
}

}  // namespace

DemoScene BuildDemoScene(World& w, const DemoOptions& options) {
  DemoScene demo;
  // Shared state, not part of the world: it stays in force for other scenes until something sets
  // it again.
  RenderSettings::ambientLight = {0.36f, 0.4f, 0.5f, 1};

  GameObject* cam = w.CreateObject("Main Camera");
  // Camera::main() finds the camera by this tag.
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 9.0f, -3.6f});
  // From a height of 9, a pitch of 56 degrees puts the view's centre on the ground near z = 2.5,
  // between the squad and the guard.
  cam->transform().SetEulerAngles({56, 0, 0});
  auto& c = cam->AddComponent<Camera>();
  c.fieldOfView = 50;
  c.clearFlags = CameraClearFlags::SolidColor;
  c.backgroundColor = {0.52f, 0.78f, 0.95f, 1};
  demo.camera = cam;

  GameObject* sun = w.CreateObject("Sun");
  sun->transform().SetEulerAngles({48, 35, 0});
  sun->AddComponent<Light>().intensity = 0.85f;

  // Ground: a wide strip with a sandy border and a mown path.
  Prim(w, "Ground", nullptr, PrimitiveType::Plane, Mat("Lit", {0.36f, 0.62f, 0.26f, 1}), {0, 0, 4}, {0.6f, 1, 2});
  Prim(w, "SandL", nullptr, PrimitiveType::Box, Mat("Lit", {0.93f, 0.8f, 0.55f, 1}), {-3.6f, -0.05f, 4}, {1.2f, 0.2f, 20});
  Prim(w, "SandR", nullptr, PrimitiveType::Box, Mat("Lit", {0.93f, 0.8f, 0.55f, 1}), {3.6f, -0.05f, 4}, {1.2f, 0.2f, 20});
  GameObject* grass = w.CreateObject("Grass");
  grass->AddComponent<MeshFilter>().sharedMesh = GrassPatch(-2.25f, 2.25f, 0.8f, 6.5f, 7);
  auto grassMat = Mat("Grass", {0.25f, 0.55f, 0.16f, 1});
  grassMat->SetColor("_Color2", {0.55f, 0.85f, 0.25f, 1});
  grass->AddComponent<MeshRenderer>().sharedMaterial(grassMat);

  // Props.
  auto crate = Mat("Lit", {0.78f, 0.52f, 0.3f, 1});
  Prim(w, "Crate", nullptr, PrimitiveType::Box, crate, {-1.6f, 0.35f, 3.6f}, {0.7f, 0.7f, 0.7f}, {0, 20, 0});
  Prim(w, "Crate2", nullptr, PrimitiveType::Box, crate, {-1.2f, 0.25f, 4.3f}, {0.5f, 0.5f, 0.5f}, {0, -15, 0});
  // Cylinders here stand at a height equal to their y scale (0.4 and 0.4), boxes at half of it
  // (0.35 for 0.7). Change both values together or the prop floats or sinks.
  Prim(w, "Barrel", nullptr, PrimitiveType::Cylinder, Mat("Lit", {0.35f, 0.4f, 0.85f, 1}), {1.8f, 0.4f, 4.6f}, {0.5f, 0.4f, 0.5f});
  Prim(w, "Trunk", nullptr, PrimitiveType::Cylinder, Mat("Lit", {0.5f, 0.33f, 0.2f, 1}), {2.9f, 0.6f, 6.5f}, {0.3f, 0.6f, 0.3f});
  Prim(w, "Crown", nullptr, PrimitiveType::Sphere, Mat("Lit", {0.2f, 0.6f, 0.25f, 1}), {2.9f, 1.7f, 6.5f}, {1.5f, 1.4f, 1.5f});
  Prim(w, "Crown2", nullptr, PrimitiveType::Sphere, Mat("Lit", {0.25f, 0.65f, 0.28f, 1}), {-3.0f, 1.2f, 7.5f}, {1.2f, 1.1f, 1.2f});
  // A glass wall: transparent.
  Prim(w, "Glass", nullptr, PrimitiveType::Box, Mat("Transparent", {0.6f, 0.85f, 1.0f, 0.35f}), {0.2f, 0.5f, 7.4f}, {2.2f, 1.0f, 0.1f});

  // The squad (white babies) and a red guard.
  demo.squad = w.CreateObject("Squad");
  auto babyMat = Mat("Lit", {0.86f, 0.84f, 0.8f, 1});
  const glm::vec3 spots[] = {{0, 0, 0}, {-0.7f, 0, -0.6f}, {0.7f, 0, -0.55f}, {0, 0, -1.2f}};
  for (int i = 0; i < 4; ++i) {
    // The phases 0, 1.3, 2.6 and 3.9 stay distinct although the absolute sine repeats every 3.14:
    // 3.9 acts like 0.76.
    GameObject* b = Character(w, "Baby", spots[i], babyMat, 0.0f, options.animate, float(i) * 1.3f);
    b->SetParent(demo.squad, true);
  }
  // Moved after the members are attached, so it carries them along: the last one goes from z =
  // -1.2 to -1.0.
  demo.squad->transform().SetPosition({0, 0, 0.2f});
  Character(w, "Guard", {1.2f, 0, 5.4f}, Mat("Lit", {0.86f, 0.25f, 0.29f, 1}), 200.0f, false, 0.0f);
  GameObject* label = w.CreateObject("GuardLabel");
  label->transform().SetPosition({1.2f, 1.75f, 5.4f});
  // The same pitch as the camera, so the text faces the view squarely; the gem does likewise.
  // Change them together.
  label->transform().SetEulerAngles({56, 0, 0});
  auto& tm = label->AddComponent<TextMesh>();
  tm.text = "!";
  tm.characterSize = 0.5f;
  tm.fontSize = 12;
  tm.color = {1.0f, 0.85f, 0.1f, 1};

  // The path the squad will walk.
  GameObject* path = w.CreateObject("Path");
  auto& line = path->AddComponent<LineRenderer>();
  // The height of 0.03 keeps the line clear of the ground at y = 0, where equal depths would
  // flicker.
  line.SetPositions({{0, 0.03f, 0.6f}, {0.4f, 0.03f, 2.0f}, {-0.3f, 0.03f, 3.5f}, {0.5f, 0.03f, 5.0f}});
  line.startWidth = 0.12f;
  line.endWidth = 0.04f;
  line.startColor = {1, 1, 1, 0.9f};
  line.endColor = {1, 1, 1, 0.1f};

  // A gem: sprite with sparkles.
  GameObject* gem = w.CreateObject("Gem");
  gem->transform().SetPosition({-0.9f, 0.7f, 2.4f});
  gem->transform().SetEulerAngles({56, 0, 0});
  auto& sr = gem->AddComponent<SpriteRenderer>();
  // 64 pixels at 80 per unit make the sprite 0.8 units wide, centred on its pivot.
  sr.sprite = Sprite::Create(GemTexture(), Rect(0, 0, 64, 64), {0.5f, 0.5f}, 80.0f);
  GameObject* fx = w.CreateObject("Sparkles", gem);
  // Adds to the gem's pitch: 56 - 90 = -34, so the forward axis points 34 degrees above the
  // horizontal.
  fx->transform().SetLocalEulerAngles({-90, 0, 0});
  auto& ps = fx->AddComponent<ParticleSystem>();
  // The fixed seed needs the automatic one switched off; together they make the sparkles
  // repeatable.
  ps.useAutoRandomSeed = false;
  ps.randomSeed = 42;
  ps.main.startLifetime = {0.6f, 1.2f};
  ps.main.startSpeed = {0.4f, 1.0f};
  ps.main.startSize = {0.08f, 0.16f};
  ps.main.startColor = MinMaxColor({1.0f, 0.95f, 0.5f, 1}, {0.5f, 1.0f, 0.95f, 1});
  ps.main.gravityModifier = 0.1f;
  ps.emission.rateOverTime = 24;
  ps.shape.shape = ParticleShape::Cone;
  ps.shape.radius = 0.2f;
  ps.shape.angle = 35;
  ps.colorOverLifetime.enabled = true;
  ps.material = Material::Create("Additive");
  // Clears whatever the system may have begun before it was configured, so Play() starts with the
  // settings above.
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  ps.Play();
  demo.sparkles = &ps;

  if (options.withUi) {
    // A root the host has already set wins. This must precede BuildUi, which looks up the "star"
    // sprite.
    if (ui::SpriteLibrary::root().empty()) ui::SpriteLibrary::SetRoot(options.contentRoot + "/ui/icons");
    BuildUi(w);
  }

  if (options.withSound) {
    AudioClip::SetContentRoot(options.contentRoot);
    // Without the clip no Music object is made and demo.music stays nullptr; the rest of the scene
    // is unaffected.
    if (auto clip = AudioClip::LoadResource("Sound/bgm01")) {
      GameObject* music = w.CreateObject("Music");
      auto& src = music->AddComponent<AudioSource>();
      // Playback is started by hand below, once loop, volume and clip are in place.
      src.playOnAwake = false;
      src.loop = true;
      src.volume = 0.3f;
      src.clip = clip;
      src.Play();
      demo.music = &src;
    }
  }
  return demo;
}

}  // namespace engine
