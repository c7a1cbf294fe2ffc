// Objects from templates by resource path.
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game_fixture.h"

namespace kgt
{

// Creates objects from one prefab path through the controller and checks where each lands: at the
// scene root, under a parent, or under a parent at a given local position. The typed form also
// looks for a component on the root, and a plain load only reports success. The second test covers
// a path with no asset and a component the root lacks, both of which give null and a log line.
constexpr const char* kProp = "Assets/Tests/Game/Prop.prefab";

TEST_F(GameTest, ObjectsByPathAtTheirPlace)
{
    Boot();
    ke::Transform* parent = h.scene().CreateObject("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});

    ke::GameObject* own = gm().CreateGameObjectPath(kProp);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name(), "Prop(Clone)");
    EXPECT_EQ(own->transform()->parent(), nullptr);
    EXPECT_EQ(own->transform()->position(), (ke::Vec3{1, 2, 3}));

    ke::GameObject* child = gm().CreateGameObjectPath(kProp, parent);
    EXPECT_EQ(child->transform()->parent(), parent);
    // The parent stands at 10, 0, 0. Local zero shows that the prefab's own place 1, 2, 3 is
    // dropped under a parent, while its scale is kept.
    EXPECT_EQ(child->transform()->localPosition(), (ke::Vec3{0, 0, 0}));
    EXPECT_EQ(child->transform()->localScale(), (ke::Vec3{2, 2, 1}));

    ke::GameObject* placed = gm().CreateGameObjectPath(kProp, parent, 1, -1, 0.5f);
    EXPECT_EQ(placed->transform()->localPosition(), (ke::Vec3{1, -1, 0.5f}));

    // An explicit null parent acts like no parent at all, so the prefab's place applies again.
    ke::GameObject* rootless = gm().CreateGameObjectPath(kProp, nullptr);
    EXPECT_EQ(rootless->transform()->position(), (ke::Vec3{1, 2, 3}));

    EXPECT_NE(gm().CreateGameObjectPath<ke::SpriteRenderer>(kProp, parent), nullptr);
    EXPECT_TRUE(gm().LoadGameObjectPath(kProp));
}

TEST_F(GameTest, ObjectsByPathFailClearly)
{
    Boot();
    EXPECT_EQ(gm().CreateGameObjectPath("Assets/Tests/Game/Nothing.prefab"), nullptr);
    EXPECT_FALSE(gm().LoadGameObjectPath("Assets/Tests/Game/Nothing.prefab"));
    EXPECT_TRUE(h.log().Contains("Nothing.prefab"));

    // Counted before the failing call: the object made to look for the Camera must not stay
    // behind. Find misses it at once, while the count is compared after a frame.
    size_t before = h.scene().ObjectCount();
    EXPECT_EQ(gm().CreateGameObjectPath<ke::Camera>(kProp), nullptr);
    EXPECT_TRUE(h.log().Contains("Prop.prefab: the root has no Camera"));
    EXPECT_EQ(h.scene().Find("Prop(Clone)"), nullptr);
    h.RunFrames(1);
    EXPECT_EQ(h.scene().ObjectCount(), before);
}

} // namespace kgt
