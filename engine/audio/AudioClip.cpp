/*
 * Turns sound files and samples made in code into clips. LoadFile reads the whole file into memory
 * and calls Decode, which lets libsndfile read those bytes through the Memory callbacks and
 * collects float frames block by block. Fail puts the reason in the caller's string or, without
 * one, in the log. FromSamples skips decoding and only checks the layout.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

// libsndfile reads from memory through these callbacks, so the asset store can read files itself.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
  sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? size : 0;
  // Keeping the position within 0 to size means MemoryRead never sees a negative remainder. With
  // 100 bytes, SEEK_END and -10 gives 90, while +10 stops at 100.
  f->position = std::clamp<sf_count_t>(base + offset, 0, size);
  return f->position;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t left = static_cast<sf_count_t>(f->bytes.size()) - f->position;
  // Near the end the read is short: at position 90 of 100 a request for 64 gives 10 bytes, and the
  // next gives 0.
  sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
  std::copy_n(f->bytes.data() + f->position, n, static_cast<uint8_t*>(out));
  f->position += n;
  return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

bool Fail(std::string* error, const std::string& message) {
  if (error) {
    *error = message;
  } else {
    Log::Write(message);
  }
  return false;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  // file and io must outlive sf, which reads through them until sf_close.
  MemoryFile file{bytes};
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) {
    Fail(error, "Sound \"" + name + "\" could not be decoded: " + sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate < 1 || info.samplerate > 384000) {
    sf_close(sf);
    Fail(error, "Sound \"" + name + "\" has an unsupported format");
    return nullptr;
  }
  // Reads in blocks rather than trusting the header's frame count; more than two channels keep the
  // first two.
  const int fileChannels = info.channels;
  const int channels = std::min(fileChannels, 2);
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->_channels = channels;
  clip->_frequency = info.samplerate;
  constexpr sf_count_t BLOCK = 4096;
  std::vector<float> block(static_cast<size_t>(BLOCK * fileChannels));
  for (;;) {
    sf_count_t got = sf_readf_float(sf, block.data(), BLOCK);
    if (got <= 0) break;
    // Checked before the block is added, and counted in kept channels: a full block of a
    // six-channel file adds 4096 * 2 = 8192 samples.
    if (static_cast<int64_t>(clip->_samples.size()) + got * channels > MAX_SAMPLES) {
      sf_close(sf);
      Fail(error, "Sound \"" + clip->name + "\" is longer than the engine accepts");
      return nullptr;
    }
    if (channels == fileChannels) {
      clip->_samples.insert(clip->_samples.end(), block.begin(), block.begin() + got * channels);
      continue;
    }
    // Picks the first two values of each file frame; with six channels, frame 2 comes from block
    // indices 12 and 13.
    for (sf_count_t f = 0; f < got; ++f)
      for (int c = 0; c < channels; ++c) clip->_samples.push_back(block[static_cast<size_t>(f * fileChannels + c)]);
  }
  // The loop ends both at the end of the data and on a read error, and sf_error tells them apart.
  // The text is copied before sf_close releases the handle.
  int status = sf_error(sf);
  std::string reason = status ? sf_strerror(sf) : "";
  sf_close(sf);
  if (status || clip->_samples.empty()) {
    Fail(error, "Sound \"" + clip->name + "\" could not be decoded: " + (status ? reason : "no samples"));
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Write("Sound file not found: ", path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // "sounds/door.open.ogg" becomes "door.open". Without a slash, npos + 1 wraps to 0 and the whole
  // path is kept.
  std::string name = path.substr(path.find_last_of('/') + 1);
  name = name.substr(0, name.find_last_of('.'));
  std::string error;
  // Passing an error string keeps Decode from logging by itself, so the one log line can also
  // carry the path.
  auto clip = Decode(bytes, name, &error);
  if (!clip) Log::Write(error, " (file ", path, ")");
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
  // Samples must fill whole frames: 7 values in stereo are refused. An empty list passes, but
  // AudioMixer::Play gives no voice for it.
  if (channels < 1 || channels > 2 || frequency < 1 || interleaved.size() % static_cast<size_t>(channels) != 0) {
    Log::Write("Sound \"", name, "\" was made with an unsupported layout");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->_samples = std::move(interleaved);
  clip->_channels = channels;
  clip->_frequency = frequency;
  return clip;
}

}  // namespace engine
