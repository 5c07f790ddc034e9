/*
 * Checks that Notification calls its subscribers in the order they subscribed and stays consistent
 * when callbacks change the list, raise again or throw. Subscribe returns an id, which Unsubscribe
 * takes. The callbacks write into a Heard record, so a whole sequence of calls can be compared as
 * one list, where "b2" means that b heard the value 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Notification.hpp"

namespace {

// What a notification's subscribers heard, in order, one entry per call.
struct Heard {
    std::vector<std::string> calls;
    void Add(const std::string& who, int value) { calls.push_back(who + std::to_string(value)); }
};

}  // namespace

TEST(Notification, CallsSubscribersInOrderAndForgetsUnsubscribed) {
    Notification<int> n;
    Heard heard;
    n.Raise(0);  // nobody listens: nothing happens
    const int a = n.Subscribe([&](int v) { heard.Add("a", v); });
    n.Subscribe([&](int v) { heard.Add("b", v); });
    n.Subscribe([&](int v) { heard.Add("c", v); });
    // A first id other than 0 leaves 0 free to mean no subscription.
    EXPECT_NE(a, 0);
    n.Raise(1);
    n.Unsubscribe(a);
    n.Unsubscribe(12345);  // an unknown id is ignored
    n.Raise(2);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"a1", "b1", "c1", "b2", "c2"}));
    EXPECT_EQ(n.SubscriberCount(), 2);
}

// A raise calls exactly the subscribers there were when it began; what its callbacks change
// takes effect from the next raise on.
TEST(Notification, ChangesMadeDuringARaiseTakeEffectFromTheNextRaise) {
    struct Case {
        const char* name;
        // Run by the first subscriber "a" on the first raise; ids of a, b, c given.
        void (*during)(Notification<int>&, Heard&, int a, int b, int c);
        std::vector<std::string> expected;
        int subscribersAfter;
    };
    // Every case raises 1 and then 2, so the entries ending in 1 show the list as it was and those
    // ending in 2 the list after the change. A new subscriber d, for example, has no "d1" but
    // comes last with "d2".
    const Case cases[] = {
        {"unsubscribes itself",
         [](Notification<int>& n, Heard&, int a, int, int) { n.Unsubscribe(a); },
         {"a1", "b1", "c1", "b2", "c2"},
         2},
        {"unsubscribes a later one",
         [](Notification<int>& n, Heard&, int, int b, int) { n.Unsubscribe(b); },
         {"a1", "b1", "c1", "a2", "c2"},
         2},
        {"unsubscribes everyone",
         [](Notification<int>& n, Heard&, int a, int b, int c) {
             // Even with everyone gone during a's call, b and c still hear the 1 of the raise
             // already under way.
             n.Unsubscribe(c);
             n.Unsubscribe(b);
             n.Unsubscribe(a);
         },
         {"a1", "b1", "c1"},
         0},
        {"subscribes a new one",
         [](Notification<int>& n, Heard& h, int, int, int) {
             n.Subscribe([&h](int v) { h.Add("d", v); });
         },
         {"a1", "b1", "c1", "a2", "b2", "c2", "d2"},
         4},
        {"subscribes one and drops it again",
         [](Notification<int>& n, Heard& h, int, int, int) {
             n.Unsubscribe(n.Subscribe([&h](int v) { h.Add("d", v); }));
         },
         {"a1", "b1", "c1", "a2", "b2", "c2"},
         3},
        {"raises again from inside",
         [](Notification<int>& n, Heard&, int a, int, int c) {
             n.Unsubscribe(c);
             n.Unsubscribe(a);  // the inner raise below is no longer heard by a or c
             // This raise begins with only b subscribed, hence "b9". The outer raise then goes on
             // with its own list and gives "b1" and "c1".
             n.Raise(9);
         },
         {"a1", "b9", "b1", "c1", "b2"},
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Notification<int> n;
        Heard heard;
        // Captured by reference: the ids of b and c are filled in only after a's callback has been
        // made, but before the first raise.
        int ids[3] = {};
        bool first = true;
        ids[0] = n.Subscribe([&](int v) {
            heard.Add("a", v);
            // Limits the change to the first raise; otherwise a would, for example, subscribe
            // another d on the second.
            if (!first) return;
            first = false;
            test.during(n, heard, ids[0], ids[1], ids[2]);
        });
        ids[1] = n.Subscribe([&](int v) { heard.Add("b", v); });
        ids[2] = n.Subscribe([&](int v) { heard.Add("c", v); });
        n.Raise(1);
        n.Raise(2);
        EXPECT_EQ(heard.calls, test.expected);
        EXPECT_EQ(n.SubscriberCount(), test.subscribersAfter);
    }
}

TEST(Notification, ACopyKeepsTheSubscribersAndGoesItsOwnWay) {
    Notification<int> original;
    Heard heard;
    const int a = original.Subscribe([&](int v) { heard.Add("a", v); });
    // The copy still holds a, so unsubscribing a from the original leaves it in place here. Both
    // call the same lambda and so write to the same record.
    Notification<int> copy = original;
    original.Unsubscribe(a);
    copy.Subscribe([&](int v) { heard.Add("b", v); });
    original.Raise(1);
    copy.Raise(2);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Notification, AThrowingSubscriberLeavesItUsable) {
    Notification<int> n;
    Heard heard;
    int thrower = 0;
    // The id is captured by reference because it is known only once Subscribe has returned.
    thrower = n.Subscribe([&](int v) {
        n.Unsubscribe(thrower);
        n.Subscribe([&](int w) { heard.Add("late", w); });
        // Thrown after both changes, which must still take effect although the raise never
        // finishes normally: the second raise reaches only the late subscriber.
        throw v;
    });
    EXPECT_THROW(n.Raise(1), int);
    n.Raise(2);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"late2"}));
    EXPECT_EQ(n.SubscriberCount(), 1);
}
