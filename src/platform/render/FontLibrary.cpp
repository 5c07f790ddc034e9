#include "platform/render/FontLibrary.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include "platform/Log.hpp"

namespace engine {
namespace {
constexpr std::size_t kMaxOpenFonts = 48;  // sizes change while popups scale in
}

std::string FontLibrary::FindFontFile(const std::string& pattern) {
    std::string file;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return file;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, query, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return file;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        Log::Error(
            fmt::format("Texts are not drawn: SDL_ttf could not start ({})", TTF_GetError()));
        return;
    }
    ready_ = true;
    const char* patterns[4] = {"DejaVu Sans:style=Book", "DejaVu Sans:style=Bold",
                               "DejaVu Sans Condensed:style=Condensed",
                               "DejaVu Sans Condensed:style=Condensed Bold"};
    for (int style = 0; style < 4; ++style) {
        path_[style] = FindFontFile(patterns[style]);
        if (style >= 2 && path_[style].find("Condensed") == std::string::npos) {
            if (style == 2)
                Log::Info("DejaVu Sans Condensed is not installed (fonts-dejavu-extra); narrow "
                          "labels use DejaVu Sans");
            path_[style] = path_[style - 2];
            continue;
        }
        if (path_[style].empty())
            Log::Error(
                fmt::format("Texts are not drawn: no font found for '{}' (install "
                            "fonts-dejavu-core)",
                            patterns[style]));
        else if (path_[style].find("DejaVu") == std::string::npos)
            Log::Warning(fmt::format("DejaVu Sans is not installed; texts use {}", path_[style]));
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, bool condensed) {
    const int style = Style(bold, condensed);
    if (!ready_ || path_[style].empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 1024);
    const auto key = std::make_pair(pixelSize, style);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (open_.size() >= kMaxOpenFonts) {
        for (auto& [k, font] : open_) TTF_CloseFont(font);
        open_.clear();
    }
    TTF_Font* font = TTF_OpenFont(path_[style].c_str(), pixelSize);
    if (!font) {
        Log::Error(
            fmt::format("Texts are not drawn: cannot open {} ({})", path_[style], TTF_GetError()));
        path_[style].clear();
        return nullptr;
    }
    open_[key] = font;
    return font;
}

}  // namespace engine
