// ContactTracker: turns Box2D contacts and the trigger pass into enter/stay/exit events per pair of
// colliders, queues them, and delivers them after the step. Internal to the physics module.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/changed_cells.h"
#include "engine/physics/contacts.h"

namespace ke
{

class PhysicsWorld;
class Collider2D;
class GameObject;

class ContactTracker final : public b2ContactListener
{
public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    // Box2D's callbacks (during the step, or while fixtures are destroyed): they only queue.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Queues stays for collision pairs that touched before this step and still do.
    void CollectStays(uint64_t step);
    /// Tests every trigger against what its shapes overlap; queues enter/stay/exit. A trigger in no pair
    /// whose shapes meet nothing that moved or changed since the last pass is left out: it would find
    /// nothing new.
    void RunTriggerPass(const std::vector<Collider2D*>& colliders, uint64_t step);
    /// Makes the next pass test every trigger (the layer matrix changed).
    void TestAllTriggers() { testAll_ = true; }
    /// Delivers everything queued so far. Events raised meanwhile wait for the next delivery.
    void Deliver();

    /// One candidate of the trigger pass: trigger `t` (shape `f`, child) against shape `g`, child.
    void TestTriggerPair(Collider2D* t, b2Fixture* f, int32 child, b2Fixture* g, int32 gChild, uint64_t step);

    /// Ends the trigger pairs of a collider that leaves the world or takes a new serial (exits now).
    void EndTriggerPairs(uint32_t serial);

    size_t queued() const { return queue_.size(); }
    size_t triggerPairs() const { return triggers_.size(); }
    size_t collisionPairs() const { return collisions_.size(); }

private:
    enum class Kind : uint8_t
    {
        Enter,
        Stay,
        Exit
    };
    struct Event
    {
        Kind kind = Kind::Enter;
        bool trigger = false;
        Ref<Collider2D> a, b;
        Vec2 velocityA, velocityB;
        Vec2 normal; ///< from a towards b
        int count = 0;
        Vec2 points[Collision2D::kMaxPoints];
        float separations[Collision2D::kMaxPoints] = {};
    };
    struct CollisionPair
    {
        Ref<Collider2D> a, b;
        int touching = 0; // touching Box2D contacts between the two colliders' shapes
        uint64_t begun = 0;
        uint64_t stayed = 0;
        int stayEvent = -1;
    };
    struct TriggerPair
    {
        Ref<Collider2D> a, b;
        uint32_t serialA = 0, serialB = 0;
        uint64_t seen = 0;
    };

    Event CollisionEvent(Kind kind, b2Contact* contact, bool flip, Collider2D* a, Collider2D* b) const;
    void AddPoints(Event& e, b2Contact* contact, bool flip) const;
    void DeliverSide(const Event& e, const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool isB);
    static bool Wants(const Collider2D* c, bool trigger);
    /// One box a trigger queries the broad phase with.
    struct Query
    {
        Collider2D* trigger;
        b2Fixture* fixture;
        int32 child;
        b2AABB box;
    };
    void MarkChanges(const std::vector<Collider2D*>& colliders);
    void RunQueries(uint64_t step);
    bool NearChange(const Collider2D* t) const;
    uint64_t ChangeMask(const Collider2D* t) const;

    PhysicsWorld& world_;
    std::unordered_map<uint64_t, CollisionPair> collisions_;
    std::unordered_map<uint64_t, TriggerPair> triggers_;
    std::vector<Event> queue_;
    std::vector<Event> delivering_;
    std::vector<Event> passEvents_;         // enters and stays of the running pass, queued after its exits
    ChangedCells changed_;                  // where something moved or changed since the last pass
    std::vector<Collider2D*> passTriggers_; // the triggers that take part in the running pass, in order
    std::vector<Collider2D*> passMovers_;   // the enabled colliders that moved or changed since the last pass
    std::vector<Query> queries_;            // the running pass's queries, in order
    std::vector<int32> groupProxies_;       // what the walk of a group of queries found
    bool testAll_ = true;
};

/// The collider a fixture belongs to.
inline Collider2D* ColliderOf(b2Fixture* f)
{
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

} // namespace ke
