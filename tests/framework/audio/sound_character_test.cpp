// The game's sounds as a player hears them: each is loud enough to hear and unlike every other one, in
// the samples SDL_mixer plays (its own decoding, at the output format), and a played sound comes out of
// the mixer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_clip.h"
#include "framework/audio/audio_const.h"
#include "support/harness.h"

namespace
{

/// What tells two sounds apart: their length, loudness over ten slices of time, how often the wave
/// crosses zero (pitch and noisiness) in each slice.
struct Character
{
    double seconds = 0, rmsDb = -200;
    double slices[10] = {}, crossings[10] = {};
};

/// Opens SDL_mixer on the dummy driver for the whole test program (one device per process).
class Mixer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        Mix_AllocateChannels(4);
    }
    static void TearDownTestSuite()
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    /// The mixer's samples of `path` (16-bit stereo at 44.1 kHz), through the game's asset loader.
    static std::vector<int16_t> Decoded(ke::AssetLoader& loader, const std::string& path)
    {
        std::string error;
        auto clip = loader.TryLoad<ke::AudioClip>(path, error);
        EXPECT_TRUE(clip) << error;
        if (!clip) return {};
        const std::vector<uint8_t>& wav = clip->wav();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        EXPECT_TRUE(chunk) << path << ": " << Mix_GetError();
        if (!chunk) return {};
        std::vector<int16_t> s(chunk->alen / 2);
        std::memcpy(s.data(), chunk->abuf, s.size() * 2);
        Mix_FreeChunk(chunk);
        return s;
    }

    static Character Describe(const std::vector<int16_t>& s)
    {
        Character c;
        const size_t frames = s.size() / 2;
        c.seconds = double(frames) / 44100;
        double all = 0;
        for (int k = 0; k < 10; ++k)
        {
            const size_t a = frames * k / 10, b = frames * (k + 1) / 10;
            double sum = 0;
            int cross = 0;
            for (size_t i = a; i < b; ++i)
            {
                const double v = (double(s[2 * i]) + s[2 * i + 1]) / 65536.0;
                sum += v * v;
                if (i > a && (s[2 * i] >= 0) != (s[2 * i - 2] >= 0)) ++cross;
            }
            all += sum;
            c.slices[k] = b > a ? std::sqrt(sum / double(b - a)) : 0;
            c.crossings[k] = b > a ? double(cross) / double(b - a) : 0;
        }
        c.rmsDb = 20 * std::log10(std::max(std::sqrt(all / double(std::max<size_t>(frames, 1))), 1e-10));
        return c;
    }

    /// How far apart two characters are (0 for the same sound).
    static double Distance(const Character& a, const Character& b)
    {
        double d = std::fabs(std::log(a.seconds / b.seconds));
        for (int k = 0; k < 10; ++k)
            d += std::fabs(a.slices[k] - b.slices[k]) * 4 + std::fabs(a.crossings[k] - b.crossings[k]) * 20;
        return d;
    }
};

TEST_F(Mixer, EveryGameSoundIsLoudEnoughToHearAndUnlikeEveryOther)
{
    kt::Harness h;
    ke::AssetLoader& loader = h.game().Service<ke::AssetLoader>();
    const std::vector<std::string> all = ZevBasic::Common::AllAudioClips();
    std::vector<Character> heard;
    for (const std::string& path : all)
    {
        heard.push_back(Describe(Decoded(loader, path)));
        EXPECT_GT(heard.back().rmsDb, -30) << path << " is too quiet to hear";
        EXPECT_GT(heard.back().seconds, 0.05) << path;
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GT(Distance(heard[i], heard[j]), 1.0) << all[i] << " sounds like " << all[j];
}

std::atomic<double> gPeak{0};

TEST_F(Mixer, APlayedSoundComesOutOfTheMixer)
{
    kt::Harness h;
    std::vector<int16_t> s =
        Decoded(h.game().Service<ke::AssetLoader>(), ZevBasic::Common::AudioConst::KillEnemy);
    ASSERT_FALSE(s.empty());
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.data()), Uint32(s.size() * 2));
    gPeak = 0;
    Mix_SetPostMix(
        [](void*, Uint8* stream, int len)
        {
            auto* out = reinterpret_cast<int16_t*>(stream);
            double peak = gPeak;
            for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::fabs(double(out[i]) / 32768));
            gPeak = peak;
        },
        nullptr);
    ASSERT_GE(Mix_PlayChannel(-1, chunk, 0), 0) << Mix_GetError();
    for (int i = 0; i < 300 && gPeak < 0.05; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);
    EXPECT_GT(gPeak, 0.05) << "the mixer's output stayed silent";
}

} // namespace
