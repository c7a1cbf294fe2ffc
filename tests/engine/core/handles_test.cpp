/*
 * Checks that a handle stops resolving once its target is destroyed, even if a new object takes
 * over the slot, and that it is looked up in the game instance current on the thread. Handles
 * convert to a base type implicitly and to a derived type through As, which can fail.
 */
#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "support/harness.h"

TEST(Handles, EmptyAfterDestructionAndSlotReuse)
{
    kt::Harness h;
    auto* go = h.scene().CreateObject("a");
    auto* t = go->transform();
    ke::Ref<ke::GameObject> ref(go);
    ke::Ref<ke::Transform> tref(t);
    ke::Ref<ke::Component> cref(tref); // converts to a base
    h.scene().Destroy(go);
    h.RunFrames(1);
    auto* other = h.scene().CreateObject("b"); // likely reuses the slot
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(tref);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(ke::Ref<ke::GameObject>(other));
    EXPECT_FALSE(ke::Ref<ke::GameObject>(nullptr));
}

TEST(Handles, DoNotResolveInAnotherInstance)
{
    ke::Ref<ke::GameObject> ref;
    {
        kt::Harness a;
        ref = a.scene().CreateObject("a");
        EXPECT_TRUE(ref);
        kt::Harness b; // now current on this thread
        // Each instance now holds one object, so a handle matched by slot number alone could
        // wrongly find this one.
        b.scene().CreateObject("b");
        EXPECT_FALSE(ref);
    }
    EXPECT_FALSE(ref); // no instance at all
}

TEST(Handles, AsDerived)
{
    struct A : ke::Component
    {
    };
    struct B : A
    {
    };
    kt::Harness h;
    auto* go = h.scene().CreateObject("x");
    // As goes by the component's real type, not by the handle's: this A is a B, the plain one
    // below is not.
    ke::Ref<A> a(go->AddComponent<B>());
    EXPECT_TRUE(a.As<B>());
    ke::Ref<A> plain(go->AddComponent<A>());
    EXPECT_FALSE(plain.As<B>());
}
