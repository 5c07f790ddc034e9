// The tuning reader over a JSON conformance set in the style of the public parsing suites:
// y_ texts must parse, n_ texts must be refused, i_ texts may go either way. Whatever the
// text, reading it never crashes and costs at most one line; a refused file costs exactly one.
#include "platform/kit/RemoteTuning.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::RemoteTuning;

// Accept speaks of the JSON alone: a text may be valid and still not load, because a tuning file
// also needs an object at its root.
enum class Verdict { Accept, Reject, Either };

struct Sample {
    // Serves as the trace label and, with ".json" added, as the name of the scratch file, so it
    // has to be usable as a file name.
    std::string name;
    // Raw content that may hold zero bytes or broken UTF-8, so its length counts and it cannot be
    // handled as a C string.
    std::string bytes;
    Verdict verdict;
};

// Takes ints so that values above 127 and zeros can be listed without narrowing errors or string
// escapes; the cast keeps the low byte of each.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Builds the samples in memory. The three helpers add the prefix and the verdict together, so a
// sample's name and its expected outcome cannot drift apart.
std::vector<Sample> ConformanceSet() {
    std::vector<Sample> set;
    auto y = [&](const std::string& name, std::string bytes) {
        set.push_back({"y_" + name, std::move(bytes), Verdict::Accept});
    };
    auto n = [&](const std::string& name, std::string bytes) {
        set.push_back({"n_" + name, std::move(bytes), Verdict::Reject});
    };
    auto i = [&](const std::string& name, std::string bytes) {
        set.push_back({"i_" + name, std::move(bytes), Verdict::Either});
    };

    // Must parse.
    y("object_empty", "{}");
    y("object_simple", R"({"a":[]})");
    y("object_duplicated_key", R"({"a":"b","a":"c"})");
    y("object_empty_key", R"({"":0})");
    y("object_long_strings",
      "{\"" + std::string(5000, 'x') + "\":\"" + std::string(5000, 'y') + "\"}");
    y("object_with_newlines", "{\n\"a\": \"b\"\n}");
    y("structure_whitespace", " \t\r\n{ \"a\" : 1 } \t\r\n");
    y("structure_nested", R"({"a":{"b":{"c":[1,[2,[3]]]}}})");
    y("number_zero", R"({"n":0})");
    y("number_negative_zero", R"({"n":-0})");
    y("number_real_exponent", R"({"n":1.5e10})");
    y("number_capital_e", R"({"n":1E22})");
    y("number_minus_exponent", R"({"n":1e-2})");
    y("number_plus_exponent", R"({"n":1e+2})");
    // Too small for a double, so it rounds to zero and is accepted, while 1e400 further down is
    // too large and must be refused.
    y("number_huge_negative_exponent", R"({"n":1e-400})");
    y("number_max_int64", R"({"n":9223372036854775807})");
    y("number_max_uint64", R"({"n":18446744073709551615})");
    y("number_simple_real", R"({"n":123.456789})");
    y("string_escapes", R"({"s":"\" \\ \/ \b \f \n \r \t"})");
    y("string_unicode_escape", R"({"s":"\u0041\u00e9\u4e2d"})");
    y("string_surrogate_pair", R"({"s":"\ud83d\ude00"})");
    // The escape puts a real zero character into the string. The test reads key "s" after a
    // successful load, so this value also passes through GetString.
    y("string_escaped_null", R"({"s":"\u0000"})");
    // Unescaped characters of two, three and four bytes, the multi-byte lengths UTF-8 has.
    y("string_utf8", "{\"s\":\"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\"}");
    y("string_noncharacter", "{\"s\":\"\xef\xbf\xbf\"}");
    y("literals", R"({"t":true,"f":false,"z":null})");
    y("array_top_level", "[1,2,3]");  // valid JSON, but not tuning: refused in one line
    y("scalar_top_level", "42");
    y("string_top_level", R"("text")");

    // Must be refused.
    n("empty", "");
    n("only_whitespace", " \n\t ");
    n("object_trailing_comma", R"({"a":1,})");
    n("object_missing_colon", R"({"a" 1})");
    n("object_missing_value", R"({"a":})");
    n("object_unquoted_key", R"({a:1})");
    n("object_single_quotes", R"({'a':1})");
    n("object_number_key", R"({1:1})");
    n("object_double_colon", R"({"a"::1})");
    // Standard JSON has no comments, so both comment styles count as errors here.
    n("object_comment", "{\"a\":1 /* note */}");
    n("object_line_comment", "{\"a\":1} // note");
    n("object_unclosed", R"({"a":1)");
    n("object_two_documents", R"({"a":1}{"b":2})");
    n("object_trailing_garbage", R"({"a":1}x)");
    n("array_trailing_comma", R"({"a":[1,]})");
    n("array_leading_comma", R"({"a":[,1]})");
    n("array_double_comma", R"({"a":[1,,2]})");
    n("array_unclosed", R"({"a":[1,2})");
    n("number_leading_zero", R"({"n":012})");
    n("number_plus_sign", R"({"n":+1})");
    n("number_bare_dot", R"({"n":.5})");
    n("number_trailing_dot", R"({"n":1.})");
    n("number_hex", R"({"n":0x1F})");
    n("number_nan", R"({"n":NaN})");
    n("number_infinity", R"({"n":Infinity})");
    n("number_minus_infinity", R"({"n":-Infinity})");
    n("number_exponent_without_digits", R"({"n":1e})");
    n("number_minus_alone", R"({"n":-})");
    // The largest double is about 1.8e308. The syntax is fine; only the size of the number makes
    // the file unusable.
    n("number_overflow", R"({"n":1e400})");
    n("number_negative_overflow", R"({"n":-1e400})");
    // Not a raw literal, so \t is a real tab inside the JSON string, where control characters must
    // be escaped. The newline below works the same way.
    n("string_unescaped_control", "{\"s\":\"a\tb\"}");
    n("string_unescaped_newline", "{\"s\":\"a\nb\"}");
    n("string_bad_escape", R"({"s":"\x41"})");
    n("string_short_unicode_escape", R"({"s":"\u12"})");
    n("string_lone_high_surrogate", R"({"s":"\ud800"})");
    n("string_lone_low_surrogate", R"({"s":"\udc00"})");
    n("string_high_then_text", R"({"s":"\ud800abc"})");
    n("string_unclosed", R"({"s":"abc)");
    // Four ways to break UTF-8: a byte that never occurs in it, a two-byte form of a character
    // that fits in one, a three-byte character cut after two, and an encoded surrogate.
    n("string_invalid_utf8", "{\"s\":\"" + Bytes({0xff}) + "\"}");
    n("string_overlong_utf8", "{\"s\":\"" + Bytes({0xc0, 0xaf}) + "\"}");
    n("string_truncated_utf8", "{\"s\":\"" + Bytes({0xe4, 0xb8}) + "\"}");
    n("string_utf16_surrogate_in_utf8", "{\"s\":\"" + Bytes({0xed, 0xa0, 0x80}) + "\"}");
    n("literal_capital_true", R"({"t":True})");
    n("literal_truncated_null", R"({"z":nul})");
    // The explicit length keeps the zero byte and the brace after it: six characters of text, the
    // zero and the brace make 8.
    n("nul_byte_inside", std::string("{\"a\":1\0}", 8));
    n("utf16_bom_text", Bytes({0xfe, 0xff, 0, '{', 0, '}'}));
    // Never closed, so invalid in any case; the depth is there because a reader that recurses once
    // per level could run out of stack before noticing.
    n("structure_100000_opening_arrays", std::string(100000, '['));
    n("structure_100000_opening_objects", [] {
        std::string s;
        for (int k = 0; k < 100000; ++k) s += "{\"a\":";
        return s;
    }());
    // Balanced and correct by the grammar, so only a limit on depth can refuse it. 500 levels,
    // further down, may go either way.
    n("structure_deep_but_closed",
      "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}");
    n("binary_png_header", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    // Every cut of a valid file is truncated input.
    const std::string whole =
        R"({"low_percantage":5,"title":"Pin\u00e9","list":[1.5e3,true,null],"r":{"XValue":2}})";
    // Starts at 1 and stops before the full length, since the whole text is valid. Each cut lacks
    // at least the last brace, so no piece can pass for a complete object.
    for (size_t cut = 1; cut < whole.size(); ++cut)
        n("truncated_at_" + std::to_string(cut), whole.substr(0, cut));

    // Either way.
    i("utf8_bom", "\xef\xbb\xbf{}");
    i("number_400_digits", "{\"n\":" + std::string(400, '9') + "}");
    i("number_huge_exponent", R"({"n":1e99999})");
    i("number_very_precise", "{\"n\":0." + std::string(500, '1') + "}");
    i("structure_500_nested_arrays",
      "{\"a\":" + std::string(500, '[') + std::string(500, ']') + "}");
    i("structure_60_nested_arrays", "{\"a\":" + std::string(60, '[') + std::string(60, ']') + "}");
    i("string_escaped_noncharacter", R"({"s":"\uffff"})");
    // Gives {"k0":0,"k1":1,...} up to k19999; the test on k leaves out the comma before the first
    // key.
    i("object_many_keys", [] {
        std::string s = "{";
        for (int k = 0; k < 20000; ++k)
            s += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":" + std::to_string(k);
        return s + "}";
    }());
    return set;
}

// Each sample is written to a file, loaded through the real entry point, and judged by return
// value and log lines together. A wrong result is reported under the sample's name.
TEST(TuningConformance, EveryTextIsReadWithoutACrashAndEveryRefusalIsOneLine) {
    testing_support::ScratchFolder scratch;
    int accepted = 0, refused = 0, either = 0;
    for (const Sample& sample : ConformanceSet()) {
        SCOPED_TRACE(sample.name);
        const auto path = scratch.Write(sample.name + ".json", sample.bytes);
        // New for each sample, so the line counts below belong to this load alone.
        testing_support::LogCapture log;
        const bool loaded = RemoteTuning::Load(path.string());
        // With exceptions turned off, nlohmann returns a discarded value for bad text, and
        // is_object() is false for it. This settles what an accepted sample should do without
        // asking the tuning reader.
        const bool isObject = nlohmann::json::parse(sample.bytes, nullptr, false).is_object();
        switch (sample.verdict) {
            case Verdict::Accept:
                // Valid JSON that is not an object is still no tuning file.
                EXPECT_EQ(loaded, isObject);
                EXPECT_EQ(log.entries.size(), loaded ? 0u : 1u);
                if (!loaded) {
                    EXPECT_TRUE(log.Contains("not an object")) << log.entries[0].text;
                }
                // Counts only those that loaded, so the valid arrays, numbers and strings at top
                // level are left out.
                accepted += loaded;
                break;
            case Verdict::Reject:
                EXPECT_FALSE(loaded);
                // Must stop here on a mismatch, because the next line reads the first entry.
                ASSERT_EQ(log.entries.size(), 1u);
                EXPECT_EQ(log.entries[0].level, engine::LogLevel::Error);
                EXPECT_TRUE(log.Contains(path.string()));
                refused += !loaded;
                break;
            case Verdict::Either:
                // Both outcomes are fine, but they have to be consistent: silent when loaded, one
                // line when refused.
                EXPECT_EQ(log.entries.size(), loaded ? 0u : 1u);
                either += 1;
                break;
        }
        // Whatever happened, the game reads its values as usual afterwards.
        if (loaded) {
            EXPECT_NO_THROW(RemoteTuning::GetString("s"));
        }
        EXPECT_EQ(RemoteTuning::GetInt("absent", 7), 7);
    }
    // For the reader of the test output; nothing is checked against these numbers.
    std::printf(
        "tuning conformance: %d must-accept objects loaded, %d must-reject refused, %d either way "
        "read\n",
        accepted, refused, either);
    // The last sample would otherwise stay in the static store for whichever test runs next.
    RemoteTuning::Clear();
}

}  // namespace
