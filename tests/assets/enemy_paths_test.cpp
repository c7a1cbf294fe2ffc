// The enemy and dart templates hold the children the enemy code walks to, by index and by name: the
// ordinary enemy's hand through children 0,1,0,2,2,0,0 of its animator object "Skin/cilke2" (the held
// dart is the hand's child 0, the throw point its child 1), the elite's hand as child 1 of
// "Skin/renzhe2" and its weapon renderer as child 2, the dressed bodies and the ragdoll's parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/log.h"

namespace
{

// Asset paths here are relative to the asset root, which Load puts in front of them.
constexpr const char* kEnemy = "KestGame/Resources/Game/Character/Enemy.prefab";
constexpr const char* kElite = "KestGame/Resources/Game/Character/Enemy_JY.prefab";
constexpr const char* kDarts[] = {"KestGame/Resources/Game/FB.prefab",
                                  "KestGame/Resources/Game/FB_JY.prefab"};

// A non-empty KEST_ASSETS in the environment replaces the built-in asset folder. A file that
// cannot be opened gives a null value, and text that is not JSON gives a discarded one instead of
// an exception. Neither is an object, so each test asserts is_object() before it walks the tree.
ke::Json Load(const std::string& file)
{
    const char* env = std::getenv("KEST_ASSETS");
    std::ifstream in(std::string(env && *env ? env : KEST_SOURCE_ASSETS) + "/" + file);
    if (!in) return {};
    return ke::Json::parse(in, nullptr, false);
}

// The result points into `node`'s own tree, so the loaded root must outlive it. An index past the
// end gives null, as does a node without children.
const ke::Json* Child(const ke::Json& node, size_t i)
{
    if (!node.contains("children") || i >= node["children"].size()) return nullptr;
    return &node["children"][i];
}

/// The descendant at a path of names ("a/b"), or null.
const ke::Json* Find(const ke::Json& node, const std::string& path)
{
    const ke::Json* at = &node;
    size_t start = 0;
    // Each turn goes one level down. For "a/b" the first turn cuts "a" and moves start to 2, the
    // second cuts "b" and ends the loop, as no slash is left.
    while (at && start <= path.size())
    {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const ke::Json* next = nullptr;
        // The scan goes on after a match, so among children of the same name the last one is
        // taken.
        if (at->contains("children"))
            for (const ke::Json& c : (*at)["children"])
                if (c.value("name", "") == name) next = &c;
        // A name that is not found leaves null here, which ends the loop and becomes the result.
        at = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return at;
}

// Null is accepted so that the result of Find or Child can be passed straight in: a missing node
// then fails the expectation and is not dereferenced.
bool HasComponent(const ke::Json* node, const std::string& type)
{
    if (!node || !node->contains("components")) return false;
    for (const ke::Json& c : (*node)["components"])
        if (c.value("type", "") == type) return true;
    return false;
}

// A failed ASSERT in here leaves only this helper, not the test that called it.
void ExpectDoll(const ke::Json& root, const char* file)
{
    const ke::Json* doll = Find(root, "Doll");
    ASSERT_NE(doll, nullptr) << file << ": no Doll";
    EXPECT_TRUE(HasComponent(doll, "Rigidbody2D")) << file << ": Doll";
    EXPECT_TRUE(HasComponent(doll, "SpriteRenderer")) << file << ": Doll";
    // The paths start at Doll, not at the root: hands and feet hang below their arm or leg.
    for (const char* part :
         {"head", "armL", "armL/handL", "armR", "armR/handR", "legL", "legR", "legL/footL", "legR/footR"})
        EXPECT_TRUE(HasComponent(Find(*doll, part), "SpriteRenderer")) << file << ": Doll/" << part;
}

} // namespace

TEST(EnemyTemplatePaths, OrdinaryEnemyHandAndParts)
{
    ke::Json root = Load(kEnemy);
    ASSERT_TRUE(root.is_object()) << kEnemy;
    const ke::Json* anim = Find(root, "Skin/cilke2");
    // Passing this also proves that `anim` is not null, which the walk below relies on.
    ASSERT_TRUE(HasComponent(anim, "Animator")) << kEnemy << ": Skin/cilke2 animates the model";
    const ke::Json* hand = anim;
    // Each index picks a child of the node reached before it. Once a step fails, `hand` stays null
    // through the remaining turns, and the assertion below reports the whole path.
    for (size_t i : {0, 1, 0, 2, 2, 0, 0}) hand = hand ? Child(*hand, i) : nullptr;
    ASSERT_NE(hand, nullptr) << kEnemy << ": Skin/cilke2 children 0,1,0,2,2,0,0";
    EXPECT_TRUE(HasComponent(Child(*hand, 0), "SpriteRenderer"))
        << kEnemy << ": the held dart (hand child 0)";
    EXPECT_NE(Child(*hand, 1), nullptr) << kEnemy << ": the throw point (hand child 1)";
    EXPECT_TRUE(HasComponent(Find(root, "Skin/cilke2/renzhe"), "SpriteRenderer")) << kEnemy;
    ExpectDoll(root, kEnemy);
}

TEST(EnemyTemplatePaths, EliteHandWeaponAndParts)
{
    ke::Json root = Load(kElite);
    ASSERT_TRUE(root.is_object()) << kElite;
    // rfind with position 0 can match only at the very start, so a result of 0 means the name has
    // this prefix; anything may follow it.
    EXPECT_EQ(root.value("name", "").rfind("Enemy_JY", 0), 0u)
        << kElite << ": an elite's name begins with Enemy_JY";
    const ke::Json* anim = Find(root, "Skin/renzhe2");
    ASSERT_TRUE(HasComponent(anim, "Animator")) << kElite;
    EXPECT_NE(Child(*anim, 1), nullptr) << kElite << ": the hand (child 1)";
    EXPECT_TRUE(HasComponent(Child(*anim, 2), "SpriteRenderer"))
        << kElite << ": the weapon renderer (child 2)";
    EXPECT_TRUE(HasComponent(Find(root, "Skin/renzhe2/Plane002"), "SpriteRenderer")) << kElite;
    ExpectDoll(root, kElite);
}

TEST(EnemyTemplatePaths, DartsHideTheirSpriteAtChildZero)
{
    // An ASSERT that fails for one dart ends the whole test, so a later file is then not checked.
    for (const char* file : kDarts)
    {
        ke::Json root = Load(file);
        ASSERT_TRUE(root.is_object()) << file;
        EXPECT_TRUE(HasComponent(&root, "KestFeiBiao")) << file;
        EXPECT_TRUE(HasComponent(Child(root, 0), "SpriteRenderer"))
            << file << ": child 0 is the dart's sprite";
    }
}
