/*
 * Resolves ten text styles to font files once, at construction, then opens those files on demand
 * at the sizes asked for. The constructor starts SDL_ttf and fills the path table through
 * fontconfig; a style whose path stays empty yields null from then on. Opened fonts are shared
 * through one map keyed by size, style and outline, which owns them and is emptied in one go when
 * full. Pointers handed out are therefore borrowed, and die with that emptying or with the
 * library.
 */
#include "platform/render/FontLibrary.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include "platform/Log.hpp"

namespace engine {
namespace {
constexpr std::size_t kMaxOpenFonts = 48;  // sizes change while popups scale in
}

// Substitution rules and defaults must be applied to the query before matching, as fontconfig's
// matcher expects a completed pattern. The result is a nearest match, so a file comes back even
// for an absent family; an empty string means the pattern did not parse or nothing matched.
std::string FontLibrary::FindFontFile(const std::string& pattern) {
    std::string file;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return file;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, query, &result)) {
        FcChar8* path = nullptr;
        // The path belongs to the match pattern, so it is copied into the string before that
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return file;
}

namespace {
/// Whether fontconfig knows a face of exactly this family (its best match for a missing family
/// is some other font, which must not pass for it).
bool FamilyInstalled(const std::string& family) {
    FcPattern* query = FcPatternCreate();
    FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    // Listing filters the installed fonts without substitution, unlike matching, so an absent
    // family gives an empty set.
    FcFontSet* found = FcFontList(nullptr, query, fields);
    const bool any = found && found->nfont > 0;
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(query);
    return any;
}
}  // namespace

std::string FontLibrary::FirstInstalled(const std::vector<std::string>& patterns) {
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        // Only the family is tested: "Inter:style=Bold" checks "Inter", and the nearest style
        // within it is accepted. The last pattern skips the test.
        const std::string family = patterns[i].substr(0, patterns[i].find(':'));
        if (i + 1 == patterns.size() || FamilyInstalled(family)) return FindFontFile(patterns[i]);
    }
    return {};
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        Log::Error(
            fmt::format("Texts are not drawn: SDL_ttf could not start ({})", TTF_GetError()));
        // Leaves every path empty, so Get returns null and Available returns false for all styles.
        return;
    }
    ready_ = true;
    // By style: regular, bold, condensed, condensed bold, then the same four of the display face,
    // then the lowercase companion of the condensed face, regular and bold.
    const std::vector<std::string> choices[kStyles] = {
        {"Inter:style=Regular", "DejaVu Sans:style=Book"},
        {"Inter:style=Bold", "DejaVu Sans:style=Bold"},
        {"Bebas Neue:style=Regular", "DejaVu Sans Condensed:style=Condensed",
         "DejaVu Sans:style=Book"},
        {"Bebas Neue:style=Bold", "DejaVu Sans Condensed:style=Condensed Bold",
         "DejaVu Sans:style=Bold"},
        {"League Spartan:style=SemiBold", "DejaVu Sans:style=Bold"},
        {"League Spartan:style=ExtraBold", "DejaVu Sans:style=Bold"},
        {"Bebas Neue:style=Regular", "DejaVu Sans Condensed:style=Condensed",
         "DejaVu Sans:style=Book"},
        {"Bebas Neue:style=Bold", "DejaVu Sans Condensed:style=Condensed Bold",
         "DejaVu Sans:style=Bold"},
        {"Roboto Condensed:style=Regular", "DejaVu Sans Condensed:style=Condensed",
         "DejaVu Sans:style=Book"},
        {"Roboto Condensed:style=Bold", "DejaVu Sans Condensed:style=Condensed Bold",
         "DejaVu Sans:style=Bold"},
    };
    // The position in the table must equal what Style() computes: condensed bold is 1 + 2 = 3,
    // lowercase bold is 8 + 1 = 9.
    for (int style = 0; style < kStyles; ++style) {
        path_[style] = FirstInstalled(choices[style]);
        if (path_[style].empty())
            Log::Error(fmt::format(
                "Texts are not drawn: no font found for '{}' (install fonts-dejavu-core)",
                choices[style].back()));
    }
    if (path_[1].find("Inter") == std::string::npos)
        Log::Info("Inter is not installed (fonts-inter); texts use " + path_[1]);
    if (path_[3].find("Bebas") == std::string::npos)
        Log::Info("Bebas Neue is not installed (fonts-bebas-neue); narrow labels use " + path_[3]);
    if (CapsOnly(true, true) && path_[9].find("Roboto") == std::string::npos)
        Log::Info(
            "Roboto Condensed is not installed (fonts-roboto-unhinted); lowercase in narrow labels "
            "uses " +
            path_[9]);
    if (path_[5].find("Spartan") == std::string::npos)
        Log::Info("League Spartan is not installed (fonts-league-spartan); amounts use " +
                  path_[5]);
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, bool condensed, bool display, bool lower,
                           int outline) {
    const int style = Style(bold, condensed, display, lower);
    if (!ready_ || path_[style].empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 1024);
    outline = std::max(outline, 0);
    // Built from the clamped values, so requests for 1024 and 2000 pixels share one font.
    const auto key = std::make_tuple(pixelSize, style, outline);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (open_.size() >= kMaxOpenFonts) {
        // Runs only on a miss with the map full, and invalidates every pointer returned earlier.
        for (auto& [k, font] : open_) TTF_CloseFont(font);
        open_.clear();
    }
    TTF_Font* font = TTF_OpenFont(path_[style].c_str(), pixelSize);
    if (!font) {
        Log::Error(
            fmt::format("Texts are not drawn: cannot open {} ({})", path_[style], TTF_GetError()));
        // Forgetting the path stops further attempts and repeated log lines for this style, at
        // every size.
        path_[style].clear();
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open_[key] = font;
    return font;
}

}  // namespace engine
