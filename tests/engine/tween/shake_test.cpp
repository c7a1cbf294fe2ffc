// Shakes and punches: seeded repeatability, bounds, fading, and the return to the start value.
#include "tween_fixture.h"

using namespace kt;
namespace tw = ke::tween;

namespace
{

/// The local positions of a shaken object, frame by frame, in a fresh game with `seed`.
std::vector<ke::Vec3> ShakeRun(uint64_t seed)
{
    // A harness of its own gives each run a random source that starts from the seed, so no earlier
    // draw can shift the result.
    Harness local({seed});
    ke::Transform* t = local.scene().CreateObject("Cam")->transform();
    t->SetLocalPosition({1, 2, 3});
    tw::ShakePosition(t, 0.5f, ke::Vec3{0.4f, 0.2f, 0});
    std::vector<ke::Vec3> out;
    // The shake lasts 30 frames; the 10 extra ones show that the object stays at its start
    // position afterwards.
    for (int i = 0; i < 40; ++i)
    {
        local.RunFrames(1);
        out.push_back(t->localPosition());
    }
    return out;
}

TEST(Shake, RepeatsWithTheSameSeedAndDiffersWithAnother)
{
    std::vector<ke::Vec3> a = ShakeRun(42), b = ShakeRun(42), c = ShakeRun(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.back(), (ke::Vec3{1, 2, 3})) << "it ends where it started";
    float early = 0, late = 0, maxX = 0, maxY = 0;
    // Just the 30 shaking frames are measured. Fading is judged by comparing the summed offsets of
    // the first ten frames with those of the last ten.
    for (size_t i = 0; i < 30; ++i)
    {
        ke::Vec3 d = a[i] - ke::Vec3{1, 2, 3};
        maxX = std::max(maxX, std::fabs(d.x));
        maxY = std::max(maxY, std::fabs(d.y));
        EXPECT_EQ(d.z, 0) << "no strength on z";
        if (i < 10) early += d.Length();
        if (i >= 20) late += d.Length();
    }
    EXPECT_LE(maxX, 0.4f + 1e-5);
    EXPECT_LE(maxY, 0.2f + 1e-5);
    // The upper bounds alone would also pass for an object that never moved.
    EXPECT_GT(maxX + maxY, 0.15f) << "it does shake";
    EXPECT_LT(late, early) << "it fades out";
}

TEST_F(TweenTest, ShakesDrawFromTheGamesRandomSource)
{
    ke::Random fresh(1);
    // The first draw of a generator seeded with 1 is what the game must still return after the
    // shake is made, which relies on the fixture's harness starting from that same seed.
    float expected = fresh.Range(0.0f, 360.0f);
    ke::Transform* t = Obj();
    tw::ShakeRotation(t, 0.5f, ke::Vec3{0, 0, 30});
    EXPECT_EQ(h.game().random.Range(0.0f, 360.0f), expected) << "nothing is drawn before the shake starts";
    h.game().random.Seed(1);
    h.RunFrames(1);
    EXPECT_NE(h.game().random.Range(0.0f, 360.0f), fresh.Range(0.0f, 360.0f)) << "the shake took its draws";
}

TEST_F(TweenTest, RotationAndScaleShakesReturnToTheirStart)
{
    ke::Transform* rot = Obj("Rot");
    rot->SetLocalEulerAngles({0, 0, 20});
    ke::Quat before = rot->localRotation();
    ke::Transform* scl = Obj("Scale");
    scl->SetLocalScale({2, 2, 1});
    tw::ShakeRotation(rot, 0.5f, ke::Vec3{0, 0, 30}, 10, 90, false);
    tw::ShakeScale(scl, 0.5f, 0.5f);
    float maxTurn = 0;
    // Stops one frame short of the 30 frame shake, so that the single frame run after the loop is
    // the one that must restore the start values.
    for (int i = 0; i < 29; ++i)
    {
        h.RunFrames(1);
        // Euler angles wrap at 360, so the turn is folded around the start of 20: a reading of 350
        // gives 870, then 150 after fmod, then -30.
        float turn = std::fmod(rot->localEulerAngles().z - 20 + 540, 360.0f) - 180; // in [-180, 180)
        maxTurn = std::max(maxTurn, std::fabs(turn));
        EXPECT_NEAR(rot->localEulerAngles().x, 0, 1e-3);
    }
    EXPECT_GT(maxTurn, 5.0f);
    EXPECT_LE(maxTurn, 30.01f);
    h.RunFrames(1);
    EXPECT_NEAR(rot->localEulerAngles().z, 20, 1e-3);
    // A quaternion and its negative are the same rotation, so the sign of w is ignored.
    EXPECT_NEAR(std::fabs(rot->localRotation().w), std::fabs(before.w), 1e-5);
    EXPECT_EQ(scl->localScale(), (ke::Vec3{2, 2, 1}));
}

TEST_F(TweenTest, APunchSwingsOutAndSettlesBack)
{
    struct Case
    {
        const char* name;
        float elasticity;
        bool goesUnder; // swings to the other side of the start
    };
    const Case cases[] = {{"elastic", 1, true}, {"stiff", 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ke::Transform* button = Obj(c.name);
        tw::PunchScale(button, ke::Vec3{0.2f, 0.2f, 0}, 0.4f, 10, c.elasticity);
        // Both extremes begin at the resting scale, so lo drops below 1 only if the punch really
        // swings to the other side.
        float lo = 1, hi = 1;
        // 24 frames are exactly the 0.4 s of the punch, so the last one must land on the start
        // scale.
        for (int i = 0; i < 24; ++i)
        {
            h.RunFrames(1);
            lo = std::min(lo, button->localScale().x);
            hi = std::max(hi, button->localScale().x);
            EXPECT_EQ(button->localScale().z, 1);
        }
        EXPECT_GT(hi, 1.12f);
        EXPECT_LE(hi, 1.2f + 1e-5);
        EXPECT_EQ(lo < 1 - 1e-4, c.goesUnder);
        EXPECT_EQ(button->localScale(), (ke::Vec3{1, 1, 1}));
    }
}

} // namespace
