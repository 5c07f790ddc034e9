#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

/// A typed notification: the part that raises it knows nothing of who listens. Subscribers are
/// called in the order they subscribed (the scene builder subscribes them in the order the game
/// wants the effects), each with the raised arguments. Raising it with no one subscribed does
/// nothing. Held by the component that raises it, so every scene (and every worker thread that
/// runs one) has its own; a component cloned from a template keeps the template's subscribers.
///
/// A raise calls the subscribers there were when it began, all of them: one that subscribes
/// during it is first called by the next raise, one that unsubscribes itself or another during
/// it is still called this once. Raising copies nothing: changes made during a raise wait in a
/// side list until the outermost raise ends.
template <class... Args>
class Notification {
public:
    using Callback = std::function<void(Args...)>;

    Notification() = default;
    Notification(const Notification& other) : next_(other.next_) { other.CopyLiveInto(entries_); }
    Notification& operator=(const Notification& other) {
        if (this != &other) {
            std::vector<Entry> copy;
            other.CopyLiveInto(copy);
            entries_ = std::move(copy);
            added_.clear();
            next_ = other.next_;
        }
        return *this;
    }
    ~Notification() = default;

    /// Returns the id to unsubscribe with (never 0).
    int Subscribe(Callback callback) {
        // While raising, entries_ must not move: the callback being called lives there.
        (raising_ > 0 ? added_ : entries_).push_back({next_, std::move(callback), false});
        return next_++;
    }
    void Unsubscribe(int id) {
        if (std::erase_if(added_, [id](const Entry& e) { return e.id == id; }) > 0) return;
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return;
        if (raising_ > 0)
            it->gone = true;  // erased when the outermost raise ends
        else
            entries_.erase(it);
    }
    void Raise(Args... args) const {
        if (raising_ > 0) {
            RaiseNested(args...);
            return;
        }
        const Guard guard(*this);
        // Only added_ grows during the raise: entries_ and its size stay as they were.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i)
            if (entries_[i].callback) entries_[i].callback(args...);
    }
    int SubscriberCount() const {
        const auto gone =
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.gone; });
        return static_cast<int>(entries_.size() + added_.size()) - static_cast<int>(gone);
    }

private:
    struct Entry {
        int id;
        Callback callback;
        bool gone;  // unsubscribed during a raise
    };
    // Counts the raises under way; the outermost one folds the changes made meanwhile back in.
    struct Guard {
        explicit Guard(const Notification& n) : self(n) { ++self.raising_; }
        ~Guard() {
            if (--self.raising_ > 0) return;
            std::erase_if(self.entries_, [](const Entry& e) { return e.gone; });
            for (Entry& e : self.added_) self.entries_.push_back(std::move(e));
            self.added_.clear();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        const Notification& self;
    };
    void CopyLiveInto(std::vector<Entry>& out) const {
        out.reserve(entries_.size() + added_.size());
        for (const Entry& e : entries_)
            if (!e.gone) out.push_back(e);
        for (const Entry& e : added_) out.push_back(e);
    }
    // A raise from inside a callback of this notification: rare, so it takes a copy of the
    // subscribers as they are now, as the outer raise would have seen them.
    void RaiseNested(Args... args) const {
        std::vector<Entry> now;
        CopyLiveInto(now);
        const Guard guard(*this);
        for (const Entry& e : now)
            if (e.callback) e.callback(args...);
    }

    // Changed by a raise only to fold in what its callbacks subscribed and unsubscribed.
    mutable std::vector<Entry> entries_;
    mutable std::vector<Entry> added_;  // subscribed during a raise, in order
    int next_ = 1;
    mutable int raising_ = 0;
};
