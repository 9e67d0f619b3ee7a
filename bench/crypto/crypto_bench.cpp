// Cost of one save: key derivation, cipher, JSON, and the atomic file write.
// Results and method: bench/results/crypto.md.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "framework/profile/profile_json.h"
#include "framework/profile/save_file.h"
#include "framework/profile/save_writer.h"
#include "framework/profile/security.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/crypto/rijndael256.h"

namespace {

constexpr const char* kPass = "Bench1234";

// A record of a player some weeks in: a few dozen event counters and owned items.
Tavik::ProfileUserData PlayedRecord() {
	Tavik::ProfileUserData d;
	d.level = 85;
	d.nCoins = 12345;
	d.firstTime = "2024-06-11T08:05:09Z";
	for (int i = 0; i < 8; ++i) d.skins.push_back("baby" + std::to_string(i));
	for (int i = 0; i < 6; ++i) d.weapons.push_back("Weapon" + std::to_string(i));
	for (int i = 0; i < 40; ++i) d.progressEventData.EventCount.push_back({"level_" + std::to_string(i) + "_event", i});
	return d;
}

void BM_Pbkdf2Sha1_1000(benchmark::State& state) {
	std::vector<std::uint8_t> salt(32, 7);
	for (auto _ : state) benchmark::DoNotOptimize(engine::Pbkdf2HmacSha1(kPass, salt, 1000, 32));
}
BENCHMARK(BM_Pbkdf2Sha1_1000);

// OpenSSL's own entry point (PKCS5_PBKDF2_HMAC), the derivation the game used before.
void BM_Pbkdf2Sha1_1000_OpenSsl(benchmark::State& state) {
	std::vector<std::uint8_t> salt(32, 7);
	for (auto _ : state) benchmark::DoNotOptimize(engine::Pbkdf2HmacSha1OpenSsl(kPass, salt, 1000, 32));
}
BENCHMARK(BM_Pbkdf2Sha1_1000_OpenSsl);

void BM_Rijndael256CbcEncrypt(benchmark::State& state) {
	engine::Rijndael256::Key key{};
	engine::Rijndael256::Block iv{};
	std::vector<std::uint8_t> plain(static_cast<std::size_t>(state.range(0)), 'x');
	for (auto _ : state) benchmark::DoNotOptimize(engine::Rijndael256CbcEncrypt(key, iv, plain));
	state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Rijndael256CbcEncrypt)->Arg(2048)->Arg(65536);

void BM_Rijndael256CbcDecrypt(benchmark::State& state) {
	engine::Rijndael256::Key key{};
	engine::Rijndael256::Block iv{};
	auto cipher = engine::Rijndael256CbcEncrypt(key, iv, std::vector<std::uint8_t>(65536, 'x'));
	for (auto _ : state) benchmark::DoNotOptimize(engine::Rijndael256CbcDecrypt(key, iv, cipher));
	state.SetBytesProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_Rijndael256CbcDecrypt);

void BM_ProfileToJson(benchmark::State& state) {
	const auto d = PlayedRecord();
	for (auto _ : state) benchmark::DoNotOptimize(Tavik::ProfileToJson(d));
}
BENCHMARK(BM_ProfileToJson);

// Everything a save does in memory: JSON, 64 random bytes, key derivation, cipher, Base64.
void BM_SaveEncode(benchmark::State& state) {
	const auto d = PlayedRecord();
	for (auto _ : state) benchmark::DoNotOptimize(Tavik::EncodeSaveFile(d, kPass));
	state.counters["file_bytes"] = static_cast<double>(Tavik::EncodeSaveFile(d, kPass).size());
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

// One whole save write, including the atomic write (temp file, fsync, rename, folder fsync).
void BM_SaveWriteToDisk(benchmark::State& state) {
	std::string tmpl = (std::filesystem::temp_directory_path() / "savebench-XXXXXX").string();
	if (!::mkdtemp(tmpl.data())) {
		state.SkipWithError("mkdtemp failed");
		return;
	}
	const Tavik::SaveFileStore store(tmpl);
	const auto d = PlayedRecord();
	for (auto _ : state) {
		if (!store.Save(d, kPass)) {
			state.SkipWithError("save failed");
			break;
		}
	}
	std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_SaveWriteToDisk)->Unit(benchmark::kMicrosecond);

// What one save costs the main thread: the profile's save step as the writer runs it inline
// (the whole write inside the frame, as every save was before) and in the background (the
// record's JSON and the hand-over; the previous write is waited for outside the timing).
void BM_SaveMainThread(benchmark::State& state) {
	const bool background = state.range(0) != 0;
	std::string tmpl = (std::filesystem::temp_directory_path() / "savebench-XXXXXX").string();
	if (!::mkdtemp(tmpl.data())) {
		state.SkipWithError("mkdtemp failed");
		return;
	}
	const Tavik::SaveFileStore store(tmpl);
	auto d = PlayedRecord();
	{
		Tavik::SaveWriter writer(background ? Tavik::SaveWriter::Mode::Background : Tavik::SaveWriter::Mode::Inline);
		for (auto _ : state) {
			++d.playCount;
			writer.Submit(store, Tavik::ProfileToJson(d), kPass);
			state.PauseTiming();
			writer.Wait();
			if (!writer.TakeResult().value_or(engine::WriteStatus::Fail("none"))) state.SkipWithError("save failed");
			state.ResumeTiming();
		}
	}
	std::filesystem::remove_all(tmpl);
	state.SetLabel(background ? "background" : "inline");
}
BENCHMARK(BM_SaveMainThread)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveDecode(benchmark::State& state) {
	const std::string file = Tavik::EncodeSaveFile(PlayedRecord(), kPass);
	for (auto _ : state) benchmark::DoNotOptimize(Tavik::DecodeSaveFile(file, kPass));
}
BENCHMARK(BM_SaveDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
