// The controller's device effects the hero uses: the haptic pulse, the camera kick and the toast.
#include <gtest/gtest.h>

#include "engine/render/virtual_camera.h"
#include "hero_fixture.h"
#include "interfaces/simple_msg.h"

using namespace kest;

namespace
{

// Checks the controller's effects without starting a level: the constructor boots the game, and
// the tests call the controller directly.
class GameHooks : public kht::HeroTest
{
protected:
    GameHooks() { Boot(); }
    int LightPulses() { return Pulses(ksdk::HapticTypes::LightImpact); }
};

TEST_F(GameHooks, PulsesAreSpacedByMoreThanFiftyMillisecondsOfRealTime)
{
    h.RunSeconds(0.1);
    gm().Haptic(int(ksdk::HapticTypes::LightImpact));
    gm().Haptic(int(ksdk::HapticTypes::LightImpact));
    EXPECT_EQ(LightPulses(), 1);
    h.RunFrames(2); // 0.033 s
    gm().Haptic(int(ksdk::HapticTypes::LightImpact));
    EXPECT_EQ(LightPulses(), 1);
    // Four frames after the accepted pulse, but two after the refused one. That this pulse passes
    // shows that a refused call does not restart the spacing.
    h.RunFrames(2); // 0.067 s
    gm().Haptic(int(ksdk::HapticTypes::LightImpact));
    EXPECT_EQ(LightPulses(), 2);
    EXPECT_TRUE(h.log().Contains("haptic LightImpact"));
}

TEST_F(GameHooks, NoPulseWithHapticsOff)
{
    gm().tables.userCfg.SetIsHaptic(false);
    // Longer than the 50 ms spacing, so the missing pulse can be put down to the setting alone.
    h.RunSeconds(0.2);
    gm().Haptic(int(ksdk::HapticTypes::MoreLightImpact));
    EXPECT_TRUE(h.game().Service<ksdk::Haptics>().pulses().empty());
}

TEST_F(GameHooks, TheCameraKickPushesTheFollowTargetAndPutsItBack)
{
    ke::Transform* target = gm().sceneReflection->Get<ke::VirtualCamera>("CMvcam2")->follow.Get();
    ASSERT_NE(target, nullptr);
    // Direction times strength gives the offset: (0.6, -0.8) by 2 is (1.2, -1.6). It applies at
    // once, holds for 0.1 s (still there at 0.083 s) and is gone by 0.117 s.
    gm().ShakeCamWithV3({0.6f, -0.8f, 0}, 2, 0.1f);
    EXPECT_NEAR(target->position().x, 1.2f, 1e-5);
    EXPECT_NEAR(target->position().y, -1.6f, 1e-5);
    h.RunFrames(5); // 0.083 s
    EXPECT_NEAR(target->position().x, 1.2f, 1e-5);
    h.RunFrames(2);
    EXPECT_EQ(target->position(), (ke::Vec3{0, 0, 0}));
}

TEST_F(GameHooks, TipsShowOnOneMessageScreen)
{
    gm().Tip("AD is Not Ready");
    auto* first = gm().UIMgr->GetUIByPath(kUISimpleMsgPath);
    ASSERT_NE(first, nullptr) << "the message screen did not open";
    EXPECT_NE(dynamic_cast<ISimpleMsg*>(first), nullptr);
    // Kept as a value so that the second tip can be compared with the first: an equal GUID means
    // the open screen was reused.
    const int64_t guid = first->GUID;
    gm().Tip("again");
    EXPECT_EQ(gm().UIMgr->GetUIByPath(kUISimpleMsgPath)->GUID, guid);
}

} // namespace
