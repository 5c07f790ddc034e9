#pragma once

#include <functional>
#include <map>

/// A typed notification: the part that raises it knows nothing of who listens. Subscribers are
/// called in the order they subscribed (the scene builder subscribes them in the order the game
/// wants the effects), each with the raised arguments. Raising it with no one subscribed does
/// nothing. Held by the component that raises it, so every scene (and every worker thread that
/// runs one) has its own; a component cloned from a template keeps the template's subscribers.
template <class... Args>
class Notification {
public:
    using Callback = std::function<void(Args...)>;

    /// Returns the id to unsubscribe with (never 0).
    int Subscribe(Callback callback) {
        callbacks_.emplace(next_, std::move(callback));
        return next_++;
    }
    void Unsubscribe(int id) { callbacks_.erase(id); }
    void Raise(Args... args) const {
        const auto callbacks = callbacks_;  // a callback may unsubscribe
        for (const auto& [id, callback] : callbacks)
            if (callback) callback(args...);
    }
    int SubscriberCount() const { return static_cast<int>(callbacks_.size()); }

private:
    std::map<int, Callback> callbacks_;
    int next_ = 1;
};
