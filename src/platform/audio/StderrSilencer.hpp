#pragma once

namespace engine {

/// While one lives, whatever the process writes to stderr goes nowhere. Sound libraries print
/// their own chatter there when a machine has no sound card (a screenful of lines before the
/// game's one "no sound device" warning); the device is opened under one of these, and the
/// reason still reaches the game's warning through SDL_GetError. Main thread, short spans only:
/// the redirection is process-wide.
class StderrSilencer {
public:
    StderrSilencer();
    ~StderrSilencer();
    StderrSilencer(const StderrSilencer&) = delete;
    StderrSilencer& operator=(const StderrSilencer&) = delete;

private:
    int saved_ = -1;
};

}  // namespace engine
