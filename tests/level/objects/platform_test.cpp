// Moving platforms: the shuttle between the two ends, and platforms that stay.
#include <cmath>

#include "engine/physics/rigidbody2d.h"
#include "level/disappear_btn_item.h"
#include "level/up_down_item.h"
#include "objects_fixture.h"

namespace klo
{

using kest::UpDownItem;

constexpr const char* kUpDownPath = "Assets/KestGame/Resources/Game/Level/UpDown.prefab";

class PlatformTest : public ObjectsTest
{
};

// Follows one full round, bottom to top and back, sampling the body at each check. The result of
// RunUntil is not used: if the 12 seconds run out, the flags below show which end was missed.
TEST_F(PlatformTest, APlatformShuttlesBetweenItsEndsAtItsSpeed)
{
    Play(Platform);
    UpDownItem* lift = Get<UpDownItem>("UpDown");
    ASSERT_NE(lift, nullptr);
    EXPECT_NEAR(ke::Distance(lift->orgin, {1.0f, -3.15f}), 0, 1e-5f);
    EXPECT_NEAR(ke::Distance(lift->end, {1.0f, 1.85f}), 0, 1e-5f);
    ke::Rigidbody2D* body = lift->body.Get();
    bool sawTop = false, sawBottomAgain = false;
    float lowest = 1e9f, highest = -1e9f;
    ke::Vec2 was = body->position();
    // The longest move between two samples. Waiting or turning only makes smaller moves, so these
    // do not disturb it.
    double maxStep = 0;
    RunUntil(
        [&]
        {
            const ke::Vec2 at = body->position();
            maxStep = std::max(maxStep, double(ke::Distance(at, was)));
            was = at;
            lowest = std::min(lowest, at.y), highest = std::max(highest, at.y);
            if (ke::Distance(at, lift->end) < 1e-4f) sawTop = true;
            // Counts only after the top was seen; the platform starts near this end, and the run
            // would otherwise stop at once.
            if (sawTop && ke::Distance(at, lift->orgin) < 1e-4f) sawBottomAgain = true;
            return sawBottomAgain;
        },
        12);
    EXPECT_TRUE(sawTop && sawBottomAgain) << "it turns at both ends";
    EXPECT_GE(lowest, lift->orgin.y - 1e-4f);
    EXPECT_LE(highest, lift->end.y + 1e-4f);
    EXPECT_NEAR(maxStep, lift->speed * 0.02, 1e-3) << "one physics step's travel at most";
}

TEST_F(PlatformTest, APlatformWithEqualEndsStays)
{
    Play(Tnt);
    // With offsets of 0 the one end is the spawn point, (-2, 4); with 1.5 it is (-0.5, 4), so the
    // platform first has to travel there.
    for (ke::Vec2 ends : {ke::Vec2{0, 0}, ke::Vec2{1.5f, 0}})
    {
        SCOPED_TRACE(ends.x);
        ke::GameObject* go = Spawn(kUpDownPath, {-2, 4, 0});
        ASSERT_NE(go, nullptr);
        auto* p = go->GetComponent<UpDownItem>();
        // Set before any frame has run, as the platform works out its ends from these offsets when
        // it starts.
        p->orginPos = p->targetPos = ends;
        h.RunSeconds(2);
        const ke::Vec2 at = p->body->position();
        // Equal ends leave no direction between them, and normalizing a zero length could put NaN
        // into the position.
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        EXPECT_NEAR(ke::Distance(at, ke::Vec2{-2, 4} + ends), 0, 1e-4f) << "it goes to its one end and stays";
        h.RunSeconds(0.5);
        // Compared exactly: once there it may not tremble around its end.
        EXPECT_EQ(p->body->position(), at);
    }
}

TEST_F(PlatformTest, TheRemovalSwitchsEndsCountFromItsPlatformsStart)
{
    Play(Tnt);
    ke::GameObject* go = Spawn("Assets/KestGame/Resources/Game/Level/DisappearBtn.prefab", {-3, 4, 0});
    ASSERT_NE(go, nullptr);
    auto* sw = go->GetComponent<kest::DisappearBtnItem>();
    // Moves the platform away from the switch before the first frame. The switch stands at (-3,
    // 4), so its platform starts at (-2.5, 5), and ends counted from the switch itself would be
    // off by (0.5, 1).
    sw->body->transform()->SetLocalPosition({0.5f, 1, 0});
    h.RunFrames(1);
    EXPECT_NEAR(ke::Distance(sw->orgin, ke::Vec2(-2.5f, 5) + sw->orginPos), 0, 1e-5f);
    EXPECT_NEAR(ke::Distance(sw->end, ke::Vec2(-2.5f, 5) + sw->targetPos), 0, 1e-5f);
    EXPECT_TRUE(RunUntil([&] { return ke::Distance(sw->body->position(), sw->end) < 1e-4f; }, 3))
        << "it rides to its far end";
}

} // namespace klo
