/*
 * Checks that one holder at a time can lock a data folder, and that the lock ends with its holder.
 * One test competes inside a single process, the other against a forked child that is killed while
 * holding the lock.
 */
#include "platform/DataFolderLock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ScratchFolder.hpp"

namespace {

using engine::DataFolderLock;
using State = DataFolderLock::State;

TEST(DataFolderLock, ASecondGameOnTheFolderIsToldWhoHasItUntilTheFirstLetsGo) {
    testing_support::ScratchFolder folder;
    // On the heap, so that reset() can let the lock go in the middle of the test.
    auto first = std::make_unique<DataFolderLock>(folder.Path());
    ASSERT_EQ(first->GetState(), State::Held);

    DataFolderLock second(folder.Path());
    EXPECT_EQ(second.GetState(), State::Taken);
    // Both locks live in this process, so the lock must also shut out a second object of the same
    // process, and the holder named is the test itself.
    EXPECT_EQ(second.HolderPid(), static_cast<long>(getpid()));

    DataFolderLock elsewhere(folder / "other");  // another folder is another game's business
    EXPECT_EQ(elsewhere.GetState(), State::Held);

    first.reset();
    EXPECT_EQ(DataFolderLock(folder.Path()).GetState(), State::Held);
}

// A game killed outright leaves its lock file behind; the kernel has dropped the lock itself.
TEST(DataFolderLock, AGameKilledWhilePlayingDoesNotBlockTheNextStart) {
    testing_support::ScratchFolder folder;
    // The child reports through this pipe once it has tried the lock; without it the parent could
    // get there first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t game = fork();
    if (game == 0) {
        DataFolderLock lock(folder.Path());
        const char state = lock.GetState() == State::Held ? 'H' : '?';
        // Leaves with _exit, so the child does not run the exit handlers it inherited from the
        // test program.
        if (write(ready[1], &state, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'H');
    {
        DataFolderLock meanwhile(folder.Path());
        EXPECT_EQ(meanwhile.GetState(), State::Taken);
        EXPECT_EQ(meanwhile.HolderPid(), static_cast<long>(game));
    }
    kill(game, SIGKILL);
    // Waits until the child is really gone; kill() alone returns before the kernel has necessarily
    // dropped the lock.
    waitpid(game, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    EXPECT_TRUE(std::filesystem::exists(folder / "pinfall.lock"));
    DataFolderLock next(folder.Path());
    EXPECT_EQ(next.GetState(), State::Held);
    // The whole content is compared, so the new holder's pid must replace the dead child's and not
    // follow it.
    EXPECT_EQ(testing_support::FileBytes(folder / "pinfall.lock"), std::to_string(getpid()) + "\n");
}

}  // namespace
