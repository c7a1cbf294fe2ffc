// The contact relay: the six callbacks on their events, and nothing left once its object is gone.
#include <memory>

#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "level/event_on_trigger2d_enter.h"
#include "objects_fixture.h"

namespace klo
{

using kest::Event_OnTrigger2DEnter;

// Builds bare physics objects under the level's root, so contacts come from real simulation steps
// and not from calling the relay by hand.
class RelayTest : public ObjectsTest
{
protected:
    // Has a collider but no Rigidbody2D, so it stays in place while the balls fall onto or through
    // it.
    ke::GameObject* Block(const char* name, ke::Vec2 at, ke::Vec2 size, bool trigger)
    {
        ke::GameObject* go = h.scene().CreateObject(name, LevelRoot());
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* c = go->AddComponent<ke::BoxCollider2D>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return go;
    }
    // Its body is left at the defaults and falls by itself; tests only choose the starting point.
    ke::GameObject* Ball(ke::Vec2 at)
    {
        ke::GameObject* go = h.scene().CreateObject("Ball", LevelRoot());
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<ke::Rigidbody2D>();
        go->AddComponent<ke::CircleCollider2D>()->SetRadius(0.2f);
        return go;
    }
    // What the callbacks reported, in the order they ran.
    std::vector<std::string> events;
};

// One fall gives the whole sequence. The zone spans y 2.7 to 3.3, so a ball of radius 0.2 dropped
// from 4 touches it with its centre at about 3.5 and leaves at about 2.5. It then comes to rest on
// the floor, whose top is at 0.65.
TEST_F(RelayTest, ItHandsEachContactOfItsObjectToItsCallback)
{
    Play(Tnt);
    ke::GameObject* zone = Block("Zone", {-2, 3}, {1, 0.6f}, true);
    ke::GameObject* floor = Block("Floor", {-2, 0.5f}, {2, 0.3f}, false);
    Event_OnTrigger2DEnter* z = Event_OnTrigger2DEnter::Add(zone);
    ASSERT_EQ(Event_OnTrigger2DEnter::Add(zone), z) << "one relay per object";
    z->OnTriggerEnter2DAction = [this](ke::Collider2D* c) { events.push_back("trigger enter " + c->name()); };
    z->OnTriggerStay2DAction = [this](ke::Collider2D*)
    {
        // Stay is reported again and again while the contact lasts, so a run of them is noted
        // once. back() needs a non-empty list, which holds because enter is noted first.
        if (events.back() != "trigger stay") events.push_back("trigger stay");
    };
    z->OnTriggerExit2DAction = [this](ke::Collider2D* c) { events.push_back("trigger exit " + c->name()); };
    Event_OnTrigger2DEnter* f = Event_OnTrigger2DEnter::Add(floor);
    f->OnCollisionEnter2DAction = [this](const ke::Collision2D& c)
    { events.push_back("collision enter " + c.gameObject->name()); };
    f->OnCollisionStay2DAction = [this](const ke::Collision2D&)
    {
        if (events.back() != "collision stay") events.push_back("collision stay");
    };
    f->OnCollisionExit2DAction = [this](const ke::Collision2D&) { events.push_back("collision exit"); };
    ke::GameObject* ball = Ball({-2, 4});
    h.RunSeconds(1.5);
    // The ball lies on the floor by now, so destroying it is what ends the contact and brings the
    // collision exit.
    h.scene().Destroy(ball);
    h.RunSeconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"trigger enter Ball", "trigger stay", "trigger exit Ball",
                                                "collision enter Ball", "collision stay", "collision exit"}));
}

TEST_F(RelayTest, ACallbackMayClearItselfWhileItRuns)
{
    Play(Tnt);
    ke::GameObject* zone = Block("Zone", {-2, 3}, {1, 0.6f}, true);
    Event_OnTrigger2DEnter* z = Event_OnTrigger2DEnter::Add(zone);
    // The callback holds a share of the counter, so its second increment uses something the
    // callback itself owns. If clearing the callback destroyed the running one, that line would
    // read a dead capture.
    auto held = std::make_shared<int>(0);
    z->OnTriggerEnter2DAction = [z, held](ke::Collider2D*)
    {
        ++*held;
        z->OnTriggerEnter2DAction = nullptr;
        ++*held; // still running on its own copy
    };
    Ball({-2, 4});
    // Starts half a unit higher, so it enters the zone after the first ball's callback has cleared
    // itself.
    Ball({-1.8f, 4.5f});
    h.RunSeconds(1);
    // Both increments come from the first ball; a second call would make it 4.
    EXPECT_EQ(*held, 2) << "the second ball finds no callback";
}

/// Added after the relay: its OnDestroy runs after the relay's, while the relay is still in memory.
class RelayProbe : public ke::Component
{
public:
    // Starts at -1, so a probe whose OnDestroy did not run cannot pass for "none left". It is
    // shared because the test reads it after the probe is gone.
    std::shared_ptr<int> callbacksLeft = std::make_shared<int>(-1);
    // Adds up which of the six callbacks are still set, so the result is 0 to 6.
    void OnDestroy() override
    {
        for (const auto& c : gameObject()->components())
            if (auto* r = dynamic_cast<Event_OnTrigger2DEnter*>(c.get()))
                *callbacksLeft = bool(r->OnTriggerEnter2DAction) + bool(r->OnTriggerStay2DAction) +
                                 bool(r->OnTriggerExit2DAction) + bool(r->OnCollisionEnter2DAction) +
                                 bool(r->OnCollisionStay2DAction) + bool(r->OnCollisionExit2DAction);
    }
};

TEST_F(RelayTest, DestroyingItsObjectClearsEveryCallback)
{
    Play(Tnt);
    ke::GameObject* zone = Block("Zone", {-2, 3}, {1, 0.6f}, true);
    Event_OnTrigger2DEnter* z = Event_OnTrigger2DEnter::Add(zone);
    // Takes a share of the count while the probe still exists.
    std::shared_ptr<int> left = zone->AddComponent<RelayProbe>()->callbacksLeft;
    // All six are set, so a relay that cleared nothing would leave 6, and one that forgot a single
    // callback 1.
    z->OnTriggerEnter2DAction = [](ke::Collider2D*) {};
    z->OnTriggerStay2DAction = [](ke::Collider2D*) {};
    z->OnTriggerExit2DAction = [](ke::Collider2D*) {};
    z->OnCollisionEnter2DAction = [](const ke::Collision2D&) {};
    z->OnCollisionStay2DAction = [](const ke::Collision2D&) {};
    z->OnCollisionExit2DAction = [](const ke::Collision2D&) {};
    h.scene().Destroy(zone);
    h.RunFrames(1);
    EXPECT_EQ(*left, 0);
}

} // namespace klo
