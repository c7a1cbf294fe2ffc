/*
 * Checks the lifetime of two singleton bases: a plain object that belongs to the current game
 * instance, and a component that lives in the scene. Both are created on first access, but the
 * component version first looks for one already placed and runs Init just on those it makes
 * itself.
 */
#include <gtest/gtest.h>

#include "framework/mono_singletion.h"
#include "framework/singletion.h"
#include "support/harness.h"

using ZevBasic::Common::MonoSingletion;
using ZevBasic::Common::Singletion;

namespace
{

struct Config : Singletion<Config>
{
    int inits = 0;
    int reentered = 0;
    void Init() override
    {
        ++inits;
        if (Instance() == this) ++reentered; // stored before Init runs
    }
};

struct Solo : MonoSingletion<Solo>
{
    int inits = 0;
    void Init() override { ++inits; }
};

} // namespace

TEST(Singletion, MadeOnceAndInitialisedOncePerGameInstance)
{
    Config* first = nullptr;
    {
        kt::Harness h;
        first = Config::Instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Config::Instance(), first);
        EXPECT_EQ(first->inits, 1);
        EXPECT_EQ(first->reentered, 1);
        first->inits = 10;
        // A second harness on the same thread becomes the current game, so Instance gives a fresh
        // object whose inits is 1, not the 10 written above.
        kt::Harness other;
        EXPECT_EQ(Config::Instance()->inits, 1); // its own
    }
    EXPECT_EQ(Config::Instance(), nullptr); // no game on this thread
}

TEST(MonoSingletion, FindsAnExistingComponentWithoutInit)
{
    kt::Harness h;
    auto* placed = h.scene().CreateObject("Placed")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), placed);
    EXPECT_EQ(placed->inits, 0);
    EXPECT_EQ(h.scene().Find("Solo"), nullptr);
}

TEST(MonoSingletion, MakesAnObjectNamedAfterTheType)
{
    kt::Harness h;
    EXPECT_EQ(Solo::Existing(), nullptr);
    Solo* s = Solo::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name(), "Solo");
    EXPECT_EQ(s->inits, 1);
    EXPECT_EQ(Solo::Instance(), s);
    EXPECT_EQ(s->inits, 1);

    // No frame runs after this, yet Instance must already refuse the destroyed component and make
    // another.
    h.scene().Destroy(s->gameObject());
    Solo* again = Solo::Instance(); // the stored one reads as gone at once
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, s);
    EXPECT_EQ(again->inits, 1);
}
