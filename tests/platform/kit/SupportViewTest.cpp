/*
 * Checks how a support address becomes a mail link, how the link reaches the desktop's handler,
 * and what the player is told when that fails. A small script stands in for the handler: the tests
 * point the view's opener at it, call Open, wait for the process to end and then run a frame so
 * that the view can react. The script leaves its arguments in a file in the scratch folder, which
 * the tests compare with the note and the log.
 */
#include "platform/kit/SupportView.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Scene.hpp"
#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::SupportView;

/// The support view with a stand-in for the desktop's URL handler: a script that writes the
/// arguments it got, one a line, and exits with the code given.
struct Support : ::testing::Test {
    // Declared before the scene and so destroyed after it: the script's folder outlives the view
    // that starts the script.
    testing_support::ScratchFolder scratch;
    engine::Scene scene;
    SupportView* view = nullptr;
    engine::Text* note = nullptr;

    // The exit code is part of the file name, so handlers with different codes can exist side by
    // side. The script first writes the argument count, then the arguments, into args.tmp and
    // renames it at the end; args.txt therefore appears only once it is complete.
    std::filesystem::path Handler(int exitCode) {
        auto path = scratch / ("opener" + std::to_string(exitCode));
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully written before anything can start it.
        std::ofstream(path) << "#!/bin/sh\necho \"$#\" > " << (scratch / "args.tmp").string()
                            << "\nfor a in \"$@\"; do echo \"$a\" >> "
                            << (scratch / "args.tmp").string() << "; done\nmv "
                            << (scratch / "args.tmp").string() << " "
                            << (scratch / "args.txt").string() << "\nexit " << exitCode << "\n";
        // Gives the owner the execute bit, without which the script could not be started as a
        // program.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    void SetUp() override {
        auto& object = scene.CreateObject("Support");
        view = &object.AddComponent<SupportView>();
        note = &scene.CreateObject("Note").AddComponent<engine::Text>();
        view->note = note;
        view->address = "help@pinfall.example";
        // Hidden up front, so a note seen later was put there by Open or by the frame after it.
        view->HideNote();
    }
    /// Frames until the handler has ended (as the game polls it), or 20 s.
    void RunUntilHandled() {
        // The limit keeps a handler that never ends from hanging the whole test run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (view->opener.Poll() == engine::UrlOpener::State::Running &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop watches only the process; the view needs a frame to see the outcome and show
        // its note.
        scene.RunFrames(1);
    }
    // A file that is not there reads as an empty string.
    std::string Args() {
        std::ifstream in(scratch / "args.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool NoteShown() const { return note->gameObject().ActiveSelf(); }
};

}  // namespace

TEST(SupportAddress, OnlyAPlainAddressIsHandedOn) {
    for (const char* good :
         {"help@pinfall.example", "first.last+tag@mail.example.org", "a_b-c@x-y.io"})
        EXPECT_TRUE(SupportView::IsPlainAddress(good)) << good;
    for (const char* bad : {"", "help", "help@", "@pinfall.example", "help@localhost", "a@b@c.d",
                            "a b@c.d", "a@b.c?cc=other@x.y", "a@b.c&body=hi", "a@b..c", "a@-b.c",
                            "a@b-.c", "a@b.c.", "\"a\"@b.c", "-a@b.c\n", "a%40@b.c", "a@b.c/x"})
        EXPECT_FALSE(SupportView::IsPlainAddress(bad)) << bad;
    EXPECT_EQ(SupportView::MailtoUrl("a@b.c", "", ""), "mailto:a@b.c?subject=&body=");
    // Subject and body are percent-encoded, so an & or = typed in them stays text and cannot start
    // another field: "x=1?" becomes "x%3D1%3F".
    EXPECT_EQ(SupportView::MailtoUrl("a@b.c", "Hi & bye", "x=1?"),
              "mailto:a@b.c?subject=Hi%20%26%20bye&body=x%3D1%3F");
}

// The handler is started directly with the link as its one argument: no shell ever reads it.
TEST_F(Support, TheMailLinkIsTheHandlersOnlyArgument) {
    view->opener.SetProgram(Handler(0).string());
    testing_support::LogCapture log;
    view->Open("", "");
    RunUntilHandled();
    EXPECT_EQ(Args(), "1\nmailto:help@pinfall.example?subject=&body=\n");
    EXPECT_FALSE(NoteShown());
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Info);
}

TEST_F(Support, WithoutAMailClientTheGameSaysWhereToWriteInOneLine) {
    // The bad address is paired with a handler that works, so the absence of args.txt shows that
    // the address was turned down before any process started.
    const struct {
        const char* what;
        std::string program;
        std::string address;
        std::string noteText;
        bool handlerRuns;
    } cases[] = {
        {"no handler installed", (scratch / "missing-opener").string(), "help@pinfall.example",
         "No mail app opened. Write to help@pinfall.example", false},
        {"the handler finds no mail client", Handler(3).string(), "help@pinfall.example",
         "No mail app opened. Write to help@pinfall.example", true},
        {"a bad address", Handler(0).string(), "help@pinfall.example?bcc=x@y.z",
         "Contact is not available right now", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file left by the previous case would look as if this case's handler had run.
        std::filesystem::remove(scratch / "args.txt");
        view->opener.SetProgram(c.program);
        view->address = c.address;
        testing_support::LogCapture log;
        view->Open("", "");
        RunUntilHandled();
        EXPECT_EQ(std::filesystem::exists(scratch / "args.txt"), c.handlerRuns);
        EXPECT_TRUE(NoteShown());
        EXPECT_EQ(note->text, c.noteText);
        ASSERT_EQ(log.entries.size(),
                  c.handlerRuns ? 2u : 1u);  // the hand-over, then why it failed
        EXPECT_EQ(log.entries.back().level, engine::LogLevel::Warning);
        // Otherwise the note from this case would satisfy the next one's check.
        view->HideNote();
    }
}
