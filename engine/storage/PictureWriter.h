// Saves pictures without holding up the frame loop: the PNG encode and the crash-safe write (temporary
// file, flush, rename) run on one background thread in request order. Whoever reads a picture back
// first waits for the writes of that file still under way, so a reader never meets a file half done.
// A child's painting reports on a later frame (held to the frame its job was started, so a headless run
// repeats exactly); a picture nothing in the game waits for (a screenshot) reports on the writer's
// thread instead.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/storage/ImageCodec.h"

namespace engine {

class PictureWriter {
 public:
  // Called on the main thread, on a later frame, with whether the picture was written.
  using Done = std::function<void(bool written)>;

  // Queues the picture for `path` and returns at once. A later write of the same path lands after it.
  static void Write(std::string path, Image picture, Done done = {});
  // Queues the picture like Write, but written(ok) is called on the writer's thread as soon as the write
  // has ended, held to no frame.
  static void WriteInBackground(std::string path, Image picture, std::function<void(bool written)> written);
  // True while a write of `path` is queued or running.
  static bool IsWriting(const std::string& path);
  // Blocks until no write of `path` is queued or running.
  static void WaitFor(const std::string& path);
  // Blocks until every queued write has ended.
  static void WaitForAll();
  // Blocks until fewer than `count` writes are queued or running, so a caller that makes pictures faster
  // than they are written keeps only a few of them in memory.
  static void WaitForFewer(size_t count);

  // Test hook: holding keeps queued writes from starting, to show what readers do meanwhile. Waiting
  // while held never returns.
  static void Hold(bool hold);

  PictureWriter() = default;
  // Finishes every queued write before the thread ends: a picture the child saved is never dropped.
  ~PictureWriter();
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

 private:
  struct Job {
    std::string path;
    Image picture;
    Done done;
    std::shared_ptr<MainThread::Job> reply;  // nullptr: reported on the writer's thread
    std::function<void(bool)> written;
  };
  static void Queue(Job job);
  static PictureWriter& Get();
  void Loop();
  static bool Save(const Job& job);

  std::mutex _mutex;
  std::condition_variable _wake, _finished;
  std::deque<Job> _jobs;
  std::map<std::string, int> _pending;  // writes queued or running, by path
  size_t _unfinished = 0;               // all of them
  bool _stopping = false;
  bool _held = false;
  std::thread _thread;
};

}  // namespace engine
