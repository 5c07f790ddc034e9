#include <gtest/gtest.h>

#include "platform/Log.hpp"

// Under the sanitizers: GCC 12's leak checker misreads the thread-local blocks of libraries loaded
// at run time (the GL driver), and its tracer then crashes after a test has passed. The games the
// window tests start are not test programs and keep their own options.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name is the sanitizer runtime's hook.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests check log lines through listeners; the console stays quiet unless asked.
    if (!std::getenv("PINFALL_TEST_LOG")) engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
