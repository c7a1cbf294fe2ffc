// The SDL_mixer backend on SDL's "dummy" driver (no sound card needed), and the fall-back to silence
// when no device can be opened.
#include "audio_fixture.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/game_object.h"

namespace
{

using SdlAudio = kt::AudioFixture;

// Options that differ from the defaults only in the driver's name.
ke::SdlAudioOptions Driver(const char* name)
{
    ke::SdlAudioOptions o;
    o.driver = name;
    return o;
}

TEST_F(SdlAudio, VoicesPlayOnChannelsGrownOnDemandWithOneChunkPerClip)
{
    std::string error;
    auto b = ke::SdlAudioBackend::Open(h.time(), Driver("dummy"), error);
    ASSERT_TRUE(b) << error;
    std::vector<int> voices;
    // 20 voices are more than the 8 channels SDL_mixer starts with by default, so the backend has
    // to allocate more.
    for (int i = 0; i < 20; ++i) voices.push_back(b->CreateVoice());
    // At least 20, because the channels may grow by more than one at a time.
    EXPECT_GE(b->ChannelCount(), 20);
    EXPECT_EQ(b->VoiceCount(), 20);

    // Two seconds are long enough for the voices to be still playing when the checks below run.
    WriteWav("a.wav", 2.0);
    auto clip = Clip("a.wav");
    b->Start(voices[0], clip.shared(), false, 1.0f);
    b->Start(voices[19], clip.shared(), true, 0.5f);
    EXPECT_TRUE(b->IsPlaying(voices[0]));
    EXPECT_TRUE(b->IsPlaying(voices[19]));
    EXPECT_FALSE(b->IsPlaying(voices[5]));
    // Two voices play the same clip but share its chunk.
    EXPECT_EQ(b->ChunkCount(), 1);

    b->SetPaused(voices[0], true);
    // A paused voice counts as paused and not as playing, and resuming turns that round.
    EXPECT_FALSE(b->IsPlaying(voices[0]));
    EXPECT_TRUE(b->IsPaused(voices[0]));
    b->SetPaused(voices[0], false);
    EXPECT_TRUE(b->IsPlaying(voices[0]));
    b->Stop(voices[19]);
    EXPECT_FALSE(b->IsPlaying(voices[19]));

    b->ReleaseVoice(voices[3]);
    // A released voice is handed out again before a new one is made.
    EXPECT_EQ(b->CreateVoice(), voices[3]);
}

TEST_F(SdlAudio, OnlyOneInstanceHoldsTheDeviceAtATime)
{
    std::string error;
    auto first = ke::SdlAudioBackend::Open(h.time(), Driver("dummy"), error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(ke::SdlAudioBackend::Open(h.time(), Driver("dummy"), error));
    EXPECT_NE(error.find("already used"), std::string::npos) << error;
    // The device is given back when the backend is destroyed, so the next Open succeeds within the
    // same process.
    first.reset();
    EXPECT_TRUE(ke::SdlAudioBackend::Open(h.time(), Driver("dummy"), error)) << error;
}

TEST_F(SdlAudio, NoDeviceFallsBackToSilenceWithOneWarning)
{
    ke::AudioDevice& device = h.game().Service<ke::AudioDevice>();
    EXPECT_FALSE(device.OpenSdl(Driver("no-such-driver")));
    EXPECT_TRUE(device.silent());
    // The failed open must leave exactly one line in the log, as a warning and not as an error.
    EXPECT_EQ(h.log().Count("audio:"), 1u);
    EXPECT_EQ(h.log().records().back().level, ke::LogLevel::Warning);

    WriteWav("a.wav", 0.5);
    auto* s = h.scene().CreateObject("p")->AddComponent<ke::AudioSource>();
    s->SetClip(Clip("a.wav"));
    s->Play();
    // The silent backend still tracks playback, so game code sees the same state as with a sound
    // card.
    EXPECT_TRUE(s->isPlaying());
    // Once something plays, the backend is not swapped under it.
    EXPECT_FALSE(device.OpenSdl(Driver("dummy")));
    EXPECT_TRUE(device.silent());
}

TEST_F(SdlAudio, AWindowInstancePlaysThroughTheMixer)
{
    ke::AudioDevice& device = h.game().Service<ke::AudioDevice>();
    // Opened before any source exists, because the device refuses to change its backend once
    // something plays.
    ASSERT_TRUE(device.OpenSdl(Driver("dummy")));
    EXPECT_STREQ(device.backend().name(), "sdl");
    WriteWav("a.wav", 1.0);
    auto* s = h.scene().CreateObject("p")->AddComponent<ke::AudioSource>();
    s->SetClip(Clip("a.wav"));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // The source never stops its sound itself; destroying its object and running a frame must
    // release the voice.
    h.scene().Destroy(s->gameObject());
    h.RunFrames(1);
    EXPECT_EQ(device.backend().VoiceCount(), 0);
}

} // namespace
