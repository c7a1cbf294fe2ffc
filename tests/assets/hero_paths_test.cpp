// The hero's templates hold what the hero code walks to: the dart targets by child index (the skin's
// child 0/1/0 and five points below it), the bones by name, the built-in blade and its trail, every
// animation state and parameter the game plays, the hero object's body, capsule, material and "Skin",
// the drag screen's drag area and the preview dot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>

#include "engine/assets/fields.h"

namespace hero_assets
{

const char* kSkins[] = {"KestGame/Resources/Game/Skin/Skin_00.prefab",
                        "KestGame/Resources/Game/Skin/Skin_00_Knife.prefab"};
constexpr const char* kPlayer = "KestGame/Resources/Game/Character/Player.prefab";

// KEST_ASSETS, when set and not empty, takes the place of the built-in asset folder. A missing
// file comes back as a null value and broken JSON as a discarded one, so callers see "not an
// object" in both cases and no exception.
ke::Json LoadAsset(const std::string& file)
{
    const char* env = std::getenv("KEST_ASSETS");
    std::ifstream in(std::string(env && *env ? env : KEST_SOURCE_ASSETS) + "/" + file);
    if (!in) return {};
    return ke::Json::parse(in, nullptr, false);
}

/// The file of a resource path ("Assets/..." without its root).
std::string FileOf(const std::string& resourcePath)
{
    // Cuts the first seven characters without comparing them: "Assets/KestGame/x" becomes
    // "KestGame/x". The path must be at least that long, as substr throws when it starts past the
    // end.
    return resourcePath.substr(std::string("Assets/").size());
}

// Follows child indices downwards: {2, 1} is the third child's second child. An empty path gives
// `node` itself, and a null node or an index out of range gives null, so calls can be chained
// without a check between them.
const ke::Json* ChildAt(const ke::Json* node, std::initializer_list<int> path)
{
    for (int i : path)
    {
        if (!node || !node->contains("children") || size_t(i) >= (*node)["children"].size()) return nullptr;
        node = &(*node)["children"][size_t(i)];
    }
    return node;
}

// Searches the whole tree below `node`, but does not test `node` itself. It goes depth first:
// everything under one child is searched before the next sibling, and the first match in that
// order is returned.
const ke::Json* Named(const ke::Json& node, const std::string& name)
{
    if (!node.contains("children")) return nullptr;
    for (const ke::Json& c : node["children"])
    {
        if (c.value("name", "") == name) return &c;
        if (const ke::Json* d = Named(c, name)) return d;
    }
    return nullptr;
}

// Returns the first component of that type, as a pointer into the loaded tree; the Json it came
// from must stay alive while it is used.
const ke::Json* ComponentOf(const ke::Json* node, const std::string& type)
{
    if (!node || !node->contains("components")) return nullptr;
    for (const ke::Json& c : (*node)["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

TEST(HeroTemplates, SkinsHoldTheDartTargetsBonesBladeAndTrail)
{
    for (const char* file : kSkins)
    {
        const ke::Json skin = LoadAsset(file);
        ASSERT_TRUE(skin.is_object()) << file << ": missing or not JSON";
        EXPECT_NE(ComponentOf(&skin, "Animator"), nullptr) << file;
        const ke::Json* kestSkin = ComponentOf(&skin, "KestSkin");
        ASSERT_NE(kestSkin, nullptr) << file << ": no KestSkin on the root";
        // Only the presence of the two keys is checked, not what they refer to.
        EXPECT_TRUE(kestSkin->contains("defaultWeapon") && kestSkin->contains("trailRenderer")) << file;
        const ke::Json* b = ChildAt(&skin, {0, 1, 0});
        ASSERT_NE(b, nullptr) << file << ": no child 0/1/0 (the dart targets' base)";
        // The first entry spells out its type so that the bare braces after it can be read as
        // index paths too. Each path starts at `b`, not at the skin's root.
        for (auto path : {std::initializer_list<int>{0}, {1}, {2, 0, 0, 0}, {2, 1}, {2, 2}})
            EXPECT_NE(ChildAt(b, path), nullptr) << file << ": a dart target is missing below child 0/1/0";
        // Bones are looked up by name at any depth, so they may move within the skeleton without
        // failing this.
        for (const char* bone : {"Bone007", "Bone009", "Bone024"})
            EXPECT_NE(Named(skin, bone), nullptr) << file << ": no bone " << bone;
    }
}

TEST(HeroTemplates, TheControllerHasEveryStateAndParameterTheGamePlays)
{
    // Only the first skin's controller is examined.
    const ke::Json skin = LoadAsset(kSkins[0]);
    const ke::Json* anim = ComponentOf(&skin, "Animator");
    ASSERT_NE(anim, nullptr);
    const ke::Json ctrl = LoadAsset(FileOf(anim->value("controller", "")));
    ASSERT_TRUE(ctrl.is_object()) << "the skin's controller is missing";
    std::set<std::string> states, params;
    for (const ke::Json& s : ctrl["states"]) states.insert(s.value("name", ""));
    // Name and type are joined into one key, such as "Vx:float", so a parameter with the right
    // name but another type counts as missing.
    for (const ke::Json& p : ctrl["parameters"])
        params.insert(p.value("name", "") + ":" + p.value("type", ""));
    // The check goes one way: the controller may have further states, but none of these may be
    // absent.
    for (const char* s : {"Attack1", "Attack2", "Attack3", "AttackUI", "Dead", "Invisible", "JumpUp",
                          "KnifeDown", "KnifeOut", "ModelShow", "ThroughFB", "ThroughYWD", "VictoryFB"})
        EXPECT_TRUE(states.count(s)) << "no state " << s;
    for (const char* p : {"Vx:float", "IsGround:bool", "IsYWDmode:bool"}) EXPECT_TRUE(params.count(p)) << p;
}

TEST(HeroTemplates, TheHeroObjectHasHerBodyCapsuleMaterialAndSkin)
{
    const ke::Json hero = LoadAsset(kPlayer);
    ASSERT_TRUE(hero.is_object());
    // A search that may match only at position 0 makes this a prefix test.
    EXPECT_EQ(hero.value("name", "").rfind("Player", 0), 0u) << "darts and bombs know her by the prefix";
    const ke::Json* body = ComponentOf(&hero, "Rigidbody2D");
    ASSERT_NE(body, nullptr);
    // The defaults equal the expected values, so a template that leaves out gravityScale or
    // linearDrag passes; only a different value written in it fails.
    EXPECT_EQ(body->value("gravityScale", 1.0), 1.0);
    EXPECT_EQ(body->value("linearDrag", 0.0), 0.0);
    const ke::Json* capsule = ComponentOf(&hero, "CapsuleCollider2D");
    ASSERT_NE(capsule, nullptr);
    const std::string material = capsule->value("sharedMaterial", "");
    // The material must be named before FileOf may cut its root off.
    ASSERT_FALSE(material.empty()) << "the hero tunes her own physics material";
    EXPECT_TRUE(LoadAsset(FileOf(material)).is_object()) << material;
    EXPECT_NE(ComponentOf(&hero, "KestPlayer"), nullptr);
    EXPECT_NE(Named(hero, "Skin"), nullptr);
}

TEST(HeroTemplates, TheDragScreenAndThePreviewDot)
{
    // No is_object() check is needed here: a template that failed to load has no components, so
    // ComponentOf gives null and the expectation fails.
    const ke::Json screen = LoadAsset("KestGame/Resources/Game/UI/UIMouseCtrl.prefab");
    EXPECT_NE(ComponentOf(&screen, "UIMouseCtrl"), nullptr);
    const ke::Json* area = ChildAt(&screen, {0});
    ASSERT_NE(area, nullptr) << "the drag area is the screen's first child";
    EXPECT_NE(ComponentOf(area, "Image"), nullptr) << "the drag area takes the touches";
    const ke::Json dot = LoadAsset("KestGame/Resources/Game/Effect/LinePoint.prefab");
    EXPECT_NE(ComponentOf(&dot, "SpriteRenderer"), nullptr);
}

} // namespace hero_assets
