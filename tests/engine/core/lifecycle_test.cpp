/*
 * Pins down when the scene calls a component's lifecycle methods and in what order. Probes write
 * "tag:Callback" lines into a log, and the tests compare that log after creating, activating,
 * disabling or destroying objects and running frames. Awake, OnEnable and OnDisable are recorded
 * during the call that causes them, while Start and the updates need a frame. Destroying empties
 * references at once but leaves OnDisable and OnDestroy to the end of the frame. A log must be
 * declared before its harness, because probes write to it during teardown.
 */
#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "probe.h"
#include "support/harness.h"

using kt::Probe;
using Log = std::vector<std::string>;

namespace
{

// Creates an inactive object, attaches a probe, then activates it so every call is recorded.
Probe* MakeProbe(ke::Scene& s, Log& log, const std::string& tag, ke::Transform* parent = nullptr)
{
    // On an active object Awake would run inside AddComponent, before AddProbe has set the log and
    // tag, and would go unrecorded.
    ke::GameObject* go = s.CreateObject(tag, parent, false);
    Probe* p = kt::AddProbe(go, log, tag);
    go->SetActive(true);
    return p;
}

// Keeps the lines that contain the text, in order. The colon matters: ":Update" matches "a:Update"
// but not "a:LateUpdate", while "Update" would match both.
Log Only(const Log& log, const std::string& what)
{
    Log out;
    for (auto& l : log)
        if (l.find(what) != std::string::npos) out.push_back(l);
    return out;
}

} // namespace

TEST(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate)
{
    Log log; // outlives the harness: teardown still records
    kt::Harness h;
    MakeProbe(h.scene(), log, "a");
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    h.RunFrames(2); // frame 1 has no fixed step (1/60 < 0.02), frame 2 has one
    // By frame 2 the clock has gained 2/60 = 0.033 s, more than the 0.02 s step, so one
    // FixedUpdate runs ahead of that frame's Update.
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:FixedUpdate",
                        "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, CreatorSetsFieldsBeforeStart)
{
    Log log; // outlives the harness: teardown still records
    kt::Harness h;
    auto* go = h.scene().CreateObject("x");
    // The object is active, so Awake and OnEnable run in this call while the probe has no log.
    // That is why the first line recorded is Start.
    auto* p = go->AddComponent<Probe>();
    p->out = &log;
    p->tag = "late"; // set after Awake, before Start
    h.RunFrames(1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "late:Start");
}

TEST(Lifecycle, InactiveChildAwakesWhenItFirstBecomesActive)
{
    Log log; // outlives the harness: teardown still records
    kt::Harness h;
    Probe* parent = MakeProbe(h.scene(), log, "p");
    auto* child = h.scene().CreateObject("c", parent->transform(), false);
    kt::AddProbe(child, log, "c");
    h.RunFrames(1);
    // An active parent is not enough: the child's own flag is off, so it has not even had Awake.
    EXPECT_TRUE(Only(log, "c:").empty());
    child->SetActive(true);
    EXPECT_EQ(Only(log, "c:"), (Log{"c:Awake", "c:OnEnable"}));
    parent->gameObject()->SetActive(false);
    // Switching off the parent reaches the child too, parent first, though the child's own flag
    // stays on. That flag is why the child comes back with the parent below.
    EXPECT_EQ(Only(log, "OnDisable"), (Log{"p:OnDisable", "c:OnDisable"}));
    log.clear();
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(log, (Log{"p:OnEnable", "c:OnEnable"})); // Awake only once
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndNoStart)
{
    Log log; // outlives the harness: teardown still records
    kt::Harness h;
    Probe* p = MakeProbe(h.scene(), log, "a");
    // Disabled before its first frame, the probe keeps its Start pending. The later enable
    // releases it, and Start and Update then both come in one frame.
    p->SetEnabled(false);
    h.RunFrames(5);
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    p->SetEnabled(true);
    h.RunFrames(1);
    EXPECT_EQ(Only(log, "Start").size(), 1u);
    EXPECT_EQ(Only(log, ":Update").size(), 1u);
}

TEST(Lifecycle, DestroyIsDeferredButLivenessGoesAtOnce)
{
    Log log; // outlives the harness: teardown still records
    kt::Harness h;
    Probe* parent = MakeProbe(h.scene(), log, "p");
    Probe* child = MakeProbe(h.scene(), log, "c", parent->transform());
    ke::Ref<Probe> refP(parent), refC(child);
    ke::Ref<ke::GameObject> refGo(child->gameObject());
    h.RunFrames(1);
    log.clear();

    // Takes the child along: both probes and the child's object stop resolving here, before any
    // callback has run.
    h.scene().Destroy(parent->gameObject());
    EXPECT_FALSE(refP);
    EXPECT_FALSE(refC);
    EXPECT_FALSE(refGo);
    EXPECT_EQ(h.scene().roots().size(), 0u);
    EXPECT_TRUE(log.empty());                // callbacks wait for the end of the frame
    h.scene().Destroy(parent->gameObject()); // twice: no-op
    h.RunFrames(1);
    // Both OnDisable calls come before the first OnDestroy, parent before child each time. Neither
    // probe gets an Update in the frame that finalises them.
    EXPECT_EQ(log, (Log{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_EQ(h.scene().ObjectCount(), 0u);
    EXPECT_EQ(h.scene().Handles().LiveCount(), 0u);
}

TEST(Lifecycle, DestroyedDuringUpdateGetsNoFurtherUpdates)
{
    Log log; // outlives the harness: teardown still records
    kt::Harness h;
    Probe* a = MakeProbe(h.scene(), log, "a");
    Probe* b = MakeProbe(h.scene(), log, "b");
    h.RunFrames(1);
    // a was created first and updates first, so b is destroyed before its turn in the same frame.
    a->on = [&](Probe&, const char* what)
    {
        if (std::string(what) == "Update") h.scene().Destroy(b->gameObject());
    };
    log.clear();
    h.RunFrames(1);
    EXPECT_EQ(Only(log, "b:Update").size(), 0u);
    EXPECT_EQ(Only(log, "b:OnDestroy").size(), 1u);
}

TEST(Lifecycle, TimedDestroyNeedsNoComponentAndUsesScaledTime)
{
    kt::Harness h;
    auto* go = h.scene().CreateObject("bomb");
    ke::Ref<ke::GameObject> ref(go);
    h.scene().Destroy(go, 1.0f);
    h.time().timeScale = 0.5f;
    // At half speed 1.9 s advance the game by 0.95 s, short of the 1 s delay. Another 0.2 s brings
    // it to 1.05 s. The scale counts although it was set after the request.
    h.RunSeconds(1.9);
    EXPECT_TRUE(ref);
    h.RunSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, TimedDestroysFinishInTheOrderTheyFallDueThenOfRequest)
{
    struct Case
    {
        const char* what;
        float delays[4]; // for A, B, C, D, requested in that order
        Log want;
    };
    // Frames are 1/60 s apart, at about 0.483 and 0.5 s, so delays of 0.49 and 0.5 fall due in the
    // same frame. The earlier due time still goes first, and equal ones keep the order of request.
    const Case cases[] = {
        {"one delay", {0.5f, 0.5f, 0.5f, 0.5f}, {"A", "B", "C", "D"}},
        {"due in one frame, two delays", {0.5f, 0.49f, 0.5f, 0.49f}, {"B", "D", "A", "C"}},
        {"an earlier one leaves the rest waiting", {0.5f, 1.0f, 1.0f, 1.0f}, {"A", "B", "C", "D"}},
        {"every one on its own frame", {0.75f, 0.5f, 1.0f, 0.25f}, {"D", "B", "A", "C"}},
    };
    for (const Case& k : cases)
    {
        Log log; // outlives the harness: teardown still records
        {
            kt::Harness h;
            const char* tags[] = {"A", "B", "C", "D"};
            std::vector<Probe*> probes;
            for (const char* tag : tags) probes.push_back(MakeProbe(h.scene(), log, tag));
            for (size_t i = 0; i < probes.size(); ++i)
                h.scene().Destroy(probes[i]->gameObject(), k.delays[i]);
            h.RunSeconds(1.1);
            // Checked while the harness lives: nothing is left for teardown to destroy, so the
            // order below comes from the timers alone.
            EXPECT_EQ(h.scene().ObjectCount(), 0u) << k.what;
        }
        Log order;
        for (const std::string& l : Only(log, ":OnDestroy")) order.push_back(l.substr(0, l.find(':')));
        EXPECT_EQ(order, k.want) << k.what;
    }
}

TEST(Lifecycle, DestroyComponentOnly)
{
    Log log; // outlives the harness: teardown still records
    kt::Harness h;
    Probe* p = MakeProbe(h.scene(), log, "a");
    ke::GameObject* go = p->gameObject();
    h.scene().Destroy(p);
    // The component is out of reach at once, although its OnDestroy waits for the frame.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    h.RunFrames(1);
    EXPECT_EQ(Only(log, "OnDestroy").size(), 1u);
    EXPECT_EQ(go->components().size(), 1u); // the transform stays
    h.scene().Destroy(go->transform());     // refused, logged
    EXPECT_TRUE(h.log().Contains("cannot be destroyed"));
}

TEST(Lifecycle, DeactivationInsideOnEnableStopsPropagation)
{
    Log log; // outlives the harness: teardown still records
    kt::Harness h;
    auto* go = h.scene().CreateObject("a", nullptr, false);
    Probe* p1 = kt::AddProbe(go, log, "1");
    kt::AddProbe(go, log, "2");
    // Set while the object is still inactive, so the hook is in place when SetActive below calls
    // OnEnable. Probe 1 was added first and switches the object off before probe 2 gets its turn.
    p1->on = [](Probe& self, const char* what)
    {
        if (std::string(what) == "OnEnable") self.gameObject()->SetActive(false);
    };
    go->SetActive(true);
    EXPECT_EQ(Only(log, "2:OnEnable").size(), 0u);
    EXPECT_FALSE(go->activeInHierarchy());
}
