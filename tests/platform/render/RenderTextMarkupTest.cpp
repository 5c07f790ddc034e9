#include <gtest/gtest.h>

#include "platform/render/TextMarkup.hpp"

using engine::ParseTextMarkup;
using engine::TextRun;

namespace {

struct MarkupCase {
    const char* text;
    std::vector<TextRun> runs;
};

class RenderTextMarkup : public testing::TestWithParam<MarkupCase> {};

TEST_P(RenderTextMarkup, SplitsTextAtInlineIcons) {
    EXPECT_EQ(ParseTextMarkup(GetParam().text), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderTextMarkup,
    testing::Values(
        MarkupCase{"", {}}, MarkupCase{"Claim 50", {{false, "Claim 50"}}},
        MarkupCase{"Get 50 <sprite name=gem> now",
                   {{false, "Get 50 "}, {true, "gem"}, {false, " now"}}},
        MarkupCase{"<sprite name=\"gem\"><sprite name=coin>", {{true, "gem"}, {true, "coin"}}},
        // Broken tags stay visible rather than swallowing the rest of the line.
        MarkupCase{"a <sprite name=gem", {{false, "a <sprite name=gem"}}},
        MarkupCase{"a <sprite name=>b", {{false, "a <sprite name=>b"}}},
        MarkupCase{"x < 3 > 2", {{false, "x < 3 > 2"}}},
        // The indexed form picks from the widget's set; icon 0 of the default is the coin.
        MarkupCase{"Gems Offered :12,000<sprite=0> ",
                   {{false, "Gems Offered :12,000"}, {true, "coin"}, {false, " "}}},
        MarkupCase{"a<sprite=1>b", {{false, "a<sprite=1>b"}}},
        MarkupCase{"a<sprite=x>b<sprite=>", {{false, "a<sprite=x>b<sprite=>"}}}));

}  // namespace
