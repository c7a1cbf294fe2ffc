// Controller assets: what a file describes, and the errors bad data gives.
#include <filesystem>
#include <fstream>

#include "anim_fixture.h"
#include "engine/assets/template.h"

using namespace kt;
namespace fs = std::filesystem;

namespace
{

// Checks the loading of controllers from three sides: the data that good JSON turns into, the
// message that bad JSON gives, and files read through an AssetLoader. The first two parse text in
// memory under a fixed asset name. The ControllerFiles tests write real files into a temporary
// directory and install a loader rooted there before they load anything. A failed load gives an
// empty result and fills an error string that starts with the asset's name, followed by the path
// of the JSON field at fault.
TEST_F(AnimTest, AControllerDescribesStatesParametersTracksAndTransitions)
{
    auto c = Controller(R"({
        "parameters": [{"name": "Vx"}, {"name": "Hit", "type": "trigger"}, {"name": "Lives", "type": "int", "default": 3}],
        "defaultState": "Run",
        "states": [
            {"name": "Idle", "loop": true, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0]]]}]},
            {"name": "Run", "length": 0.5, "speed": 2, "loop": true,
             "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [1, 0]]]},
                        {"path": "Arm", "property": "scale", "keys": [[0, [1, 1]]]}],
             "hooks": [{"type": "Rec", "tag": "x"}],
             "transitions": [{"to": "Idle", "conditions": [{"param": "Vx", "op": "<", "value": 0.1}],
                              "exitTime": 0.5, "duration": 0.2, "offset": 0.1}]}],
        "anyState": [{"to": "Idle", "conditions": [{"param": "Hit"}], "duration": 0.1, "fixedDuration": true,
                      "canTransitionToSelf": true}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->states().size(), 2u);
    // Run is second in the list, so this shows that the named default wins over the first state.
    EXPECT_EQ(c->defaultState(), c->FindState("Run"));
    EXPECT_EQ(c->FindStateByHash(ke::AnimHash("Idle")), 0);
    const ke::AnimState& run = c->states()[1];
    EXPECT_FLOAT_EQ(run.length, 0.5f);
    EXPECT_FLOAT_EQ(run.speed, 2);
    EXPECT_TRUE(run.loop);
    EXPECT_EQ(run.hooks.size(), 1u);
    EXPECT_EQ(c->bindings().size(), 2u) << "position of Arm is one binding for both states";
    ASSERT_EQ(run.transitions.size(), 1u);
    const ke::AnimTransition& t = run.transitions[0];
    // Targets are written as names in the file and stored as indices into states(): Idle is 0.
    EXPECT_EQ(t.to, 0);
    EXPECT_TRUE(t.hasExitTime);
    EXPECT_FLOAT_EQ(t.exitTime, 0.5f);
    EXPECT_FLOAT_EQ(t.offset, 0.1f);
    EXPECT_EQ(t.conditions[0].op, ke::AnimConditionOp::Less);
    // Parameters keep the order of the file, so index 2 is Lives.
    EXPECT_EQ(c->parameters()[2].defaultValue, 3);
    ASSERT_EQ(c->anyState().size(), 1u);
    EXPECT_TRUE(c->anyState()[0].fixedDuration);
    EXPECT_TRUE(c->anyState()[0].canTransitionToSelf);
}

TEST_F(AnimTest, BadControllersNameTheFileAndTheField)
{
    struct Case
    {
        const char* json;
        const char* error;
    };
    // The expected text may be any part of the message, so some entries begin in the middle of a
    // path. Numbers in a path are array indices from 0. A duplicate is reported at the later
    // entry, so the second state "A" is /states/1. In a track, keys/1/0 is the time of the second
    // key and keys/0/1 is the value of the first.
    const Case cases[] = {
        {R"({"states": [{}]})", "test.controller: /states/0: a state needs a \"name\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1: state \"A\" is declared twice"},
        {R"({"states": [{"name": "A", "length": 0}]})", "/states/0/length: a state's length must be above 0"},
        {R"({"states": [{"name": "A", "lenght": 1}]})", "/states/0/lenght: unknown field \"lenght\""},
        {R"({"states": [], "bogus": 1})", "/bogus: unknown field"},
        {R"({"parameters": [{"name": "P"}]})", "a controller needs \"states\""},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState: no state \"B\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
         "/states/0/transitions/0/to: no state \"B\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "/states/0/transitions/0: a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "X"}]}]}]})",
         "/states/0/transitions/0/conditions/0/param: no parameter \"X\""},
        {R"({"parameters": [{"name": "F"}], "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "F", "value": 1}]}]}]})",
         "/conditions/0: a float compares with > or <"},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "B", "op": ">", "value": true}]}]}]})",
         "a bool compares with == or !="},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "B", "value": 1}]}]}]})",
         "/conditions/0/value: expected true or false"},
        {R"({"parameters": [{"name": "I", "type": "int"}], "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "I", "op": "~", "value": 1}]}]}]})",
         "/conditions/0/op: unknown op \"~\""},
        {R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "states": []})",
         "/parameters/0/default: a trigger has no default"},
        {R"({"parameters": [{"name": "T", "type": "string"}], "states": []})",
         "/parameters/0/type: unknown parameter type \"string\""},
        {R"({"parameters": [{"name": "T"}, {"name": "T"}], "states": []})",
         "parameter \"T\" is declared twice"},
        {R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 1}]})",
         "/anyState/0/exitTime: an any-state transition has no exit time"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "glow", "keys": [[0, 1]]}]}]})",
         "/states/0/tracks/0/property: unknown property \"glow\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": []}]}]})",
         "/states/0/tracks/0/keys: a track needs \"keys\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [[0.5, [0, 0]], [0.2, [1, 1]]]}]}]})",
         "/states/0/tracks/0/keys/1/0: key times must not decrease"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [[0, 5]]}]}]})",
         "/states/0/tracks/0/keys/0/1: expected an array of 2 to 3 numbers"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "TestTint.color", "keys": [[0, "red"]]}]}]})",
         "/keys/0/1: expected a colour"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}, {"property": "scale", "keys": [[0, [2, 2]]]}]}]})",
         "/states/0/tracks/1: property \"scale\" of \"\" has two tracks in this state"},
        {R"({"states": [{"name": "A", "hooks": [{"type": "Nope"}]}]})",
         "/states/0/hooks/0/type: unknown hook type \"Nope\""},
        {R"({"states": [{"name": "A", "hooks": [{"type": "Rec", "colour": 1}]}]})",
         "/states/0/hooks/0/colour: hook \"Rec\" has no field \"colour\""},
        {R"({"states": [{"name": "A", "hooks": [{"type": "Rec", "tag": 5}]}]})",
         "/states/0/hooks/0/tag: expected a string, got an integer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        std::string error;
        auto ctrl = ke::AnimController::FromJson(ke::Json::parse(c.json), "test.controller", error);
        EXPECT_FALSE(ctrl);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // With a start position of 0, rfind matches only at the very beginning, so this demands
        // the asset name and a path as the prefix of each message.
        EXPECT_EQ(error.rfind("test.controller: /", 0), 0u) << error;
    }
}

// Gives each test its own directory on disk and a loader that resolves resource paths against it.
class ControllerFiles : public AnimTest
{
protected:
    void SetUp() override
    {
        // The base set-up registers the hook and track types, which must be known before a
        // controller that names them is loaded.
        AnimTest::SetUp();
        // The process id and the test's name keep tests that run at the same time in separate
        // directories, so one clean-up cannot remove another's files.
        dir = fs::path(::testing::TempDir()) /
              ("kest_anim_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The game takes ownership of the loader; the member is a plain pointer to it and is valid
        // only as long as the service stays in place.
        loader = &h.game().SetService(std::make_unique<ke::AssetLoader>(dir));
    }
    // Runs before the fixture's members are destroyed, so the game and its loader still exist when
    // the files go.
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& path, const std::string& text)
    {
        // An ofstream does not create directories, so a path such as "Anim/Enemy.controller" needs
        // its parent made first. For a file directly in the root this finds the directory already
        // there and does nothing.
        fs::create_directories((dir / path).parent_path());
        // The stream is a temporary: it closes at the end of the statement, so the text is on disk
        // before a load can follow.
        std::ofstream(dir / path) << text;
    }
    fs::path dir;
    ke::AssetLoader* loader = nullptr;
};

TEST_F(ControllerFiles, ATemplateAnimatorLoadsItsControllerByResourcePath)
{
    Write("Anim/Enemy.controller", R"({"parameters": [{"name": "EnemyMove"}],
        "states": [{"name": "Idle", "loop": true, "hooks": [{"type": "Rec"}]}]})");
    // The template names its controller by a path from the loader's root, not from its own
    // location.
    Write("Enemy.prefab", R"({"name": "Enemy", "children": [{"name": "Skin", "components": [
        {"type": "HookLog"}, {"type": "Animator", "controller": "Anim/Enemy.controller", "speed": 2}]}]})");
    static std::once_flag once;
    // The template lists HookLog by name, so the type must be registered before the template is
    // instantiated. The flag guards the process-wide registry against a second registration.
    std::call_once(once, [] { ke::ComponentRegistry::Global().Register<HookLog>("HookLog"); });
    ke::GameObject* enemy = ke::InstantiatePath("Enemy.prefab");
    // Shows the last log record on failure. The check for an empty list comes first because back()
    // on an empty vector is undefined.
    ASSERT_TRUE(enemy) << (h.log().records().empty() ? "" : h.log().records().back().text);
    auto* a = enemy->transform()->Find("Skin")->gameObject()->GetComponent<ke::Animator>();
    ASSERT_TRUE(a);
    // Must be set before the first frame: the recording hook picks up the list when its state is
    // entered, and would record nothing if it were still null.
    a->GetComponent<HookLog>()->events = &events;
    EXPECT_TRUE(a->HasParameter("EnemyMove"));
    EXPECT_FLOAT_EQ(a->speed(), 2);
    h.RunFrames(30);
    EXPECT_EQ(events, (Events{"Idle:enter"}));
    // 30 frames are 0.5 s, doubled by the speed from the template to 1 s. The state gives no
    // length, so the result of 1.0 also shows that the default length is 1 s.
    EXPECT_NEAR(a->normalizedTime(), 1.0, 1e-4);
}

TEST_F(ControllerFiles, AFileWithBadJsonIsReportedByName)
{
    // The text breaks off inside the array, so no field can be named and the path in the message
    // is just the root, "/".
    Write("Anim/Broken.controller", R"({"states": [)");
    std::string error;
    auto c = loader->TryLoad<ke::AnimController>("Anim/Broken.controller", error);
    EXPECT_FALSE(c);
    EXPECT_NE(error.find("Anim/Broken.controller: /: JSON syntax error"), std::string::npos) << error;
    // The same string is passed again and must now hold the new error. The search is
    // case-sensitive, so "missing" has to come from the message and cannot match the "Missing" of
    // the file name.
    c = loader->TryLoad<ke::AnimController>("Anim/Missing.controller", error);
    EXPECT_FALSE(c);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

} // namespace
