// ClearNoUse: the first ten players always stay, playing ones stay, other idle ones go with their
// clips when no player holds those any more.
#include "audio_mgr_fixture.h"

#include "engine/core/game_object.h"

namespace
{

using Trim = kt::AudioMgrFixture;

TEST_F(Trim, KeepsTheFirstTenAndEveryPlayingPlayer)
{
    struct Case
    {
        const char* name;
        std::string extras; // players after the first ten: '.' idle, 'P' still playing
        size_t left;
    } cases[] = {
        {"twelve idle", "..", 10},
        {"last two playing", "PP", 12},
        {"mixed", "..P.", 11},
        {"only ten", "", 10},
    };
    for (const Case& c : cases)
    {
        // A fresh harness per case keeps the players of earlier cases out of the counts; its
        // loader still reads the fixture's folder, where Sound writes.
        kt::Harness local;
        local.game().SetService(std::make_unique<ke::AssetLoader>(dir));
        ZevBasic::Common::AudioMgr* m =
            ZevBasic::Common::AudioMgr::Create(local.game().Service<ke::AssetLoader>());
        std::string brief = Sound("brief.wav", 0.1), idle = Sound("idle.wav", 0.1),
                    kept = Sound("kept.wav", 5);
        // Ten requests at one moment overlap, so they fill indices 0 to 9 and the extras start at
        // 10. After 0.2 s the 0.1 s sounds are over and the 5 s one still plays. For "..P." that
        // means 14 players, of which three idle ones go and 11 stay.
        for (int i = 0; i < 10; ++i) m->Play(brief);
        for (char e : c.extras) m->Play(e == 'P' ? kept : idle);
        local.RunSeconds(0.2);
        m->ClearNoUse();
        EXPECT_EQ(m->players().size(), c.left) << c.name;
        for (size_t i = 10; i < m->players().size(); ++i) EXPECT_TRUE(m->players()[i]->IsPlay()) << c.name;
        EXPECT_TRUE(m->HasClip(brief)) << c.name;
        EXPECT_FALSE(m->HasClip(idle)) << c.name;
        local.RunFrames(1);
        EXPECT_EQ(m->gameObject()->GetComponents<ke::AudioSource>().size(), c.left) << c.name;
    }
}

TEST_F(Trim, KeptPlayersAreReusedNextLevel)
{
    std::string a = Sound("a.wav", 0.1);
    for (int i = 0; i < 14; ++i) mgr->Play(a);
    h.RunSeconds(0.2);
    mgr->ClearNoUse();
    ASSERT_EQ(Players(), 10u);
    EXPECT_EQ(Held(a), 10u);
    EXPECT_TRUE(mgr->HasClip(a));
    // Ten overlapping requests fit exactly into the ten kept players, so a lost or unusable one
    // would show up as an eleventh.
    for (int i = 0; i < 10; ++i) mgr->Play(a);
    EXPECT_EQ(Players(), 10u);
}

} // namespace
