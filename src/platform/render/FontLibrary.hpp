#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

namespace engine {

/// The game's fonts, found through fontconfig and opened with SDL_ttf at whole pixel sizes:
/// a clean UI face (Inter), a condensed face for labels in tight places (Bebas Neue), a
/// display face for amounts (League Spartan), each regular and bold. DejaVu Sans stands in for
/// any face that is not installed. Bebas Neue has capitals only: its lowercase letters come from
/// a companion condensed face with real lowercase (Roboto Condensed), so "1000x" keeps its small
/// x. Owns TTF_Init for as long as it lives.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font at `pixelSize` (em size in output pixels); null when no font file is usable.
    /// `lower`: the companion face that draws the lowercase letters of a capitals-only face.
    /// `outline`: a font of its own that draws the glyphs stroked this many pixels wide, so
    /// that neither font's glyph cache is thrown away by switching the outline on and off.
    /// A font returned stays open until the next call.
    TTF_Font* Get(int pixelSize, bool bold, bool condensed = false, bool display = false,
                  bool lower = false, int outline = 0);
    /// Whether a font file was found for the style.
    bool Available(bool bold, bool condensed = false, bool display = false,
                   bool lower = false) const {
        return !path_[Style(bold, condensed, display, lower)].empty();
    }
    /// The file in use for a style (empty when none).
    const std::string& File(bool bold, bool condensed = false, bool display = false,
                            bool lower = false) const {
        return path_[Style(bold, condensed, display, lower)];
    }
    /// Whether the style's face draws lowercase letters as capitals (its lowercase then comes
    /// from the companion face).
    bool CapsOnly(bool bold, bool condensed = false, bool display = false) const {
        return File(bold, condensed, display).find("Bebas") != std::string::npos;
    }

    /// File of the best match for a fontconfig pattern such as "DejaVu Sans:bold".
    static std::string FindFontFile(const std::string& pattern);
    /// The file of the first pattern whose family is installed ("Inter:style=Bold"), or of the
    /// last pattern's best match when none is (the DejaVu fallback goes last).
    static std::string FirstInstalled(const std::vector<std::string>& patterns);

private:
    static int Style(bool bold, bool condensed, bool display, bool lower = false) {
        if (lower) return 8 + (bold ? 1 : 0);
        return (bold ? 1 : 0) + (condensed ? 2 : 0) + (display ? 4 : 0);
    }
    static constexpr int kStyles = 10;
    bool ready_ = false;
    std::string path_[kStyles];
    std::map<std::tuple<int, int, int>, TTF_Font*> open_;  // (pixel size, style, outline)
};

}  // namespace engine
