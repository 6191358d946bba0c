// Writes drawn frames as PNG files: at once (the last presented frame), on the next frame, every N
// frames into a folder (frame_000060.png, numbered by frame count) or at exit (the last frame drawn).
// Frames captured as the game runs (next frame, every N frames) are encoded and written on the picture
// writer's thread, so taking one costs the frame only the read-back of its pixels.
#pragma once

#include <optional>
#include <string>

#include "engine/storage/ImageCodec.h"

namespace engine {

class Screenshot {
 public:
  // The last presented frame as RGBA, top row first; nothing when no frame was drawn yet.
  static std::optional<Image> Capture();
  // Writes the last presented frame now. False (with a log line) when there is none or writing fails.
  static bool Save(const std::string& path);
  // Writes a picture as PNG; false with a log line when encoding or writing fails.
  static bool Write(const std::string& path, const Image& image);
  // Writes the picture on the picture writer's thread and returns at once; a failure is logged and
  // counted when the write ends. Waits first while a few captures are still unwritten, so a run that
  // captures every frame holds only those in memory.
  static void WriteInBackground(const std::string& path, Image image);
  // Blocks until every picture queued with the picture writer is written (or has failed).
  static void WaitForWrites();
  // Writes the next frame that is drawn, read before it is presented.
  static void SaveNextFrame(const std::string& path);
  // Every frames-th frame into folder (created when missing); 0 stops.
  static void SaveEvery(int frames, const std::string& folder);
  // The last frame drawn, written when the runtime shuts down.
  static void SaveAtExit(const std::string& path);

  // Screenshots asked for that were not written, over the whole process (the exit capture is written
  // after the runtime has gone), so a scripted run can fail on them.
  static int Failures();
  // Logs why a screenshot was not written and counts it.
  static void Failed(const std::string& message);
};

}  // namespace engine
