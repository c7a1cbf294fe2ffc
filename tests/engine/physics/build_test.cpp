/*
 * Drops a box through empty space for one second, expecting over 3 of roughly 4.9 units.
 */
#include "engine/physics/physics.h"
#include "support/harness.h"
#include <gtest/gtest.h>
TEST(PhysicsBuild, Falls)
{
    kt::Harness h;
    auto* go = h.scene().CreateObject("Box");
    go->AddComponent<ke::Rigidbody2D>();
    go->AddComponent<ke::BoxCollider2D>();
    h.RunSeconds(1);
    EXPECT_LT(go->transform()->position().y, -3.0f);
}
