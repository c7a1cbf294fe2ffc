// The phone SDK stand-ins: haptic pulses and the native bridge.
#include <gtest/gtest.h>

#include <thread>

#include "sdk/haptics.h"
#include "sdk/native_bridge.h"
#include "support/harness.h"

namespace
{

using ksdk::HapticTypes;

// One pulse must reach three places in call order: the recorded list, the device callback and the
// log.
TEST(Haptics, PulsesAreLoggedRecordedAndSentToTheDevice)
{
    kt::Harness h;
    ksdk::Haptics* haptics = ksdk::Haptics::Current();
    ASSERT_NE(haptics, nullptr);
    std::vector<HapticTypes> played;
    // The device is set before the first pulse, so both pulses reach it and the two lists can be
    // compared with the same expected one.
    haptics->SetDevice([&](HapticTypes t) { played.push_back(t); });
    haptics->Pulse(HapticTypes::LightImpact);
    haptics->Pulse(HapticTypes::MoreLightImpact);
    const std::vector<HapticTypes> want{HapticTypes::LightImpact, HapticTypes::MoreLightImpact};
    EXPECT_EQ(haptics->pulses(), want);
    EXPECT_EQ(played, want);
    EXPECT_TRUE(h.log().Contains("haptic LightImpact"));
    EXPECT_TRUE(h.log().Contains("haptic MoreLightImpact"));
}

TEST(Haptics, EachGameHasItsOwn)
{
    kt::Harness a;
    ksdk::Haptics::Current()->Pulse(HapticTypes::HeavyImpact);
    // A harness makes its game current on its own thread, so the second one runs on another
    // thread. It must not see the first game's pulse, and the join lets it finish before the first
    // game's count is read again.
    std::thread(
        []
        {
            kt::Harness b;
            EXPECT_TRUE(ksdk::Haptics::Current()->pulses().empty());
        })
        .join();
    EXPECT_EQ(ksdk::Haptics::Current()->pulses().size(), 1u);
}

TEST(Haptics, TheLightestKindRumblesLeast)
{
    EXPECT_LT(ksdk::RumbleFor(HapticTypes::MoreLightImpact).strength,
              ksdk::RumbleFor(HapticTypes::LightImpact).strength);
    EXPECT_LT(ksdk::RumbleFor(HapticTypes::LightImpact).strength,
              ksdk::RumbleFor(HapticTypes::HeavyImpact).strength);
    // 99 is cast to a kind that has no name. It yields a duration of 0 and the name "Unknown".
    EXPECT_EQ(ksdk::RumbleFor(HapticTypes(99)).milliseconds, 0);
    EXPECT_STREQ(ksdk::HapticTypeName(HapticTypes(99)), "Unknown");
}

TEST(Haptics, AHeadlessRunConnectsNoRumble)
{
    kt::Harness h;
    // This instance is built directly and is not the harness's current one, so the rumble
    // connection is tried on an object without a device.
    ksdk::Haptics haptics;
    EXPECT_FALSE(ksdk::ConnectControllerRumble(haptics));
    haptics.Pulse(HapticTypes::LightImpact); // no device: only logged and recorded
    EXPECT_EQ(haptics.pulses().size(), 1u);
}

TEST(NativeBridge, CallsAreLoggedAndAnswerNothing)
{
    kt::Harness h;
    ksdk::NativeBridge* bridge = ksdk::NativeBridge::Current();
    ASSERT_NE(bridge, nullptr);
    // The log line holds class, method and arguments, while calls() keeps just "class.method"
    // without the "22".
    EXPECT_EQ(bridge->CallStatic("com.kest.Native", "OnGameStart", {"22"}), "");
    EXPECT_EQ(bridge->calls(), std::vector<std::string>{"com.kest.Native.OnGameStart"});
    EXPECT_TRUE(h.log().Contains("native com.kest.Native.OnGameStart 22"));
}

TEST(NativeBridge, NoGameNoBridge)
{
    // No harness exists in this test, so no game is current and both lookups give null. It also
    // shows that earlier harnesses on this thread left nothing current behind.
    EXPECT_EQ(ksdk::NativeBridge::Current(), nullptr);
    EXPECT_EQ(ksdk::Haptics::Current(), nullptr);
}

} // namespace
