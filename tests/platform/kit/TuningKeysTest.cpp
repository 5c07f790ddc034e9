// The table of tuning keys is the one place a key's name and default are written; README's
// table of tuning keys is generated from it and must say the same.
#include "platform/kit/TuningKeys.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/Paths.hpp"

namespace {

using engine::TuningKey;
namespace tuning = engine::tuning;

std::string ReadReadme() {
    const auto path = engine::Paths::AssetsDir().parent_path() / "README.md";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TuningKeys, ReadmeListsEveryKeyWithItsDefaultAsTheTableHasIt) {
    const std::string readme = ReadReadme();
    ASSERT_FALSE(readme.empty()) << "README.md not found beside the assets folder";
    const std::string table = tuning::MarkdownTable();
    const auto at = readme.find(table);
    EXPECT_NE(at, std::string::npos) << "README's table of tuning keys differs from the keys the "
                                        "game reads; it should read:\n"
                                     << table;
    // Nothing more in that table: a key README names must be one the game reads.
    if (at != std::string::npos) {
        EXPECT_NE(readme.compare(at + table.size(), 1, "|"), 0);
    }
}

TEST(TuningKeys, EachKeyIsNamedOnceWithADefaultInItsOwnRange) {
    std::set<std::string> names;
    for (const TuningKey* key : tuning::kAll) {
        SCOPED_TRACE(key->name);
        EXPECT_TRUE(names.insert(key->name).second) << "listed twice";
        EXPECT_FALSE(key->meaning.empty());
        EXPECT_FALSE(key->DefaultText().empty());
        EXPECT_FALSE(key->RangeText().empty());
        if (key->kind == TuningKey::Kind::Int && key->asset.empty()) {
            EXPECT_GE(key->IntDefault(), key->min);
            EXPECT_LE(key->IntDefault(), key->max);
        }
    }
    // The published names, misspelling included, and the defaults the game has always had.
    EXPECT_STREQ(tuning::kLowPercentage.name, "low_percantage");
    EXPECT_EQ(tuning::kStartCurrency.IntDefault(), 10000);
    EXPECT_FLOAT_EQ(tuning::kGemOfferedMultiplier.FloatDefault(), 1.2f);
    EXPECT_EQ(tuning::kJackpotDelay.DefaultText(), "25");
    EXPECT_EQ(tuning::kLowPercentage.RangeText(), "any whole number");
    EXPECT_EQ(tuning::kMaxBallsInPlay.RangeText(), "1 or more");
}

}  // namespace
