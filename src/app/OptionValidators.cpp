/*
 * Supplies checks for option texts, each a CLI::Validator whose function returns an empty string
 * to accept a value and a message to reject it. Each validator is a function-local static, made on
 * the first call and then shared by reference, and its function captures nothing.
 */
#include "app/OptionValidators.hpp"

#include <cmath>
#include <filesystem>
#include <string>

namespace app {

const CLI::Validator& DecimalWhole() {
    static const CLI::Validator check(
        [](const std::string& text) {
            const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
            // At least one digit must follow the optional minus, so an empty text, "-" and "+5"
            // fail. "0" and "-0" pass, since the octal test below asks for a second digit.
            bool digits = text.size() > start;
            for (size_t i = start; i < text.size(); ++i)
                digits = digits && std::isdigit(static_cast<unsigned char>(text[i]));
            // A leading 0 would be read as octal: "010" is 8 to CLI11.
            if (digits && text.size() > start + 1 && text[start] == '0') digits = false;
            return digits ? std::string() : "must be a whole number in decimal digits";
        },
        "WHOLE");
    return check;
}

const CLI::Validator& PositiveSeconds() {
    static const CLI::Validator check(
        [](const std::string& text) {
            double value = 0;
            size_t used = 0;
            try {
                value = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // stod stops at the first character it cannot use: "5s" gives used = 1 against a size
            // of 2 and is rejected.
            return used == text.size() && used > 0 && std::isfinite(value) && value > 0 &&
                           value <= 3600
                       ? std::string()
                       : "must be a number of seconds above 0, at most 3600";
        },
        "SECONDS");
    return check;
}

const CLI::Validator& NamedFile() {
    static const CLI::Validator check(
        [](const std::string& text) {
            return text.empty() ? std::string("must name a file") : std::string();
        },
        "FILE");
    return check;
}

const CLI::Validator& FolderToWrite() {
    static const CLI::Validator check(
        [](const std::string& text) {
            if (text.empty()) return std::string("must name a folder");
            std::error_code error;
            const auto status = std::filesystem::status(text, error);
            // With an error code passed in, a missing path comes back as not_found instead of
            // throwing.
            if (status.type() == std::filesystem::file_type::not_found ||
                status.type() == std::filesystem::file_type::directory)
                return std::string();
            return text + " is not a folder";
        },
        "FOLDER");
    return check;
}

}  // namespace app
