// Keyframe tracks on child transforms and on properties that other modules bind by name; hook
// instances and their fields.
#include "anim_fixture.h"

using namespace kt;

namespace
{

// Rig builds the hierarchy that the tracks name by path and keeps the two targets the assertions
// read. Both pointers stay null until Rig runs, so a test that builds its own hierarchy must not
// use them.
class Tracks : public AnimTest
{
protected:
    /// Hero with a child "Body/Arm" and a TestTint on the hero itself.
    ke::Animator* Rig(const char* json)
    {
        // The animator is made before the children and the tint, so these tests rely on tracks
        // being bound no earlier than the objects are added.
        ke::Animator* a = Animated(Controller(json));
        ke::GameObject* body = h.scene().CreateObject("Body", a->transform());
        arm = h.scene().CreateObject("Arm", body->transform())->transform();
        tint = a->gameObject()->AddComponent<TestTint>();
        return a;
    }
    ke::Transform* arm = nullptr;
    TestTint* tint = nullptr;
};

// The rotation rises to 90 at half time and falls back to 0, so 0.25 s and 0.75 s both give 45
// degrees. The sprite track tells those two moments apart.
const char* kWalk = R"({"states": [{"name": "Walk", "length": 1, "loop": true, "tracks": [
    {"path": "Body/Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, 0]]]},
    {"path": "Body/Arm", "property": "rotation", "keys": [[0, 0], [0.5, 90], [1, 0]]},
    {"path": "Body/Arm", "property": "scale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 1]]]},
    {"property": "TestTint.color", "keys": [[0, "#000000"], [1, "#FFFFFF"]]},
    {"property": "TestTint.sprite", "keys": [[0, "Sprites/a"], [0.5, "Sprites/b"]]}]}]})";

TEST_F(Tracks, KeysInterpolateOnChildrenAndBoundProperties)
{
    Rig(kWalk);
    // A quarter of the way along, position is (0.5, 1), scale is 1 + 2 * 0.25 = 1.5 and red is
    // 0.25. Rotation is half way to its 0.5 s key, hence 45.
    h.RunFrames(15); // 0.25 s
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-4);
    EXPECT_NEAR(arm->localEulerAngles().z, 45.0f, 1e-2);
    EXPECT_NEAR(arm->localScale().x, 1.5f, 1e-4);
    EXPECT_NEAR(tint->color.r, 0.25f, 1e-4);
    EXPECT_EQ(tint->sprite, "Sprites/a");
    h.RunFrames(30); // 0.75 s
    EXPECT_NEAR(arm->localEulerAngles().z, 45.0f, 1e-2);
    EXPECT_EQ(tint->sprite, "Sprites/b") << "sprite keys hold until the next key";
    // 75 frames in all make 1.25 s, which wraps to 0.25 s in the one-second loop, so the first set
    // of values must come back.
    h.RunFrames(30); // 1.25 s: looped
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-3);
    EXPECT_EQ(tint->sprite, "Sprites/a");
}

TEST_F(Tracks, AOneShotStateHoldsItsLastKey)
{
    const char* json = R"({"states": [{"name": "Pop", "length": 0.5, "tracks": [
        {"path": "Body/Arm", "property": "scale", "keys": [[0, [0, 0, 1]], [0.5, [2, 2, 1]]]}]}]})";
    Rig(json);
    // 120 frames are 2 s, four times the state's length. The scale must equal the last key
    // exactly, because nothing is interpolated past it.
    h.RunFrames(120);
    EXPECT_EQ(arm->localScale(), (ke::Vec3{2, 2, 1}));
}

TEST_F(Tracks, ACrossFadeBlendsTheTwoStates)
{
    const char* json = R"({"states": [
        {"name": "Left", "loop": true, "tracks": [{"path": "Body/Arm", "property": "position", "keys": [[0, [0, 0]]]}]},
        {"name": "Right", "loop": true, "tracks": [{"path": "Body/Arm", "property": "position", "keys": [[0, [10, 0]]]},
                                                   {"property": "TestTint.color", "keys": [[0, "#FF0000"]]}]}]})";
    ke::Animator* a = Rig(json);
    // One frame lets Left become the current state, so that the fade has something to start from.
    h.RunFrames(1);
    a->CrossFade("Right", 0.5f);
    // 15 frames are 0.25 s of the 0.5 s fade, so both states weigh one half: 0 * 0.5 + 10 * 0.5 =
    // 5.
    h.RunFrames(15);
    EXPECT_NEAR(arm->localPosition().x, 5.0f, 1e-3) << "half way through the fade";
    EXPECT_EQ(tint->color, (ke::Color{1, 0, 0, 1}))
        << "a property only the new state animates is not blended";
    h.RunFrames(15);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 10.0f);
}

TEST_F(Tracks, RotationKeepsTheOtherAnglesItWasBoundWith)
{
    const char* json = R"({"states": [{"name": "Tilt", "tracks": [
        {"path": "Body/Arm", "property": "rotation", "keys": [[0, 30]]}]}]})";
    ke::Animator* a = Animated(Controller(json));
    ke::GameObject* body = h.scene().CreateObject("Body", a->transform());
    ke::Transform* t = h.scene().CreateObject("Arm", body->transform())->transform();
    // This is set before the first frame runs, so the 90 degrees about y are already there when
    // the track binds. The track's single number drives z alone.
    t->SetLocalEulerAngles({0, 90, 0});
    h.RunFrames(1);
    ke::Vec3 e = t->localEulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-2);
    // Comparing a rotated direction with one from a quaternion built out of (0, 90, 30) does not
    // depend on how the rotation is split back into angles.
    ke::Vec3 forward = t->localRotation() * ke::Vec3{0, 0, 1};
    ke::Vec3 expected = ke::Quat::Euler(0, 90, 30) * ke::Vec3{0, 0, 1};
    EXPECT_NEAR(forward.x, expected.x, 1e-4);
    EXPECT_NEAR(forward.z, expected.z, 1e-4);
}

TEST_F(Tracks, MissingChildrenAndPropertiesAreLoggedOnceAndSkipped)
{
    // The first two tracks fail in different ways: one names a child that does not exist, the
    // other a child without the component, since TestTint sits on the hero. The third is valid and
    // must not suffer from them.
    const char* json = R"({"states": [{"name": "Walk", "loop": true, "tracks": [
        {"path": "Nowhere", "property": "position", "keys": [[0, [1, 1]]]},
        {"path": "Body/Arm", "property": "TestTint.color", "keys": [[0, "#FF0000"]]},
        {"path": "Body/Arm", "property": "position", "keys": [[0, [3, 0]]]}]}]})";
    ke::Animator* a = Rig(json);
    // Five frames would give five messages if the failed lookup were reported on each update.
    h.RunFrames(5);
    EXPECT_EQ(arm->localPosition().x, 3.0f) << "the tracks that bind still play";
    EXPECT_EQ(h.log().Count("no child \"Nowhere\""), 1u);
    EXPECT_EQ(h.log().Count("\"Body/Arm\" has no property \"TestTint.color\""), 1u);

    // A child that appears later is found on Rebind.
    ke::Transform* late = h.scene().CreateObject("Nowhere", a->transform())->transform();
    // Without Rebind the new child stays at the origin, which shows that a failed lookup is not
    // retried each frame.
    h.RunFrames(1);
    EXPECT_EQ(late->localPosition().x, 0.0f);
    a->Rebind();
    h.RunFrames(1);
    EXPECT_EQ(late->localPosition(), (ke::Vec3{1, 1, 0}));
}

TEST_F(Tracks, ABoundChildThatIsDestroyedIsSkipped)
{
    ke::Animator* a = Rig(kWalk);
    // The arm has to be bound before it is destroyed, otherwise this would only repeat the missing
    // child case.
    h.RunFrames(2);
    h.scene().DestroyImmediate(arm->gameObject());
    h.RunFrames(5);
    EXPECT_EQ(a->currentStateName(), "Walk");
}

// [SECTION] Hook instances

/// Counts its own entries; its fields come from the controller.
struct CountingHook : ke::StateHook
{
    // The count belongs to the instance, so a logged 2 proves that the same hook object was
    // entered twice.
    int enters = 0;
    bool elite = false;
    void OnStateEnter(ke::Animator& a, const ke::AnimStateInfo& s) override
    {
        ++enters;
        if (auto* log = a.GetComponent<HookLog>())
            log->events->push_back(ke::Str(a.gameObject()->name(), "/", s.name(), " enters=", enters,
                                           " elite=", elite, " length=", s.length));
    }
};

TEST_F(AnimTest, HooksAreMadeOncePerAnimatorAndStateWithTheirFields)
{
    // The registry is global and outlives the test, so the flag keeps a repeated run in one
    // process from registering the name again.
    static std::once_flag once;
    std::call_once(once,
                   [] {
                       ke::StateHookRegistry::Global()
                           .Register<CountingHook>("Counting")
                           .Field("elite", &CountingHook::elite);
                   });
    const char* json = R"({"states": [
        {"name": "Idle", "loop": true},
        {"name": "Attack_Normal", "length": 1, "hooks": [{"type": "Counting"}], "transitions": [{"to": "Idle", "exitTime": 1}]},
        {"name": "Attack_Over", "length": 1, "hooks": [{"type": "Counting", "elite": true}], "transitions": [{"to": "Idle", "exitTime": 1}]}]})";
    auto ctrl = Controller(json);
    // Both animators share one controller, so a hook instance kept in the controller would mix
    // their counts.
    ke::Animator* first = Animated(ctrl, "E1");
    ke::Animator* second = Animated(ctrl, "E2");
    h.RunFrames(1);
    for (int i = 0; i < 2; ++i)
    {
        first->Play("Attack_Normal");
        // 70 frames are about 1.17 s, past the state's one second, so the exit transition has led
        // back to Idle and the next Play is a fresh entry.
        h.RunFrames(70);
    }
    second->Play("Attack_Normal");
    h.RunFrames(70);
    first->Play("Attack_Over");
    h.RunFrames(70);
    // Only the second Attack_Normal on E1 reaches 2. E2 and Attack_Over both start at 1, so
    // instances are separate per animator and per state, and elite is set only where the
    // controller gives it.
    EXPECT_EQ(
        events,
        (Events{"E1/Attack_Normal enters=1 elite=0 length=1", "E1/Attack_Normal enters=2 elite=0 length=1",
                "E2/Attack_Normal enters=1 elite=0 length=1", "E1/Attack_Over enters=1 elite=1 length=1"}));
}

} // namespace
