// The start sequence and the scene skeleton.
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/audio_mgr.h"
#include "game/game_const.h"
#include "game_fixture.h"

namespace kgt
{

using kest::GameStatus;

// Boots the game and checks what the start leaves behind: the hall as state and screen, the
// default items, the names under which the scene's objects are found and the main camera. Tests
// that need a missing asset remove it before the boot, and those about later steps run the clock
// on. The last test uses no fixture and looks only at the address of the ad rules.
TEST_F(GameTest, StartEntersTheHallInTheMainMode)
{
    Boot();
    EXPECT_EQ(gm().gameStatus(), GameStatus::Hall);
    EXPECT_EQ(gm().gameMode, kest::GameMode::Main);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Hall}));
    EXPECT_EQ(flow(), (std::vector<std::string>{"open hall"}));
    ASSERT_NE(gm().UIMgr, nullptr);
    EXPECT_TRUE(gm().UIMgr->usable());
    ZevBasic::UI::UIBase* hall = gm().UIMgr->GetUIByPath(kest::ui_paths::UIHall_Real);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->transform()->parent(), gm().UIMgr->GetUIParent(ZevBasic::UI::UIType::WindowUI));
    EXPECT_TRUE(gm().AudioMgr);
    EXPECT_NE(gm().StatisticsManager, nullptr);
    EXPECT_EQ(gm().tables.taskCfg.taskStructs.size(), 21u); // the fixture tables
}

TEST_F(GameTest, DefaultItemsAreOwnedFromTheFifthOfASecond)
{
    Boot();
    kest::GameTables& t = gm().tables;
    // True only when all five rows are unlocked. The check before the wait therefore shows that at
    // least one is still locked, and the one after it that none is.
    auto owned = [&]
    {
        return t.skinCfg.SkinStructs[0].isUnLock() && t.weaponCfg.SkinStructs[0].isUnLock() &&
               t.weaponCfg.SkinStructs[40].isUnLock() && t.weaponEffectCfg.SkinStructs[0].isUnLock() &&
               t.weaponEffectCfg.SkinStructs[9].isUnLock();
    };
    EXPECT_FALSE(owned());
    // A quarter of a second takes the game past the unlock step at 0.2 s.
    h.RunSeconds(0.25);
    EXPECT_TRUE(owned());
    // A row outside the default set shows that the step does not open the whole table.
    EXPECT_FALSE(t.weaponCfg.SkinStructs[1].isUnLock());
    // The after-boss queue is stored from the user record at the first start.
    EXPECT_TRUE(t.afterBossRewardCfg.isLoadCfg());
    // The fallback 0 would come back if nothing had been stored, so a queue with entries proves
    // the write.
    EXPECT_EQ(kest::GetStoredInt(kest::keys::KeysListCount, 0), int(t.userCfg.AfterBossRewardStr.size()));
}

TEST_F(GameTest, SceneNamesItsObjects)
{
    Boot();
    kest::SceneReflection* r = gm().sceneReflection.Get();
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->Get<ke::VirtualCamera>("OverCam"), nullptr);
    EXPECT_NE(r->Get<ke::VirtualCamera>("CMvcam2"), nullptr);
    EXPECT_NE(r->Get<ke::Camera>("UICam"), nullptr);
    EXPECT_NE(r->Get<ke::RectTransform>("Canvas"), nullptr);
    EXPECT_NE(r->Get<ke::GameObject>("Light"), nullptr);
    EXPECT_NE(r->Get<ke::SpriteRenderer>("joyPoint"), nullptr);
    EXPECT_NE(r->Get<ke::Transform>("JoyFBLine"), nullptr);
    // Two ways to get null: a key that is not listed, and a listed object without the component
    // asked for.
    EXPECT_EQ(r->Get<ke::GameObject>("NoSuchKey"), nullptr);
    EXPECT_EQ(r->Get<ke::Camera>("Light"), nullptr);
    EXPECT_NE(h.scene().Find("GameScene"), nullptr);
    EXPECT_NE(h.scene().Find("Scene/Canvas/Main"), nullptr);
    // The UI manager works with the main camera, which is a different one from the camera listed
    // as UICam.
    EXPECT_EQ(gm().UIMgr->UICamera.Get(), ke::Camera::main());
    EXPECT_NE(ke::Camera::main(), r->Get<ke::Camera>("UICam"));
    EXPECT_EQ(ui.Text("Version"), kest::VersionText());
    EXPECT_EQ(kest::VersionText(), std::string("V") + kest::ApplicationVersion() + "_K22_P2");
}

TEST_F(GameTest, DuplicateReflectionKeyKeepsTheFirst)
{
    Boot();
    kest::SceneReflection* r = gm().sceneReflection.Get();
    ke::GameObject* light = r->GetObject("Light");
    // The second "Light" points to another object, so the lookup would change if the later entry
    // won. Init runs again to take in the added entry.
    r->reflectObject.push_back({"Light", h.scene().Find("GameScene")});
    r->Init();
    EXPECT_EQ(r->GetObject("Light"), light);
    EXPECT_TRUE(h.log().Contains("\"Light\" is listed twice"));
}

TEST_F(GameTest, MissingHallLeavesTheGameInTheHall)
{
    RemoveAsset(kest::ui_paths::UIHall_Real);
    Boot();
    // The state is entered even though its screen cannot open.
    EXPECT_EQ(gm().gameStatus(), GameStatus::Hall);
    EXPECT_TRUE(h.log().Contains("UIHall_Real.prefab"));
    // A second on the clock shows that no later step opens a screen after all.
    h.RunSeconds(1);
    EXPECT_TRUE(gm().UIMgr->openScreens().empty());
}

TEST(GameConstTest, AdRuleAddressIsFormattedOnce)
{
    std::vector<std::string> urls = kest::GameConst::ADCfgUrl();
    ASSERT_EQ(urls.size(), 1u);
    // Only the end of the address is compared, so the part before it may change without breaking
    // this test.
    EXPECT_NE(urls[0].find("/Config/22/2/ADRuleCfg_Android.json"), std::string::npos) << urls[0];
}

} // namespace kgt
