#pragma once

#include <functional>
#include <map>

/// The scene-wide `ticket` notification: raised right after the stored ticket count changes,
/// heard by the ticket counters. Raising it with no one subscribed does nothing.
class TicketNotification {
public:
    int Subscribe(std::function<void()> callback) {
        callbacks_.emplace(next_, std::move(callback));
        return next_++;
    }
    void Unsubscribe(int id) { callbacks_.erase(id); }
    void Raise() {
        auto callbacks = callbacks_;  // a callback may unsubscribe
        for (auto& [id, callback] : callbacks)
            if (callback) callback();
    }
    int SubscriberCount() const { return static_cast<int>(callbacks_.size()); }

private:
    std::map<int, std::function<void()>> callbacks_;
    int next_ = 1;
};

/// Per thread, like the scenes that use it (tools run game scenes on worker threads).
inline thread_local TicketNotification ticket;
