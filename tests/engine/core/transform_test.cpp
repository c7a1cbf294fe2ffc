/*
 * Tests the transform tree (lookup, sibling order, re-parenting, world poses and versions), then
 * component searches and layer masks. Each test builds a small scene in a harness of its own. The
 * longest one makes random changes and keeps its own count of those that should move each object's
 * version, then checks versions against the count and cached world matrices against ones composed
 * anew.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/game.h"
#include "support/harness.h"

using ke::Vec3;

// Allows 1e-4 on each axis, since turning and scaling in floats does not give exact results.
static void ExpectNear(Vec3 a, Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, FindChildIndexAndSiblingOrder)
{
    kt::Harness h;
    auto& s = h.scene();
    auto* root = s.CreateObject("root");
    auto* a = s.CreateObject("a", root->transform());
    auto* b = s.CreateObject("b", root->transform());
    // The last argument creates the object inactive, which separates the two searches below: the
    // transform's Find sees it, the scene's Find only when asked to.
    auto* deep = s.CreateObject("c", b->transform(), false);
    EXPECT_EQ(root->transform()->Find("b/c"), deep->transform()); // inactive ones too
    EXPECT_EQ(root->transform()->Find("b/x"), nullptr);
    EXPECT_EQ(root->transform()->GetChild(1), b->transform());
    EXPECT_EQ(root->transform()->GetChild(2), nullptr);
    // Moves b from index 1 to 0, which pushes a to index 1.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(s.Find("root/b/c", true), deep);
    EXPECT_EQ(s.Find("c"), nullptr); // inactive
    EXPECT_EQ(deep->transform()->Path(), "root/b/c");
}

TEST(Transform, SetParentKeepsWorldPoseUnlessAsked)
{
    kt::Harness h;
    auto& s = h.scene();
    auto* p = s.CreateObject("p");
    p->transform()->SetLocalPosition({2, 3, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 1});
    auto* c = s.CreateObject("c");
    c->transform()->SetPosition({1, 1, 0});
    c->transform()->SetParent(p->transform());
    ExpectNear(c->transform()->position(), {1, 1, 0});
    // The parent scales by 2, so keeping a world scale of 1 means the child's local scale has
    // become 0.5.
    ExpectNear(c->transform()->lossyScale(), {1, 1, 1});
    EXPECT_NEAR(c->transform()->eulerAngles().z, 0, 1e-3f);
    // (1,1) - (2,3) = (-1,-2); undo the 90 degree turn and the scale of 2.
    ExpectNear(c->transform()->localPosition(), {-1, 0.5f, 0});

    auto* d = s.CreateObject("d");
    d->transform()->SetLocalPosition({1, 0, 0});
    d->transform()->SetParent(p->transform(), false);
    // (1,0) scaled by 2 is (2,0), turned by 90 degrees (0,2), and moved by (2,3) gives (2,5).
    ExpectNear(d->transform()->position(), {2, 5, 0}); // local kept: rotated and scaled
}

TEST(Transform, MirroredScaleAndCycleRefusal)
{
    kt::Harness h;
    auto& s = h.scene();
    auto* p = s.CreateObject("p");
    p->transform()->SetLocalScale({-1, 1, 1});
    auto* c = s.CreateObject("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    ExpectNear(c->transform()->position(), {-1, 0, 0});
    EXPECT_LT(c->transform()->lossyScale().x, 0);
    // c is already below p, so this would close a loop; the call must leave p a root and log the
    // reason.
    p->transform()->SetParent(c->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_TRUE(h.log().Contains("own descendant"));
}

TEST(Transform, VersionMovesWithAncestors)
{
    kt::Harness h;
    auto* p = h.scene().CreateObject("p");
    auto* c = h.scene().CreateObject("c", p->transform());
    // Only the parent is written after this, so the child's version has to move although its local
    // pose stays the same.
    uint32_t v = c->transform()->version();
    p->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_NE(c->transform()->version(), v);
}

namespace
{

/// A transform of a type of its own: adding one replaces an object's transform in place.
struct OtherTransform : ke::Transform
{
};

// Compares bytes, so -0 and 0 count as different where == would call them equal. It suits only
// types without padding, whose bytes would be arbitrary.
template <class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// The world matrix composed from the local poses alone, root first.
ke::Mat4 Composed(const ke::Transform* t)
{
    ke::Mat4 local = ke::Mat4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // The parent's product stays on the left. Float products depend on grouping, so another
    // grouping could differ in the last bits and fail the exact comparison.
    return t->parent() ? Composed(t->parent()) * local : local;
}

} // namespace

TEST(Transform, WorldPosesAndVersionsFollowAnyMixOfWritesReadsAndReparenting)
{
    // Random writes (many of them repeating the value already there, -0 over 0 among them), reads of
    // versions and poses at random points (so that some subtrees are stale and some cached when the
    // next write comes), re-parenting and transform replacement, on a small forest. After every step
    // the checked object's world matrix is bit for bit the one composed from scratch, and its version
    // moved exactly when some write up its chain changed a value.
    kt::Harness h;
    ke::Random& rng = h.game().random;
    constexpr int kObjects = 7;
    std::vector<ke::GameObject*> objs;
    // Object i hangs below object (i - 1) / 2: 1 and 2 below 0, 3 and 4 below 1, 5 and 6 below 2.
    for (int i = 0; i < kObjects; ++i)
        objs.push_back(h.scene().CreateObject("o" + std::to_string(i),
                                              i ? objs[size_t(i - 1) / 2]->transform() : nullptr));
    // A seenChanges of -1 marks an object not checked yet, which has no earlier version to compare
    // with.
    std::vector<int> changes(kObjects, 0), seenChanges(kObjects, -1);
    std::vector<uint32_t> seenVersion(kObjects, 0);
    // Adds one change for t and for each object below it. This relies on IsChildOf being true for
    // t itself.
    auto changed = [&](ke::Transform* t)
    {
        for (int i = 0; i < kObjects; ++i)
            if (objs[size_t(i)]->transform()->IsChildOf(t)) ++changes[size_t(i)];
    };
    const Vec3 values[] = {{0, 0, 0}, {-0.0f, 0, 0}, {1, 2, 0}, {1, 1, 1}, {-1, 1, 1}, {0.5f, -2, 3}};
    for (int step = 0; step < 4000; ++step)
    {
        ke::Transform* t = objs[size_t(rng.Range(0, kObjects))]->transform();
        // The bound must match the number of entries in values, as the upper end of Range is
        // exclusive.
        const Vec3 v = values[rng.Range(0, 6)];
        switch (rng.Range(0, 8))
        {
        case 0:
        {
            // Must be worked out before the write, which overwrites the old value. Writing -0 over
            // 0 counts as a change here.
            const bool differs = !SameBits(v, t->localPosition());
            t->SetLocalPosition(v);
            if (differs) changed(t);
            break;
        }
        case 1:
        {
            // Rotations are judged by the stored quaternion before and after, because the angles
            // written are not what is stored.
            const ke::Quat before = t->localRotation();
            t->SetLocalEulerAngles(v * 30);
            if (!SameBits(before, t->localRotation())) changed(t);
            break;
        }
        case 2:
        {
            const bool differs = !SameBits(v, t->localScale());
            t->SetLocalScale(v);
            if (differs) changed(t);
            break;
        }
        case 3:
        {
            // Three draws in four pick an object as the new parent; the fourth makes t a root.
            ke::Transform* p = rng.Range(0, 4) ? objs[size_t(rng.Range(0, kObjects))]->transform() : nullptr;
            // Skips moves that would change nothing or would put t below itself or a descendant,
            // which SetParent refuses.
            if (p == t->parent() || (p && p->IsChildOf(t))) break;
            t->SetParent(p, rng.Range(0, 2) == 0);
            changed(t);
            break;
        }
        case 4:
        {
            // Goes on for one draw in eight, so about one step in 64 replaces a transform.
            if (rng.Range(0, 8)) break;
            ke::GameObject* go = t->gameObject();
            go->AddComponent<OtherTransform>();
            // Asks the object for its transform again, because t was the one just replaced.
            changed(go->transform());
            break;
        }
        default:
            (void)t->position(); // caches the world poses up its chain
            break;
        }
        const size_t k = size_t(rng.Range(0, kObjects));
        ke::Transform* check = objs[k]->transform();
        const uint32_t version = check->version();
        if (seenChanges[k] >= 0)
        {
            // Holds both ways: the version stands still exactly when no counted change reached
            // this object since its last check, however many steps ago that was.
            EXPECT_EQ(version == seenVersion[k], changes[k] == seenChanges[k]) << "step " << step;
        }
        seenVersion[k] = version;
        seenChanges[k] = changes[k];
        // Poses are read in about half of the steps only, so that stale caches are still there
        // when later writes come.
        if (rng.Range(0, 2))
        {
            ASSERT_TRUE(SameBits(check->localToWorld(), Composed(check))) << "step " << step;
            EXPECT_EQ(check->version(), version) << "reading the pose leaves the version";
        }
    }
}

TEST(Components, LookupOnSelfParentsAndChildrenDepthFirst)
{
    struct Tag : ke::Component
    {
        int id = 0;
    };
    kt::Harness h;
    auto& s = h.scene();
    auto* root = s.CreateObject("root");
    auto* a = s.CreateObject("a", root->transform());
    auto* a1 = s.CreateObject("a1", a->transform());
    auto* b = s.CreateObject("b", root->transform(), false);
    // The deepest object gets its component first, so the order {1, 2, 11} below can come only
    // from walking the tree and not from the order of adding.
    a1->AddComponent<Tag>()->id = 11;
    a->AddComponent<Tag>()->id = 1;
    a->AddComponent<Tag>()->id = 2; // several of one type
    b->AddComponent<Tag>()->id = 3;
    EXPECT_EQ(a->GetComponents<Tag>().size(), 2u);
    std::vector<int> ids;
    for (Tag* t : root->GetComponentsInChildren<Tag>()) ids.push_back(t->id);
    // b is inactive, so its 3 is left out until the search is told to include inactive objects.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 11}));
    ids.clear();
    for (Tag* t : root->GetComponentsInChildren<Tag>(true)) ids.push_back(t->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 11, 3}));
    // The search starts at the object itself: a1's own 11 is found before the two on its parent.
    EXPECT_EQ(a1->GetComponentInParent<Tag>()->id, 11);
    EXPECT_EQ(root->GetComponentInChildren<Tag>()->id, 1);
    EXPECT_EQ(s.FindObjectOfType<Tag>()->id, 1);
    EXPECT_EQ(s.FindObjectsOfType<Tag>(true).size(), 4u);
}

TEST(Layers, ByNumberAndName)
{
    kt::Harness h;
    auto& l = h.scene().layers();
    l.SetName(8, "Enemy");
    EXPECT_EQ(l.NameToLayer("Enemy"), 8);
    EXPECT_EQ(l.NameToLayer("Nope"), -1);
    EXPECT_EQ(l.LayerToName(5), "UI");
    // The unknown name adds no bit: 256 + 32 = 288.
    EXPECT_EQ(l.GetMask("Enemy", "UI", "Nope"), (1u << 8) | (1u << 5));
}
