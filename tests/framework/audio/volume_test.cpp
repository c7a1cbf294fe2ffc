// Channel volumes, the music switch, and stopping with a fade.
#include "audio_mgr_fixture.h"

namespace
{

using ZevBasic::Common::AudioType;
using ZevBasic::Common::PlayType;
using Volumes = kt::AudioMgrFixture;

TEST_F(Volumes, AChannelNeverSetIsFullVolume)
{
    EXPECT_EQ(mgr->GetVoice(AudioType::back), 1.0f);
    EXPECT_EQ(mgr->GetVoice(AudioType::effect), 1.0f);
}

TEST_F(Volumes, SettingAChannelReachesItsSoundingPlayersAndLaterOnes)
{
    std::string fx = Sound("fx.wav", 0.2), music = Sound("music.wav", 1.0);
    mgr->Play(fx);                                              // player 0, ends soon
    mgr->Play(music, true, PlayType::OnlyOne, AudioType::back); // player 1
    h.RunSeconds(0.3);
    // The first sound ended at 0.2 s, so player 0 is free at 0.3 s. The request after this one
    // finds player 0 busy and player 1 looping, and therefore creates player 2.
    mgr->Play(Sound("fx2.wav", 1.0)); // reuses player 0
    mgr->Play(fx);                    // player 2
    mgr->SetVoice(AudioType::effect, 0);
    EXPECT_EQ(Player(0)->mAS->volume(), 0.0f);
    EXPECT_EQ(Player(2)->mAS->volume(), 0.0f);
    EXPECT_EQ(silent().Volume(0), 0.0f); // the voice itself went quiet
    EXPECT_EQ(Player(1)->mAS->volume(), 1.0f);
    h.RunSeconds(0.3);
    // Player 2 is idle now: it keeps its volume until it is handed out again.
    mgr->SetVoice(AudioType::effect, 0.5f);
    EXPECT_EQ(Player(2)->mAS->volume(), 0.0f);
    // Players 0 and 1 are still sounding, so the idle player 2 is handed out and takes the
    // channel's current 0.5.
    mgr->Play(fx);
    EXPECT_EQ(Player(2)->mAS->volume(), 0.5f);
}

TEST_F(Volumes, TheMusicSwitchMutesAndRestoresBothChannels)
{
    std::string fx = Sound("fx.wav", 1.0), music = Sound("music.wav", 1.0);
    mgr->Play(fx);
    mgr->Play(music, true, PlayType::OnlyOne, AudioType::back);
    mgr->ApplyMusicSwitch(false);
    EXPECT_EQ(mgr->GetVoice(AudioType::back), 0.0f);
    EXPECT_EQ(mgr->GetVoice(AudioType::effect), 0.0f);
    EXPECT_EQ(Player(0)->mAS->volume(), 0.0f);
    EXPECT_EQ(Player(1)->mAS->volume(), 0.0f);
    mgr->ApplyMusicSwitch(true);
    EXPECT_EQ(Player(0)->mAS->volume(), 1.0f);
    EXPECT_EQ(Player(1)->mAS->volume(), 1.0f);
}

TEST_F(Volumes, StopFadesOutOverScaledTimeThenStops)
{
    for (float scale : {1.0f, 0.5f})
    {
        std::string loop = Sound("loop.wav", 0.5);
        mgr->SetVoice(AudioType::effect, 0.8f);
        mgr->Play(loop, true, PlayType::OnlyOne);
        ZevBasic::Common::MAudioSource* p = mgr->GetAllAS(loop)->front();
        h.time().timeScale = scale;
        mgr->Stop(loop, 1.0f);
        // Half the time scale needs twice the frames: 30 at scale 1 and 60 at 0.5 both cover half
        // of the one-second fade, bringing 0.8 down to 0.4. The 31 that follow, or 62, go one step
        // of game time past the end.
        h.RunFrames(int(30 / scale)); // half the fade in game time
        EXPECT_NEAR(p->mAS->volume(), 0.4f, 0.02f) << scale;
        EXPECT_TRUE(p->IsPlay()) << scale;
        h.RunFrames(int(31 / scale));
        EXPECT_FALSE(p->IsPlay()) << scale;
        EXPECT_EQ(p->mAS->volume(), 0.0f) << scale;
        // Not restored by the stop; the next hand-out sets it.
        mgr->Play(loop, true, PlayType::OnlyOne);
        EXPECT_EQ(p->mAS->volume(), 0.8f) << scale;
        // A zero fade stops the player within the call, with no frame run in between.
        mgr->Stop(loop, 0);
        EXPECT_FALSE(p->IsPlay()) << scale;
    }
}

TEST_F(Volumes, AnOldFadeDoesNotStopTheNextSoundOfItsPlayer)
{
    std::string brief = Sound("brief.wav", 0.2), loop = Sound("loop.wav", 0.5);
    mgr->Play(brief);
    mgr->Stop(brief, 1.0f);
    // The fade would have lasted until 1.0 s. The loop takes over the same player at 0.3 s and
    // runs to 1.8 s, well past that point, so a leftover fade would have silenced or stopped it.
    h.RunSeconds(0.3); // brief ended by itself in mid-fade
    mgr->Play(loop, true);
    ASSERT_EQ(Players(), 1u);
    h.RunSeconds(1.5);
    EXPECT_TRUE(Player(0)->IsPlay());
    EXPECT_EQ(Player(0)->mAS->volume(), 1.0f);
}

TEST_F(Volumes, StopOnAPathNeverPlayedDoesNothing)
{
    mgr->Stop("Assets/Audio/never.wav", 1.0f);
    // The null list shows that Stop does not create an entry for an unknown path.
    EXPECT_EQ(mgr->GetAllAS("Assets/Audio/never.wav"), nullptr);
    EXPECT_EQ(Players(), 0u);
}

} // namespace
