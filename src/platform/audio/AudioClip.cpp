/*
 * Takes over finished sample vectors, makes silent clips and measures peaks.
 */
#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

AudioClip AudioClip::Silent(std::string name, double seconds) {
    // Negative lengths count as zero, yet one frame is kept, since AudioMixer::Start plays nothing
    // for an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
    return AudioClip(std::move(name), std::vector<float>(std::max<std::size_t>(frames, 1), 0.0f));
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace engine
