// The built game: every sound path the game names loads from the generated assets and plays.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_clip.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "support/harness.h"

namespace
{

TEST(GameSounds, EveryNamedSoundLoadsAndPlays)
{
    kt::Harness h;
    ke::AssetLoader& loader = h.game().Service<ke::AssetLoader>(); // the game's asset folder
    ZevBasic::Common::AudioMgr* mgr = ZevBasic::Common::AudioMgr::Create(loader);
    std::vector<std::string> all = ZevBasic::Common::AllAudioClips();
    // The exact count stops the test when a path is dropped from or added to the list, as a
    // shorter list would let the loop pass on fewer sounds.
    ASSERT_EQ(all.size(), 23u);
    std::set<std::vector<uint8_t>> distinct;
    for (const std::string& path : all)
    {
        std::string error;
        auto clip = loader.TryLoad<ke::AudioClip>(path, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->length(), 0.05) << path;
        EXPECT_LT(clip->length(), 10.0) << path;
        // The set compares whole file contents, so two paths that load the same bytes collapse
        // into one entry and the size check after the loop fails.
        distinct.insert(clip->wav());
        mgr->Play(path);
        EXPECT_TRUE(mgr->GetAllAS(path)->front()->IsPlay()) << path;
    }
    EXPECT_EQ(distinct.size(), all.size());
    EXPECT_EQ(h.log().Count("no audio:"), 0u);
}

TEST(GameSounds, DeathCriesAreNumberedOneToSeven)
{
    EXPECT_EQ(ZevBasic::Common::EnemyDieClip(3), "Assets/KestGame/Resources/Game/Audio/Die_3.mp3");
    ke::Random random(5);
    std::set<std::string> drawn;
    // A fixed seed makes the 300 draws repeatable. Comparing whole sets catches both a number
    // outside 1 to 7 and a number that never comes up.
    for (int i = 0; i < 300; ++i) drawn.insert(ZevBasic::Common::RandomEnemyDieClip(random));
    std::set<std::string> expected;
    for (int n = 1; n <= 7; ++n) expected.insert(ZevBasic::Common::EnemyDieClip(n));
    EXPECT_EQ(drawn, expected);
}

} // namespace
