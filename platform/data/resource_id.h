#pragma once
// Resource ids: "Skins/baby5", "Sound/bgm01", "demo/Demo".
//
// An id is looked up in the resource index; it is never joined into a file-system path. So that
// no id can ever name a file outside the content folder, ids are checked first and refused with
// a clear message when they are empty, absolute ("/etc/passwd"), contain a backslash, a NUL or
// another control character, an empty segment ("a//b", trailing "/"), or a "." / ".." segment.
// Folder ids (for LoadAll) are the same with one trailing "/" allowed ("Skins/"); "" and "/"
// name the whole content folder.
#include <string>
#include <string_view>

namespace engine {

// True when `id` is a well-formed resource id; else false with the reason in outError.
bool ValidateResourceId(std::string_view id, std::string* outError = nullptr);
// Same for a folder prefix ("Skins/" or "Skins"); normalised with a trailing "/" in outFolder.
bool ValidateResourceFolder(std::string_view folder, std::string* outFolder, std::string* outError = nullptr);

}  // namespace engine
