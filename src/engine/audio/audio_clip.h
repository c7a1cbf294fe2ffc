// AudioClip: a sound loaded from a WAV file, with its length. Backends make their own playable copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"

namespace ke
{

class AudioClip
{
public:
    /// Reads a WAV file (RIFF PCM, ADPCM or float; any file name) through the asset loader.
    static std::unique_ptr<AudioClip> LoadAsset(const AssetSource& src, std::string& error);
    /// Checks and measures WAV bytes; `where` names the source in errors. None with `error` set.
    static std::unique_ptr<AudioClip> FromWav(std::vector<uint8_t> bytes, std::string name,
                                              const std::string& where, std::string& error);

    /// The resource path it was loaded from.
    const std::string& name() const { return name_; }
    /// Length in seconds.
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    int64_t samples() const { return samples_; }
    /// The whole WAV file, for backends that decode it themselves.
    const std::vector<uint8_t>& wav() const { return wav_; }

private:
    AudioClip() = default;

    std::string name_;
    std::vector<uint8_t> wav_;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    int64_t samples_ = 0;
};

} // namespace ke
