#pragma once

#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace engine {

/// The game's fonts: DejaVu Sans, regular and bold, each also condensed (for labels in tight
/// places), found through fontconfig and opened with SDL_ttf at whole pixel sizes. Without the
/// condensed faces the regular ones stand in. Owns TTF_Init for as long as it lives.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font at `pixelSize` (em size in output pixels); null when no font file is usable.
    TTF_Font* Get(int pixelSize, bool bold, bool condensed = false);
    /// Whether a font file was found for the style.
    bool Available(bool bold, bool condensed = false) const { return !path_[Style(bold, condensed)].empty(); }

    /// File of the best match for a fontconfig pattern such as "DejaVu Sans:bold".
    static std::string FindFontFile(const std::string& pattern);

  private:
    static int Style(bool bold, bool condensed) { return (bold ? 1 : 0) + (condensed ? 2 : 0); }
    bool ready_ = false;
    std::string path_[4];
    std::map<std::pair<int, int>, TTF_Font*> open_;  // (pixel size, style)
};

}  // namespace engine
