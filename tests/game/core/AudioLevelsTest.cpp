// The music and effects levels of the audio system: handed to the mixer's two channels (music fading,
// effects at once), kept in the preferences across runs, and logged.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "game/core/AudioSystem.h"
#include "tests/support/EngineFixture.h"

namespace game_test {
namespace {

using engine::AudioChannel;
using engine::Preferences;
using game::AudioSystem;

// Gives each test its own temporary folder as the store. Start() can be called more than once in a
// test, and the folder is what carries the levels from one run to the next.
class AudioLevelsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-audio-XXXXXX").string();
    // mkdtemp writes the real name over the X characters, so it needs a writable string, which
    // then holds the folder's path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    engine::PersistentData::SetPath(_root);
    Preferences::Open(_root);
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::PersistentData::SetPath("");
    std::error_code ec;
    // With the error_code overload, a folder that cannot be removed does not throw out of the
    // teardown.
    std::filesystem::remove_all(_root, ec);
  }
  // A new run: a fresh engine reading the store from the folder, and its audio system.
  AudioSystem& Start() {
    // The old runtime goes before the new one is built, so a reference from an earlier Start()
    // must not be used after this call.
    runtime.reset();
    engine::PlatformOptions o;
    o.width = 64;
    o.height = 36;
    runtime = std::make_unique<engine::Runtime>(engine::CreateHeadlessPlatform(o));
    Preferences::Open(_root);
    auto& audio = engine::SceneObject::Create("Audio").AddComponent<AudioSystem>();
    audio.Init();
    return audio;
  }
  // Looks the mixer up on each call, so it reads the run that the latest Start() made.
  float Channel(AudioChannel c) { return runtime->System<engine::AudioMixer>().ChannelVolume(c); }

  std::string _root;
};

TEST_F(AudioLevelsTest, MusicPlaysOnTheMusicChannelAndFullLevelsAreTheDefault) {
  AudioSystem& audio = Start();
  EXPECT_EQ(audio.GetComponent<engine::AudioSource>()->channel, AudioChannel::Music);
  EXPECT_EQ(audio.GetTransform().Find("SFXPlayer")->Owner().GetComponent<engine::AudioSource>()->channel,
            AudioChannel::Effects);
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Music), 1);
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Effects), 1);
  EXPECT_TRUE(log.Contains("Audio levels at start: music 100 %, effects 100 %, sound on"));
}

TEST_F(AudioLevelsTest, MusicFadesToANewLevelWhileEffectsChangeAtOnce) {
  AudioSystem& audio = Start();
  audio.SetMusicVolume(0.2f);
  audio.SetEffectsVolume(0);
  // No frame has run since the setter, so effects that faded would fail here.
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Effects), 0);
  EXPECT_TRUE(log.Contains("Audio levels set: music 20 %, effects 0 %, sound on"));
  float last = Channel(AudioChannel::Music);
  int steps = 0;
  // The cap of 60 frames ends the loop if the fade never arrives. A fade longer than that would
  // need a higher cap.
  for (int frame = 0; frame < 60 && Channel(AudioChannel::Music) > 0.2f; ++frame) {
    Frames(1);
    float now = Channel(AudioChannel::Music);
    EXPECT_LE(now, last);
    // Adds one only when the level fell in this frame, so a single jump to 0.2 would count as one
    // step.
    steps += now < last;
    last = now;
  }
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Music), 0.2f);
  // A fade, not a jump: about MUSIC_FADE_SECONDS of frames, each a little lower.
  EXPECT_GE(steps, static_cast<int>(AudioSystem::MUSIC_FADE_SECONDS * 60) - 2);
}

TEST_F(AudioLevelsTest, MuteSilencesBothChannelsAndKeepsTheLevels) {
  AudioSystem& audio = Start();
  audio.SetMusicVolume(0.5f);
  audio.SetMuted(true);
  Frames(60);
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Music), 0);
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Effects), 0);
  // The getter gives the chosen level, still 0.5 while the channel is at 0.
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f);
  EXPECT_TRUE(log.Contains("music 50 %, effects 100 %, muted"));
  audio.SetMuted(false);
  Frames(60);
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Music), 0.5f);
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Effects), 1);
}

TEST_F(AudioLevelsTest, TheLevelsAreSavedAtOnceAndHoldInTheNextRun) {
  {
    AudioSystem& audio = Start();
    audio.SetMusicVolume(0.2f);
    audio.SetEffectsVolume(0);
    audio.SetMuted(true);
  }
  // Nothing saved on the way out: the next run reads what each change wrote (a killed run).
  AudioSystem& again = Start();
  EXPECT_FLOAT_EQ(again.MusicVolume(), 0.2f);
  EXPECT_FLOAT_EQ(again.EffectsVolume(), 0);
  EXPECT_TRUE(again.Muted());
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Music), 0);  // muted, and at once: no fade at start
  EXPECT_TRUE(log.Contains("Audio levels at start: music 20 %, effects 0 %, muted"));
  // Unmuting shows that the stored level stayed 0.2 and was not overwritten by the silent
  // channel's 0.
  again.SetMuted(false);
  Frames(60);
  EXPECT_FLOAT_EQ(Channel(AudioChannel::Music), 0.2f);
}

TEST_F(AudioLevelsTest, StoredLevelsOutsideTheRangeAreBroughtBackIntoIt) {
  // A stored 5 reads as 1 and -1 as 0, while 0.3 lies in the range and stays.
  struct Case {
    float stored, read;
  };
  for (Case c : {Case{5, 1}, Case{-1, 0}, Case{0.3f, 0.3f}}) {
    SCOPED_TRACE(c.stored);
    Start();
    Preferences::SetFloat(AudioSystem::MUSIC_VOLUME_KEY, c.stored);
    // Text under a key read as a number must give the default, full level, not silence.
    Preferences::SetString(AudioSystem::EFFECTS_VOLUME_KEY, "loud");
    // The next Start() opens the store from the folder again, so the values have to be on disk by
    // then.
    Preferences::Save();
    AudioSystem& audio = Start();
    EXPECT_FLOAT_EQ(audio.MusicVolume(), c.read);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 1);
    EXPECT_FLOAT_EQ(Channel(AudioChannel::Music), c.read);
  }
}

// Reads the content as plain JSON, with no engine running, and checks each audio source whose clip
// name contains "music".
TEST(AudioContentTest, EveryMusicClipInTheContentPlaysOnTheMusicChannel) {
  // Music a scene plays from a source of its own (not through the audio system) must follow the
  // parents' music level too.
  int music = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DD_SOURCE_DIR "/content")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The last two arguments turn exceptions off and allow comments; text that fails to parse
    // comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
    if (doc.is_discarded()) continue;
    // A std::function held by name lets the lambda call itself for nested values.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      // The object test comes first because value() throws on anything else.
      if (j.is_object() && j.value("type", "") == "AudioSource" && j.contains("fields")) {
        const auto& f = j["fields"];
        if (f.value("clip", "").find("music") != std::string::npos) {
          ++music;
          // A missing channel reads as empty and fails, so a music source has to name its channel.
          EXPECT_EQ(f.value("channel", ""), "Music") << entry.path() << ": " << f.value("clip", "");
        }
      }
      if (j.is_structured())
        for (const auto& child : j) walk(child);
    };
    walk(doc);
  }
  // Without this, a content folder with no matching clips would pass with nothing checked.
  EXPECT_GT(music, 0);
}

}  // namespace
}  // namespace game_test
