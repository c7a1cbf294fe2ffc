// The chest and weapon rooms.
#include "game_fixture.h"

namespace kgt
{

using kest::GameMode;
using kest::GameStatus;

// Takes the controller from a loaded level into the weapon room or the chest room and compares the
// recorded states and the flow log. A room that opens is held in taskReward until RewardOver,
// which closes its screen, destroys it and loads the next level. When there is nothing to offer,
// or a room or screen is missing, the states must run on to the next load by themselves. The
// fixture's helper empties the shop by marking the weapons as owned.
class RewardTest : public GameTest
{
protected:
    /// Every weapon owned: the shop has nothing to offer.
    void OwnEveryWeapon()
    {
        for (auto& w : gm().tables.weaponCfg.SkinStructs) w.SetIsUnLock(true);
    }
};

TEST_F(RewardTest, WeaponRoomWithNothingToShowGoesOnToTheNextLevel)
{
    Boot();
    OwnEveryWeapon();
    EnterMainLevel(0);
    gm().SwitchToGameStatus(GameStatus::RewardWeapon);
    EXPECT_EQ(states,
              (std::vector<GameStatus>{GameStatus::RewardWeapon, GameStatus::Over, GameStatus::Loading}));
    // The run passes through both RewardWeapon and Over, yet the level may be left only once.
    EXPECT_EQ(std::count(flow().begin(), flow().end(), "main OnExit collider=off body=kinematic"), 1);
    EXPECT_FALSE(gm().taskReward);

    // The mode decides which states follow: here Over_FB and Loading_FB instead of Over and
    // Loading.
    gm().gameMode = GameMode::FBmode;
    gm().SwitchToGameStatus(GameStatus::Loading_FB);
    // Drops the Loading_FB just recorded, so the list below starts with the switch under test.
    states.clear();
    gm().SwitchToGameStatus(GameStatus::RewardWeapon);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::RewardWeapon, GameStatus::Over_FB,
                                               GameStatus::Loading_FB}));
}

TEST_F(RewardTest, WeaponRoomOpensTheShopUntilRewardOver)
{
    Boot();
    // With nothing to offer, the room would be skipped as in the test above, so this is checked
    // first.
    ASSERT_TRUE(gm().tables.weaponCfg.IsShowWeaponShop(GameMode::Main));
    EnterMainLevel(0);
    gm().SwitchToGameStatus(GameStatus::RewardWeapon);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::RewardWeapon}));
    EXPECT_EQ(flow(), (std::vector<std::string>{"close hud", "main OnExit collider=off body=kinematic",
                                                "open shop"}));
    ASSERT_TRUE(gm().taskReward);
    // A second reference to the room, kept across the switch. Afterwards it shows that the object
    // itself is gone, while the check on taskReward shows that the controller let go of it.
    ke::Ref<ke::GameObject> room = gm().taskReward;
    EXPECT_EQ(room->name(), "ChestWeapon(Clone)");

    flow().clear();
    gm().SwitchToGameStatus(GameStatus::RewardOver);
    EXPECT_EQ(states.back(), GameStatus::Loading);
    // The index has not moved since EnterMainLevel(0), so the load creates GameTest_01 again.
    EXPECT_EQ(flow(), (std::vector<std::string>{"close shop", "open hud", "main OnEnter",
                                                "main CreatTask GameTest_01"}));
    EXPECT_FALSE(room);
    EXPECT_FALSE(gm().taskReward);
}

TEST_F(RewardTest, MissingWeaponRoomEndsTheLevelThroughItsOverState)
{
    // Removed before the boot, so the game never gets to load it.
    RemoveAsset(kest::room_paths::ChestWeapon);
    Boot();
    EnterMainLevel(0);
    gm().SwitchToGameStatus(GameStatus::RewardWeapon);
    EXPECT_EQ(states,
              (std::vector<GameStatus>{GameStatus::RewardWeapon, GameStatus::Over, GameStatus::Loading}));
    // The room fails after the level was left, and the Over state that follows must not leave it
    // again.
    EXPECT_EQ(std::count(flow().begin(), flow().end(), "main OnExit collider=off body=kinematic"), 1);
    EXPECT_TRUE(h.log().Contains("no weapon room"));
}

TEST_F(RewardTest, ChestRoomThenTheNextLevel)
{
    Boot();
    EnterMainLevel(0);
    gm().SwitchToGameStatus(GameStatus::Reward);
    EXPECT_EQ(flow(), (std::vector<std::string>{"close hud", "main OnExit collider=off body=kinematic",
                                                "open reward"}));
    ke::Ref<ke::GameObject> room = gm().taskReward;
    ASSERT_TRUE(room);
    EXPECT_EQ(room->name(), "ChestTreasure(Clone)");
    states.clear();
    gm().SwitchToGameStatus(GameStatus::RewardOver);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::RewardOver, GameStatus::Loading}));
    EXPECT_FALSE(room);
    EXPECT_TRUE(Logged("close reward"));
}

TEST_F(RewardTest, MissingChestRoomOrScreenGoesOnToRewardOver)
{
    for (const char* missing : {kest::ui_paths::UIReward, kest::room_paths::ChestTreasure})
    {
        SCOPED_TRACE(missing);
        // Each case needs its own game and files, because the asset has to be missing before the
        // boot. The fixture's harness is not booted here.
        kt::Harness local;
        std::vector<GameStatus> s;
        std::filesystem::path dir =
            MakeAssetRoot(std::string("reward_") + std::to_string(std::strlen(missing)));
        // Cuts the seven characters of "Assets/", since dir already stands for that folder.
        std::filesystem::remove(dir / std::string(missing).substr(7));
        PrepareGame(local, dir, s);
        ASSERT_TRUE(BootGame(local));
        kest::GameMain& g = *kest::GameMain::Ins();
        g.SwitchToGameStatus(GameStatus::Loading);
        s.clear();
        g.SwitchToGameStatus(GameStatus::Reward);
        EXPECT_EQ(s,
                  (std::vector<GameStatus>{GameStatus::Reward, GameStatus::RewardOver, GameStatus::Loading}));
        EXPECT_FALSE(g.taskReward);
        // When only the screen is missing, a room made before the failure must not stay in the
        // scene.
        EXPECT_EQ(local.scene().Find("ChestTreasure(Clone)"), nullptr);
        std::filesystem::remove_all(dir);
    }
}

TEST_F(RewardTest, ModeOutsideTheEnumEndsTheRewardStates)
{
    Boot();
    EnterMainLevel(0);
    // Set after the level has loaded in the main mode. No reward state has a follow-up for the
    // value 7, so both switches are recorded and nothing is chained to them.
    gm().gameMode = static_cast<GameMode>(7);
    gm().SwitchToGameStatus(GameStatus::RewardWeapon);
    gm().SwitchToGameStatus(GameStatus::RewardOver);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::RewardWeapon, GameStatus::RewardOver}));
}

} // namespace kgt
