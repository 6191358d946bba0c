// Sources playing through the mixer, judged from the mixed output: pitch, overlapping one-shots,
// looping, volumes, the listener's master volume, the two channels, and sources that stop with their
// objects.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace sound_fixtures;

namespace {

// Clips are built in memory, played through a source, and checked by pulling interleaved stereo
// frames from the mixer on the test's own thread. Rendering is what moves playback forward, so the
// order and length of the pulls are part of what a test states: a sound's position is the sum of
// the frames pulled since it started, times its pitch. Clips made at this rate and played at pitch
// 1 use one clip frame per output frame, which lets tests name exact samples. Constant's default
// rate of 48000 has to agree with it for the same reason.
constexpr int RATE = AudioMixer::SAMPLE_RATE;

class AudioSourceTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Only a raw pointer is kept, so a test that destroys the object must not touch source
    // afterwards.
    source = &SceneObject::Create("Speaker").AddComponent<AudioSource>();
  }
  AudioMixer& Mixer() { return runtime->System<AudioMixer>(); }
  // The next frames of the mix, pulled the way the device would.
  std::vector<float> Pull(int frames) {
    // Two samples a frame, left then right: out[2 * i] is the left side of frame i.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    Mixer().Render(out.data(), frames);
    return out;
  }
  AudioSource* source = nullptr;
};

struct PitchCase {
  // The clip's own sample rate, which may differ from the mixer's, so a case can cover resampling
  // as well as pitch.
  int clipRate;
  float pitch;
};

// Takes WithParamInterface rather than TestWithParam because the fixture already brings the test
// base class.
class AudioPitchTest : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

}  // namespace

TEST_F(AudioSourceTest, HeadlessThereIsNoDeviceAndTheMixerIsPulledByHand) {
  EXPECT_FALSE(Mixer().HasDevice());
  std::vector<float> silence = Pull(256);
  EXPECT_EQ(Peak(silence), 0);
}

// Half a second of output at the highest pitch, 2.4, uses 1.2 s of the 2 s clip, so the
// measurement stays clear of the loop's seam. A clip at 22050 Hz and pitch 1 must still measure
// 440 Hz, within 1%.
TEST_P(AudioPitchTest, RendersAtClipFrequencyTimesPitch) {
  const PitchCase& c = GetParam();
  source->clip = AudioClip::FromSamples("tone", Sine(440, c.clipRate, 2), 1, c.clipRate);
  source->SetLoop(true);
  source->SetPitch(c.pitch);
  source->Play();
  EXPECT_NEAR(MeasureHz(Pull(RATE / 2), RATE), 440 * c.pitch, 440 * c.pitch * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioPitchTest,
                         ::testing::Values(PitchCase{48000, 1}, PitchCase{48000, 2}, PitchCase{48000, 0.5f},
                                           PitchCase{48000, 2.4f}, PitchCase{22050, 1}, PitchCase{44100, 1.7f}),
                         [](const auto& info) {
                           // Test names may not hold a decimal point, so the pitch is written in
                           // tenths: 1.7 gives 17. Adding 0.5 before the cast rounds, so a product
                           // just under a whole number is not cut to the one below.
                           return "Clip" + std::to_string(info.param.clipRate) + "HzPitchTenths" +
                                  std::to_string(static_cast<int>(info.param.pitch * 10 + 0.5f));
                         });

TEST_F(AudioSourceTest, PitchChangesWhilePlayingAndShortensTheSound) {
  source->clip = AudioClip::FromSamples("tone", Sine(300, RATE, 1), 1, RATE);
  source->Play();
  EXPECT_NEAR(MeasureHz(Pull(RATE / 4), RATE), 300, 3);
  source->SetPitch(2);
  EXPECT_NEAR(MeasureHz(Pull(RATE / 4), RATE), 600, 6);
  // A quarter second at 1 and a quarter at 2 used three quarters of the clip: one more eighth ends it.
  Pull(RATE / 8 + 16);
  // The 16 extra frames put the pull a little past the computed end, so the check does not hang on
  // the exact last frame.
  EXPECT_FALSE(source->IsPlaying());
}

// The blip lasts RATE / 10 frames and the second starts halfway through the first. The pulls
// therefore read 0.2 alone, 0.2 + 0.1 for the overlap up to its very last sample, then 0.1 alone
// until the second ends.
TEST_F(AudioSourceTest, OneShotsOverlapInsteadOfReplacingEachOther) {
  auto blip = Constant(0.2f, RATE / 10);
  source->PlayOneShot(blip);
  std::vector<float> first = Pull(RATE / 20);
  EXPECT_FLOAT_EQ(first[0], 0.2f);
  source->PlayOneShot(blip, 0.5f);
  std::vector<float> both = Pull(RATE / 20);
  EXPECT_FLOAT_EQ(both[0], 0.3f);
  EXPECT_FLOAT_EQ(both[both.size() - 1], 0.3f);
  std::vector<float> second = Pull(RATE / 40);
  EXPECT_FLOAT_EQ(second[0], 0.1f);
  EXPECT_TRUE(source->IsPlaying());
  Pull(RATE / 40);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsMixWithTheSourceClipAndLeaveItPlaying) {
  source->clip = Constant(0.25f, RATE);
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(Constant(0.5f, 100));
  std::vector<float> out = Pull(200);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  // Frame 150 lies past the 100-frame one-shot, so only the looping clip is left.
  EXPECT_FLOAT_EQ(out[2 * 150], 0.25f);
  EXPECT_EQ(source->PlayingClip(), source->clip);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundAndKeepsPlaying) {
  std::vector<float> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<float>(i) / 100);
  source->clip = AudioClip::FromSamples("ramp", ramp, 1, RATE);
  source->SetLoop(true);
  source->Play();
  std::vector<float> out = Pull(1000);
  // Ten whole passes of the ramp; a frame skipped or repeated at the seam would shift the values
  // after it.
  for (int i = 0; i < 1000; ++i) ASSERT_FLOAT_EQ(out[2 * i], ramp[i % 100]) << i;
  EXPECT_TRUE(source->IsPlaying());

  // Switching the loop off lets the current pass finish and then stops.
  source->SetLoop(false);
  // The 1000 frames ended exactly on a seam, so one more pass fills frames 0 to 99 and silence
  // starts at frame 100.
  out = Pull(200);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.99f);
  EXPECT_EQ(Peak(out, 2 * 100), 0);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeScalesEverythingTheSourcePlays) {
  struct Case {
    float volume;
    float oneShotScale;
    bool mute;
    float master;
    float expected;  // clip 0.5 plus one-shot 0.25
  };
  // The volume multiplies the clip and the one-shot together: volume 0.5 with scale 2 gives (0.5 +
  // 0.25 * 2) * 0.5 = 0.5. A one-shot's scale may exceed 1, while a volume of 3 acts as 1 and
  // leaves 0.75.
  for (Case c : {Case{1, 1, false, 1, 0.75f}, Case{0.5f, 1, false, 1, 0.375f}, Case{1, 0, false, 1, 0.5f},
                 Case{0, 1, false, 1, 0}, Case{1, 1, true, 1, 0}, Case{1, 1, false, 0.5f, 0.375f},
                 Case{0.5f, 2, false, 1, 0.5f}, Case{3, 1, false, 1, 0.75f}}) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " scale " << c.oneShotScale << " mute " << c.mute
                                      << " master " << c.master);
    // Clears what the previous case left: its voices would add to this mix, and its volume and
    // mute would carry over.
    source->Stop();
    source->SetVolume(1);
    source->SetMute(false);
    AudioListener::SetVolume(c.master);
    source->clip = Constant(0.5f, RATE);
    source->Play();
    source->PlayOneShot(Constant(0.25f, RATE), c.oneShotScale);
    // Set after starting: the change reaches sounds already playing.
    source->SetVolume(c.volume);
    source->SetMute(c.mute);
    std::vector<float> out = Pull(64);
    EXPECT_FLOAT_EQ(out[0], c.expected);
    EXPECT_FLOAT_EQ(out[1], c.expected);
    EXPECT_TRUE(source->IsPlaying());  // silent sounds still play
  }
}

TEST_F(AudioSourceTest, EachChannelsVolumeScalesItsOwnSourcesOnly) {
  auto& music = SceneObject::Create("Music").AddComponent<AudioSource>();
  music.channel = AudioChannel::Music;
  music.clip = Constant(0.5f, RATE);
  music.SetLoop(true);
  music.Play();
  source->clip = Constant(0.25f, RATE);  // an effect
  source->Play();
  struct Case {
    float music, effects, expected;
  };
  // Music contributes 0.5 and the effect 0.25 at full level, so levels 0.2 and 1 give 0.1 + 0.25 =
  // 0.35.
  for (Case c : {Case{1, 1, 0.75f}, Case{0.2f, 1, 0.35f}, Case{1, 0, 0.5f}, Case{0, 0.5f, 0.125f}, Case{0, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << "music " << c.music << " effects " << c.effects);
    // Set while both play: the change reaches voices already sounding.
    Mixer().SetChannelVolume(AudioChannel::Music, c.music);
    Mixer().SetChannelVolume(AudioChannel::Effects, c.effects);
    EXPECT_FLOAT_EQ(Mixer().ChannelVolume(AudioChannel::Music), c.music);
    EXPECT_FLOAT_EQ(Pull(64)[0], c.expected);
  }
  // A one-shot of a music source plays on music; levels are kept within 0..1.
  Mixer().SetChannelVolume(AudioChannel::Music, 2);
  EXPECT_FLOAT_EQ(Mixer().ChannelVolume(AudioChannel::Music), 1);
  music.Stop();
  source->Stop();
  // With music at 0 and effects at 1, a one-shot sent to the wrong channel would read 0.5 instead
  // of silence.
  Mixer().SetChannelVolume(AudioChannel::Music, 0);
  Mixer().SetChannelVolume(AudioChannel::Effects, 1);
  music.PlayOneShot(Constant(0.5f, RATE));
  EXPECT_FLOAT_EQ(Pull(64)[0], 0);
}

TEST_F(AudioSourceTest, TheMixIsClampedToFullScale) {
  // The unclamped sum would be 3.6.
  for (int i = 0; i < 4; ++i) source->PlayOneShot(Constant(0.9f, 100));
  std::vector<float> out = Pull(50);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST_F(AudioSourceTest, StereoClipsKeepTheirSidesAndMonoClipsFillBoth) {
  // Two stereo frames of left 0.1 and right -0.2; the mono 0.3 is added to both sides, giving 0.4
  // and 0.1.
  source->PlayOneShot(AudioClip::FromSamples("stereo", {0.1f, -0.2f, 0.1f, -0.2f}, 2, RATE));
  source->PlayOneShot(Constant(0.3f, 2));
  std::vector<float> out = Pull(2);
  EXPECT_FLOAT_EQ(out[0], 0.4f);
  EXPECT_FLOAT_EQ(out[1], 0.1f);
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndEveryOneShotAndPlayRestarts) {
  std::vector<float> ramp;
  for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<float>(i) / 1000);
  source->clip = AudioClip::FromSamples("ramp", ramp, 1, RATE);
  source->Play();
  source->PlayOneShot(Constant(0.1f, RATE));
  Pull(500);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Peak(Pull(64)), 0);
  EXPECT_EQ(Mixer().ActiveVoices(), 0);

  source->Play();
  source->Play();  // playing again restarts rather than layering
  EXPECT_EQ(Mixer().ActiveVoices(), 1);
  // The ramp's value tells the position: 0 means the clip began again, where going on from the
  // stop would read about 0.5.
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnpauseGoesOn) {
  std::vector<float> ramp;
  for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<float>(i) / 1000);
  source->clip = AudioClip::FromSamples("ramp", ramp, 1, RATE);
  source->Play();
  Pull(300);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Peak(Pull(300)), 0);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  // Frames 0 to 299 were heard before the pause and the 300 silent frames did not count, so the
  // next one is frame 300, worth 0.3. That pull also moves the playback time to 301 frames.
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.3f);
  EXPECT_NEAR(source->PlaybackTime(), 301.0f / RATE, 1e-6);

  // The listener's pause holds positions in the same way, so playback goes on at frame 301.
  AudioListener::SetPaused(true);
  EXPECT_EQ(Peak(Pull(100)), 0);
  AudioListener::SetPaused(false);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.301f);
}

TEST_F(AudioSourceTest, TheFrameLoopMixesHeadlessSoSoundsEndOnTime) {
  source->clip = AudioClip::FromSamples("tone", Sine(500, RATE, 0.1f), 1, RATE);
  // Capture starts before the sound, so the sound's first frame is the first one captured.
  Mixer().StartCapture();
  source->Play();
  Frames(3);  // 50 ms
  EXPECT_TRUE(source->IsPlaying());
  Frames(4);  // 117 ms
  EXPECT_FALSE(source->IsPlaying());
  std::vector<float> captured = Mixer().TakeCapture();
  // Seven loop frames of RATE / 60 stereo frames, two samples each.
  EXPECT_EQ(captured.size(), 7u * RATE / 60 * 2);
  EXPECT_NEAR(MeasureHz({captured.begin(), captured.begin() + RATE / 10 * 2}, RATE), 500, 5);
  // Starts one stereo frame after the clip's 0.1 s, leaving a frame's slack at the boundary.
  EXPECT_EQ(Peak(captured, RATE / 10 * 2 + 2), 0);
}

TEST_F(AudioSourceTest, PlayOnWakeStartsWhenEnabledAndDisablingStops) {
  auto& object = SceneObject::Create("Music");
  // The object is inactive while the component is added and filled in, so the clip and playOnWake
  // are set before activation starts the sound.
  object.SetActive(false);
  auto& music = object.AddComponent<AudioSource>();
  music.clip = Constant(0.1f, RATE);
  music.playOnWake = true;
  EXPECT_FALSE(music.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(music.IsPlaying());
  music.SetEnabled(false);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(Mixer().ActiveVoices(), 0);
  // Enabling again starts the clip again without a call to Play.
  music.SetEnabled(true);
  EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilent) {
  source->clip = Constant(0.1f, RATE);
  // Looping rules out the clip ending by itself, so silence can only come from the destruction.
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(Constant(0.1f, RATE));
  Destroy(source->Owner());
  // The destruction is given a frame to take effect; from here on only the mixer is asked, not the
  // source.
  Frames(1);
  EXPECT_EQ(Mixer().ActiveVoices(), 0);
  EXPECT_EQ(Peak(Pull(64)), 0);
}

TEST_F(AudioSourceTest, ADisabledSourceOrAnEmptyClipPlaysNothing) {
  source->Play();  // no clip
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(log.Lines().empty());

  // A missing clip is ignored without a log line, but playing while disabled logs one line a call,
  // here two. The clip is set first so that being disabled is the only reason for the refusal.
  source->SetEnabled(false);
  source->clip = Constant(0.1f, RATE);
  source->Play();
  source->PlayOneShot(source->clip);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(log.Count("cannot play while it is disabled"), 2u);
}

TEST_F(AudioSourceTest, WhenEveryVoiceIsBusyNewSoundsAreDroppedWithOneLine) {
  auto blip = Constant(0.001f, RATE);
  // Nothing is pulled in between, so no voice can finish and the last five calls find none free.
  // The five drops share one log line.
  for (int i = 0; i < AudioMixer::MAX_VOICES + 5; ++i) source->PlayOneShot(blip);
  EXPECT_EQ(Mixer().ActiveVoices(), AudioMixer::MAX_VOICES);
  EXPECT_EQ(log.Count("voices are busy"), 1u);
  // Stopping frees the voices at once, without a render, so the next one-shot gets one.
  source->Stop();
  source->PlayOneShot(blip);
  EXPECT_EQ(Mixer().ActiveVoices(), 1);
}
