// The skin, weapon and effect factories: which template each creates and where it puts it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "data_fixture.h"
#include "engine/assets/registry.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace fs = std::filesystem;
using namespace kest;

namespace
{

/// Stands in for the hero's appearance model.
struct TestSkin : ke::Component
{
};

// The fixture writes small templates into a temporary folder, gives the game an AssetLoader over
// that folder and fills three tables whose rows name the files by path. The tests then ask a table
// for a skin, a weapon or an effect and check the name, parent, position and scale of the created
// object, or that none is returned. Weapon type and game mode decide which template is used and
// how it is placed. Component types and loader must both be registered before the first object is
// created.
void ExpectVec(ke::Vec3 got, ke::Vec3 want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

class Factories : public kdt::DataTest
{
protected:
    void SetUp() override
    {
        // Templates name their components as text, so these types must be known before a prefab
        // with a SpriteRenderer is read.
        ke::RegisterCoreTypes();
        ke::RegisterRenderTypes();
        static std::once_flag once;
        // The registry is global and outlives a single test, while SetUp runs for each one; the
        // flag keeps TestSkin from being registered again.
        std::call_once(once, [] { ke::ComponentRegistry::Global().Register<TestSkin>("TestSkin"); });
        // Process id and test name together give each test its own folder, so tests running side
        // by side cannot overwrite or delete each other's files.
        dir = fs::path(::testing::TempDir()) /
              ("kest_data_factory_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        h.game().SetService(std::make_unique<ke::AssetLoader>(dir));
        // The position and scale are chosen to be noticed: 5, 5 must be gone once the body hangs
        // on the hand, while 1.3 and 1.2 must survive.
        Write("Skin/Sword.prefab", R"({"name": "Body", "position": [5, 5, 0], "scale": [1.3, 1.2, 1],
                                       "components": [{"type": "TestSkin"}]})");
        Write("Skin/Knife.prefab", R"({"name": "BodyKnife", "components": [{"type": "TestSkin"}]})");
        // Has no TestSkin component, which makes it the body that the factory has to reject.
        Write("Skin/Bare.prefab", R"({"name": "Bare"})");
        Write("Weapon/Sword.prefab", R"({"name": "Sword", "position": [2, 3, 0], "scale": [1.5, 1.5, 1]})");
        Write("Effect/Fire.prefab", R"({"name": "Fire", "position": [1, 1, 1], "scale": [2, 2, 2]})");
        // No row names this path. The rows have Effect/Fire.prefab, and the screen form is
        // expected to come from this _UI neighbour.
        Write("Effect/Fire_UI.prefab", R"({"name": "FireUI", "position": [7, 0, 0]})");
        // No row names this path or the next one: the objects for the second hand come from here,
        // whatever the weapon row says. Row W2's own Weapon/Dart.prefab is never written.
        Write("KestGame/Resources/Game/Weapon_YWD/PlayerYWD_YWD.prefab", R"({"name": "PlayerYWD_YWD"})");
        Write("KestGame/Resources/Game/Weapon_FB/PlayerFB_FB.prefab",
              R"({"name": "PlayerFB_FB", "position": [0, 4, 0],
                  "children": [{"name": "Spin", "components": [{"type": "SpriteRenderer"}]}]})");
        Write("UI/Dart.sprite",
              R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [5, 5], "radius": 5,
                                                                   "fill": "#FF0000"}]})");

        skins.SkinStructs.resize(2);
        // The first path is the body used with a sword, the last one the body used with a knife.
        skins.SkinStructs[0] = {"Skin0", "Skin/Sword.prefab", "", "Skin/Knife.prefab"};
        skins.SkinStructs[1] = {"Skin1", "Skin/Bare.prefab", "", "Skin/Bare.prefab"};
        // W0 and W1 share a template and differ in type, so switching between them changes only
        // what depends on the type.
        weapons.SkinStructs = {{"W0", "Weapon/Sword.prefab", WeaponType::sword, ""},
                               {"W1", "Weapon/Sword.prefab", WeaponType::knife, ""},
                               {"W2", "Weapon/Dart.prefab", WeaponType::FB, "UI/Dart.sprite"}};
        effects.SkinStructs = {{"E0", "Effect/Fire.prefab", WeaponEffectType::Classic_Effect, "", ""},
                               {"E1", "Effect/Fire.prefab", WeaponEffectType::FB_Effect, "", ""}};
        hand = h.scene().CreateObject("Hand");
        // Away from the origin, so that local and world positions differ: a child at local 0
        // stands at world x = 10.
        hand->transform()->SetLocalPosition({10, 0, 0});
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& path, const std::string& text)
    {
        // The paths are nested, and ofstream does not create missing folders.
        fs::create_directories((dir / path).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(dir / path) << text;
    }

    fs::path dir;
    SkinCfg skins;
    WeaponCfg weapons;
    WeaponEffectCfg effects;
    ke::GameObject* hand = nullptr;
};

} // namespace

TEST_F(Factories, SkinBodyFollowsTheWeaponType)
{
    // No weapon has been chosen yet, so the type comes from row W0, a sword.
    TestSkin* sword = skins.CreatCurrentSkin<TestSkin>(weapons.CurrentWeaponType(), hand->transform());
    ASSERT_NE(sword, nullptr);
    ke::Transform* t = sword->gameObject()->transform();
    EXPECT_EQ(sword->gameObject()->name(), "Body(Clone)");
    EXPECT_EQ(t->parent(), hand->transform());
    ExpectVec(t->localPosition(), {0, 0, 0}, "sword body position");
    // x and y are the template's; z is the factory's -1 in place of the template's 1. The knife
    // body below has no scale of its own, so its x and y are the default 1.
    ExpectVec(t->localScale(), {1.3f, 1.2f, -1}, "sword body scale");

    weapons.SetCurrentWeaponSkinIndex(1); // a knife
    TestSkin* knife = skins.CreatCurrentSkin<TestSkin>(weapons.CurrentWeaponType(), hand->transform());
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->gameObject()->name(), "BodyKnife(Clone)");
    ExpectVec(knife->gameObject()->transform()->localScale(), {1, 1, -1}, "knife body scale");
}

TEST_F(Factories, ABodyWithoutItsSkinIsLoggedAndRemoved)
{
    skins.SetCurrentSkinIndex(1);
    const size_t before = hand->transform()->children().size();
    EXPECT_EQ(skins.CreatCurrentSkin<TestSkin>(WeaponType::sword, hand->transform()), nullptr);
    EXPECT_TRUE(h.log().Contains("读取皮肤不同武器时出错"));
    // The rejected body must be off the hand at once, before a frame has run.
    EXPECT_EQ(hand->transform()->children().size(), before);
    // Gives a removal that is put off to the end of the frame the chance to happen before the
    // scene is searched.
    h.RunFrames(1);
    EXPECT_EQ(h.scene().Find("Bare(Clone)"), nullptr);

    SkinCfg empty;
    EXPECT_EQ(empty.CreatCurrentSkin<TestSkin>(WeaponType::sword, hand->transform()), nullptr);
}

TEST_F(Factories, WeaponIsCreatedAtTheHand)
{
    ke::GameObject* w = weapons.CreatCurrentSkin(hand->transform());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->transform()->parent(), hand->transform());
    ExpectVec(w->transform()->localPosition(), {0, 0, 0}, "weapon position");
    ExpectVec(w->transform()->localScale(), {1.5f, 1.5f, 1}, "weapon keeps its scale");
}

TEST_F(Factories, SecondHandObjectByMode)
{
    EXPECT_EQ(weapons.CreatCurrentSkin_OtherHand(GameMode::Main, hand->transform()), nullptr);
    ke::GameObject* knife = weapons.CreatCurrentSkin_OtherHand(GameMode::YWDmode, hand->transform());
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->name(), "PlayerYWD_YWD(Clone)");
    EXPECT_EQ(knife->transform()->parent(), hand->transform());
    // A null parent is allowed: the object then stands at the scene's root, and the template's y
    // of 4 is still reset to 0.
    ke::GameObject* dart = weapons.CreatCurrentSkin_OtherHand(GameMode::FBmode, nullptr);
    ASSERT_NE(dart, nullptr);
    EXPECT_EQ(dart->name(), "PlayerFB_FB(Clone)");
    EXPECT_EQ(dart->transform()->parent(), nullptr);
    ExpectVec(dart->transform()->localPosition(), {0, 0, 0}, "dart position");
    // The second hand holds row 2 (the stored 40 reads clamped): its picture is on the dart's first child.
    auto* picture = dart->transform()->GetChild(0)->gameObject()->GetComponent<ke::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite.path(), "UI/Dart.sprite");
    // The path alone would not show that the picture was loaded, so the sprite itself is tested
    // too.
    EXPECT_TRUE(picture->sprite);
}

TEST_F(Factories, EffectSitsBeforeTheWeaponAndShrinksOnAKnife)
{
    ke::GameObject* e = effects.CreatCurrentWeaponEffect(hand->transform(), WeaponType::sword);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform()->parent(), hand->transform());
    // The template's 1, 1, 1 is dropped: the effect takes the hand's place at x = 10 and moves
    // 0.05 along negative z.
    ExpectVec(e->transform()->position(), {10, 0, -0.05f}, "effect towards the viewer");
    ExpectVec(e->transform()->localScale(), {2, 2, 2}, "effect scale");

    ke::GameObject* small = effects.CreatCurrentWeaponEffect(hand->transform(), WeaponType::knife);
    ASSERT_NE(small, nullptr);
    // The same template at 0.8 on each axis, where the sword kept the template's 2.
    ExpectVec(small->transform()->localScale(), {0.8f, 0.8f, 0.8f}, "effect on a knife");
}

TEST_F(Factories, SecondHandEffectsOnlyInTheDartMode)
{
    // Row E1 is valid and of the dart type, so the empty results below come from the mode and not
    // from the row.
    effects.SetCurrentWeaponEffectIndex_OtherHand(1);
    EXPECT_EQ(effects.CreatCurrentWeaponEffect_OtherHand(GameMode::Main, hand->transform()), nullptr);
    EXPECT_EQ(effects.CreatCurrentWeaponEffect_OtherHand(GameMode::YWDmode, hand->transform()), nullptr);
    ke::GameObject* e = effects.CreatCurrentWeaponEffect_OtherHand(GameMode::FBmode, hand->transform());
    ASSERT_NE(e, nullptr);
    // The offset has the opposite sign to the main hand's -0.05, which puts this effect on the far
    // side.
    ExpectVec(e->transform()->position(), {10, 0, 0.01f}, "second-hand effect behind the dart");

    EXPECT_EQ(effects.CreatCurrentWeaponEffect_OtherHand_UI(GameMode::Main), nullptr);
    ke::GameObject* ui = effects.CreatCurrentWeaponEffect_OtherHand_UI(GameMode::FBmode);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->name(), "FireUI(Clone)");
    EXPECT_EQ(ui->transform()->parent(), nullptr);
    // Unlike the effects on a hand, this one has no parent and keeps the position from its
    // template.
    ExpectVec(ui->transform()->position(), {7, 0, 0}, "screen form at its own place");
}

TEST_F(Factories, MissingTemplatesGiveNone)
{
    // Changes the row in place to a path that was never written. The factory must return null, and
    // the log must name the file.
    weapons.SkinStructs[0].weaponPath = "Weapon/Nope.prefab";
    EXPECT_EQ(weapons.CreatCurrentSkin(hand->transform()), nullptr);
    EXPECT_TRUE(h.log().Contains("Nope.prefab"));
    WeaponEffectCfg empty;
    EXPECT_EQ(empty.CreatCurrentWeaponEffect(hand->transform(), WeaponType::sword), nullptr);
    EXPECT_EQ(empty.CreatCurrentWeaponEffect_OtherHand_UI(GameMode::FBmode), nullptr);
}
