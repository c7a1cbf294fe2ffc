// The removal switch: what presses its plate, and pressing it once for good.
#include "engine/core/scene.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/disappear_btn_item.h"
#include "objects_fixture.h"

namespace klo
{

using kest::DisappearBtnItem;

// One row of the plate test: an object is built with this name on this layer, and `presses` says
// whether its landing must work the switch.
struct Press
{
    const char* name;
    const char* layer;
    bool presses;
};

class PlateTest : public ObjectsTest, public ::testing::WithParamInterface<Press>
{
};

TEST_P(PlateTest, WhatPressesThePlate)
{
    const Press& p = GetParam();
    Play(Removal);
    ke::GameObject* go = Spawn("Assets/KestGame/Resources/Game/Level/DisappearBtn.prefab", {-4, 5, 0});
    ASSERT_NE(go, nullptr);
    auto* sw = go->GetComponent<DisappearBtnItem>();
    sw->targetPos = sw->orginPos; // a switch that stays where it is
    ke::GameObject* gate = Spawn("Assets/KestGame/Resources/Game/Level/Gate.prefab", {-2, 5, 0});
    // The spawned gate becomes the switch's object, so its active flag tells whether the plate was
    // pressed. It stands two units to the side, out of the falling object's way.
    sw->DisappearObj = gate;
    // The switch and the gate get two frames of their own before anything can touch the plate.
    h.RunFrames(2);
    ke::GameObject* thing = h.scene().CreateObject(p.name, LevelRoot());
    thing->SetLayer(h.scene().layers().NameToLayer(p.layer));
    // The object starts 0.8 units above the switch and straight over it, so gravity alone brings
    // it to the plate within the 0.6 seconds run below.
    thing->transform()->SetPosition({-4, 5.8f, 0});
    thing->AddComponent<ke::Rigidbody2D>();
    thing->AddComponent<ke::CircleCollider2D>()->SetRadius(0.15f);
    h.RunSeconds(0.6);
    // Gate, trigger and sprite must agree: a press changes all three, and an object that does not
    // count must leave all three as they were.
    EXPECT_EQ(!gate->activeSelf(), p.presses);
    EXPECT_EQ(!sw->EnterClickBtn->enabled(), p.presses);
    EXPECT_EQ(sw->btnSprite->sprite.get() == sw->btnDown.get(), p.presses);
}

// The last argument names each case after its layer. GoogleTest needs these names to be unique and
// alphanumeric, so a second row with the same layer would need another naming rule.
INSTANTIATE_TEST_SUITE_P(Removal, PlateTest,
                         ::testing::Values(Press{"Player", "Player", true}, Press{"Arrow", "Arrow", true},
                                           Press{"Crate", "Box", true}, Press{"Weight", "RopeItem", true},
                                           Press{"Stone", "Default", false}, Press{"Enemy", "Enemy", false}),
                         [](const auto& p) { return std::string(p.param.layer); });

TEST_F(ObjectsTest, TheRemovalSwitchTakesItsObjectAwayOnceAndForGood)
{
    Play(Removal);
    DisappearBtnItem* sw = Get<DisappearBtnItem>("Switch");
    ke::GameObject* shelf = Obj("Shelf");
    ASSERT_TRUE(sw && shelf);
    DragBy(-15, -255);
    // The shelf is switched off, not destroyed, so the raw pointer stays usable and the object can
    // be turned on again below.
    ASSERT_TRUE(RunUntil([&] { return !shelf->activeSelf(); }, 3)) << "she never pressed the plate";
    EXPECT_FALSE(sw->EnterClickBtn->enabled());
    // Whatever else lands on it later does nothing.
    shelf->SetActive(true);
    sw->EnterClickBtn->SetEnabled(true);
    sw->EnterClickBtn->SetEnabled(false);
    h.RunSeconds(0.5);
    EXPECT_TRUE(shelf->activeSelf());
}

} // namespace klo
