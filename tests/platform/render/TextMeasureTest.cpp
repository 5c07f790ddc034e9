// Texts are measured every frame to fit their boxes; the measures are kept, so a string is
// shaped once per size and style. A kept measure must be what measuring anew gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextCache.hpp"

using engine::TextCache;

namespace {

struct Style {
    int size;
    bool bold, condensed, display;
};

}  // namespace

TEST(TextMeasure, KeptMeasuresAreFreshOnesAndEachStringIsShapedOncePerSizeAndStyle) {
    TextCache kept(nullptr), fresh(nullptr);  // measuring makes no texture: no renderer needed
    fresh.SetKeepMeasures(false);
    if (!kept.Fonts().Available(false, false, false)) GTEST_SKIP() << "no fonts installed";
    const std::vector<std::string> strings = {"1,234,567", "BALANCE", "Wi x8", "+2.5K"};
    const std::vector<Style> styles = {{24, false, false, false},
                                       {24, true, false, false},
                                       {40, true, true, false},
                                       {40, false, false, true},
                                       {7, false, false, false}};
    for (int round = 0; round < 3; ++round)
        for (const std::string& s : strings)
            for (const Style& st : styles) {
                const auto a = kept.Measure(s, st.size, st.bold, st.condensed, st.display);
                const auto b = fresh.Measure(s, st.size, st.bold, st.condensed, st.display);
                EXPECT_EQ(a.x, b.x) << s << " at " << st.size;
                EXPECT_EQ(a.y, b.y) << s << " at " << st.size;
                EXPECT_EQ(kept.InkWidth(s, st.size, st.bold, st.condensed, st.display),
                          fresh.InkWidth(s, st.size, st.bold, st.condensed, st.display))
                    << s << " at " << st.size;
            }
    EXPECT_EQ(kept.Shaped(), long(strings.size() * styles.size()));
    EXPECT_GT(fresh.Shaped(), 3 * kept.Shaped()) << "measured anew every time";

    kept.Clear();
    kept.Measure(strings[0], 24, false);
    EXPECT_EQ(kept.Shaped(), long(strings.size() * styles.size()) + 1) << "cleared with the rest";
}
