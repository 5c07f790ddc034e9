#include <gtest/gtest.h>

#include "platform/Log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests check log lines through listeners; the console stays quiet unless asked.
    if (!std::getenv("PINFALL_TEST_LOG")) engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
