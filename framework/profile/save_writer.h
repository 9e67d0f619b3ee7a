// SaveWriter: the save file's writes off the main thread.
//
// Usage (what Profile does):
//   Tavik::SaveWriter writer(Tavik::SaveWriter::Mode::Background);
//   if (!writer.busy()) writer.Submit(store, Tavik::ProfileToJson(record), passphrase);
//   ...                                   // later frames
//   if (auto done = writer.TakeResult()) { if (!*done) log done->error; }
//   writer.Wait();                        // quit or pause: the write in flight lands first
//
// The caller pays only for the record's JSON. The job enciphers it (key derivation, cipher,
// Base64: SaveFileStore::SaveJson) and writes it atomically (temp file, fsync, rename, folder
// fsync), so a crash at any instant leaves the old file or the new one whole. One job at a time:
// Submit requires !busy(), so writes land in the order they were asked for. Inline mode runs the
// job inside Submit (simulated runs and tests: the file is on disk when Submit returns).
// Background mode runs it on the writer's own thread, started with the first job and joined by
// the destructor after the job in flight. Submit, TakeResult, Wait and busy are main-thread
// calls; nothing here logs (the pass phrase never leaves the job).
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "framework/profile/save_file.h"
#include "platform/storage/file_write.h"

namespace Tavik {

class SaveWriter {
public:
	enum class Mode { Inline, Background };

	explicit SaveWriter(Mode inMode);
	~SaveWriter();
	SaveWriter(const SaveWriter&) = delete;
	SaveWriter& operator=(const SaveWriter&) = delete;

	Mode mode() const { return mMode; }
	// A job was submitted and its result not taken yet.
	bool busy() const;
	// Writes inJson as the save file of inStore (requires !busy()).
	void Submit(const SaveFileStore& inStore, std::string inJson, std::string inPassphrase);
	// The finished job's result, once; std::nullopt while it runs or when there is none.
	std::optional<engine::WriteStatus> TakeResult();
	// Blocks until the job in flight has finished; its result stays for TakeResult.
	void Wait();

private:
	struct Job {
		SaveFileStore store;
		std::string json;
		std::string passphrase;
	};
	static engine::WriteStatus Run(Job& ioJob);
	void Loop();

	Mode mMode;
	mutable std::mutex mMutex;
	std::condition_variable mChanged;
	std::optional<Job> mJob;                     // waiting for the thread
	bool mRunning = false;                       // the thread works on a job
	std::optional<engine::WriteStatus> mResult;  // finished, not taken
	bool mSubmitted = false;                     // a job whose result was not taken
	bool mStopping = false;
	std::thread mThread;
};

}  // namespace Tavik
