// The mixer pulled from another thread, as the device does in a window, while the main thread
// starts, changes and stops sounds and drops its own references to their clips. Run under the
// address sanitizer this finds a clip freed while the audio thread still reads it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class AudioMixerThreadTest : public testing_support::EngineTest {};

TEST_F(AudioMixerThreadTest, ClipsOutliveTheRenderThatReadsThem) {
  AudioMixer& mixer = runtime->System<AudioMixer>();
  std::atomic<bool> stop = false;
  std::atomic<int> renders = 0;
  std::thread device([&] {
    std::vector<float> buffer(512 * 2);
    while (!stop) {
      mixer.Render(buffer.data(), 512);
      ++renders;
    }
  });
  for (int round = 0; round < 400; ++round) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < 8; ++i) {
      // Only the mixer holds the clip once this scope ends.
      auto clip = AudioClip::FromSamples("c", sound_fixtures::Sine(200.0f + i, 48000, 0.05f), 1, 48000);
      voices.push_back(mixer.Play(clip, {0.1f, 1.0f + i * 0.1f, i % 2 == 0}));
    }
    for (VoiceId v : voices) mixer.SetPitch(v, 1.5f);
    for (VoiceId v : voices) mixer.Stop(v);
    if (round % 10 == 0) Frames(1);
  }
  int target = renders + 3;
  while (renders < target) std::this_thread::yield();
  stop = true;
  device.join();
  EXPECT_GT(renders.load(), 0);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}
