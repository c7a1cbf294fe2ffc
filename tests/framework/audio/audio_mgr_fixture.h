// A harness with an AudioMgr whose loader reads a scratch folder of WAV files of chosen lengths.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/silent_backend.h"
#include "framework/audio/audio_mgr.h"
#include "support/harness.h"

namespace kt
{

/// A 16-bit mono PCM WAV file of `seconds` at 8 kHz.
inline void WriteWavFile(const std::filesystem::path& file, double seconds)
{
    const int rate = 8000;
    // Adding 0.5 before the cut to an integer rounds to the nearest frame: 0.5 s gives 4000.5,
    // stored as 4000.
    const uint32_t frames = uint32_t(seconds * rate + 0.5);
    std::vector<uint8_t> b;
    // Appends the low n bytes of v, lowest first, as WAV requires: put(16, 4) adds 16, 0, 0, 0.
    auto put = [&](uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus 2 bytes per frame.
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    // A quiet sawtooth from -1000 to 950 that repeats every 40 frames, 200 times a second at this
    // rate.
    for (uint32_t i = 0; i < frames; ++i) put(uint16_t(int16_t((i % 40) * 50 - 1000)), 2);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class AudioMgrFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("kest_audiomgr_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        loader = &h.game().SetService(std::make_unique<ke::AssetLoader>(dir));
        mgr = ZevBasic::Common::AudioMgr::Create(*loader);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Writes a sound of `seconds` at resource path "Assets/Audio/<name>" and returns that path.
    std::string Sound(const std::string& name, double seconds)
    {
        // The loader is rooted at `dir`, which takes the place of "Assets" in resource paths.
        WriteWavFile(dir / "Audio" / name, seconds);
        return "Assets/Audio/" + name;
    }
    ke::SilentAudioBackend& silent()
    {
        // Throws std::bad_cast if the game runs on another backend.
        return dynamic_cast<ke::SilentAudioBackend&>(h.game().Service<ke::AudioDevice>().backend());
    }
    size_t Players() const { return mgr->players().size(); }
    ZevBasic::Common::MAudioSource* Player(size_t i) const { return mgr->players()[i].get(); }
    size_t Held(const std::string& path) const
    {
        auto* list = mgr->GetAllAS(path);
        // A path without a list and one with an empty list both count as 0.
        return list ? list->size() : 0;
    }

    Harness h;
    std::filesystem::path dir;
    ke::AssetLoader* loader = nullptr;
    ZevBasic::Common::AudioMgr* mgr = nullptr;
};

} // namespace kt
