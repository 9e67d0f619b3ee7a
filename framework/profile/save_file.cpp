/*
 * Moves the player record between memory and one encrypted file. Loading reads the text within a
 * size limit, trims it, decrypts it and parses the JSON, and a failing stage ends the load with a
 * status and an error text. Saving turns the record into JSON, encrypts it, makes the folder and
 * writes the file. A file can also be set aside under another name, either moved or copied.
 */
#include "framework/profile/save_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/profile/profile_json.h"
#include "framework/profile/security.h"

namespace Tavik {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

// Drops one leading byte order mark and trailing blanks and line ends; leading blanks stay. A mark
// followed by "QUJD" and a line end gives "QUJD". The result is a view into the argument and must
// not outlive it.
std::string_view TrimSaveFileText(std::string_view text) {
	if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
	while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
		text.remove_suffix(1);
	return text;
}

namespace {

SaveFileLoad Failure(SaveFileStatus inStatus, std::string inError) {
	SaveFileLoad r;
	r.status = inStatus;
	r.error = std::move(inError);
	return r;
}

}  // namespace

const char* ToString(SaveFileStatus inStatus) {
	switch (inStatus) {
		case SaveFileStatus::Ok: return "ok";
		case SaveFileStatus::PartlyBad: return "partly bad";
		case SaveFileStatus::Absent: return "absent";
		case SaveFileStatus::Unreadable: return "unreadable";
		case SaveFileStatus::WrongPassphraseOrCorrupt: return "wrong pass phrase or corrupt";
	}
	return "?";
}

// Lets an exception from Encrypt reach the caller, whereas SaveJson turns it into a failed status.
std::string EncodeSaveFile(const ProfileUserData& inData, std::string_view inPassphrase) {
	return Security::Encrypt(ProfileToJson(inData), inPassphrase);
}

SaveFileLoad DecodeSaveFile(std::string_view inFileText, std::string_view inPassphrase) {
	if (inFileText.size() > kMaxSaveFileBytes)
		return Failure(SaveFileStatus::Unreadable, "save file too large (" + std::to_string(inFileText.size()) + " bytes)");
	DecryptResult plain = Security::TryDecrypt(TrimSaveFileText(inFileText), inPassphrase);
	// Bad padding is what a wrong key typically produces, and damaged data can look the same, so
	// both share one status. The other failures do not point to the pass phrase.
	switch (plain.status) {
		case DecryptStatus::Ok: break;
		case DecryptStatus::NotBase64:
		case DecryptStatus::BadLayout:
		case DecryptStatus::KeyDerivationFailed:
			return Failure(SaveFileStatus::Unreadable, ToString(plain.status));
		case DecryptStatus::BadPadding:
			return Failure(SaveFileStatus::WrongPassphraseOrCorrupt, ToString(plain.status));
	}
	// ProfileFromJson has the same limit, but a failure there would be reported below as a wrong
	// pass phrase.
	if (plain.bytes.size() > kMaxProfileJsonBytes)
		return Failure(SaveFileStatus::Unreadable, "decrypted record too large");
	ProfileParseResult parsed = ProfileFromJson(plain.bytes);
	// Padding can come out valid by chance under a wrong key, so decrypted bytes that are no
	// record get the same status as bad padding.
	if (!parsed.data) return Failure(SaveFileStatus::WrongPassphraseOrCorrupt, parsed.error);
	SaveFileLoad r;
	r.status = parsed.partlyBad ? SaveFileStatus::PartlyBad : SaveFileStatus::Ok;
	r.data = std::move(*parsed.data);
	r.problems = std::move(parsed.problems);
	return r;
}

// mPath is built from mFolder, so mFolder has to be declared before it in the class.
SaveFileStore::SaveFileStore(std::filesystem::path inDataFolder)
    : mFolder(std::move(inDataFolder)), mPath(mFolder / kSaveFileName) {}

SaveFileStatus SaveFileStore::ReadText(std::string& outText, std::string* outError) const {
	return ReadSaveFileText(mPath, outText, outError);
}

// On every failure outText is left empty, and outError, which may be null, gets the reason. Only a
// missing file counts as Absent; one that may not be opened is Unreadable.
SaveFileStatus ReadSaveFileText(const std::filesystem::path& mPath, std::string& outText, std::string* outError) {
	auto fail = [&](SaveFileStatus s, const std::string& why) {
		if (outError) *outError = "cannot read '" + mPath.string() + "': " + why;
		return s;
	};
	outText.clear();
	const int fd = ::open(mPath.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0) {
		// Copied at once, because later calls may change errno.
		const int err = errno;
		return fail(err == ENOENT ? SaveFileStatus::Absent : SaveFileStatus::Unreadable, std::strerror(err));
	}
	struct stat st {};
	// Asks about the open descriptor, not the path, so the answer is for the very file that is
	// read. A directory can be opened read-only and is turned away here.
	if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
		::close(fd);
		return fail(SaveFileStatus::Unreadable, "not a regular file");
	}
	if (static_cast<std::uint64_t>(st.st_size) > kMaxSaveFileBytes) {
		::close(fd);
		return fail(SaveFileStatus::Unreadable, "too large (" + std::to_string(st.st_size) + " bytes)");
	}
	char buf[16384];
	for (;;) {
		const ssize_t n = ::read(fd, buf, sizeof buf);
		if (n == 0) break;
		if (n < 0) {
			// A signal interrupted the read before any data came, so trying again loses nothing.
			if (errno == EINTR) continue;
			const int err = errno;
			::close(fd);
			outText.clear();
			return fail(SaveFileStatus::Unreadable, std::strerror(err));
		}
		outText.append(buf, static_cast<std::size_t>(n));
		// The size from fstat may be out of date by now. Testing after each append keeps the
		// excess to one buffer at most.
		if (outText.size() > kMaxSaveFileBytes) {  // grew while we read
			::close(fd);
			outText.clear();
			return fail(SaveFileStatus::Unreadable, "too large");
		}
	}
	::close(fd);
	return SaveFileStatus::Ok;
}

SaveFileLoad SaveFileStore::Load(std::string_view inPassphrase) const {
	std::string text, error;
	const SaveFileStatus s = ReadText(text, &error);
	if (s != SaveFileStatus::Ok) return Failure(s, error);
	return DecodeSaveFile(text, inPassphrase);
}

engine::WriteStatus SaveFileStore::Save(const ProfileUserData& inData, std::string_view inPassphrase) const {
	return SaveJson(ProfileToJson(inData), inPassphrase);
}

// Encrypts before touching the disk, so a failure there leaves the existing save as it was. The
// folder must exist before the file is written.
engine::WriteStatus SaveFileStore::SaveJson(std::string_view inJson, std::string_view inPassphrase) const {
	std::string text;
	try {
		text = Security::Encrypt(inJson, inPassphrase);
	} catch (const std::exception& e) {
		return engine::WriteStatus::Fail(std::string("cannot encode the save file: ") + e.what());
	}
	std::error_code ec;
	std::filesystem::create_directories(mFolder, ec);
	if (ec) return engine::WriteStatus::Fail("cannot create '" + mFolder.string() + "': " + ec.message());
	return engine::WriteFileAtomic(mPath, text);
}

// Move hands the work to the engine; otherwise the original stays and a copy is written beside it.
// keptAs is set here only once the copy has been written.
SaveFileStore::KeepAsideResult SaveFileStore::KeepAside(KeepMode inMode) const {
	KeepAsideResult r;
	std::error_code ec;
	// symlink_status does not follow links, so a link with a missing target still counts as a
	// file.
	if (!std::filesystem::exists(std::filesystem::symlink_status(mPath, ec))) {
		r.error = "no file at '" + mPath.string() + "'";
		return r;
	}
	if (inMode == KeepMode::Move) return engine::KeepAside(mPath);
	// Takes the first free number: with .bad-1 and .bad-2 present, the copy becomes .bad-3. Kept
	// files are not overwritten, and when all numbers are taken the call fails.
	for (int n = 1; n <= kMaxKeptFiles; ++n) {
		std::filesystem::path target = mPath;
		target += ".bad-" + std::to_string(n);
		if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
		std::string text, error;
		// The size limit of ReadText holds here too, so a save file that is too large is not
		// copied.
		if (ReadText(text, &error) != SaveFileStatus::Ok) {
			r.error = error;
			return r;
		}
		engine::WriteStatus w = engine::WriteFileAtomic(target, text);
		if (!w) {
			r.error = w.error;
			return r;
		}
		r.ok = true;
		r.keptAs = std::move(target);
		return r;
	}
	r.error = "too many kept save files beside '" + mPath.string() + "'";
	return r;
}

}  // namespace Tavik
