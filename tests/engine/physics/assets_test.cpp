// Physics data from assets: the layer table, materials, and components in templates.
#include "physics_fixture.h"

#include <filesystem>
#include <fstream>

#include <box2d/box2d.h>

#include "engine/assets/template.h"

namespace kt
{
namespace
{

using ke::Vec2;

// Checks that physics settings written as JSON reach the running world, and that bad files are
// refused with a message that leads to the mistake. Each test writes its files into a temporary
// folder of its own, which is also the root of the asset loader placed in the game. Good files are
// then loaded or instantiated, and the resulting components, Box2D objects or simulated positions
// are compared with the text. Bad ones go through TryLoad, which must give an empty handle and an
// error holding the file name and, where a field is at fault, its place. Files must be written
// before the call that loads them, and the folder is deleted after the test.
class PhysicsAssetTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        // Templates name their components by strings such as "Rigidbody2D", so the physics types
        // are registered before any test loads one.
        ke::RegisterPhysicsTypes();
        // The test's name is part of the folder name, so tests of this fixture running at the same
        // time do not write over each other's files or delete them in TearDown.
        root = std::filesystem::temp_directory_path() /
               ("kest_physics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root);
        // The game takes ownership of the loader through the unique_ptr; the fixture keeps a plain
        // pointer that must not be deleted here. root has to be set by now, because the loader is
        // constructed with it.
        loader = &h.game().SetService(std::make_unique<ke::AssetLoader>(root));
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Takes a path relative to root, the same form the loader is given. Writing to an existing
    // path replaces the old text, which the table tests rely on when they reuse one file name.
    void Write(const std::string& path, const std::string& text)
    {
        // An ofstream does not create folders, so "Physics/Layers.json" needs its folder made
        // first. For a bare name the parent is root, which already exists, and nothing happens.
        std::filesystem::create_directories((root / path).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader can read the full text right after.
        std::ofstream(root / path) << text;
    }

    std::filesystem::path root;
    ke::AssetLoader* loader = nullptr;
};

TEST_F(PhysicsAssetTest, LayersLoadNamesAndMatrix)
{
    // An ignore pair may use names, numbers or a mix: here they come to 9 and 8, 11 with itself,
    // and 0 and 9. "Default" is not listed under names, so it has to resolve through the built-in
    // table.
    Write("Physics/Layers.json", R"({"names": {"8": "Grid", "9": "Box", "11": "Wall"},
                                     "ignore": [["Box", "Grid"], [11, 11], ["Default", 9]]})");
    ASSERT_TRUE(world().LoadLayers("Physics/Layers.json"));
    ke::Layers& layers = h.scene().layers();
    EXPECT_EQ(layers.NameToLayer("Grid"), 8);
    EXPECT_EQ(layers.NameToLayer("Box"), 9);
    EXPECT_EQ(layers.LayerToName(0), "Default"); // built-in names stay
    EXPECT_TRUE(world().GetIgnoreLayerCollision(8, 9));
    // The file gives this pair once, as Box then Grid; the matrix must answer the same in both
    // orders.
    EXPECT_TRUE(world().GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(world().GetIgnoreLayerCollision(11, 11));
    EXPECT_TRUE(world().GetIgnoreLayerCollision(0, 9));
    EXPECT_FALSE(world().GetIgnoreLayerCollision(8, 11));
    // Layer 9 ignores Grid (8) and Default (0), so exactly those two bits are missing from its
    // mask. Bit 11 stays set, since Wall ignores only itself.
    EXPECT_EQ(world().GetLayerCollisionMask(9), ke::kAllLayers & ~(1u << 8) & ~1u);

    // Ignored layers pass through each other; others collide.
    ke::GameObject* grid = Box("Floor", {0, -0.5f}, {20, 1}, Body::None);
    // The collider already exists when the layer is set, so the change has to reach it and not
    // just colliders made later.
    grid->SetLayer(layers.NameToLayer("Grid"));
    ke::GameObject* box = Box("Crate", {-2, 1}, {1, 1});
    // The crate starts at x -2 and the stone at x 2, each one unit wide, so they never touch and
    // each meets only the floor.
    box->SetLayer(9);
    ke::GameObject* wall = Box("Stone", {2, 1}, {1, 1});
    wall->SetLayer(11);
    Steps(60);
    // The floor's top is at y 0. In 60 steps of 0.02 s a free fall from y 1 covers about 7 units,
    // so a crate that passed through is far below -2, while the stone rests with its centre at
    // 0.5.
    EXPECT_LT(Pos(box).y, -2);
    EXPECT_NEAR(Pos(wall).y, 0.5f, 0.03f);
}

TEST_F(PhysicsAssetTest, BadLayerFilesNameFileAndField)
{
    struct Case
    {
        const char* json;
        // Text that must appear somewhere in the error, not the whole of it.
        const char* message;
    };
    // The part after the file name is a path into the JSON: /ignore/0/1 is the second entry of the
    // first pair. A repeated layer name is reported at the later entry, /names/9. The last case is
    // cut off in the middle, and only the file name is expected there, so the parser's own wording
    // is left open.
    const Case cases[] = {
        {R"({"names": {"40": "Far"}})", "Bad.json: /names/40: layer numbers are 0..31"},
        {R"({"names": {"8": 3}})", "Bad.json: /names/8: expected a string"},
        {R"({"names": {"8": "A", "9": "A"}})", "Bad.json: /names/9: layer name \"A\" is already layer 8"},
        {R"({"ignore": [["Nope", 1]]})", "Bad.json: /ignore/0/0: unknown layer \"Nope\""},
        {R"({"ignore": [[1]]})", "Bad.json: /ignore/0: expected a pair"},
        {R"({"ignore": [[1, 32]]})", "Bad.json: /ignore/0/1: layer must be 0..31"},
        {R"({"layers": {}})", "Bad.json: /layers: unknown field"},
        {R"({"names": )", "Bad.json"},
    };
    for (const Case& c : cases)
    {
        // Every case uses the same path, so a failed load must not be remembered: the next case
        // has to read the new text and give its own message.
        Write("Bad.json", c.json);
        std::string error;
        ke::AssetHandle<ke::PhysicsLayers> hnd = loader->TryLoad<ke::PhysicsLayers>("Bad.json", error);
        EXPECT_FALSE(hnd) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Nothing wrote this file. LoadLayers has no error argument; it returns false and the reason
    // is looked for in the log.
    EXPECT_FALSE(world().LoadLayers("Missing.json"));
    EXPECT_TRUE(h.log().Contains("Missing.json"));
}

TEST_F(PhysicsAssetTest, MaterialAssetIsSharedAndChangeable)
{
    Write("Physics/Bouncy.json", R"({"friction": 0.1, "bounciness": 0.8})");
    Write("Physics/Bad.json", R"({"friction": -1})");
    Write("Physics/Typo.json", R"({"fricton": 1})");
    std::string error;
    EXPECT_FALSE(loader->TryLoad<ke::PhysicsMaterial2D>("Physics/Bad.json", error));
    EXPECT_NE(error.find("Physics/Bad.json: /friction"), std::string::npos) << error;
    // A misspelt field is an error and does not quietly leave the friction at its default.
    EXPECT_FALSE(loader->TryLoad<ke::PhysicsMaterial2D>("Physics/Typo.json", error));
    EXPECT_NE(error.find("unknown field \"fricton\""), std::string::npos) << error;

    // The material is given by its path, so both balls made from this prefab refer to the same
    // asset.
    Write("Ball.prefab", R"({"name": "Ball", "position": [0, 3],
        "components": [{"type": "Rigidbody2D", "mass": 2},
                       {"type": "CircleCollider2D", "radius": 0.5, "sharedMaterial": "Physics/Bouncy.json"}]})");
    ke::GameObject* a = ke::InstantiatePath("Ball.prefab");
    ke::GameObject* b = ke::InstantiatePath("Ball.prefab");
    ASSERT_TRUE(a && b);
    auto* ca = a->GetComponent<ke::Collider2D>();
    auto* cb = b->GetComponent<ke::Collider2D>();
    // Checked first because two missing materials would also compare equal on the next line.
    ASSERT_TRUE(ca->sharedMaterial());
    EXPECT_EQ(ca->sharedMaterial(), cb->sharedMaterial());
    EXPECT_FLOAT_EQ(ca->bounciness(), 0.8f);
    // Changed through the first ball and read through the second: the colliders must look the
    // value up in the shared material and not keep a copy from load time.
    ca->sharedMaterial()->SetBounciness(0.3f);
    EXPECT_FLOAT_EQ(cb->bounciness(), 0.3f);
    // The Box2D fixture holds its own restitution, so the new value is checked there after one
    // step.
    Steps(1);
    EXPECT_FLOAT_EQ(cb->fixtures()[0]->GetRestitution(), 0.3f);
    // The mass of 2 comes from the template; it must not be replaced by one worked out from the
    // circle's area.
    EXPECT_FLOAT_EQ(a->GetComponent<ke::Rigidbody2D>()->body()->GetMass(), 2);
}

TEST_F(PhysicsAssetTest, TemplatesSetEveryComponent)
{
    // The layer table goes in first, so that "Rope" in the prefab can resolve to 12.
    Write("Layers.json", R"({"names": {"12": "Rope"}})");
    ASSERT_TRUE(world().LoadLayers("Layers.json"));
    // Rig carries a body and four colliders; Arm has a body of its own, hinged to Rig's, and
    // Ground has only a Terrain. The checks below read the values back from the live components.
    Write("Rig.prefab", R"({
      "name": "Rig", "layer": "Rope", "position": [0, 5],
      "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5, "linearDrag": 1,
         "angularDrag": 2, "freezeRotation": true, "collisionDetection": "Continuous", "velocity": [1, 2]},
        {"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "isTrigger": true},
        {"type": "CapsuleCollider2D", "size": [1, 0.4], "direction": "Horizontal"},
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
        {"type": "EdgeCollider2D", "points": [[0, 0], [1, 1], [2, 0]], "closed": false, "oneSided": true}
      ],
      "children": [
        {"name": "Arm", "position": [2, 0],
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.25},
                        {"type": "HingeJoint2D", "connectedBody": {"ref": "."}, "anchor": [-0.5, 0],
                         "useLimits": true, "lowerAngle": -45, "upperAngle": 45, "useMotor": true,
                         "motorSpeed": 30, "maxMotorTorque": 5}]},
        {"name": "Ground", "position": [0, -5],
         "components": [{"type": "Terrain", "points": [[-5, 0], [5, 0]], "fillDepth": 2,
                         "fillColor": "#112233", "outlineColor": "#445566", "outlineWidth": 0.2}]}
      ]})");
    ke::GameObject* rig = ke::InstantiatePath("Rig.prefab");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->layer(), 12);
    auto* rb = rig->GetComponent<ke::Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), ke::RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(rb->linearDrag(), 1);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 2);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->collisionDetection(), ke::CollisionDetectionMode2D::Continuous);
    EXPECT_EQ(rb->velocity(), (Vec2{1, 2}));
    auto* box = rig->GetComponent<ke::BoxCollider2D>();
    EXPECT_EQ(box->size(), (Vec2{2, 1}));
    EXPECT_EQ(box->offset(), (Vec2{0.5f, 0}));
    EXPECT_TRUE(box->isTrigger());
    // The body and the collider sit on the same object and are joined as soon as the template is
    // instantiated, before any step.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(rig->GetComponent<ke::CapsuleCollider2D>()->direction(), ke::CapsuleDirection2D::Horizontal);
    EXPECT_EQ(rig->GetComponent<ke::PolygonCollider2D>()->points().size(), 3u);
    EXPECT_TRUE(rig->GetComponent<ke::EdgeCollider2D>()->oneSided());

    // The instance's root gets "(Clone)" added to its name, while children keep theirs.
    ke::GameObject* arm = h.scene().Find("Rig(Clone)/Arm");
    ASSERT_NE(arm, nullptr);
    auto* hinge = arm->GetComponent<ke::HingeJoint2D>();
    // The "." in the hinge's ref stands for the template's root, not for Arm, which holds the
    // hinge.
    EXPECT_EQ(hinge->connectedBody(), rb);
    EXPECT_TRUE(hinge->connected());
    EXPECT_EQ(hinge->lowerAngle(), -45);
    EXPECT_EQ(hinge->upperAngle(), 45);
    EXPECT_TRUE(hinge->useMotor());
    EXPECT_FLOAT_EQ(hinge->motorSpeed(), 30);
    // Both Arm and its parent have a body; the collider joins the nearest one, on its own object.
    EXPECT_EQ(arm->GetComponent<ke::CircleCollider2D>()->attachedRigidbody(),
              arm->GetComponent<ke::Rigidbody2D>());

    auto* terrain = h.scene().Find("Rig(Clone)/Ground")->GetComponent<ke::Terrain>();
    EXPECT_EQ(terrain->points().size(), 2u);
    EXPECT_EQ(terrain->fillColor, ke::Color::Hex(0x112233));
    EXPECT_FLOAT_EQ(terrain->outlineWidth, 0.2f);
    // The prefab lists no collider for Ground: the Terrain supplies its own, already in the world
    // before the first step.
    ASSERT_NE(terrain->collider(), nullptr);
    EXPECT_TRUE(terrain->collider()->inWorld());
    // No check follows; the whole rig only has to get through a few steps.
    Steps(5);
}

TEST_F(PhysicsAssetTest, UnknownFieldInATemplateNamesIt)
{
    Write("Typo.prefab", R"({"name": "T", "components": [{"type": "BoxCollider2D", "sizee": [1, 1]}]})");
    std::string error;
    // The misspelling is caught when the template is loaded, so no object has to be instantiated
    // to find it.
    EXPECT_FALSE(loader->TryLoad<ke::Template>("Typo.prefab", error));
    EXPECT_NE(error.find("Typo.prefab"), std::string::npos) << error;
    EXPECT_NE(error.find("sizee"), std::string::npos) << error;
}

// Positions, sizes and speeds beyond any level are refused where they are written, before any reaches
// Box2D.
TEST_F(PhysicsAssetTest, OutlandishNumbersAreRefusedAtTheirPath)
{
    struct Case
    {
        // Pasted between the brackets of the components array, so one case may hold two
        // components. The hinge cases do, which is why their paths start at /components/1.
        const char* component;
        const char* path;
    };
    // The numbers all fit a float (3e38 is just under its maximum of about 3.4e38), so a range
    // check has to refuse them and not an overflow to infinity. Negative values are held to a
    // limit as well.
    const Case cases[] = {
        {R"({"type": "Rigidbody2D", "velocity": [1e30, 0]})", "/components/0/velocity/0"},
        {R"({"type": "Rigidbody2D", "angularVelocity": -2e5})", "/components/0/angularVelocity"},
        {R"({"type": "BoxCollider2D", "size": [1, 1e6]})", "/components/0/size/1"},
        {R"({"type": "BoxCollider2D", "offset": [3e38, 0]})", "/components/0/offset/0"},
        {R"({"type": "CircleCollider2D", "radius": 1e20})", "/components/0/radius"},
        {R"({"type": "CapsuleCollider2D", "size": [1e9, 1]})", "/components/0/size/0"},
        {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1e7]]})",
         "/components/0/points/2/1"},
        {R"({"type": "EdgeCollider2D", "points": [[-1e10, 0], [1, 0]]})", "/components/0/points/0/0"},
        {R"({"type": "Terrain", "points": [[0, 0], [5e5, 0]]})", "/components/0/points/1/0"},
        {R"({"type": "Terrain", "fillDepth": 1e6})", "/components/0/fillDepth"},
        {R"({"type": "Rigidbody2D"}, {"type": "HingeJoint2D", "anchor": [0, -1e8]})",
         "/components/1/anchor/1"},
        {R"({"type": "Rigidbody2D"}, {"type": "HingeJoint2D", "motorSpeed": 1e12})",
         "/components/1/motorSpeed"},
    };
    for (const Case& c : cases)
    {
        Write("Far.prefab", ke::Str(R"({"name": "Far", "components": [)", c.component, "]}"));
        std::string error;
        EXPECT_FALSE(loader->TryLoad<ke::Template>("Far.prefab", error)) << c.component;
        // rfind with start 0 can match only at the very beginning, so this tests that the error
        // starts with the file, the path and "coordinate".
        EXPECT_EQ(error.rfind(ke::Str("Far.prefab: ", c.path, ": coordinate "), 0), 0u) << error;
        EXPECT_NE(error.find("is out of range"), std::string::npos) << error;
    }
    // The hero placed far away: refused as a position, with the same rule.
    Write("Far.prefab", R"({"name": "Hero", "position": [1e30, 0, 0],
                            "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]})");
    std::string error;
    EXPECT_FALSE(loader->TryLoad<ke::Template>("Far.prefab", error));
    EXPECT_EQ(error.rfind("Far.prefab: /position/0: coordinate 1e+30 is out of range", 0), 0u) << error;
}

} // namespace
} // namespace kt
