#pragma once
// Scene components that draw: Renderer (base), MeshFilter + MeshRenderer, SpriteRenderer.
//
// Usage:
//   auto& mf = obj.AddComponent<engine::MeshFilter>();
//   mf.sharedMesh = engine::Mesh::Primitive(engine::PrimitiveType::Capsule);
//   auto& mr = obj.AddComponent<engine::MeshRenderer>();
//   mr.sharedMaterial(bodyMaterial);           // shared with every renderer using it
//   mr.material()->color({1, 0, 0, 1});        // now a private copy for this renderer only
//   engine::MaterialPropertyBlock block; block.SetColor("_Color", slotColour);
//   mr.SetPropertyBlock(block);                // per-renderer override, no copy of the material
//   mr.SetPropertyBlock(block, 1);             // only for material slot 1
//
// Materials: sharedMaterials holds one material per submesh (a renderer with more materials than
// submeshes draws the last submesh again with each extra material; null entries are skipped).
// material()/materials() replace the shared entries by private copies on first use, once; later
// calls return the same copies. The renderer draws only when enabled and its object is active,
// and only for cameras whose cullingMask has the object's layer bit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

namespace engine {

class Renderer : public Component {
 public:
  ~Renderer() override;
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
  void sharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own copy of the first material (made on first use; nullptr without material).
  Material* material();
  void material(std::shared_ptr<Material> value) { sharedMaterial(std::move(value)); }
  // Own copies of every material.
  const std::vector<std::shared_ptr<Material>>& materials();

  void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; hasBlock_ = !block.Empty(); }
  // A block for one material slot only: it replaces the whole-renderer block for that slot (an
  // empty block removes the slot's own).
  void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
  void ClearPropertyBlock() { propertyBlock_.Clear(); hasBlock_ = false; slotBlocks_.clear(); }
  bool HasPropertyBlock() const { return hasBlock_; }
  // Copies the current block into out (empty when none).
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = propertyBlock_; }
  const MaterialPropertyBlock* propertyBlock() const { return hasBlock_ ? &propertyBlock_ : nullptr; }
  // The block a material slot draws with: its own, else the whole-renderer one (nullptr: none).
  const MaterialPropertyBlock* propertyBlock(std::size_t materialIndex) const {
    if (materialIndex < slotBlocks_.size() && !slotBlocks_[materialIndex].Empty()) return &slotBlocks_[materialIndex];
    return propertyBlock();
  }

  int sortingOrder = 0;        // among transparent objects of one queue: higher draws later
  bool castShadows = true;
  bool receiveShadows = true;

  // World-space bounds (a point at the object when unknown).
  virtual Bounds worldBounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MaterialPropertyBlock propertyBlock_;
  bool hasBlock_ = false;
  std::vector<MaterialPropertyBlock> slotBlocks_;  // per material slot; empty ones fall back
  std::vector<char> instanced_;  // per slot: copy made
  class RenderSystem* registeredIn_ = nullptr;  // unregistered from it on destruction
  friend class RenderSystem;
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  // Content: a primitive by name ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad");
  // used while sharedMesh is unset.
  std::string primitive;
  // sharedMesh, or the named primitive when none was set.
  const std::shared_ptr<Mesh>& resolvedMesh();
  template <class V>
  void Describe(V& v) { v("primitive", primitive); }
  // A private copy of sharedMesh (made on first use) so edits reach only this object.
  Mesh* mesh();
  void mesh(std::shared_ptr<Mesh> value) { sharedMesh = std::move(value); ownCopy_ = false; }

 private:
  bool ownCopy_ = false;
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer();
  Bounds worldBounds() const override;

  // Content: a material made from a shader name and a colour (shared by every renderer that
  // names the same pair), applied when the renderer is first enabled or started.
  // contentMaterialCount(): the shared materials some renderer still holds.
  static std::size_t contentMaterialCount();
  std::string shader;
  glm::vec4 color{1.0f};
  template <class V>
  void Describe(V& v) {
    v("shader", shader);
    v("color", color);
    v("sortingOrder", sortingOrder);
  }

 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  void ApplyContentMaterial();
  static std::vector<std::pair<std::pair<std::string, glm::vec4>, std::weak_ptr<Material>>>& ContentMaterials();
  bool contentApplied_ = false;
};

// Content: {"type": "SpriteRenderer", "sprite": "gem", "color": "#FFFFFF", "flipX": false,
// "flipY": false, "sortingOrder": 0}. The sprite is a name looked up through the sprite source
// (the UI registration installs its icon library); an unknown name logs an error and leaves the
// renderer without a sprite.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();
  std::shared_ptr<Sprite> sprite;
  glm::vec4 color{1.0f};  // multiplies the material colour (vertex colour)
  bool flipX = false;
  bool flipY = false;
  Bounds worldBounds() const override;

  // Name -> sprite for content (nullptr when unknown).
  using SpriteSource = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
  static void SetSpriteSource(SpriteSource source) { spriteSource_ = std::move(source); }
  static const SpriteSource& spriteSource() { return spriteSource_; }

  template <class V>
  void Describe(V& v) {
    std::string name = sprite ? sprite->name : std::string();
    const std::string before = name;
    v("sprite", name);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("sortingOrder", sortingOrder);
    if (name != before) SetSpriteByName(name);
  }
  // Looks the name up through the sprite source; logs and clears the sprite when unknown.
  void SetSpriteByName(const std::string& name) {
    sprite = nullptr;
    if (name.empty()) return;
    if (spriteSource_) sprite = spriteSource_(name);
    if (!sprite)
      Log::Error("SpriteRenderer on '" + gameObject().path() + "': unknown sprite '" + name + "'" +
                 (spriteSource_ ? "" : " (no sprite source installed)"));
    else if (sprite->name.empty())
      sprite->name = name;
  }

 private:
  inline static SpriteSource spriteSource_;
};

}  // namespace engine
