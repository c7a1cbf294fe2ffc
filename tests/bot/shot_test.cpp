// Drags, waits and scripts: the bot's drag is one the drag screen measures as the pull the plan asked
// for, and what the bot did writes out as a script that runs the same frames.
#include <gtest/gtest.h>

#include <cmath>

#include "bot_game.h"
#include "bot_shot.h"

namespace kbt
{

struct PullCase
{
    const char* name;
    float angle, power;
};

class DragForTest : public ::testing::TestWithParam<PullCase>
{
};

TEST_P(DragForTest, TheMeasuredPullIsThePlannedOneTheOtherWay)
{
    kbot::DragTuning tuning;
    kbot::Shot shot{GetParam().angle, GetParam().power, 0};
    kbot::DragLine line = kbot::DragFor(shot, tuning);
    ke::Vec2 pull = kbot::MeasuredPull(line, tuning.dragThreshold);
    const float want = shot.power / tuning.mouseOffset * 100;
    EXPECT_NEAR(pull.Length(), want, 0.5f);
    // A slingshot: the finger pulls away from where she is to go.
    ke::Vec3 d = kbot::Direction(shot.angle);
    EXPECT_LT(pull.x * d.x + pull.y * d.y, -0.99f * pull.Length());
    EXPECT_EQ(line.from.x, tuning.anchor.x);
    EXPECT_GE(line.frames, 2) << "the finger moves over at least two frames";
}

INSTANTIATE_TEST_SUITE_P(Pulls, DragForTest,
                         ::testing::Values(PullCase{"UpRight", 45, 2.0f},
                                           PullCase{"RightAtFullPower", 0, 4.0f},
                                           PullCase{"LeftAndShort", 180, 0.3f}, PullCase{"Down", 270, 1.0f},
                                           PullCase{"UpLeft", 123.4f, 3.3f}, PullCase{"TinyPull", 359, 0.1f},
                                           PullCase{"BarelyPastTheThreshold", 90, 0.14f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DragStep, NamesTheDragInTheScriptsWords)
{
    kbot::DragLine line{{540, 900}, {421.97f, 782.07f}, 15};
    EXPECT_EQ(kbot::DragStep(line), "drag 540.00 900.00 421.97 782.07 0.250000");
}

TEST(WaitSeconds, RoundsBackToTheSameFramesAsTheScriptRunnerCountsThem)
{
    for (int frames = 0; frames <= 200000; frames += (frames < 1000 ? 1 : 997))
    {
        float seconds = std::stof(kbot::WaitSeconds(frames));
        ASSERT_EQ(std::lround(double(seconds) * 60.0), frames) << kbot::WaitSeconds(frames);
    }
}

TEST(ScriptText, JoinsWaitsAndKeepsTheStepsInOrder)
{
    std::vector<kbot::Action> actions = {{1, ""},  {0, "start-level 2"}, {30, ""},
                                         {12, ""}, {0, "click BtnOk"},   {0, "drag 1 2 3 4 0.25"},
                                         {60, ""}};
    EXPECT_EQ(kbot::ScriptText(actions), "wait 0.016667\nstart-level 2\nwait 0.700000\nclick BtnOk\n"
                                         "drag 1 2 3 4 0.25\nwait 1.000000\n");
}

} // namespace kbt
