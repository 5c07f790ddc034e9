#pragma once

#include "foundation/Notification.hpp"

/// The scene-wide `ticket` notification: raised right after the stored ticket count changes,
/// heard by the ticket counters.
using TicketNotification = Notification<>;

/// Per thread, like the scenes that use it (tools run game scenes on worker threads).
inline thread_local TicketNotification ticket;
