/*
 * Runs one FFmpeg worker per decoder, which opens the source, reads packets, converts frames to
 * RGBA and puts them in a bounded queue that the player empties by play time. Both threads share
 * State: the mutex guards the queue, info, error and end flag, while atomics carry stop, looping
 * and output size. The worker sleeps when the queue is full and resumes when TakeDue removes
 * frames. At the clip's end it either rewinds and shifts later play times, or marks everything
 * decoded and ends.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// Applied to the requested output size, the stream's declared size and each decoded frame, since a
// frame's size can differ from the declared one. At the limit one RGBA frame takes 4096 x 4096 x 4
// bytes, or 64 MiB.
constexpr int MAX_DIMENSION = 4096;  // sources are untrusted: a huge frame size is refused

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The steady clock keeps deadlines right when the system time is changed.
int64_t NowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void QuietFfmpegOnce() {
  // Failures are reported through the player; FFmpeg's own lines would only repeat them on stderr.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace

// Source and settings are filled in before the thread starts and only read afterwards, so they
// need no lock.
struct VideoDecoder::State {
  std::string source;
  Settings settings;
  std::atomic<bool> stop{false};
  std::atomic<bool> looping{false};
  std::atomic<int64_t> deadline{0};
  std::atomic<int> outWidth{0}, outHeight{0};

  mutable std::mutex mutex;
  std::condition_variable space;
  std::deque<Frame> queue;
  std::optional<Info> info;
  std::string error;
  bool decodedAll = false;
  // Must be detached before the state is destroyed, as destroying a joinable std::thread
  // terminates the program.
  std::thread thread;

  // FFmpeg objects, worker thread only.
  AVFormatContext* format = nullptr;
  AVIOContext* memoryIo = nullptr;  // reads Settings::data
  size_t memoryAt = 0;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  double timeBase = 0;
  int64_t startPts = 0;
  Info found;
  int64_t index = 0;
  int loop = 0;
  double loopOffset = 0;
  // Clip time of the newest converted frame; Rewind uses it to work out where the next round
  // starts.
  double lastTime = 0;

  // FFmpeg polls this during blocking calls; returning 1 makes the call give up, either because
  // the decoder is being destroyed or because the time set by Arm has passed.
  static int Interrupt(void* opaque) {
    auto* s = static_cast<State*>(opaque);
    return s->stop || NowMicros() > s->deadline ? 1 : 0;
  }
  // Every blocking FFmpeg call gets its own time limit through the interrupt callback.
  void Arm() { deadline = NowMicros() + static_cast<int64_t>(settings.openTimeoutSeconds * 1e6); }
  // Keeps the first error, which is the cause; later ones are usually its consequences.
  void Fail(std::string message) {
    std::lock_guard lock(mutex);
    if (error.empty()) error = std::move(message);
  }

  static int ReadMemory(void* opaque, uint8_t* buffer, int size);
  static int64_t SeekMemory(void* opaque, int64_t offset, int whence);

  void Run();
  bool Open();
  // Decodes the frames the codec has ready; false when the worker should end.
  bool Drain(bool& clipEnded);
  bool Push(const AVFrame* f);
  bool Rewind();
  void Close();
};

VideoDecoder::VideoDecoder(std::string source, Settings settings) : _state(std::make_shared<State>()) {
  QuietFfmpegOnce();
  _state->source = std::move(source);
  _state->settings = std::move(settings);
  _state->looping = _state->settings.looping;
  // The worker holds the state too, so it may outlive the decoder.
  _state->thread = std::thread([s = _state] { s->Run(); });
}

VideoDecoder::~VideoDecoder() {
  _state->stop = true;
  _state->space.notify_all();
  // Every read FFmpeg makes checks stop; the worker ends on its own within a read's time.
  _state->thread.detach();
}

// Copies at most what is left and advances memoryAt. At the end it returns AVERROR_EOF, because
// FFmpeg does not take 0 as the end of the data.
int VideoDecoder::State::ReadMemory(void* opaque, uint8_t* buffer, int size) {
  auto* s = static_cast<State*>(opaque);
  const std::string& data = *s->settings.data;
  if (s->memoryAt >= data.size()) return AVERROR_EOF;
  size_t n = std::min(static_cast<size_t>(size), data.size() - s->memoryAt);
  std::memcpy(buffer, data.data() + s->memoryAt, n);
  s->memoryAt += n;
  return static_cast<int>(n);
}

int64_t VideoDecoder::State::SeekMemory(void* opaque, int64_t offset, int whence) {
  auto* s = static_cast<State*>(opaque);
  auto size = static_cast<int64_t>(s->settings.data->size());
  // With this flag FFmpeg asks for the total length and the position must not move.
  if (whence & AVSEEK_SIZE) return size;
  // AVSEEK_FORCE is only a hint mixed into whence, so it is masked off. In 1000 bytes, SEEK_END
  // with offset -100 gives 900.
  int64_t base = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? static_cast<int64_t>(s->memoryAt)
                 : (whence & ~AVSEEK_FORCE) == SEEK_END ? size
                                                        : 0;
  int64_t at = base + offset;
  // A position equal to the size is allowed; the next read then reports the end.
  if (at < 0 || at > size) return -1;
  s->memoryAt = static_cast<size_t>(at);
  return at;
}

std::optional<VideoDecoder::Info> VideoDecoder::GetInfo() const {
  std::lock_guard lock(_state->mutex);
  return _state->info;
}

void VideoDecoder::SetOutputSize(int width, int height) {
  // A zero in either dimension makes Push keep the video's own size for both.
  _state->outWidth = std::clamp(width, 0, MAX_DIMENSION);
  _state->outHeight = std::clamp(height, 0, MAX_DIMENSION);
}

void VideoDecoder::SetLooping(bool looping) { _state->looping = looping; }

// With frames at 0, 0.04 and 0.08 s and a play time of 0.05, it drops the first, returns the
// second and leaves the third queued. The small tolerance keeps rounding in the clock from
// delaying a frame that is exactly due.
std::optional<VideoDecoder::Frame> VideoDecoder::TakeDue(double playTime) {
  std::optional<Frame> out;
  {
    std::lock_guard lock(_state->mutex);
    auto& q = _state->queue;
    while (!q.empty() && q.front().playTime <= playTime + 1e-6) {
      out = std::move(q.front());
      q.pop_front();
    }
  }
  // Notified after the lock is released, so the worker does not wake only to wait for the mutex.
  if (out) _state->space.notify_all();
  return out;
}

bool VideoDecoder::HasFrame() const {
  std::lock_guard lock(_state->mutex);
  return !_state->queue.empty();
}

// Both conditions are needed: the worker finishes while its last frames are still queued. After an
// error decodedAll stays false, so callers must check Error too.
bool VideoDecoder::Finished() const {
  std::lock_guard lock(_state->mutex);
  return _state->decodedAll && _state->queue.empty();
}

std::string VideoDecoder::Error() const {
  std::lock_guard lock(_state->mutex);
  return _state->error;
}

// Feeds one packet at a time and then drains the codec completely, so it has room for the next
// packet. Once the file ends, no more packets are read and the loop only drains until the codec
// reports its own end. Whatever the outcome, Close runs on this thread.
void VideoDecoder::State::Run() {
  packet = av_packet_alloc();
  frame = av_frame_alloc();
  if (packet && frame && Open()) {
    bool draining = false;
    while (!stop) {
      if (!draining) {
        Arm();
        int rc = av_read_frame(format, packet);
        if (rc == AVERROR_EOF) {
          avcodec_send_packet(codec, nullptr);  // flush the frames the codec holds back
          draining = true;
        } else if (rc < 0) {
          if (!stop) Fail("Cannot read " + source + ": " + AvError(rc));
          break;
        } else {
          if (packet->stream_index == stream) {
            // A damaged packet is skipped; a clip of which nothing decodes fails at its end.
            avcodec_send_packet(codec, packet);
          }
          av_packet_unref(packet);
        }
      }
      bool clipEnded = false;
      if (!Drain(clipEnded)) break;
      if (clipEnded) {
        // Rewind sets index back to 0, so this also stops a looping clip whose new round yields no
        // frame, which would otherwise rewind without end.
        if (index == 0) {
          Fail("No frame of " + source + " could be decoded");
          break;
        }
        // Looping is read when the last frame has been decoded, which can be several frames before
        // it is shown. Turning it on after this point has no effect, as the worker ends.
        if (!looping) {
          std::lock_guard lock(mutex);
          decodedAll = true;
          break;
        }
        if (!Rewind()) break;
        draining = false;
      }
    }
  }
  Close();
}

// Leaves partly built objects in place when it fails; Run calls Close afterwards, which frees
// them.
bool VideoDecoder::State::Open() {
  if (!settings.data && source.find("://") == std::string::npos) {
    // A local path must name a plain file: opening a pipe or a device could wait without end.
    std::string path = source.starts_with("file:") ? source.substr(5) : source;
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
      return Fail("Cannot open " + source + ": not a plain file"), false;
  }
  format = avformat_alloc_context();
  // Fail returns nothing, so the comma expression records the error and yields false in one
  // statement.
  if (!format) return Fail("Out of memory"), false;
  // Set before opening, so that connecting is also covered by the time limit and by stop.
  format->interrupt_callback = {&State::Interrupt, this};
  AVDictionary* options = nullptr;
  // Only plain files and the web; FFmpeg's other protocols (pipes, concatenation, sub-files) could
  // reach places a feed must not name.
  av_dict_set(&options, "protocol_whitelist", "file,http,https,tcp,tls", 0);
  av_dict_set(&options, "rw_timeout", std::to_string(static_cast<int64_t>(settings.openTimeoutSeconds * 1e6)).c_str(),
              0);
  if (settings.data) {
    constexpr int IO_BUFFER = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER));
    memoryIo = buffer ? avio_alloc_context(buffer, IO_BUFFER, 0, this, &State::ReadMemory, nullptr, &State::SeekMemory)
                      : nullptr;
    if (!memoryIo) {
      av_free(buffer);
      av_dict_free(&options);
      return Fail("Out of memory"), false;
    }
    // The custom flag tells FFmpeg that the caller owns this reader, so closing the format leaves
    // it for Close to free.
    format->pb = memoryIo;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
  }
  Arm();
  int rc = avformat_open_input(&format, settings.data ? "" : source.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) {
    format = nullptr;  // freed by avformat_open_input
    return Fail("Cannot open " + source + ": " + (stop ? "stopped" : AvError(rc))), false;
  }
  // Probing reads more data, so it gets a fresh limit rather than what opening left over.
  Arm();
  if ((rc = avformat_find_stream_info(format, nullptr)) < 0)
    return Fail("Cannot read " + source + ": " + AvError(rc)), false;
  const AVCodec* decoder = nullptr;
  stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) return Fail("No video in " + source), false;
  AVStream* st = format->streams[stream];
  if (st->codecpar->width <= 0 || st->codecpar->height <= 0 || st->codecpar->width > MAX_DIMENSION ||
      st->codecpar->height > MAX_DIMENSION)
    return Fail("Unsupported video size in " + source), false;
  codec = avcodec_alloc_context3(decoder);
  if (!codec || avcodec_parameters_to_context(codec, st->codecpar) < 0) return Fail("Out of memory"), false;
  codec->thread_count = 1;  // players are few and small; leave the cores to the game
  if ((rc = avcodec_open2(codec, decoder, nullptr)) < 0)
    return Fail("Cannot decode " + source + ": " + AvError(rc)), false;

  AVRational rate = av_guess_frame_rate(format, st, nullptr);
  // The fallback of 30 keeps the rate above zero, as both the decoder and the player divide by it.
  found.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  timeBase = av_q2d(st->time_base);
  startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  // The stream's duration counts in its own time base, the container's in microseconds: 5,000,000
  // there is 5 s. With neither, the length stays 0.
  if (st->duration != AV_NOPTS_VALUE) {
    found.length = static_cast<double>(st->duration) * timeBase;
  } else if (format->duration != AV_NOPTS_VALUE) {
    found.length = static_cast<double>(format->duration) / AV_TIME_BASE;
  }
  found.width = st->codecpar->width;
  found.height = st->codecpar->height;
  return true;
}

// EAGAIN means that the codec wants another packet, which is the normal way out. The end of file
// code appears only after the flush packet and marks the end of the clip.
bool VideoDecoder::State::Drain(bool& clipEnded) {
  while (!stop) {
    int rc = avcodec_receive_frame(codec, frame);
    if (rc == AVERROR(EAGAIN)) return true;
    if (rc == AVERROR_EOF) {
      clipEnded = true;
      return true;
    }
    if (rc < 0) {
      Fail("Cannot decode " + source + ": " + AvError(rc));
      return false;
    }
    bool pushed = Push(frame);
    av_frame_unref(frame);
    if (!pushed) return false;
  }
  return false;
}

// Converts one frame and waits for room in the queue, which is what holds the worker to a few
// frames ahead. False means an error or a stop, and ends the worker.
bool VideoDecoder::State::Push(const AVFrame* f) {
  if (f->width <= 0 || f->height <= 0 || f->width > MAX_DIMENSION || f->height > MAX_DIMENSION) {
    Fail("Unsupported video size in " + source);
    return false;
  }
  int w = outWidth > 0 && outHeight > 0 ? outWidth.load() : f->width;
  int h = outWidth > 0 && outHeight > 0 ? outHeight.load() : f->height;
  // Reuses the scaler while sizes and pixel format stay the same and replaces it when they change,
  // so the output size may change in mid-clip.
  scaler = sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler) {
    Fail("Cannot convert the frames of " + source);
    return false;
  }
  Frame out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h);
  // Written upwards from the last row, so the rows come out bottom row first as textures keep them.
  uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out.pixels.data()) + static_cast<size_t>(h - 1) * w * 4, nullptr,
                     nullptr, nullptr};
  // The negative stride steps up one row at a time from the last row, at 4 bytes per pixel.
  int dstStride[4] = {-w * 4, 0, 0, 0};
  sws_scale(scaler, f->data, f->linesize, 0, f->height, dst, dstStride);

  int64_t pts = f->best_effort_timestamp;
  // Time counts from the stream's start: with a time base of 1/90000 and a start of 9000, a
  // timestamp of 12600 gives 3600/90000 = 0.04 s. Without a timestamp the frame number decides:
  // frame 5 at 25 per second is at 0.2 s.
  out.time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - startPts) * timeBase
                                   : static_cast<double>(index) / found.frameRate;
  out.playTime = loopOffset + out.time;
  out.index = index++;
  out.loop = loop;
  lastTime = out.time;

  std::unique_lock lock(mutex);
  space.wait(lock, [&] { return stop || queue.size() < settings.queueFrames; });
  if (stop) return false;
  queue.push_back(std::move(out));
  // Published under the same lock as the first frame, so a player that sees the info also finds a
  // picture waiting.
  if (!info) info = found;
  return true;
}

bool VideoDecoder::State::Rewind() {
  Arm();
  // Seeking backward lands on a keyframe at or before the start, where decoding can begin.
  int rc = av_seek_frame(format, stream, startPts, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    Fail("Cannot loop " + source + ": " + AvError(rc));
    return false;
  }
  // After the flush packet the codec accepts no more input until it is reset.
  avcodec_flush_buffers(codec);
  // Adds one frame's duration so the last picture keeps its time: at 25 frames per second with the
  // last frame at 3.96 s, the next round starts 4.00 s later.
  loopOffset += lastTime + 1.0 / found.frameRate;
  ++loop;
  index = 0;
  return true;
}

// Also runs after a failed or partial Open, so each pointer may be null. The format goes before
// the memory reader it reads through.
void VideoDecoder::State::Close() {
  sws_freeContext(scaler);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  if (format) avformat_close_input(&format);
  if (memoryIo) {
    // Freed through the reader because FFmpeg may have replaced the buffer that was first
    // allocated.
    av_freep(&memoryIo->buffer);
    avio_context_free(&memoryIo);
  }
}

}  // namespace engine
