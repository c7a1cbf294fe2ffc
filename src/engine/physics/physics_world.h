// PhysicsWorld: the 2D physics of one game instance (a Game service) on Box2D.
//
// Units are the game's units (no pixel scale); angles are degrees at this API, counter-clockwise
// about z. Each fixed step (0.02 s, right after FixedUpdate) runs, in order:
//   1. transform -> body sync: poses written by game code, collider changes, layers, materials
//   2. the Box2D step (8 velocity, 3 position iterations)
//   3. body -> transform write-back for moving bodies
//   4. the trigger pass (triggers are tested here for every pair of body types, never by Box2D)
//   5. delivery of the queued collision and trigger events
//
// Index of this file:
// [SECTION] Queries' types
// [SECTION] PhysicsWorld
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics_layers.h"

class b2World;
class b2Body;
class b2Fixture;

namespace ke
{

class Game;
class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
class Transform;
class ContactTracker;
struct WorldCallbacks;

// [SECTION] Queries' types

/// Whether a query reports triggers.
enum class QueryTriggers : uint8_t
{
    UseGlobal, ///< PhysicsWorld::queriesHitTriggers
    Ignore,
    Collide,
};

/// A ray cast hit. Pointers are valid until the next physics step or destruction.
struct RaycastHit2D
{
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr; ///< null for a static collider
    Vec2 point;
    Vec2 normal;
    float distance = 0; ///< from the ray's origin
    float fraction = 0; ///< of the cast distance
    explicit operator bool() const { return collider != nullptr; }
};

// [SECTION] PhysicsWorld

class PhysicsWorld
{
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Game& game);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the game running on this thread (made on first use); null when no game runs here.
    static PhysicsWorld* Current();

    /// Gravity in units per second squared; (0, -9.81) by default.
    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // [SECTION] Layers
    /// Stops (or restarts) contacts between layers `a` and `b`; symmetric; takes effect next step.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const { return !matrix_.Collides(a, b); }
    /// The layers that `layer` collides with.
    uint32_t GetLayerCollisionMask(int layer) const { return matrix_.masks[size_t(layer & 31)]; }
    /// Takes the matrix and writes the names into the scene's layers.
    void ApplyLayers(const PhysicsLayers& layers);
    /// Loads a layer asset through the game's asset loader and applies it; false (logged) on error.
    bool LoadLayers(std::string_view resourcePath);

    // [SECTION] Queries (against the state of the last step or sync)
    /// Whether queries report triggers when they pass QueryTriggers::UseGlobal. True by default.
    bool queriesHitTriggers = true;
    /// The nearest hit along `direction` (normalised here) within `distance`.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f, uint32_t layerMask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every collider along the ray, nearest first (one hit per collider).
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                         uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// A collider containing `point` (edges contain none), or null.
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers,
                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// A collider touching the circle, or null.
    Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// A collider touching the box of `size` turned by `angle` degrees, or null.
    Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                           uint32_t layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::UseGlobal);

    // [SECTION] Stepping
    /// One fixed step (the game's FixedStep hook calls it). Events are delivered before it returns.
    void Step();
    /// Pushes transform changes made by game code into the bodies now (Step does it first anyway).
    void SyncTransforms();
    /// True while Box2D is stepping (world changes are deferred then).
    bool locked() const;
    /// Steps taken so far.
    uint64_t stepCount() const { return stepIndex_; }

    // [SECTION] Engine side (colliders, bodies and joints call these)
    b2World& box2d() { return *world_; }
    /// The static body at the origin that joints "to the world" hang on.
    b2Body* groundBody() const { return ground_; }
    Game& game() const { return game_; }
    void AttachCollider(Collider2D* c);
    void DetachCollider(Collider2D* c);
    /// Queues a collider to join a body at the next sync (its body went away).
    void QueueAttach(Collider2D* c);
    /// Takes every collider off `rb` (they join another body at the next sync).
    void ReleaseColliders(Rigidbody2D* rb);
    /// New serials for the colliders on `rb`, so their trigger pairs report enter again.
    void RenewSerials(Rigidbody2D* rb);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void QueueJoint(HingeJoint2D* j);
    /// Colliders below `rb` that should now belong to it.
    void AdoptColliders(Rigidbody2D* rb);
    /// The enabled rigid body on `t`'s object or its nearest ancestor.
    static Rigidbody2D* FindBody(const Transform* t);
    uint32_t NextSerial() { return nextSerial_++; }
    ContactTracker& contacts() { return *contacts_; }

private:
    friend struct WorldCallbacks;
    void ResolvePending();
    void SyncBody(Rigidbody2D* rb);
    bool SyncCollider(Collider2D* c);
    void WriteBack();
    bool CollidesLayers(int a, int b) const { return matrix_.Collides(a, b); }
    bool Reports(const Collider2D* c, uint32_t layerMask, QueryTriggers triggers) const;

    Game& game_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<WorldCallbacks> callbacks_;
    std::unique_ptr<ContactTracker> contacts_;
    b2Body* ground_ = nullptr;
    int hook_ = 0;
    LayerMatrix matrix_;
    // Registries of what is in the world. Each component takes itself out when it leaves (disabled,
    // deactivated or freed), so these never outlive their objects; destroyed-but-not-yet-freed ones
    // are dropped at the next sync.
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Ref<Collider2D>> pendingAttach_;
    std::vector<Ref<HingeJoint2D>> pendingJoints_;
    std::vector<Rigidbody2D*> written_; // bodies the running write-back wrote
    uint32_t nextSerial_ = 1;
    uint64_t stepIndex_ = 0;
};

/// The current game's physics world (see PhysicsWorld::Current).
inline PhysicsWorld* Physics2D()
{
    return PhysicsWorld::Current();
}

} // namespace ke
