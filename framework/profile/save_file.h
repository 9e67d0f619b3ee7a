// The save file: codec (record <-> file text) and store (the file on disk).
//
// Usage:
//   Tavik::SaveFileStore store(engine::PersistentDataPath());   // "<data folder>/save.dat"
//   Tavik::SaveFileLoad loaded = store.Load(Tavik::SavePassphrase());
//   switch (loaded.status) {
//     case Ok:        use loaded.data; break;
//     case PartlyBad: use loaded.data; store.KeepAside(KeepMode::Copy); break;
//     case Absent:    start a new record; break;
//     default:        store.KeepAside(KeepMode::Move); start a new record;  // unreadable
//   }
//   engine::WriteStatus s = store.Save(data, Tavik::SavePassphrase());   // atomic
//
// Codec. EncodeSaveFile gives the Base64 text of salt + IV + ciphertext of the
// record's JSON (security.h, profile_json.h), with a fresh salt and IV every time,
// so two encodings of one record differ. DecodeSaveFile skips a UTF-8 byte-order
// mark at the start and ignores line ends / spaces at the end, then reports:
//   Ok                         the record, exactly as stored
//   PartlyBad                  a record, but some members took defaults, list
//                              elements were dropped or invalid UTF-8 was replaced
//                              (problems says which)
//   Absent                     no file (store only)
//   Unreadable                 a read error, a file over kMaxSaveFileBytes, text
//                              that is not Base64, or too short for salt + IV + one
//                              block (the empty file included)
//   WrongPassphraseOrCorrupt   the padding check failed, or the decrypted text is
//                              not a record
// No value is corrected here (a stored level of -3 loads as -3): the rules that
// read the record decide.
//
// Store. Save creates the data folder when it is missing and replaces the file
// with engine::WriteFileAtomic (temp file, flush, rename, folder sync): a failed
// write leaves the old file as it was (save_writer.h does this off the main
// thread). Load never changes the file. KeepAside
// keeps the current file under "save.dat.bad-N" (the first free N from 1): Move
// renames it (for a file that cannot be used at all), Copy copies it (for a
// partly bad file whose good part is loaded, so the original stays until the
// next save replaces it). Every operation runs on the calling thread and costs
// one key derivation (about 1 ms) plus the file I/O; none throws.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/profile/profile_data.h"
#include "platform/storage/file_write.h"

namespace Tavik {

inline constexpr const char* kSaveFileName = "save.dat";
inline constexpr std::size_t kMaxSaveFileBytes = 2u << 20;  // 2 MiB of Base64 text

enum class SaveFileStatus { Ok, PartlyBad, Absent, Unreadable, WrongPassphraseOrCorrupt };

const char* ToString(SaveFileStatus inStatus);

struct SaveFileLoad {
	SaveFileStatus status = SaveFileStatus::Absent;
	ProfileUserData data;               // the record when usable(), else a new default record
	std::vector<std::string> problems;  // PartlyBad: what was not taken as stored
	std::string error;                  // not usable: why (never holds the pass phrase)

	// A record was read (Ok or PartlyBad).
	bool usable() const { return status == SaveFileStatus::Ok || status == SaveFileStatus::PartlyBad; }
	// A file exists but could not be used: keep it aside before it is replaced.
	bool unreadable() const { return !usable() && status != SaveFileStatus::Absent; }
};

// The file text without a leading UTF-8 byte-order mark and trailing line ends or spaces.
std::string_view TrimSaveFileText(std::string_view inFileText);

// Reads a whole file of at most kMaxSaveFileBytes: Ok, Absent (no such file) or
// Unreadable (a read error, a folder, too large); outError says why when not Ok.
SaveFileStatus ReadSaveFileText(const std::filesystem::path& inPath, std::string& outText,
                                std::string* outError = nullptr);

// Throws SecurityError only when the random source or the key derivation fails.
std::string EncodeSaveFile(const ProfileUserData& inData, std::string_view inPassphrase);

SaveFileLoad DecodeSaveFile(std::string_view inFileText, std::string_view inPassphrase);

class SaveFileStore {
public:
	enum class KeepMode { Move, Copy };

	using KeepAsideResult = engine::KeepAsideResult;

	explicit SaveFileStore(std::filesystem::path inDataFolder);

	const std::filesystem::path& folder() const { return mFolder; }
	const std::filesystem::path& path() const { return mPath; }

	SaveFileLoad Load(std::string_view inPassphrase) const;
	engine::WriteStatus Save(const ProfileUserData& inData, std::string_view inPassphrase) const;
	// The same with the record's JSON made already (ProfileToJson): enciphers and writes it.
	engine::WriteStatus SaveJson(std::string_view inJson, std::string_view inPassphrase) const;

	// Reads the file's raw text; Absent / Unreadable as in Load.
	SaveFileStatus ReadText(std::string& outText, std::string* outError = nullptr) const;

	KeepAsideResult KeepAside(KeepMode inMode) const;

	static constexpr int kMaxKeptFiles = engine::kMaxKeptFiles;

private:
	std::filesystem::path mFolder;
	std::filesystem::path mPath;
};

}  // namespace Tavik
