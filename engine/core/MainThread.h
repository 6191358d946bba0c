// Work handed from worker threads to the main thread; run at the start of the next frame.
//
// A job a worker runs for the main thread (an asset to decode, a picture to write) is started with
// StartJob and hands its result back with Finish. Normally the result runs at the start of the first
// frame after it arrived, so when it runs depends on how fast the worker was. With job frames set (a
// headless run, which must repeat exactly however busy the machine is) every result runs at the start
// of the frame that many frames after its job was started, in the order the jobs were started: a result
// that arrives early waits for its frame, and the main thread waits for one that is late.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class MainThread {
 public:
  class Job {
   public:
    explicit Job(uint64_t id) : _id(id) {}
    // A job dropped unfinished counts as finished with nothing to run.
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    // Any thread, once: the work to run on the main thread.
    void Finish(std::function<void()> work);

   private:
    uint64_t _id;  // 0: not held to a frame
    bool _finished = false;
  };

  static void Post(std::function<void()> work);  // any thread
  static std::shared_ptr<Job> StartJob();        // main thread
  // 0 (the default): results run as soon as they have arrived.
  static void SetJobFrames(int frames);
  static int JobFrames();
  static void RunPending();  // main thread, once per frame
  // Main thread, when shutting down: what has arrived, waiting for nothing.
  static void RunArrived();
  static bool IsMainThread();
  static void BindToCurrentThread();
};

}  // namespace engine
