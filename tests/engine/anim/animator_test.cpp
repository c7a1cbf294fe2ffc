// Animator behaviour: hook order through cross-fades, re-playing, exit-time and parameter transitions,
// triggers, balance of hooks when the animator stops, time, and bad calls.
#include "anim_fixture.h"

using namespace kt;

namespace
{

// Drives animators frame by frame and compares the recorded hook events, the update counts and the
// animator's getters with what each request should give. A test parses a controller from JSON,
// puts it on an object through the fixture and steps frames of 1/60 s. Requests and parameters set
// between steps act in the next animation phase, so a frame must run before their effect can be
// read. Animators made by the fixture share one event list, which tests clear to drop set-up
// entries. The states of this first controller have no transitions, so only requests move it.
const char* kThree = R"({"states": [
    {"name": "A", "length": 1, "loop": true, "hooks": [{"type": "Rec"}]},
    {"name": "B", "length": 1, "loop": true, "hooks": [{"type": "Rec"}]},
    {"name": "C", "length": 1, "loop": true, "hooks": [{"type": "Rec"}]}]})";

// [SECTION] Cross-fades

TEST_F(AnimTest, DefaultStateEntersAtTheFirstStep)
{
    ke::Animator* a = Animated(Controller(kThree));
    EXPECT_EQ(a->currentStateName(), "") << "nothing plays before the animation phase";
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"A:enter"}));
    EXPECT_EQ(a->currentStateName(), "A");
    EXPECT_EQ(a->currentStateHash(), ke::AnimHash("A"));
    // The step that enters a state also advances it: after one frame, 1/60 s of A's 1 s has
    // passed, not 0.
    EXPECT_NEAR(a->normalizedTime(), 1 / 60.0, 1e-5);
}

TEST_F(AnimTest, CrossFadeEntersTheNewStateFirstAndExitsTheOldOneWhenTheFadeEnds)
{
    ke::Animator* a = Animated(Controller(kThree));
    h.RunFrames(1);
    events.clear();
    a->CrossFade("B", 0.5f); // half of A's 1 s: 30 frames
    EXPECT_EQ(a->currentStateName(), "A") << "a request waits for the animation phase";
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"B:enter"}));
    EXPECT_EQ(a->currentStateName(), "B");
    EXPECT_TRUE(a->IsInTransition());
    // The frame that entered B already counted towards the fade. With these 28 it is 29 frames, or
    // 0.483 s, still short of 0.5 s; the next frame is the 30th and ends it.
    h.RunFrames(28);
    EXPECT_EQ(events, (Events{"B:enter"}));
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"B:enter", "A:exit"}));
    EXPECT_FALSE(a->IsInTransition());
    // One update came before the request and 30 during the fade. The frame in which the fade ends
    // still updates A before its exit.
    EXPECT_EQ(Updates(a, "A"), 1 + 30) << "the old state is updated until its fade ends";
    EXPECT_EQ(Updates(a, "B"), 30);
}

TEST_F(AnimTest, InterruptingAFadeExitsTheFadingStateBeforeTheNextEnters)
{
    struct Case
    {
        const char* name;
        bool fade;
        Events during;   // at the interruption
        Events afterAll; // once every fade is over
    };
    // At most one state fades out at a time. A cross-fade to C drops A at once and makes B the
    // fading state, so B exits later. A play has no fade, so both A and B are gone before C
    // enters.
    const Case cases[] = {
        {"cross-fade", true, {"A:exit", "C:enter"}, {"A:exit", "C:enter", "B:exit"}},
        {"play", false, {"A:exit", "B:exit", "C:enter"}, {"A:exit", "B:exit", "C:enter"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        events.clear();
        ke::Animator* a = Animated(Controller(kThree));
        h.RunFrames(1);
        a->CrossFade("B", 0.5f);
        // Ten of the fade's 30 frames: A is still fading out when the interruption comes.
        h.RunFrames(10);
        events.clear();
        if (c.fade)
            a->CrossFade("C", 0.25f);
        else
            a->Play("C");
        h.RunFrames(1);
        EXPECT_EQ(events, c.during);
        // The second fade lasts 0.25 of B's 1 s, which is 15 frames, so 60 are enough to see B's
        // exit and to show that nothing follows it.
        h.RunFrames(60);
        EXPECT_EQ(events, c.afterAll);
        EXPECT_EQ(a->currentStateName(), "C");
        // Destroyed at once, so that this animator cannot write into the shared event list while
        // the next case runs.
        h.scene().DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimTest, FadeBackToTheFadingStateReentersIt)
{
    ke::Animator* a = Animated(Controller(kThree));
    h.RunFrames(1);
    a->CrossFade("B", 0.5f);
    h.RunFrames(5);
    events.clear();
    // A is both the target and the state still fading out. It cannot be in both roles, so its old
    // run exits before the new one enters, and B takes over as the fading state.
    a->CrossFade("A", 0.5f);
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"A:exit", "A:enter"})) << "A stopped fading out and plays afresh";
    h.RunFrames(60);
    EXPECT_EQ(events, (Events{"A:exit", "A:enter", "B:exit"}));
}

// [SECTION] Re-playing

TEST_F(AnimTest, PlayingTheCurrentStateAgainDoesNotReenterIt)
{
    ke::Animator* a = Animated(Controller(kThree));
    // Thirty frames put A at 0.5. If a request below restarted it, the next frame would read 1/60
    // and the comparison with this value would fail.
    h.RunFrames(30);
    float before = a->normalizedTime();
    a->Play("A");
    a->CrossFade("A", 0.3f);
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"A:enter"}));
    EXPECT_GT(a->normalizedTime(), before) << "its time goes on";
    EXPECT_FALSE(a->IsInTransition());
}

TEST_F(AnimTest, TheLastRequestOfAFrameWins)
{
    ke::Animator* a = Animated(Controller(kThree));
    h.RunFrames(1);
    a->Play("B");
    a->Play("A"); // back to the current state: nothing happens at all
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"A:enter"}));
    // C replaces B before the animation phase sees it, so B gets neither an enter nor an exit.
    // With no fade A exits before C enters, the reverse of the order in a cross-fade.
    a->Play("B");
    a->Play("C");
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"A:enter", "A:exit", "C:enter"}));
}

TEST_F(AnimTest, APlayMadeBeforeTheFirstStepSkipsTheDefaultState)
{
    ke::Animator* a = Animated(Controller(kThree));
    // The request is already waiting when the first step picks a state, so it takes the place of
    // the default and A's hooks are not called.
    a->Play("C");
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"C:enter"}));
    EXPECT_EQ(a->currentStateName(), "C");
}

// [SECTION] Exit time

const char* kThrower = R"({"states": [
    {"name": "Idle", "length": 1, "loop": true, "hooks": [{"type": "Rec"}]},
    {"name": "Attack_Normal", "length": 0.5, "hooks": [{"type": "Rec"}],
     "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Spin", "length": 0.5, "loop": true, "hooks": [{"type": "Rec"}],
     "transitions": [{"to": "Idle", "exitTime": 2, "duration": 0.2}]}]})";

TEST_F(AnimTest, ExitTimeEndsAOneShotStateSoThatItCanBePlayedAgain)
{
    ke::Animator* a = Animated(Controller(kThrower));
    h.RunFrames(1);
    events.clear();
    // Each round starts from Idle: 10 + 19 frames leave the attack at 29/60 s, the 30th reaches
    // its 0.5 s, and the exit-time transition leads back to Idle within that same frame.
    for (int throwIndex = 0; throwIndex < 3; ++throwIndex)
    {
        a->Play("Attack_Normal");
        h.RunFrames(10);
        EXPECT_EQ(a->currentStateName(), "Attack_Normal");
        a->Play("Attack_Normal"); // while it plays: no second throw
        h.RunFrames(19);
        EXPECT_EQ(a->currentStateName(), "Attack_Normal") << "29 frames < 0.5 s";
        h.RunFrames(1);
        EXPECT_EQ(a->currentStateName(), "Idle") << "left exactly at the end of its length";
        h.RunFrames(30);
    }
    // Four events a round for three rounds. The second play of each round would show up here as an
    // extra exit and enter if it restarted the attack.
    EXPECT_EQ(events, (Events{"Idle:exit", "Attack_Normal:enter", "Attack_Normal:exit", "Idle:enter",
                              "Idle:exit", "Attack_Normal:enter", "Attack_Normal:exit", "Idle:enter",
                              "Idle:exit", "Attack_Normal:enter", "Attack_Normal:exit", "Idle:enter"}));
}

TEST_F(AnimTest, ALoopingStateLeavesAtItsExitTimePass)
{
    ke::Animator* a = Animated(Controller(kThrower));
    // Asked for before the first step, so Spin runs from frame 1 and the frame counts below need
    // no offset for Idle.
    a->Play("Spin");
    h.RunFrames(59); // two passes of 0.5 s are 60 frames
    EXPECT_EQ(a->currentStateName(), "Spin");
    // 59 frames are 59/60 s; divided by the length of 0.5 s that gives 59/30, about 1.97, just
    // under the exit time of 2.
    EXPECT_NEAR(a->normalizedTime(), 59 / 30.0, 1e-4) << "the integer part counts the passes";
    h.RunFrames(1);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_TRUE(a->IsInTransition()) << "0.2 of Spin's length as a fade";
    // The fade takes 0.2 of Spin's 0.5 s, so 0.1 s or 6 frames.
    h.RunFrames(6);
    EXPECT_FALSE(a->IsInTransition());
}

// [SECTION] Parameters and triggers

const char* kMover = R"({
    "parameters": [{"name": "Vx", "type": "float"}, {"name": "IsGround", "type": "bool", "default": true},
                   {"name": "Combo", "type": "int"}, {"name": "Hit", "type": "trigger"}],
    "states": [
        {"name": "Idle", "loop": true, "hooks": [{"type": "Rec"}], "transitions": [
            {"to": "Run", "conditions": [{"param": "Vx", "op": ">", "value": 0.1}]},
            {"to": "Finisher", "conditions": [{"param": "Combo", "op": "==", "value": 3}]}]},
        {"name": "Run", "loop": true, "hooks": [{"type": "Rec"}], "transitions": [
            {"to": "Idle", "conditions": [{"param": "Vx", "op": "<", "value": 0.1}]}]},
        {"name": "Jump", "loop": true, "hooks": [{"type": "Rec"}], "transitions": [
            {"to": "Idle", "conditions": [{"param": "IsGround"}]}]},
        {"name": "Finisher", "length": 0.5, "hooks": [{"type": "Rec"}], "transitions": [
            {"to": "Idle", "exitTime": 1, "conditions": [{"param": "Combo", "op": "!=", "value": 3}]}]},
        {"name": "Hurt", "length": 0.25, "hooks": [{"type": "Rec"}], "transitions": [
            {"to": "Idle", "exitTime": 1}]}],
    "anyState": [
        {"to": "Hurt", "conditions": [{"param": "Hit"}]},
        {"to": "Jump", "conditions": [{"param": "IsGround", "op": "==", "value": false}]}]})";

TEST_F(AnimTest, ParameterConditionsDriveTransitions)
{
    ke::Animator* a = Animated(Controller(kMover));
    h.RunFrames(1);
    struct Step
    {
        const char* what;
        std::function<void(ke::Animator&)> set;
        const char* expected;
    };
    // The steps build on each other, as parameters keep their values between them. Combo is set to
    // 3 while Run plays, and Run does not test it. Setting Vx to 0 then leads to Idle, whose own
    // test of Combo goes on to Finisher. Finisher needs both its exit time and a Combo other than
    // 3, so it stays on its last step until Combo changes.
    const Step steps[] = {
        {"slow", [](ke::Animator& x) { x.SetFloat("Vx", 0.05f); }, "Idle"},
        {"fast", [](ke::Animator& x) { x.SetFloat("Vx", 2); }, "Run"},
        {"still fast", [](ke::Animator& x) { x.SetInt("Combo", 3); }, "Run"},
        {"stop", [](ke::Animator& x) { x.SetFloat("Vx", 0); }, "Finisher"}, // Run -> Idle -> Finisher
        {"combo holds the finisher", [](ke::Animator&) {}, "Finisher"},
        {"combo over", [](ke::Animator& x) { x.SetInt("Combo", 0); }, "Idle"},
        {"airborne (any state)", [](ke::Animator& x) { x.SetBool("IsGround", false); }, "Jump"},
        {"airborne stays (no self re-entry)", [](ke::Animator&) {}, "Jump"},
        {"landed", [](ke::Animator& x) { x.SetBool("IsGround", true); }, "Idle"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        s.set(*a);
        // Forty frames outlast the longest timed state here, Finisher with 0.5 s or 30 frames, so
        // each step is checked after the animator has settled.
        h.RunFrames(40);
        EXPECT_EQ(a->currentStateName(), s.expected);
    }
    // The any-state condition held for two steps, 80 frames in all, yet gave one entry: a
    // transition to the state already playing is not taken unless it asks for that.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Jump:enter"), 1);
    // Unlike a trigger, a float, int or bool keeps its value when a transition has tested it.
    EXPECT_FLOAT_EQ(a->GetFloat("Vx"), 0);
    EXPECT_EQ(a->GetInt("Combo"), 0);
    EXPECT_TRUE(a->GetBool("IsGround"));
}

TEST_F(AnimTest, ATriggerIsConsumedByTheTransitionItFires)
{
    ke::Animator* a = Animated(Controller(kMover));
    h.RunFrames(1);
    events.clear();
    a->SetTrigger("Hit");
    a->SetTrigger("Hit"); // twice in a frame is still one hit
    EXPECT_TRUE(a->GetBool("Hit"));
    h.RunFrames(1);
    EXPECT_EQ(a->currentStateName(), "Hurt");
    EXPECT_FALSE(a->GetBool("Hit")) << "consumed";
    // Hurt leaves after 0.25 s, or 15 frames. The frames beyond that would show a second Hurt if
    // the two SetTrigger calls had been counted separately.
    h.RunFrames(40);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_EQ(events, (Events{"Idle:exit", "Hurt:enter", "Hurt:exit", "Idle:enter"}));

    // Set and reset fall between the same two animation phases, so no transition gets to see the
    // trigger.
    a->SetTrigger("Hit");
    a->ResetTrigger("Hit");
    h.RunFrames(5);
    EXPECT_EQ(a->currentStateName(), "Idle") << "a reset trigger fires nothing";
}

TEST_F(AnimTest, ATriggerWaitsUntilSomeTransitionTestsIt)
{
    const char* ctrl = R"({"parameters": [{"name": "Go", "type": "trigger"}],
        "states": [{"name": "Intro", "length": 0.5, "transitions": [{"to": "Idle", "exitTime": 1}]},
                   {"name": "Idle", "transitions": [{"to": "Out", "conditions": [{"param": "Go"}]}]},
                   {"name": "Out"}]})";
    ke::Animator* a = Animated(Controller(ctrl));
    a->SetTrigger("Go");
    // Intro's only transition waits for the exit time and does not look at Go, so 10 of its 30
    // frames leave the trigger set.
    h.RunFrames(10);
    EXPECT_EQ(a->currentStateName(), "Intro");
    EXPECT_TRUE(a->GetBool("Go"));
    // Intro ends at frame 30 and Idle is the first state to test Go, so the trigger set 30 frames
    // earlier fires there. The total of 35 frames leaves room for both changes.
    h.RunFrames(25);
    EXPECT_EQ(a->currentStateName(), "Out");
    EXPECT_FALSE(a->GetBool("Go"));
}

// [SECTION] Balance when the animator stops

TEST_F(AnimTest, DisablingMidFadeExitsBothStatesAndReenablingReentersTheCurrentOne)
{
    ke::Animator* a = Animated(Controller(kThree));
    h.RunFrames(1);
    a->CrossFade("B", 0.5f);
    h.RunFrames(10);
    float t = a->normalizedTime();
    events.clear();
    // The exits must be in the list when this call returns; no frame runs before the check.
    a->SetEnabled(false);
    EXPECT_EQ(events, (Events{"A:exit", "B:exit"})) << "at once, the fading state first";
    h.RunFrames(10);
    EXPECT_EQ(Updates(a, "B"), 10) << "no updates while disabled";
    EXPECT_FLOAT_EQ(a->normalizedTime(), t);
    // Enabling enters nothing by itself: B is entered at the next step and keeps its time, while
    // the interrupted fade is dropped and A does not come back.
    a->SetEnabled(true);
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"A:exit", "B:exit", "B:enter"}));
    EXPECT_EQ(a->currentStateName(), "B");
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_GT(a->normalizedTime(), t) << "it goes on where it stopped";
}

TEST_F(AnimTest, HooksBalanceWhenTheAnimatorStops)
{
    struct Case
    {
        const char* name;
        bool objectStays; // the animated object (and its hook log) outlives the stop
        std::function<void(ke::Animator*)> stop;
    };
    const Case cases[] = {
        {"object deactivated", true, [](ke::Animator* a) { a->gameObject()->SetActive(false); }},
        {"parent deactivated", true,
         [](ke::Animator* a) { a->transform()->parent()->gameObject()->SetActive(false); }},
        {"component destroyed", true, [](ke::Animator* a) { a->scene().Destroy(a); }},
        {"controller replaced", true, [](ke::Animator* a) { a->SetController({}); }},
        {"object destroyed", false, [](ke::Animator* a) { a->scene().Destroy(a->gameObject()); }},
        {"parent destroyed", false,
         [](ke::Animator* a) { a->scene().Destroy(a->transform()->parent()->gameObject()); }},
    };
    auto ctrl = Controller(kThree);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        events.clear();
        // Held by Ref because one of the cases destroys this object; Get then gives null and the
        // clean-up below is skipped.
        ke::Ref<ke::GameObject> root = h.scene().CreateObject("Root");
        ke::Animator* a = Animated(ctrl);
        a->transform()->SetParent(root->transform());
        // Stays readable only in cases where the object outlives the stop, which is why the later
        // reads are guarded by objectStays.
        HookLog* log = a->GetComponent<HookLog>();
        h.RunFrames(1);
        a->CrossFade("B", 0.5f);
        h.RunFrames(5);
        int updatesA = log->updates["A"], updatesB = log->updates["B"];
        c.stop(a);
        h.RunFrames(3);
        // The same list is expected of each way to stop: both running states exit once, the fading
        // A before the current B. It is read after three frames, so it does not matter here
        // whether a stop acts at once or later.
        EXPECT_EQ(events, (Events{"A:enter", "B:enter", "A:exit", "B:exit"}));
        if (c.objectStays)
        {
            EXPECT_EQ(log->updates["A"], updatesA) << "no updates once stopped";
            EXPECT_EQ(log->updates["B"], updatesB);
        }
        if (ke::GameObject* r = root.Get()) h.scene().DestroyImmediate(r);
        h.RunFrames(1);
        // Two enters and two exits. Destroying the root of an animator that had already stopped
        // must not exit its states again.
        EXPECT_EQ(events.size(), 4u) << "nothing more after the object goes";
    }
}

TEST_F(AnimTest, HooksBalanceWhenTheGameEnds)
{
    // Declared outside the block so that it outlives the harness, whose destruction is what makes
    // the hooks write their exits into it.
    Events out;
    {
        Harness local;
        ke::GameObject* go = local.scene().CreateObject("Hero");
        go->AddComponent<HookLog>()->events = &out;
        auto* a = go->AddComponent<ke::Animator>();
        a->SetController(Controller(kThree));
        local.RunFrames(1);
        a->CrossFade("C", 0.5f);
        // Only 2 of the fade's 30 frames, so two states still need an exit when the harness goes.
        local.RunFrames(2);
    }
    EXPECT_EQ(out, (Events{"A:enter", "C:enter", "A:exit", "C:exit"}));
}

/// Disables its animator when its state is entered.
struct DisablingHook : ke::StateHook
{
    // Runs in the middle of entering a state: the hooks listed before this one have been entered,
    // those after it have not.
    void OnStateEnter(ke::Animator& a, const ke::AnimStateInfo&) override { a.SetEnabled(false); }
};

TEST_F(AnimTest, AHookThatDisablesItsAnimatorStillGetsItsExit)
{
    // The hook registry is global to the process, so the flag keeps a repeated run of this test
    // from registering the name twice.
    static std::once_flag once;
    std::call_once(once, [] { ke::StateHookRegistry::Global().Register<DisablingHook>("DisablingHook"); });
    const char* ctrl = R"({"states": [
        {"name": "Idle", "hooks": [{"type": "Rec"}]},
        {"name": "Trap", "hooks": [{"type": "Rec", "tag": "1"}, {"type": "DisablingHook"}, {"type": "Rec", "tag": "2"}]}]})";
    ke::Animator* a = Animated(Controller(ctrl));
    h.RunFrames(1);
    a->Play("Trap");
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"Idle:enter", "Idle:exit", "Trap/1:enter", "Trap/1:exit"}))
        << "the hook after the disabling one was never entered, so it is not exited";
    EXPECT_FALSE(a->enabled());
    // Trap is entered again and its hook disables the animator again, so the second round must
    // pair its enters and exits as well.
    a->SetEnabled(true);
    h.RunFrames(1);
    EXPECT_TRUE(Balanced());
}

// [SECTION] Time

TEST_F(AnimTest, AnimatorsRunInScaledTimeUnlessAskedOtherwise)
{
    ke::Animator* scaled = Animated(Controller(kThree), "Scaled");
    ke::Animator* real = Animated(Controller(kThree), "Real");
    real->SetUnscaledTime(true);
    ke::Animator* fast = Animated(Controller(kThree), "Fast");
    fast->SetSpeed(2);
    // 60 frames are 1 s of real time and 0.2 s of scaled time. The unscaled animator reaches 1.0,
    // and the one with speed 2 reaches 0.2 x 2 = 0.4.
    h.time().timeScale = 0.2f;
    h.RunFrames(60);
    EXPECT_NEAR(scaled->normalizedTime(), 0.2, 1e-4);
    EXPECT_NEAR(real->normalizedTime(), 1.0, 1e-4);
    EXPECT_NEAR(fast->normalizedTime(), 0.4, 1e-4);
    auto* hook = scaled->GetComponent<HookLog>();
    // Updates come once a frame whatever the time scale; only the time they carry shrinks.
    EXPECT_EQ(hook->updates["A"], 60);
    h.time().timeScale = 0;
    h.RunFrames(10);
    EXPECT_NEAR(scaled->normalizedTime(), 0.2, 1e-4) << "time scale 0 holds it";
}

TEST_F(AnimTest, StateSpeedScalesItsTimeAndLength)
{
    const char* ctrl = R"({"states": [{"name": "Slow", "length": 1, "speed": 0.5, "loop": true}]})";
    ke::Animator* a = Animated(Controller(ctrl));
    // One second at speed 0.5 plays half of the 1 s length. Seen from outside the state lasts 1 /
    // 0.5 = 2 s, which is the length both getters report.
    h.RunFrames(60);
    EXPECT_NEAR(a->normalizedTime(), 0.5, 1e-4);
    EXPECT_FLOAT_EQ(a->currentStateLength(), 2);
    EXPECT_FLOAT_EQ(a->currentStateInfo().length, 2);
}

// [SECTION] Bad calls

TEST_F(AnimTest, UnknownStatesAndParametersAreLoggedOnceAndIgnored)
{
    ke::Animator* a = Animated(Controller(kMover));
    h.RunFrames(1);
    // Repeated so that the counts below can tell one warning per name from one per call.
    for (int i = 0; i < 3; ++i)
    {
        a->Play("Nope");
        a->CrossFade("Nope", 0.1f);
        a->SetFloat("Speed", 1);
        a->SetBool("Vx", true);    // a float
        a->SetTrigger("IsGround"); // a bool
        EXPECT_FALSE(a->GetBool("Missing"));
        a->Play(12345u);
        h.RunFrames(1);
    }
    // The wrong calls left no trace: no state change, and Vx still has its default although
    // SetBool named it.
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->GetFloat("Vx"), 0);
    // Play and CrossFade share this message: six calls in three rounds give one line.
    EXPECT_EQ(h.log().Count("no state \"Nope\""), 1u);
    EXPECT_EQ(h.log().Count("no parameter \"Speed\""), 1u);
    EXPECT_EQ(h.log().Count("no parameter \"Missing\""), 1u);
    EXPECT_EQ(h.log().Count("SetBool on parameter \"Vx\""), 1u);
    EXPECT_EQ(h.log().Count("SetTrigger on parameter \"IsGround\""), 1u);
    EXPECT_EQ(h.log().Count("no state with hash 12345"), 1u);
    EXPECT_TRUE(h.log().Contains("Animator on 'Hero' (test.controller)"));

    // Another animator of the same controller asset does not repeat the warning.
    ke::Animator* b = h.scene().CreateObject("Other")->AddComponent<ke::Animator>();
    b->SetController(a->controller());
    b->Play("Nope");
    EXPECT_EQ(h.log().Count("no state \"Nope\""), 1u);
}

TEST_F(AnimTest, AnAnimatorWithoutAControllerDoesNothing)
{
    auto* a = h.scene().CreateObject("Bare")->AddComponent<ke::Animator>();
    a->Play("Idle");
    a->SetFloat("Vx", 1);
    h.RunFrames(3);
    EXPECT_EQ(a->currentStateName(), "");
    // A play, a parameter write and three frames together give a single message.
    EXPECT_EQ(h.log().Count("has no controller"), 1u);
}

} // namespace
