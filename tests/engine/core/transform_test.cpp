/*
 * Checks the object tree as seen through transforms: lookup by path, sibling order, poses kept or
 * recomputed on a change of parent, and component searches. Layer names and masks are covered at
 * the end. Each test builds a small tree in a fresh harness, and inactive objects are put in on
 * purpose, because several searches skip them unless asked.
 */
#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "support/harness.h"

using ke::Vec3;

// Compares by component with a small tolerance, since rotating and scaling floats leaves rounding
// errors.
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
    auto* deep = s.CreateObject("c", b->transform(), false);
    // The path starts below the transform it is called on, whereas the scene's Find further down
    // starts with the root's own name.
    EXPECT_EQ(root->transform()->Find("b/c"), deep->transform()); // inactive ones too
    EXPECT_EQ(root->transform()->Find("b/x"), nullptr);
    EXPECT_EQ(root->transform()->GetChild(1), b->transform());
    EXPECT_EQ(root->transform()->GetChild(2), nullptr);
    // The order turns from a, b into b, a, which moves a to index 1.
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
    // The parent's scale of 2 is made up for in the local scale, so the world scale stays 1.
    ExpectNear(c->transform()->lossyScale(), {1, 1, 1});
    EXPECT_NEAR(c->transform()->eulerAngles().z, 0, 1e-3f);
    // (1,1) - (2,3) = (-1,-2); undo the 90 degree turn and the scale of 2.
    ExpectNear(c->transform()->localPosition(), {-1, 0.5f, 0});

    auto* d = s.CreateObject("d");
    d->transform()->SetLocalPosition({1, 0, 0});
    // With false the local (1,0) is kept: scaled by 2 it is (2,0), turned by 90 degrees (0,2), and
    // moved by (2,3) it ends at (2,5).
    d->transform()->SetParent(p->transform(), false);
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
    // The sign of a mirrored scale must come through to the child, not just its size.
    EXPECT_LT(c->transform()->lossyScale().x, 0);
    // Making p a child of its own child would close a loop; the call leaves p a root and logs the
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
    uint32_t v = c->transform()->version();
    p->transform()->SetLocalPosition({1, 0, 0});
    // Moving the parent changes the child's version although its local pose is untouched, so a
    // changed version tells that the world pose may be out of date.
    EXPECT_NE(c->transform()->version(), v);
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
    // The deeper object gets its component first, so the order 1, 2, 11 below proves that results
    // follow the tree, not the order of creation.
    a1->AddComponent<Tag>()->id = 11;
    a->AddComponent<Tag>()->id = 1;
    a->AddComponent<Tag>()->id = 2; // several of one type
    b->AddComponent<Tag>()->id = 3;
    EXPECT_EQ(a->GetComponents<Tag>().size(), 2u);
    std::vector<int> ids;
    for (Tag* t : root->GetComponentsInChildren<Tag>()) ids.push_back(t->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 11}));
    ids.clear();
    for (Tag* t : root->GetComponentsInChildren<Tag>(true)) ids.push_back(t->id);
    // With inactive objects included, b comes last, after all of a's subtree.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 11, 3}));
    // The search upwards starts at the object itself, so a1 finds its own 11 before a's.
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
    // Unknown names add no bit: layers 8 and 5 give 256 + 32 = 288.
    EXPECT_EQ(l.GetMask("Enemy", "UI", "Nope"), (1u << 8) | (1u << 5));
}
