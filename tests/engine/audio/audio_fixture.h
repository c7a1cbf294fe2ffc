// A harness with an asset loader over a scratch folder, and WAV files of chosen lengths written into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/silent_backend.h"
#include "support/harness.h"

namespace kt
{

/// The bytes of a 16-bit PCM WAV file with a quiet tone of `seconds`.
inline std::vector<uint8_t> WavBytes(double seconds, int rate = 22050, int channels = 1)
{
    // Adding 0.5 rounds to the nearest whole frame: 0.02 s at 8000 Hz gives 160.
    const uint32_t frames = uint32_t(seconds * rate + 0.5);
    // Two bytes per sample: half a second of mono at 22050 Hz is 11025 frames and 22050 bytes.
    const uint32_t data = frames * uint32_t(channels) * 2;
    std::vector<uint8_t> b;
    // Appends the low n bytes of v, lowest first, as WAV stores its numbers.
    auto put = [&](uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out the 8 bytes written up to its own end. 4 for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's header make 36.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    // Format 1 is plain PCM.
    put(1, 2);
    put(uint32_t(channels), 2);
    put(uint32_t(rate), 4);
    put(uint32_t(rate * channels * 2), 4);
    put(uint32_t(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    // A sawtooth that repeats every 50 samples and runs from -1000 to 960, well inside the 16-bit
    // range.
    for (uint32_t i = 0; i < frames * uint32_t(channels); ++i)
        put(uint16_t(int16_t((i % 50) * 40 - 1000)), 2);
    return b;
}

class AudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("kest_audio_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Only the scratch folder: these tests name game paths that the generated sounds also have.
        h.game().SetService(std::make_unique<ke::AssetLoader>(std::vector<std::filesystem::path>{dir}));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Writes `bytes` at the file of resource path `path` ("Assets/..." maps into the folder).
    void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        // The result is used unchecked, so the path must be one that the loader accepts.
        std::filesystem::path file = *loader().Resolve(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WriteWav(const std::string& path, double seconds) { WriteFile(path, WavBytes(seconds)); }
    ke::AssetHandle<ke::AudioClip> Clip(const std::string& path)
    {
        return loader().Load<ke::AudioClip>(path);
    }

    ke::AssetLoader& loader() { return h.game().Service<ke::AssetLoader>(); }
    // Usable only while the silent backend is in place; with another backend the reference cast
    // throws std::bad_cast.
    ke::SilentAudioBackend& silent()
    {
        return dynamic_cast<ke::SilentAudioBackend&>(h.game().Service<ke::AudioDevice>().backend());
    }

    Harness h;
    std::filesystem::path dir;
};

} // namespace kt
