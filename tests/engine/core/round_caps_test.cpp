// The scene's loops that run until no queued work is left (Starts, deferred destroys, teardown) stop
// after 64 rounds, warn once per scene, and leave the rest for later.
#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "support/harness.h"

namespace
{

// Each link's Start adds the next link to the same object: one more Start queued per round.
struct StartChain : ke::Component
{
    int left = 0;
    int* started = nullptr;
    void Start() override
    {
        ++*started;
        if (left == 0) return;
        auto* next = gameObject()->AddComponent<StartChain>();
        next->left = left - 1;
        next->started = started;
    }
};

// Each link's OnDestroy makes the next link's object, destroyed at once when `destroyNext`, else left
// as a new root.
struct DestroyChain : ke::Component
{
    int left = 0;
    bool destroyNext = true;
    int* destroyed = nullptr;
    void OnDestroy() override
    {
        ++*destroyed;
        if (left == 0) return;
        auto* next = scene().CreateObject("link")->AddComponent<DestroyChain>();
        next->left = left - 1;
        next->destroyNext = destroyNext;
        next->destroyed = destroyed;
        if (destroyNext) scene().Destroy(next->gameObject());
    }
};

constexpr const char* kStartCap = "the Start loop stopped after 64 rounds";
constexpr const char* kDestroyCap = "the deferred-destroy loop stopped after 64 rounds";
constexpr const char* kClearCap = "the teardown loop stopped after 64 rounds";

} // namespace

TEST(RoundCaps, StartsQueuedByStartsGoOnAtTheNextPassAfterOneWarning)
{
    struct Case
    {
        int links; // Starts in the chain; each needs a round
        int startedInFirstPass;
        size_t warnings;
    };
    const Case cases[] = {{64, 64, 0}, {65, 64, 1}, {300, 64, 1}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.links);
        kt::Harness h;
        int started = 0;
        auto* first = h.scene().CreateObject("chain")->AddComponent<StartChain>();
        first->left = k.links - 1;
        first->started = &started;
        h.RunFrames(1); // one pass of pending Starts
        EXPECT_EQ(started, k.startedInFirstPass);
        h.RunFrames(10); // two passes a frame from here on (the fixed step's and the frame's)
        EXPECT_EQ(started, k.links);
        EXPECT_EQ(h.log().Count(kStartCap), k.warnings);
        EXPECT_EQ(h.log().Contains("1 component(s) start at the next pass"), k.warnings > 0);
    }
}

TEST(RoundCaps, DestroysQueuedByDestroysAreFinalisedAtTheNextFlushAfterOneWarning)
{
    const std::pair<int, size_t> cases[] = {{64, 0}, {65, 1}, {200, 1}}; // links, warnings
    for (auto [links, warnings] : cases)
    {
        SCOPED_TRACE(links);
        kt::Harness h;
        int destroyed = 0;
        auto* first = h.scene().CreateObject("link")->AddComponent<DestroyChain>();
        first->left = links - 1;
        first->destroyed = &destroyed;
        h.scene().Destroy(first->gameObject());
        h.RunFrames(1);
        EXPECT_EQ(destroyed, std::min(links, 64));
        h.RunFrames(3);
        EXPECT_EQ(destroyed, links);
        EXPECT_EQ(h.scene().ObjectCount(), 0u);
        EXPECT_EQ(h.log().Count(kDestroyCap), warnings);
        EXPECT_EQ(h.log().Contains("1 object(s) and 0 component(s) are finalised at the next flush"),
                  warnings > 0);
    }
}

TEST(RoundCaps, TeardownOfObjectsThatMakeNewRootsStopsAfterOneWarning)
{
    kt::Harness h;
    int destroyed = 0;
    auto* first = h.scene().CreateObject("link")->AddComponent<DestroyChain>();
    first->left = 99;
    first->destroyNext = false;
    first->destroyed = &destroyed;
    h.scene().Clear();
    EXPECT_EQ(destroyed, 64);
    EXPECT_EQ(h.scene().roots().size(), 1u);
    EXPECT_TRUE(h.log().Contains("1 root object(s) are left"));
    h.scene().Clear(); // the other 36 links: no second warning
    EXPECT_EQ(destroyed, 100);
    EXPECT_EQ(h.scene().ObjectCount(), 0u);
    EXPECT_EQ(h.log().Count(kClearCap), 1u);
}
