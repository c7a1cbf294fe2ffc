/*
 * Writes small JSON prefabs into a scratch folder, loads them through an asset loader rooted there
 * and checks the resulting objects, the loader's cache and the error texts. Part is a component
 * with fields of many kinds, and it must be registered before a prefab that names it is loaded,
 * which SetUp takes care of. Tests then write their files first and either instantiate a path or
 * ask for the error of a load that has to fail. Cached templates live as long as something uses
 * them, so the cache counts depend on which instances are still in the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace
{

enum class Mood
{
    Calm,
    Angry
};

// The defaults matter: a prefab that leaves a field out keeps the value given here, such as hp 1.
// The three references cover a whole object, a component of this same type and a Transform.
struct Part : ke::Component
{
    int hp = 1;
    float speed = 0;
    std::string label;
    ke::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> drops;
    ke::Ref<ke::GameObject> target;
    ke::Ref<Part> buddy;
    ke::Ref<ke::Transform> hand;
    std::string awakeSaw; // what Awake found, to show fields land before it
    // The buddy's label is read here on purpose, since it is only right if the other component's
    // fields were filled before this Awake ran. A null buddy is written as "-".
    void Awake() override { awakeSaw = ke::Str(label, "/", hp, "/", buddy ? buddy->label : "-"); }
};

} // namespace

// A specialization must be declared in a namespace that encloses the template, so the anonymous
// namespace is closed around it. It also has to come before the first use that would instantiate
// the primary template.
template <>
struct ke::EnumNames<Mood>
{
    static constexpr std::pair<Mood, const char*> names[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};
};

namespace
{

void RegisterTestTypes()
{
    // This runs for each test, outside the once guard, so it has to tolerate repeated calls.
    ke::RegisterCoreTypes();
    // The component registry is shared by the whole process while SetUp runs per test, so Part is
    // registered on the first call only.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry::Global()
                           .Register<Part>("Part")
                           .Field("hp", &Part::hp)
                           .Field("speed", &Part::speed)
                           .Field("label", &Part::label)
                           .Field("tint", &Part::tint)
                           .Field("mood", &Part::mood)
                           .Field("drops", &Part::drops)
                           .Field("target", &Part::target)
                           .Field("buddy", &Part::buddy)
                           .Field("hand", &Part::hand);
                   });
}

class Templates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestTypes();
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's folder.
        dir = fs::path(::testing::TempDir()) /
              ("kest_tpl_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        h.game().SetService(std::make_unique<ke::AssetLoader>(dir));
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories((dir / path).parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a test loads the file.
        std::ofstream(dir / path) << text;
    }
    ke::AssetLoader& loader() { return h.game().Service<ke::AssetLoader>(); }
    // For loads that must fail. An unexpected success marks the test as failed but still returns,
    // with whatever text err then holds.
    std::string LoadError(const std::string& path)
    {
        std::string err;
        EXPECT_FALSE(loader().TryLoad<ke::Template>(path, err));
        return err;
    }

    kt::Harness h;
    fs::path dir;
};

} // namespace

TEST_F(Templates, FieldsReferencesAndAwakeAfterEveryField)
{
    // References are looked up from the prefab's root and not from the object that holds them: the
    // Part on Arm names itself as "Arm". Arm is inactive, so its Awake must not run although its
    // fields are filled.
    Write("Hero.prefab", R"({
      "name": "Hero", "position": [1, 2, 0], "rotation": [0, 0, 90], "scale": 2,
      "components": [ { "type": "Part", "hp": 5, "label": "body", "tint": "#FF000080", "mood": "Angry",
                        "drops": [1, 2], "target": {"ref": "Arm/Hand"}, "buddy": {"ref": "Arm"},
                        "hand": {"ref": "Arm/Hand", "component": "Transform"} } ],
      "children": [ { "name": "Arm", "active": false, "layer": 5,
                      "components": [ { "type": "Part", "label": "arm", "buddy": {"ref": "Arm"} } ],
                      "children": [ { "name": "Hand" } ] } ]
    })");
    ke::GameObject* go = ke::InstantiatePath("Hero.prefab");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Hero(Clone)");
    auto* p = go->GetComponent<Part>();
    EXPECT_EQ(p->hp, 5);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->drops, (std::vector<int>{1, 2}));
    // The last two digits of #FF000080 are the alpha, and hex 80 is 128.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(p->target.Get(), go->transform()->Find("Arm/Hand")->gameObject());
    EXPECT_EQ(p->hand.Get(), go->transform()->Find("Arm/Hand"));
    EXPECT_EQ(p->awakeSaw, "body/5/arm"); // the referenced component already had its fields
    ke::GameObject* arm = go->transform()->Find("Arm")->gameObject();
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_EQ(arm->layer(), 5);
    EXPECT_TRUE(arm->GetComponent<Part>()->awakeSaw.empty()); // inactive: not awake yet
    EXPECT_EQ(arm->GetComponent<Part>()->buddy.Get(), arm->GetComponent<Part>());
    EXPECT_NEAR(go->transform()->position().y, 2, 1e-5f);
    // The prefab gives scale as the single number 2, which applies to the x axis here like a full
    // vector would.
    EXPECT_NEAR(go->transform()->lossyScale().x, 2, 1e-5f);
}

TEST_F(Templates, NestedInstancesWithOverridesAndSharedCache)
{
    Write("Sword.prefab", R"({ "name": "Sword", "components": [ { "type": "Part", "label": "blade", "hp": 3,
                              "target": {"ref": "Tip"} } ], "children": [ { "name": "Tip" } ] })");
    // Override keys are paths inside the nested instance, and the empty key is its root. Right
    // changes hp on the root and switches Tip off, while Left takes the template as it is.
    Write("Hero.prefab", R"({ "name": "Hero", "children": [
        { "template": "Sword.prefab", "name": "Left", "position": [1, 0, 0] },
        { "template": "Sword.prefab", "name": "Right",
          "overrides": { "": { "Part": { "hp": 9 } }, "Tip": { "active": false } },
          "children": [ { "name": "Gem" } ] } ],
      "components": [ { "type": "Part", "buddy": {"ref": "Right"}, "target": {"ref": "Right/Tip"} } ] })");
    ke::GameObject* go = ke::InstantiatePath("Hero.prefab");
    ASSERT_NE(go, nullptr);
    ke::Transform* left = go->transform()->Find("Left");
    ke::Transform* right = go->transform()->Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetComponent<Part>()->hp, 3);
    EXPECT_EQ(right->GetComponent<Part>()->hp, 9);
    // An override replaces just the field it names, so the label still comes from Sword.prefab.
    EXPECT_EQ(right->GetComponent<Part>()->label, "blade");
    // The nested template's own reference points into its own instance.
    EXPECT_EQ(right->GetComponent<Part>()->target.Get(), right->Find("Tip")->gameObject());
    EXPECT_EQ(left->GetComponent<Part>()->target.Get(), left->Find("Tip")->gameObject());
    EXPECT_FALSE(right->Find("Tip")->gameObject()->activeSelf());
    // Children added by the outer prefab come after the template's own, so Tip is at index 0 and
    // Gem at 1.
    EXPECT_EQ(right->GetChild(1)->gameObject()->name(), "Gem");
    // The outer prefab can refer into a nested instance. The path "Right" names an object, and the
    // field's type selects the Part on it.
    EXPECT_EQ(go->GetComponent<Part>()->buddy.Get(), right->GetComponent<Part>());
    EXPECT_NEAR(left->position().x, 1, 1e-6f);

    ke::GameObject* second = ke::InstantiatePath("Hero.prefab");
    EXPECT_NE(second, go);
    // Two heroes with two swords each still need only two templates.
    EXPECT_EQ(loader().CachedCount(), 2u); // Hero and Sword, loaded once
}

TEST_F(Templates, InstanceKeepsItsTemplateAliveAndReleasesIt)
{
    Write("A.prefab", R"({ "name": "A" })");
    // The test holds no handle to the template, so the instance alone keeps it in the cache.
    ke::GameObject* go = ke::InstantiatePath("A.prefab");
    EXPECT_EQ(loader().CachedCount(), 1u);
    h.scene().Destroy(go);
    // Destroy is given a frame to take effect before the count is read. With the instance gone,
    // nothing holds the template.
    h.RunFrames(1);
    EXPECT_EQ(loader().CachedCount(), 0u);
}

TEST_F(Templates, ErrorsNameTheFileAndTheJsonPath)
{
    struct Case
    {
        const char* json;
        // Searched for as a part of the message, so a case can leave out the file name or the end
        // of the text.
        const char* expect;
    };
    const Case cases[] = {
        {R"({ "name": "X", "components": [ { "type": "Nope" } ] })",
         "Bad.prefab: /components/0/type: unknown component type \"Nope\""},
        {R"({ "components": [ { "type": "Part", "hp": "five" } ] })",
         "Bad.prefab: /components/0/hp: expected an integer"},
        {R"({ "components": [ { "type": "Part", "wings": 2 } ] })",
         "Bad.prefab: /components/0/wings: unknown field \"wings\" of Part"},
        {R"({ "children": [ {}, { "colour": 1 } ] })",
         "Bad.prefab: /children/1/colour: unknown key \"colour\""},
        {R"({ "components": [ { "type": "Part", "mood": "Sleepy" } ] })",
         "/components/0/mood: unknown value \"Sleepy\""},
        {R"({ "components": [ { "type": "Part", "target": {"ref": "Ghost"} } ] })",
         "/components/0/target: reference \"Ghost\" names no object"},
        {R"({ "components": [ { "type": "Part", "tint": "#GG0000" } ] })",
         "/components/0/tint: bad hex digit"},
        {R"({ "layer": "NoSuchLayer" })", "Bad.prefab: /layer: unknown layer"},
        {R"({ "children": [ { "template": "Missing.prefab" } ] })", "Missing.prefab"},
        {R"({ "children": [ { "template": "../outside.prefab" } ] })", "leaves the asset folder"},
        {R"({ "children": [ { "template": "Bad.prefab" } ] })", "includes itself"},
        {R"({ "name": "X", )", "Bad.prefab: /: JSON syntax error"},
    };
    for (const Case& c : cases)
    {
        // Each case overwrites the same file, which works only because a failed load leaves
        // nothing in the cache that would answer for the next one.
        Write("Bad.prefab", c.json);
        std::string err = LoadError("Bad.prefab");
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err << "\nwanted: " << c.expect;
    }
    // This case stands apart from the table because it needs a second, valid prefab whose override
    // path can then miss.
    Write("Sword.prefab", R"({ "name": "Sword" })");
    Write("Bad.prefab", R"({ "children": [ { "template": "Sword.prefab", "overrides": { "Tip": {} } } ] })");
    EXPECT_NE(
        LoadError("Bad.prefab").find("/children/0/overrides/Tip: override path \"Tip\" names no object"),
        std::string::npos);
}

TEST_F(Templates, LoaderRefusesPathsLeavingTheAssetFolder)
{
    std::string err;
    // "a/../../x" starts inside the folder but ends one level above it, so looking only at the
    // start of a path would not catch it. The empty path must be refused too.
    for (const char* bad : {"/etc/passwd", "../x.prefab", "a/../../x", ""})
    {
        EXPECT_FALSE(loader().Resolve(bad, &err)) << bad;
        EXPECT_FALSE(err.empty());
    }
    // "link/passwd" contains no "..", so it can only be refused by following where the link leads.
    // The clean-up removes the link itself and not its target.
    fs::create_symlink("/etc", dir / "link");
    EXPECT_FALSE(loader().Resolve("link/passwd", &err));
    // No such file was written, so Resolve judges only where a path leads and leaves existence to
    // the load.
    EXPECT_TRUE(loader().Resolve("Assets/KestGame/Resources/Game/UI/UIHall_Real.prefab"));
    EXPECT_EQ(ke::InstantiatePath("Missing.prefab"), nullptr);
    EXPECT_TRUE(h.log().Contains("Missing.prefab: missing"));
}
