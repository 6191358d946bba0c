// A font file (TrueType or OpenType) that text labels are rasterised with, at any pixel size.
// The default font is the game's rounded, child-friendly face: the file named by SetDefaultPath, else
// "fonts/ComicNeue-Bold.otf" under the content folder, else Debian's copy of Comic Neue.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/storage/ImageCodec.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Font : public Asset {
 public:
  static constexpr const char* CONTENT_DEFAULT = "fonts/ComicNeue-Bold.otf";
  static constexpr const char* SYSTEM_DEFAULT = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

  ~Font() override;

  // nullptr and a log line when the file cannot be opened as a font.
  static std::shared_ptr<Font> Load(const std::string& path);
  static std::shared_ptr<Font> Default();
  static void SetDefaultPath(std::string path);

  const std::string& Path() const { return _path; }
  // Size of the text on one line, in pixels.
  Vec2 Measure(const std::string& text, int pixelSize, FontStyle style);
  // White text with its coverage in alpha, top row first; lines broken at wrapWidth pixels when it is
  // positive, each line placed by alignment (0 left, 0.5 centre, 1 right). Nothing for empty text.
  std::optional<Image> Render(const std::string& text, int pixelSize, FontStyle style, int wrapWidth, float alignment);

  explicit Font(std::string path);

 private:
  struct Face;
  Face* FaceAt(int pixelSize);
  std::string _path;
  std::map<int, std::unique_ptr<Face>> _faces;
  bool _failed = false;
};

}  // namespace engine
