// The program's sound: a window run opens the sound card at start and plays through SDL_mixer; a
// headless run never does; a card that cannot be opened leaves the run silent with one warning.
#include <SDL_mixer.h>
#include <stdlib.h>

#include "audio_fixture.h"
#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace
{

using Device = kt::AudioFixture;

/// An app with no saved data, windowed or headless, on SDL's audio driver `driver`.
std::unique_ptr<ke::App> MakeApp(bool headless, const char* driver)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
    ke::AppOptions o;
    o.headless = headless;
    o.memoryStore = true;
    o.frames = 1;
    return std::make_unique<ke::App>(o);
}

TEST_F(Device, AWindowRunOpensTheSoundCardAndAPlayedClipReachesAMixerChannel)
{
    WriteWav("Assets/beep.wav", 1.0);
    testing::internal::CaptureStdout();
    auto app = MakeApp(false, "dummy");
    const std::string said = testing::internal::GetCapturedStdout();
    ke::GameScope scope(app->game());
    ke::AudioDevice& device = app->game().Service<ke::AudioDevice>();
    ASSERT_FALSE(device.silent());
    EXPECT_NE(said.find("audio: SDL driver dummy"), std::string::npos) << said;
    app->game().SetService(std::make_unique<ke::AssetLoader>(std::vector<std::filesystem::path>{dir}));
    auto* source = app->game().scene.CreateObject("Speaker")->AddComponent<ke::AudioSource>();
    source->SetClip(app->game().Service<ke::AssetLoader>().Load<ke::AudioClip>("Assets/beep.wav"));
    source->Play();
    EXPECT_GE(Mix_Playing(-1), 1) << "no mixer channel plays the clip";
}

TEST_F(Device, AHeadlessRunStaysSilent)
{
    auto app = MakeApp(true, "dummy");
    EXPECT_TRUE(app->game().Service<ke::AudioDevice>().silent());
    EXPECT_EQ(app->game().Service<ke::AudioDevice>().Describe(), "silent");
}

TEST_F(Device, ACardThatCannotOpenWarnsOnceAndTheRunGoesOnSilent)
{
    testing::internal::CaptureStderr();
    auto app = MakeApp(false, "no-such-driver");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(app->game().Service<ke::AudioDevice>().silent());
    size_t first = said.find("audio: ");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_NE(said.find("playing silently"), std::string::npos) << said;
    EXPECT_EQ(said.find("audio: ", first + 1), std::string::npos) << "one warning: " << said;
}

} // namespace
