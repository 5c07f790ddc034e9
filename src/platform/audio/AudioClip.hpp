#pragma once

#include <string>
#include <vector>

namespace engine {

/// A sound held in memory: mono float32 samples at the mixer's rate. Clips are made once
/// (synthesized at start) and must outlive every voice that plays them.
class AudioClip {
public:
    /// Every clip in the game is stored at this rate, so a pitch of 1 is one sample per frame.
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples);

    /// A clip of `seconds` of silence: what a sound becomes when its recipe is unusable.
    static AudioClip Silent(std::string name, double seconds = 0.1);

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    int FrameCount() const { return static_cast<int>(samples_.size()); }
    /// Largest absolute sample value.
    float Peak() const;

private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace engine
