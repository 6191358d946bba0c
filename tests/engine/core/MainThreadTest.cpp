// Results handed back from worker threads: as soon as they arrive, or held to a frame so that a run
// repeats whatever the workers' speed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"

using engine::MainThread;

namespace {

class MainThreadTest : public testing::Test {
 protected:
  void TearDown() override {
    MainThread::RunArrived();
    MainThread::SetJobFrames(0);
  }
  std::vector<std::string> ran;
  auto Note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
};

TEST_F(MainThreadTest, WithoutJobFramesAResultRunsOnTheFirstFrameAfterItArrived) {
  auto job = MainThread::StartJob();
  MainThread::RunPending();
  EXPECT_TRUE(ran.empty());
  job->Finish(Note("done"));
  MainThread::RunPending();
  EXPECT_EQ(ran, std::vector<std::string>{"done"});
}

TEST_F(MainThreadTest, WithJobFramesAResultRunsOnItsFrameWhetherItCameEarlyOrLate) {
  MainThread::SetJobFrames(2);
  auto early = MainThread::StartJob();
  auto late = MainThread::StartJob();
  early->Finish(Note("early"));
  MainThread::RunPending();  // one frame on: not yet
  EXPECT_TRUE(ran.empty());
  // The late one's worker takes its time: the main thread waits for it on the frame it is due.
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    late->Finish(Note("late"));
  });
  MainThread::RunPending();
  worker.join();
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "late"}));
}

TEST_F(MainThreadTest, HeldResultsRunInTheOrderTheirJobsStartedAndADroppedJobHoldsNothingUp) {
  MainThread::SetJobFrames(1);
  auto first = MainThread::StartJob();
  auto dropped = MainThread::StartJob();
  auto second = MainThread::StartJob();
  MainThread::Post(Note("posted"));
  second->Finish(Note("second"));
  dropped.reset();  // its worker gave it up
  std::thread worker([&] { first->Finish(Note("first")); });
  worker.join();
  MainThread::RunPending();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted"}));
}

}  // namespace
