#pragma once

#include <cstdint>

namespace engine {

/// White noise from a seed: the same recipe always synthesizes the same clip, on every
/// machine (the standard library's distributions are not the same everywhere).
class SynthNoise {
public:
    explicit SynthNoise(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}

    /// The next sample, evenly spread over [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

}  // namespace engine
