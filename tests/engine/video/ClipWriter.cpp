/*
 * Encodes a clip of flat grey pictures with libavcodec and libavformat, each picture's brightness
 * standing for its index. WriteClip opens the container and encoder, then refills one frame per
 * index and passes it to Writer::Send, which moves finished packets into the file. The header has
 * to come before the first packet, and the flush before the trailer. GreyOfFrame and FrameOfGrey
 * convert between index and decoded grey.
 */
#include "tests/engine/video/ClipWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <cmath>
#include <cstring>

namespace testing_support {
namespace {

constexpr int LUMA_STEP = 16;  // luma 16 + 16 i: well apart after lossy coding

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Owns the libav objects, so every early return in WriteClip releases what exists so far. The
// stream belongs to the format context and is not freed separately.
struct Writer {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Writer() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
  // One frame may yield no packet or several, so this drains until the encoder wants more input
  // (EAGAIN) or is finished (EOF), both counted as success. A null frame starts the flush.
  int Send(const AVFrame* f) {
    int rc = avcodec_send_frame(codec, f);
    while (rc >= 0) {
      rc = avcodec_receive_packet(codec, packet);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
      if (rc < 0) return rc;
      // Every picture lasts one frame; a last sample without a duration is dropped by the demuxer.
      if (packet->duration <= 0) packet->duration = 1;
      // Packets carry encoder ticks of 1/fps, but writing the header may have changed the stream's
      // time base.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      rc = av_interleaved_write_frame(format, packet);
    }
    return rc;
  }
};

}  // namespace

// Expands video-range luma to 0..255: frame 3 has luma 64, so 48 * 255 / 219 rounds to 56.
int GreyOfFrame(int i) {
  int luma = 16 + LUMA_STEP * i;
  return static_cast<int>(std::lround((luma - 16) * 255.0 / 219.0));
}

// Rounds to the nearest step, absorbing coding errors of up to about 9 grey levels: 56 gives
// 3.006, so frame 3.
int FrameOfGrey(int grey) { return static_cast<int>(std::lround(grey * 219.0 / 255.0 / LUMA_STEP)); }

bool WriteClip(const std::string& path, const ClipOptions& clip, std::string* error) {
  Writer w;
  auto fail = [&](const std::string& what, int rc) {
    *error = what + ": " + AvError(rc);
    return false;
  };
  int rc = avformat_alloc_output_context2(&w.format, nullptr, nullptr, path.c_str());
  if (rc < 0) return fail("output", rc);
  const AVCodec* encoder = avcodec_find_encoder_by_name(clip.codec);
  if (!encoder) return fail("encoder", AVERROR_ENCODER_NOT_FOUND);
  w.stream = avformat_new_stream(w.format, nullptr);
  w.codec = avcodec_alloc_context3(encoder);
  w.codec->width = clip.width;
  w.codec->height = clip.height;
  w.codec->time_base = {1, clip.fps};
  w.codec->framerate = {clip.fps, 1};
  bool jpeg = std::strcmp(clip.codec, "mjpeg") == 0;
  w.codec->pix_fmt = jpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  w.codec->gop_size = 4;
  w.codec->max_b_frames = 0;
  w.codec->qmin = w.codec->qmax = 2;
  // Must be set before the encoder opens, which is when it produces the global header.
  if (w.format->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = avcodec_open2(w.codec, encoder, nullptr)) < 0) return fail("open encoder", rc);
  avcodec_parameters_from_context(w.stream->codecpar, w.codec);
  w.stream->time_base = w.codec->time_base;
  if ((rc = avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return fail("open file", rc);
  if ((rc = avformat_write_header(w.format, nullptr)) < 0) return fail("header", rc);

  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  w.frame->format = w.codec->pix_fmt;
  w.frame->width = clip.width;
  w.frame->height = clip.height;
  if ((rc = av_frame_get_buffer(w.frame, 0)) < 0) return fail("frame", rc);
  for (int i = 0; i < clip.frames; ++i) {
    // The encoder may still hold the previous picture's buffer.
    av_frame_make_writable(w.frame);
    // Full-range JPEG luma spans 0..255; the others 16..235.
    int luma = jpeg ? GreyOfFrame(i) : 16 + LUMA_STEP * i;
    for (int y = 0; y < clip.height; ++y) std::memset(w.frame->data[0] + y * w.frame->linesize[0], luma, clip.width);
    for (int p = 1; p <= 2; ++p)
      for (int y = 0; y < clip.height / 2; ++y)
        std::memset(w.frame->data[p] + y * w.frame->linesize[p], 128, clip.width / 2);
    w.frame->pts = i;
    if ((rc = w.Send(w.frame)) < 0) return fail("encode", rc);
  }
  if ((rc = w.Send(nullptr)) < 0) return fail("flush", rc);
  if ((rc = av_write_trailer(w.format)) < 0) return fail("trailer", rc);
  return true;
}

}  // namespace testing_support
