/*
 * Puts each picture on one queue as a job, which a thread started by the first request empties
 * from the front. Queue counts the job in _pending by path and in _unfinished, and Loop takes it
 * off both once it has been saved and reported. IsWriting and the waiting functions look only at
 * those counts. One mutex guards the queue, counts and flags, but is not held during the encode
 * and write. The browser build calls Save directly and counts nothing.
 */
#include "engine/storage/PictureWriter.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/storage/PersistentData.h"

namespace engine {

PictureWriter& PictureWriter::Get() {
  static PictureWriter writer;
  return writer;
}

PictureWriter::~PictureWriter() {
  {
    std::lock_guard lock(_mutex);
    // Set under the lock, so the thread cannot miss it between testing its condition and going to
    // sleep.
    _stopping = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void PictureWriter::Write(std::string path, Image picture, Done done) {
#ifdef __EMSCRIPTEN__
  // The browser build runs no threads: the picture is written at once, and the caller hears of it on
  // the next frame, as it would from the thread.
  bool written = Save({path, std::move(picture), nullptr});
  if (done) MainThread::Post([done = std::move(done), written] { done(written); });
#else
  Queue({std::move(path), std::move(picture), std::move(done), MainThread::StartJob(), {}});
#endif
}

void PictureWriter::WriteInBackground(std::string path, Image picture, std::function<void(bool)> written) {
#ifdef __EMSCRIPTEN__
  bool ok = Save({path, std::move(picture), nullptr, nullptr, {}});
  if (written) written(ok);
#else
  Queue({std::move(path), std::move(picture), {}, nullptr, std::move(written)});
#endif
}

#ifndef __EMSCRIPTEN__
void PictureWriter::Queue(Job job) {
  PictureWriter& w = Get();
  std::lock_guard lock(w._mutex);
  // Two writes queued for one path count 2, so the path still reads as being written after the
  // first ends.
  ++w._pending[job.path];
  ++w._unfinished;
  w._jobs.push_back(std::move(job));
  if (!w._thread.joinable()) w._thread = std::thread([&w] { w.Loop(); });
  w._wake.notify_one();
}
#endif

bool PictureWriter::IsWriting(const std::string& path) {
  PictureWriter& w = Get();
  std::lock_guard lock(w._mutex);
  return w._pending.count(path) > 0;
}

void PictureWriter::WaitFor(const std::string& path) {
  PictureWriter& w = Get();
  std::unique_lock lock(w._mutex);
  w._finished.wait(lock, [&] { return w._pending.count(path) == 0; });
}

void PictureWriter::WaitForAll() {
  PictureWriter& w = Get();
  std::unique_lock lock(w._mutex);
  w._finished.wait(lock, [&] { return w._pending.empty(); });
}

void PictureWriter::WaitForFewer(size_t count) {
  PictureWriter& w = Get();
  std::unique_lock lock(w._mutex);
  // count must be at least 1: no number of writes is below 0, so 0 would wait forever.
  w._finished.wait(lock, [&] { return w._unfinished < count; });
}

void PictureWriter::Hold(bool hold) {
  PictureWriter& w = Get();
  {
    std::lock_guard lock(w._mutex);
    w._held = hold;
  }
  w._wake.notify_all();
}

void PictureWriter::Loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      // Stopping overrides a hold, and the loop returns only on an empty queue, so the
      // destructor's join waits for every queued job.
      _wake.wait(lock, [this] { return _stopping || (!_held && !_jobs.empty()); });
      if (_jobs.empty()) return;  // stopping, with nothing left to write
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    bool written = Save(job);
    // Reported before the write counts as finished, so whoever waited for it finds the news posted.
    if (!job.reply) {
      // Runs while this write still counts as pending, so the callback must not wait for its own
      // path.
      if (job.written) job.written(written);
    } else if (job.done) {
      job.reply->Finish([done = std::move(job.done), written] { done(written); });
    } else {
      job.reply->Finish({});
    }
    {
      std::lock_guard lock(_mutex);
      // Erased at zero because IsWriting looks for the key and WaitForAll for an empty map.
      if (--_pending[job.path] == 0) _pending.erase(job.path);
      --_unfinished;
    }
    _finished.notify_all();
  }
}

bool PictureWriter::Save(const Job& job) {
  std::string error;
  std::optional<std::vector<uint8_t>> png = ImageCodec::EncodePng(job.picture, &error);
  if (!png) {
    Log::Write("The picture ", job.path, " could not be encoded as PNG: ", error);
    return false;
  }
  // The write itself logs why it failed; the earlier picture stays whole.
  return PersistentData::WriteAllBytes(job.path, *png);
}

}  // namespace engine
