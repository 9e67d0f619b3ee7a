// savetool: reads and writes the game's enciphered save file, for support and tests.
//
//   savetool decode FILE [--record] [--passphrase P]
//       Prints the save file's JSON on stdout: the text exactly as stored
//       (invalid UTF-8 shown as U+FFFD), or with --record the record as the game
//       loads it (missing members at their defaults), problems on stderr.
//   savetool encode JSONFILE OUT [--raw] [--passphrase P]
//       Writes OUT (atomically) as a save file holding the text of JSONFILE, as
//       is. The text must be JSON unless --raw is given; a warning goes to stderr
//       when it is JSON but not a well-formed record.
//
// The pass phrase is --passphrase, else the environment variable
// TAVIK_SAVE_PASSPHRASE, else the build's value. It is never printed. An empty
// --passphrase is a usage error.
//
// Exit status: 0 done, 1 usage, 2 a file cannot be read or written, 3 wrong pass
// phrase or damaged file, 4 the text is not JSON / not a record.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/profile/profile_json.h"
#include "framework/profile/save_file.h"
#include "framework/profile/save_passphrase.h"
#include "framework/profile/security.h"
#include "framework/profile/utf8.h"
#include "platform/storage/file_write.h"

namespace {

constexpr int kUsage = 1, kIo = 2, kCorrupt = 3, kNotRecord = 4;

int Usage() {
	std::cerr << "usage:\n"
	             "  savetool decode FILE [--record] [--passphrase P]\n"
	             "  savetool encode JSONFILE OUT [--raw] [--passphrase P]\n"
	             "pass phrase: --passphrase, else $" << Tavik::kSavePassphraseEnv << ", else the build's value\n";
	return kUsage;
}

int Decode(const std::string& file, bool asRecord, const std::string& pass) {
	std::string text, error;
	const Tavik::SaveFileStatus read = Tavik::ReadSaveFileText(file, text, &error);
	if (read != Tavik::SaveFileStatus::Ok) {
		std::cerr << "savetool: " << error << "\n";
		return kIo;
	}
	if (asRecord) {
		Tavik::SaveFileLoad loaded = Tavik::DecodeSaveFile(text, pass);
		if (!loaded.usable()) {
			std::cerr << "savetool: '" << file << "': " << Tavik::ToString(loaded.status) << ": " << loaded.error << "\n";
			return loaded.status == Tavik::SaveFileStatus::Unreadable ? kIo : kCorrupt;
		}
		for (const auto& p : loaded.problems) std::cerr << "savetool: warning: " << p << "\n";
		std::cout << Tavik::ProfileToJson(loaded.data) << "\n";
		return 0;
	}
	Tavik::DecryptResult plain = Tavik::Security::TryDecrypt(Tavik::TrimSaveFileText(text), pass);
	if (!plain) {
		std::cerr << "savetool: '" << file << "': " << Tavik::ToString(plain.status) << "\n";
		return plain.status == Tavik::DecryptStatus::BadPadding ? kCorrupt : kIo;
	}
	std::cout << Tavik::ReplaceInvalidUtf8(plain.bytes) << "\n";
	return 0;
}

int Encode(const std::string& jsonFile, const std::string& out, bool raw, const std::string& pass) {
	std::string text, error;
	if (Tavik::ReadSaveFileText(jsonFile, text, &error) != Tavik::SaveFileStatus::Ok) {
		std::cerr << "savetool: " << error << "\n";
		return kIo;
	}
	if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
	if (!raw) {
		if (!nlohmann::json::accept(text)) {
			std::cerr << "savetool: '" << jsonFile << "' is not JSON (use --raw to write it anyway)\n";
			return kNotRecord;
		}
		Tavik::ProfileParseResult parsed = Tavik::ProfileFromJson(text);
		if (!parsed.data) std::cerr << "savetool: warning: " << parsed.error << "\n";
		for (const auto& p : parsed.problems) std::cerr << "savetool: warning: " << p << "\n";
	}
	std::string file;
	try {
		file = Tavik::Security::Encrypt(text, pass);
	} catch (const std::exception& e) {
		std::cerr << "savetool: " << e.what() << "\n";
		return kIo;
	}
	engine::WriteStatus w = engine::WriteFileAtomic(out, file);
	if (!w) {
		std::cerr << "savetool: " << w.error << "\n";
		return kIo;
	}
	return 0;
}

}  // namespace

int main(int argc, char** argv) {
	std::vector<std::string> positional;
	std::optional<std::string> pass;
	bool record = false, raw = false;
	for (int i = 1; i < argc; ++i) {
		const std::string a = argv[i];
		if (a == "--passphrase") {
			if (i + 1 >= argc) return Usage();
			pass = argv[++i];
		} else if (a.rfind("--passphrase=", 0) == 0) {
			pass = a.substr(13);
		} else if (a == "--record") {
			record = true;
		} else if (a == "--raw") {
			raw = true;
		} else if (a == "-h" || a == "--help") {
			Usage();
			return 0;
		} else if (a.size() > 1 && a[0] == '-') {
			std::cerr << "savetool: unknown option " << a << "\n";
			return Usage();
		} else {
			positional.push_back(a);
		}
	}
	if (pass && pass->empty()) {
		// Never fall back to another pass phrase than the one asked for.
		std::cerr << "savetool: --passphrase: the pass phrase must not be empty\n";
		return kUsage;
	}
	if (pass) Tavik::SetSavePassphraseOverride(*pass);
	const std::string passphrase = Tavik::SavePassphrase();
	if (passphrase.empty()) {
		std::cerr << "savetool: empty pass phrase\n";
		return kUsage;
	}
	if (positional.size() == 2 && positional[0] == "decode") return Decode(positional[1], record, passphrase);
	if (positional.size() == 3 && positional[0] == "encode") return Encode(positional[1], positional[2], raw, passphrase);
	return Usage();
}
