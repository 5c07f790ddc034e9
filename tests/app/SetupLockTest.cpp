// scripts/setup on a machine where another package manager run holds the lock (two `make test`
// at once on a fresh machine): it waits, says so, and gives up only after a bounded time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ScratchFolder.hpp"
#include "support/Process.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;
using testing_support::ScratchFolder;

/// A PATH folder whose package tools pretend: every package is missing, and apt-get finds the
/// lock held for its first `busyRuns` calls.
void FakePackageTools(const ScratchFolder& scratch, int busyRuns) {
    auto tool = [&](const std::string& name, const std::string& body) {
        const auto path = scratch.Write("bin/" + name, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all);
    };
    tool("dpkg-query", "exit 1\n");
    tool("sudo", "exec \"$@\"\n");
    const std::string count = (scratch / "apt-runs").string();
    tool("apt-get", "n=$(cat " + count + " 2>/dev/null || echo 0); n=$((n + 1)); echo $n > " +
                        count + "\nif [ $n -le " + std::to_string(busyRuns) +
                        " ]; then echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is "
                        "held by process 4242 (apt-get)' >&2; exit 100; fi\n"
                        "echo \"apt-get $*\" >> " +
                        (scratch / "apt-log").string() + "\nexit 0\n");
}

int RunSetup(const ScratchFolder& scratch, int waitSeconds) {
    const fs::path script = fs::path(PINFALL_SOURCE_DIR) / "scripts" / "setup";
    const std::string command =
        "PATH='" + (scratch / "bin").string() +
        "':\"$PATH\" PINFALL_SETUP_LOCK_WAIT=" + std::to_string(waitSeconds) + " bash '" +
        script.string() + "' >'" + (scratch / "out").string() + "' 2>&1";
    return testing_support::RunCommand({"sh", "-c", command}, {}, std::chrono::seconds(120));
}

TEST(SetupLock, ABusyPackageManagerIsWaitedForAndSaidSo) {
    ScratchFolder scratch;
    FakePackageTools(scratch, 2);
    EXPECT_EQ(RunSetup(scratch, 60), 0) << FileBytes(scratch / "out");
    const std::string out = FileBytes(scratch / "out");
    EXPECT_NE(out.find("another package manager run holds its lock; waiting for it (up to 60 s)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("waiting for it", out.find("waiting for it") + 1),
              std::string::npos);  // said once
    const std::string ran = FileBytes(scratch / "apt-log");
    EXPECT_NE(ran.find("apt-get update"), std::string::npos);
    EXPECT_NE(ran.find("apt-get install"), std::string::npos);
}

TEST(SetupLock, APackageManagerThatStaysBusyEndsTheWaitWithAReason) {
    ScratchFolder scratch;
    FakePackageTools(scratch, 1000000);
    EXPECT_NE(RunSetup(scratch, 2), 0);
    const std::string out = FileBytes(scratch / "out");
    EXPECT_NE(out.find("the package manager was still busy after 2 s"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(scratch / "apt-log"));
}

}  // namespace
