// How AudioMgr hands out players: overlap, restart, reuse of idle players in list order, and the clip
// cache that follows the players' paths.
#include "audio_mgr_fixture.h"

#include "engine/core/game_object.h"

namespace
{

using ZevBasic::Common::AudioType;
using ZevBasic::Common::PlayType;
using PlayerChoice = kt::AudioMgrFixture;

TEST_F(PlayerChoice, CreateMakesTheManagerObject)
{
    ke::GameObject* go = h.scene().Find("AudioMgr");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<ZevBasic::Common::AudioMgr>(), mgr);
}

TEST_F(PlayerChoice, TwoNoLimitRequestsOverlapOnTwoPlayersSharingOneClip)
{
    std::string a = Sound("a.wav", 1.0);
    mgr->Play(a);
    h.clock().Skip(0.3);
    mgr->Play(a);
    ASSERT_EQ(Players(), 2u);
    EXPECT_TRUE(Player(0)->IsPlay());
    EXPECT_TRUE(Player(1)->IsPlay());
    EXPECT_EQ(Held(a), 2u);
    EXPECT_EQ(mgr->ClipCount(), 1u);
    EXPECT_EQ(loader->CachedCount(), 1u);
}

TEST_F(PlayerChoice, OnlyOneRestartsTheHolderAndKeepsItsChannel)
{
    std::string a = Sound("a.wav", 1.0);
    mgr->Play(a, false, PlayType::NoLimit, AudioType::effect);
    h.clock().Skip(0.4);
    mgr->Play(a, false, PlayType::OnlyOne, AudioType::back);
    ASSERT_EQ(Players(), 1u);
    EXPECT_TRUE(Player(0)->IsPlay());
    EXPECT_NEAR(Player(0)->mAS->time(), 0.0, 1e-9);
    EXPECT_EQ(Player(0)->aType, AudioType::effect);
    EXPECT_EQ(*mgr->ChannelOf(a), AudioType::back);
    // With no holder, OnlyOne picks a player like NoLimit.
    std::string b = Sound("b.wav", 1.0);
    mgr->Play(b, false, PlayType::OnlyOne);
    EXPECT_EQ(Players(), 2u);
    EXPECT_EQ(Held(b), 1u);
}

TEST_F(PlayerChoice, IdlePlayersAreReusedInListOrder)
{
    std::string shortA = Sound("a.wav", 0.2), longB = Sound("b.wav", 1.0), shortC = Sound("c.wav", 0.2);
    mgr->Play(shortA);
    mgr->Play(longB);
    mgr->Play(shortC);
    ASSERT_EQ(Players(), 3u);
    h.RunSeconds(0.3);
    std::string d = Sound("d.wav", 0.2);
    mgr->Play(d);
    EXPECT_EQ(Players(), 3u);
    EXPECT_EQ(Player(0)->clipName, d);
    mgr->Play(d);
    EXPECT_EQ(Player(2)->clipName, d);
    mgr->Play(d);
    EXPECT_EQ(Players(), 4u);
}

TEST_F(PlayerChoice, AClipIsReleasedWhenItsLastPlayerMovesToAnotherPath)
{
    std::string a = Sound("a.wav", 0.2), b = Sound("b.wav", 0.2);
    mgr->Play(a);
    mgr->Play(a);
    h.RunSeconds(0.3);
    mgr->Play(b); // player 0 leaves a; player 1 still holds it
    EXPECT_TRUE(mgr->HasClip(a));
    mgr->Play(b); // the last holder of a leaves it
    EXPECT_FALSE(mgr->HasClip(a));
    ASSERT_NE(mgr->GetAllAS(a), nullptr); // the empty list stays
    EXPECT_EQ(Held(a), 0u);
    EXPECT_EQ(loader->CachedCount(), 1u); // only b is loaded now
    h.RunSeconds(0.3);
    mgr->Play(b); // handed out again for its own path: b stays cached
    EXPECT_TRUE(mgr->HasClip(b));
    EXPECT_EQ(Players(), 2u);
}

TEST_F(PlayerChoice, OneShotPlaysOnAPlayerChosenAsNoLimit)
{
    std::string a = Sound("a.wav", 1.0);
    mgr->Play(a, false, PlayType::OnShot);
    mgr->Play(a, false, PlayType::OnShot);
    ASSERT_EQ(Players(), 2u);
    EXPECT_TRUE(Player(0)->IsPlay());
    EXPECT_TRUE(Player(1)->IsPlay());
    h.RunSeconds(1.1);
    EXPECT_FALSE(Player(0)->IsPlay());
}

TEST_F(PlayerChoice, LoopingMusicPlaysOnAndRestartsInPlace)
{
    std::string bgm = Sound("bgm.wav", 0.5);
    mgr->Play(bgm, true, PlayType::OnlyOne, AudioType::back);
    h.RunSeconds(1.75);
    ASSERT_EQ(Players(), 1u);
    EXPECT_TRUE(Player(0)->IsPlay());
    EXPECT_NEAR(Player(0)->mAS->time(), 0.25, 1e-6);
    mgr->Play(bgm, true, PlayType::OnlyOne, AudioType::back);
    EXPECT_EQ(Players(), 1u);
    EXPECT_NEAR(Player(0)->mAS->time(), 0.0, 1e-9);
    EXPECT_EQ(mgr->ChannelPlayers(AudioType::back)->size(), 1u);
}

TEST_F(PlayerChoice, AMissingSoundIsReportedOncePerPathAndRetried)
{
    std::string missing = "Assets/Audio/missing.wav", other = "Assets/Audio/other.wav";
    mgr->Play(missing);
    mgr->Play(missing);
    mgr->Play(other);
    EXPECT_EQ(h.log().Count("no audio:" + missing), 1u);
    EXPECT_EQ(h.log().Count("no audio:" + other), 1u);
    EXPECT_EQ(h.log().Count("no audio:"), 2u);
    EXPECT_TRUE(h.log().Contains((dir / "Audio/missing.wav").string()));
    EXPECT_EQ(Players(), 0u);
    EXPECT_EQ(mgr->ClipCount(), 0u);
    EXPECT_EQ(mgr->GetAllAS(missing), nullptr);
    // Nothing was cached, so the next request tries again.
    Sound("missing.wav", 0.5);
    mgr->Play(missing);
    ASSERT_EQ(Players(), 1u);
    EXPECT_TRUE(Player(0)->IsPlay());
}

TEST_F(PlayerChoice, DestroyAllReleasesEveryClipAndTheObject)
{
    mgr->Play(Sound("a.wav", 1.0));
    mgr->Play(Sound("b.wav", 1.0));
    mgr->DestroyAll();
    EXPECT_EQ(mgr->ClipCount(), 0u);
    EXPECT_EQ(h.scene().Find("AudioMgr"), nullptr);
    h.RunFrames(1); // the players go with the object at the end of the frame
    EXPECT_EQ(loader->CachedCount(), 0u);
    EXPECT_EQ(silent().VoiceCount(), 0);
}

} // namespace
