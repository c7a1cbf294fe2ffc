// Voice ids in both backends: the lowest free id is handed out, and a reused id starts idle whatever
// its last owner left on it.
#include "audio_fixture.h"

#include <functional>

#include "engine/audio/sdl_audio_backend.h"

namespace
{

using Voices = kt::AudioFixture;

TEST_F(Voices, AReusedIdIsTheLowestFreeOneAndStartsIdle)
{
    WriteWav("a.wav", 1.0);
    auto clip = Clip("a.wav");
    struct Backend
    {
        const char* name;
        std::function<std::unique_ptr<ke::AudioBackend>()> open;
    };
    const Backend backends[] = {
        {"silent", [&] { return std::make_unique<ke::SilentAudioBackend>(h.time()); }},
        {"sdl",
         [&]() -> std::unique_ptr<ke::AudioBackend>
         {
             std::string error;
             ke::SdlAudioOptions o;
             o.driver = "dummy";
             auto b = ke::SdlAudioBackend::Open(h.time(), o, error);
             EXPECT_TRUE(b) << error;
             return b;
         }},
    };
    for (const Backend& k : backends)
    {
        SCOPED_TRACE(k.name);
        std::unique_ptr<ke::AudioBackend> b = k.open();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->CreateVoice(), 0);
        EXPECT_EQ(b->CreateVoice(), 1);
        EXPECT_EQ(b->CreateVoice(), 2);
        b->Start(1, clip.shared(), true, 0.4f);
        h.clock().Skip(0.3);
        b->SetPaused(1, true);
        b->Start(2, clip.shared(), false, 1.0f);

        b->ReleaseVoice(1);
        b->ReleaseVoice(1);  // already released
        b->ReleaseVoice(7);  // never created
        b->ReleaseVoice(-1); // not an id
        EXPECT_EQ(b->VoiceCount(), 2);
        EXPECT_EQ(b->CreateVoice(), 1);
        EXPECT_FALSE(b->IsPlaying(1));
        EXPECT_FALSE(b->IsPaused(1));
        EXPECT_EQ(b->Position(1), 0.0);
        EXPECT_TRUE(b->IsPlaying(2)); // its neighbour's release left it alone

        b->ReleaseVoice(0);
        EXPECT_EQ(b->CreateVoice(), 0);
        EXPECT_EQ(b->CreateVoice(), 3);
        EXPECT_EQ(b->VoiceCount(), 4);
    }
}

} // namespace
