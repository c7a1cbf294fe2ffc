// The silent backend: a player sounds for its clip's length on the unscaled real-time clock, so
// headless runs see what a listener would hear, whatever the game's time scale.
#include "audio_fixture.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace
{

// Writes its own WAV files, so a test knows the length of the clip it plays and can work out the
// moment playback must end.
class SilentPlayback : public kt::AudioFixture
{
protected:
    ke::AudioSource* Player(const std::string& clipPath, double seconds)
    {
        WriteWav(clipPath, seconds);
        auto* s = h.scene().CreateObject("player")->AddComponent<ke::AudioSource>();
        // The file has to be on disk before Clip() loads it, hence the WriteWav first.
        s->SetClip(Clip(clipPath));
        return s;
    }
};

TEST_F(SilentPlayback, SoundsForTheClipLengthOnRealTimeAtAnyTimeScale)
{
    // Scale 0 is the telling case: game time stands still there, so the sound can end only if the
    // backend follows the real clock.
    for (float scale : {0.0f, 0.2f, 1.0f, 3.0f})
    {
        ke::AudioSource* s = Player("half.wav", 0.5);
        h.time().timeScale = scale;
        const double gameTime = h.time().time;
        s->Play();
        h.RunFrames(29); // 0.483 s
        EXPECT_TRUE(s->isPlaying()) << scale;
        EXPECT_NEAR(s->time(), 29.0 / 60.0, 1e-6) << scale;
        h.RunFrames(2); // 0.517 s
        EXPECT_FALSE(s->isPlaying()) << scale;
        // 31 frames are 0.517 s, but the position stops at the clip's length of 0.5 and does not
        // run past it.
        EXPECT_NEAR(s->time(), 0.5, 1e-6) << scale;
        if (scale == 0.0f)
        {
            EXPECT_EQ(h.time().time, gameTime);
        }
        h.scene().Destroy(s->gameObject());
    }
}

TEST_F(SilentPlayback, LoopGoesOnAndWrapsItsPosition)
{
    ke::AudioSource* s = Player("loop.wav", 0.5);
    s->SetLoop(true);
    s->Play();
    // 1.75 s is three full turns of 0.5 s plus 0.25 s, the position expected below.
    h.clock().Skip(1.75);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25, 1e-6);
}

TEST_F(SilentPlayback, PauseHoldsThePositionAndPlayRestarts)
{
    ke::AudioSource* s = Player("half.wav", 0.5);
    s->Play();
    h.clock().Skip(0.2);
    s->Pause();
    // Ten clip lengths pass while paused; none of it counts towards the position.
    h.clock().Skip(5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, 1e-9);
    s->UnPause();
    // 0.2 + 0.25 = 0.45 s of play, still short of the clip's 0.5 s.
    h.clock().Skip(0.25);
    EXPECT_TRUE(s->isPlaying());
    h.clock().Skip(0.1);
    EXPECT_FALSE(s->isPlaying()); // 0.55 s of play
    // The clip has run out, so Play begins again from zero instead of staying at the end.
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0, 1e-9);
}

TEST_F(SilentPlayback, OneShotsOverlapTheClipAndStopEndsAll)
{
    ke::AudioSource* s = Player("short.wav", 0.2);
    WriteWav("long.wav", 1.0);
    auto shot = Clip("long.wav");
    s->SetVolume(0.5f);
    s->Play();
    s->PlayOneShot(shot, 0.5f);
    s->PlayOneShot(shot);
    // One voice for the clip and one for each of the two one-shots.
    EXPECT_EQ(silent().VoiceCount(), 3);
    h.clock().Skip(0.5);
    EXPECT_TRUE(s->isPlaying()); // the clip is over, the one-shots are not
    // isPlaying covers the one-shots too, while time() follows the clip alone and rests at its 0.2
    // s end.
    EXPECT_NEAR(s->time(), 0.2, 1e-9);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(shot); // a finished one-shot voice is reused
    EXPECT_EQ(silent().VoiceCount(), 3);
}

TEST_F(SilentPlayback, VolumeIsClampedAndReachesEverySoundingVoice)
{
    ke::AudioSource* s = Player("a.wav", 1.0);
    s->Play();
    // Voice 0 is the clip and voice 1 this one-shot, whose own 0.5 is multiplied by the player's
    // volume: 1.0 gives 0.5, and 0.4 gives 0.2. The one-shot's factor must therefore be kept apart
    // from the player's volume, or later changes could not be applied to it.
    s->PlayOneShot(s->clip(), 0.5f);
    s->SetVolume(3.0f);
    EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_EQ(silent().Volume(0), 1.0f);
    EXPECT_EQ(silent().Volume(1), 0.5f);
    s->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(silent().Volume(0), 0.4f);
    EXPECT_FLOAT_EQ(silent().Volume(1), 0.2f);
    s->SetVolume(-1.0f);
    EXPECT_EQ(silent().Volume(0), 0.0f);
}

TEST_F(SilentPlayback, ANewClipStopsTheOldOneAndDestroyingFreesTheVoices)
{
    ke::AudioSource* s = Player("a.wav", 1.0);
    WriteWav("b.wav", 1.0);
    s->Play();
    // Setting a clip ends the current playback and does not start the new one; that takes another
    // Play.
    s->SetClip(Clip("b.wav"));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(s->clip());
    EXPECT_EQ(silent().VoiceCount(), 2);
    // Deactivating the object silences both the clip and the one-shot.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    h.scene().Destroy(s->gameObject());
    // The voices are checked after a frame, since destruction is completed at the end of one.
    h.RunFrames(1);
    EXPECT_EQ(silent().VoiceCount(), 0);
}

} // namespace
