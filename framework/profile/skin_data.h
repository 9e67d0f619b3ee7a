// SkinData: one character skin, a data asset loaded from "Skins/" + skin id.
//
// Usage:
//   std::shared_ptr<const Tavik::SkinData> skin = Tavik::LoadSkinData("baby5");
//   if (!skin) engine::Log::Warning("Missing skin:baby5");
//   bool mustBeWon = skin->Locked;
//   const std::string& id = skin->name;      // "baby5": the id the profile stores
//
// File form (content/Skins/<id>.json):
//   {"kind": "data", "type": "SkinData", "Locked": false, "Color": "#3366FF", "DefaultSkin": true}
// Every field is optional and keeps the default below. Textures and the death splash are
// resource ids (an empty one sets no texture and makes no splash).
//
// The asset name is the resource id's last part; LoadSkinData fills `name` from it, so a
// definition loaded any other way has an empty name. A definition is shared and read-only;
// LoadSkinData hands out one instance per id while the content is loaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/data/fields.h"

namespace engine {
class Content;
}

namespace Tavik {

struct SkinData {
	bool Locked = true;                            // must be won or bought
	glm::vec4 Color{0.0f, 0.0f, 1.0f, 1.0f};       // backpack and death splash tint
	engine::ResourceRef BodyTexture;
	engine::ResourceRef HandTexture;
	std::string ItemName;                          // read by no operation
	engine::ResourceRef DeadFx;                    // template of the death splash
	bool DefaultSkin = false;
	engine::ResourceRef BodyTextureTest;
	engine::ResourceRef HandTextureTest;
	glm::vec4 ColorTest{0.0f, 0.0f, 0.0f, 0.0f};

	// The asset name: the skin id (not a file field; set by LoadSkinData).
	std::string name;

	template <class V>
	void Describe(V& v) {
		v("Locked", Locked);
		v("Color", Color);
		v("BodyTexture", BodyTexture);
		v("HandTexture", HandTexture);
		v("ItemName", ItemName);
		v("DeadFx", DeadFx);
		v("DefaultSkin", DefaultSkin);
		v("BodyTextureTest", BodyTextureTest);
		v("HandTextureTest", HandTextureTest);
		v("ColorTest", ColorTest);
	}
};

inline constexpr const char* kSkinsFolder = "Skins/";

// The definition "Skins/" + inSkinId from inContent (Content::Current() when null), with its
// name set; nullptr when the id is empty or malformed, the resource is missing or is not a
// SkinData (the content layer logs why).
std::shared_ptr<const SkinData> LoadSkinData(std::string_view inSkinId, engine::Content* inContent = nullptr);

// The same for a full resource id ("Skins/baby5"); nullptr for an id outside "Skins/".
std::shared_ptr<const SkinData> LoadSkinDataResource(std::string_view inResourceId, engine::Content* inContent = nullptr);

// Every skin definition under "Skins/", in id order ("baby", "baby1", ...).
std::vector<std::shared_ptr<const SkinData>> LoadAllSkinData(engine::Content* inContent = nullptr);

}  // namespace Tavik
