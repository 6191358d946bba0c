// Decoding sound files into clips: WAV and Ogg Vorbis in their common layouts, and every way a file
// can be unusable (a log line and no clip, never a crash).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/SoundFixtures.h"

using namespace engine;
using namespace sound_fixtures;

namespace {

// One sound layout to write and read back. The format combines libsndfile's container and encoding
// flags. The label serves as file name, expected clip name and test name, so it must be unique and
// hold only letters, digits or underscores.
struct DecodeCase {
  const char* label;
  int format;
  int channels;
  int rate;
};

class AudioClipDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

}  // namespace

TEST_P(AudioClipDecodeTest, KeepsLayoutRateAndContent) {
  const DecodeCase& c = GetParam();
  // Every format gets the same ".snd" extension, so the decoder has to recognise the file by its
  // content.
  auto path = TempDir("clip") / (std::string(c.label) + ".snd");
  ASSERT_TRUE(WriteSound(path, c.format, c.channels, c.rate, Sine(440, c.rate, 0.5f, c.channels)));

  auto clip = AudioClip::LoadFile(path.string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, c.label);
  EXPECT_EQ(clip->Channels(), c.channels);
  EXPECT_EQ(clip->Frequency(), c.rate);
  EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
  // The tone itself survives decoding (lossy Vorbis included).
  std::vector<float> left;
  // Takes the first channel of each frame and pairs it with a zero, so MeasureHz gets two values
  // per frame for mono and stereo alike. In a stereo clip frame 3 starts at sample 6.
  for (int64_t f = 0; f < clip->Frames(); ++f) {
    left.push_back(clip->Samples()[f * c.channels]);
    left.push_back(0);
  }
  EXPECT_NEAR(MeasureHz(left, c.rate), 440, 2);
  // The tolerance leaves room for Vorbis, which does not give back the exact sample values.
  EXPECT_NEAR(Peak(clip->Samples()), 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipDecodeTest,
                         ::testing::Values(DecodeCase{"wav16mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050},
                                           DecodeCase{"wavfloatstereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000},
                                           DecodeCase{"oggmono", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100},
                                           DecodeCase{"oggstereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AudioClipTest, MoreThanTwoChannelsKeepTheFirstTwo) {
  std::vector<float> quad;
  // Each channel has its own constant value, so the samples show which channels were kept. 400
  // values make 100 frames of four, and the clip must still have 100 frames when cut to two
  // channels.
  for (int i = 0; i < 100; ++i) quad.insert(quad.end(), {0.1f, 0.2f, 0.3f, 0.4f});
  auto path = TempDir("clip") / "quad.wav";
  ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4, 48000, quad));
  auto clip = AudioClip::LoadFile(path.string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frames(), 100);
  EXPECT_FLOAT_EQ(clip->Samples()[0], 0.1f);
  EXPECT_FLOAT_EQ(clip->Samples()[1], 0.2f);
}

TEST(AudioClipTest, UnusableFilesGiveNoClipAndOneLineNamingTheFile) {
  auto dir = TempDir("clip");
  // A WAV header whose data was cut off after the format chunk.
  auto good = dir / "whole.wav";
  ASSERT_TRUE(WriteSound(good, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, Sine(440, 48000, 0.1f)));
  std::ifstream in(good, std::ios::binary);
  // Reads the valid file back as raw bytes; "cut.wav" is its first 44 bytes, the length of a plain
  // PCM WAV header, with no samples after it.
  std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"missing.wav", "", "not found"},
      {"empty.wav", "", "could not be decoded"},
      {"text.ogg", "this is not a sound at all, just some words in a file", "could not be decoded"},
      {"cut.wav", whole.substr(0, 44), "could not be decoded"},
      {"badvorbis.ogg", "OggS" + std::string(200, '\x5a'), "could not be decoded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto path = dir / c.file;
    // "missing.wav" and "empty.wav" both have empty contents in the table. Only this check
    // separates them: the first is never created, the second exists with zero bytes.
    if (std::string(c.file) != "missing.wav") WriteBytes(path, c.bytes);
    // Made anew for each case, so the count of one line below covers this file alone.
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadFile(path.string()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(path.string()), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
  }
}

TEST(AudioClipTest, DecodeReportsThroughTheErrorStringWhenGivenOne) {
  // The RIFF and WAVE marks stand where a real header has them, at bytes 0 and 8, but no valid
  // chunk follows.
  std::string bytes = "RIFF....WAVEjunk";
  std::string error;
  LogCapture log;
  EXPECT_FALSE(AudioClip::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "junk", &error));
  EXPECT_NE(error.find("\"junk\""), std::string::npos) << error;
  // With an error string supplied the reason goes there and nothing is logged, unlike LoadFile,
  // which writes the line itself.
  EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioClipTest, SamplesMadeInCodeMustHaveAPlayableLayout) {
  LogCapture log;
  // Three samples cannot fill whole stereo frames: one and a half would result.
  EXPECT_FALSE(AudioClip::FromSamples("odd", {0.1f, 0.2f, 0.3f}, 2, 48000));
  // Three samples do make one whole frame of three channels, so here it is the channel count
  // itself that is refused.
  EXPECT_FALSE(AudioClip::FromSamples("many", {0.1f, 0.2f, 0.3f}, 3, 48000));
  EXPECT_FALSE(AudioClip::FromSamples("norate", {0.1f}, 1, 0));
  EXPECT_EQ(log.Count("unsupported layout"), 3u);
  auto ok = AudioClip::FromSamples("ok", {0.1f, 0.2f}, 2, 48000);
  ASSERT_TRUE(ok);
  // Frames count samples per channel: two samples over two channels make one.
  EXPECT_EQ(ok->Frames(), 1);
}
