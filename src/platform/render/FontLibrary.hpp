#pragma once

#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace engine {

/// The game's fonts: DejaVu Sans and DejaVu Sans Bold, found through fontconfig and opened
/// with SDL_ttf at whole pixel sizes. Owns TTF_Init for as long as it lives.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font at `pixelSize` (em size in output pixels); null when no font file is usable.
    TTF_Font* Get(int pixelSize, bool bold);
    /// Whether a font file was found for the style.
    bool Available(bool bold) const { return !path_[bold ? 1 : 0].empty(); }

    /// File of the best match for a fontconfig pattern such as "DejaVu Sans:bold".
    static std::string FindFontFile(const std::string& pattern);

  private:
    bool ready_ = false;
    std::string path_[2];
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

}  // namespace engine
