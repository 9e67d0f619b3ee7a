/*
 * Passes one save job at a time from the caller to a worker thread and its result back. In
 * Background mode Submit fills mJob, Loop moves it out and writes it, and TakeResult collects
 * mResult, with mSubmitted set for the whole trip. One mutex guards these fields, and one
 * condition variable wakes both the worker and Wait.
 */
#include "framework/profile/save_writer.h"

#include <algorithm>

namespace Tavik {

SaveWriter::SaveWriter(Mode inMode) : mMode(inMode) {}

SaveWriter::~SaveWriter() {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		mStopping = true;
	}
	mChanged.notify_all();
	if (mThread.joinable()) mThread.join();  // the loop finishes the job in flight first
}

bool SaveWriter::busy() const {
	std::lock_guard<std::mutex> lock(mMutex);
	return mSubmitted;
}

engine::WriteStatus SaveWriter::Run(Job& ioJob) {
	engine::WriteStatus s = ioJob.store.SaveJson(ioJob.json, ioJob.passphrase);
	std::fill(ioJob.passphrase.begin(), ioJob.passphrase.end(), '\0');
	return s;
}

void SaveWriter::Submit(const SaveFileStore& inStore, std::string inJson, std::string inPassphrase) {
	Job job{inStore, std::move(inJson), std::move(inPassphrase)};
	if (mMode == Mode::Inline) {
		engine::WriteStatus s = Run(job);
		std::lock_guard<std::mutex> lock(mMutex);
		mResult = std::move(s);
		mSubmitted = true;
		return;
	}
	{
		std::lock_guard<std::mutex> lock(mMutex);
		mJob = std::move(job);
		mSubmitted = true;
		if (!mThread.joinable()) mThread = std::thread([this] { Loop(); });
	}
	mChanged.notify_all();
}

std::optional<engine::WriteStatus> SaveWriter::TakeResult() {
	std::lock_guard<std::mutex> lock(mMutex);
	if (!mResult) return std::nullopt;
	std::optional<engine::WriteStatus> out = std::move(mResult);
	// A moved-from optional still holds a value, so without this reset the next call would return
	// a result again.
	mResult.reset();
	mSubmitted = false;
	return out;
}

void SaveWriter::Wait() {
	std::unique_lock<std::mutex> lock(mMutex);
	mChanged.wait(lock, [this] { return !mJob && !mRunning; });
}

void SaveWriter::Loop() {
	std::unique_lock<std::mutex> lock(mMutex);
	for (;;) {
		mChanged.wait(lock, [this] { return mJob.has_value() || mStopping; });
		// Tests mJob, not mStopping, so a job queued just before destruction is still written.
		if (!mJob) return;  // stopping with nothing left to write
		Job job = std::move(*mJob);
		mJob.reset();
		mRunning = true;
		// Unlocked during the write, so busy and TakeResult do not wait for the key derivation and
		// the disk.
		lock.unlock();
		engine::WriteStatus s = Run(job);
		lock.lock();
		mRunning = false;
		mResult = std::move(s);
		mChanged.notify_all();
	}
}

}  // namespace Tavik
