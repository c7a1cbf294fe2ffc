// Collider2D: the base of every 2D collider. A collider joins the rigid body on its object or on its
// nearest ancestor; with none, it is static (on a body of its own that follows its transform).
//
// Shapes follow the object's world scale, mirrored scale included, and its offset relative to the
// body. A disabled collider is out of every contact and query.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/cell_range.h"
#include "engine/physics/geometry2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/rigidbody2d.h"

class b2Body;
class b2Fixture;

namespace ke
{

class PhysicsWorld;
class GameObject;

/// A world-space axis-aligned box.
struct Bounds2D
{
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

/// One shape of a collider in its body's frame, before it becomes a Box2D shape.
struct ShapeDesc
{
    enum Kind : uint8_t
    {
        Circle,
        Polygon,
        Chain
    };
    Kind kind = Polygon;
    std::vector<Vec2> points; ///< circle: the centre; polygon: convex hull (≤ 8); chain: the path
    float radius = 0;
    bool loop = false;
};

/// Collects a collider's shapes, dropping degenerate ones (zero size, collinear points).
class ShapeSink
{
public:
    void AddCircle(Vec2 center, float radius);
    /// Any points: their convex hull is used (split when it has more than 8 corners).
    void AddPolygon(const std::vector<Vec2>& points);
    /// An open chain (or a loop) of edges that collides on the right of its direction of travel.
    void AddChain(const std::vector<Vec2>& points, bool loop);

    std::vector<ShapeDesc> shapes;
    int dropped = 0;    ///< shapes left out as degenerate
    int outOfRange = 0; ///< shapes left out for reaching beyond kPhysicsLimit from their body
};

class Collider2D : public Component
{
public:
    Collider2D();
    ~Collider2D() override;

    // [SECTION] Settings
    /// A trigger reports overlaps (OnTrigger*) instead of colliding. Changeable at any time.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape in the object's local space (scaled with it).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// The shared material; null uses the default (friction 0.4, bounciness 0).
    const PhysicsMaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicsMaterialPtr material);
    float friction() const { return material_ ? material_->friction() : PhysicsMaterial2D::kDefaultFriction; }
    float bounciness() const { return material_ ? material_->bounciness() : 0.0f; }

    // [SECTION] State
    /// The rigid body this collider belongs to; null for a static collider or while inactive.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_.Get(); }
    /// True while the collider has shapes in the world.
    bool inWorld() const { return !fixtures_.empty(); }
    /// World bounds of the shapes (empty at the transform's position when not in the world).
    Bounds2D bounds() const;
    /// True when `worldPoint` lies inside a shape (edges and chains contain no point).
    bool OverlapPoint(Vec2 worldPoint) const;

    // [SECTION] Lifecycle
    void OnEnable() override;
    void OnDisable() override;

    // [SECTION] Engine side
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    b2Body* body() const { return body_; }
    /// Identifies this collider's stay in the world: it changes when the collider re-enters (enabled
    /// again, re-attached, or its body changed type), so enter is reported again.
    uint32_t serial() const { return serial_; }
    int layer() const { return layer_; }
    /// Which handler interfaces the components on this collider's object and on its body's object
    /// implement (kCollisionHandlers, kTriggerHandlers); cached until either object's components change.
    uint8_t handlers() const;
    static constexpr uint8_t kCollisionHandlers = 1, kTriggerHandlers = 2;

protected:
    /// Adds the shapes, mapped by `toBody` from the object's local space into the body's.
    virtual void BuildShapes(const Affine2& toBody, ShapeSink& out) const = 0;
    /// Call when a size, radius or point list changed.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class ContactTracker;
    /// A body's pose as the trigger pass saw it.
    struct PassPose
    {
        float x = 0, y = 0, s = 0, c = 1;
        int type = -1;
        bool enabled = false;
        /// Bit for bit: any change at all counts.
        bool Same(const PassPose& o) const
        {
            return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(o.x) &&
                   std::bit_cast<uint32_t>(y) == std::bit_cast<uint32_t>(o.y) &&
                   std::bit_cast<uint32_t>(s) == std::bit_cast<uint32_t>(o.s) &&
                   std::bit_cast<uint32_t>(c) == std::bit_cast<uint32_t>(o.c) && type == o.type &&
                   enabled == o.enabled;
        }
    };
    void AttachTo(b2Body* body, Rigidbody2D* rb, uint32_t serial);
    void AttachStatic(uint32_t serial);
    void Detach();
    /// Rebuilds the fixtures when the shapes changed; in place when only sizes changed.
    void Rebuild(bool force);
    Affine2 ComputeToBody() const;
    void CreateFixtures(const std::vector<ShapeDesc>& shapes);
    void DestroyFixtures();
    void ApplyMaterial();
    void ApplyFilter();

    // Read by every step's sync, write-back and trigger pass: kept together.
    b2Body* body_ = nullptr;           // the body the fixtures hang on
    Rigidbody2D* ownerBody_ = nullptr; // the same while attached; it detaches us before it goes
    std::vector<b2Fixture*> fixtures_;
    uint32_t serial_ = 0;
    uint32_t seenVersion_ = 0;
    int layer_ = 0;
    bool isTrigger_ = false;
    bool shapeDirty_ = true;
    bool passDirty_ = true;   // shapes, filter or serial changed since the last trigger pass
    bool passMoved_ = true;   // changed before the running pass
    PassPose passPose_;       // the body's pose as the last trigger pass saw it
    uint64_t pairedStep_ = 0; // the last pass that began with this collider in a trigger pair
    bool passSingle_ = false; // one shape with one child, as the pass last saw it change
    CellRange passCells_;     // then the cells under its box

    Vec2 offset_;
    PhysicsMaterialPtr material_;
    PhysicsWorld* world_ = nullptr;
    bool ownsBody_ = false; // a static body of its own
    bool attached_ = false;
    int registryIndex_ = -1; // slot in the world's list of colliders
    Ref<Rigidbody2D> rigidbody_;
    std::vector<ShapeDesc> built_; // what the fixtures were made from
    Affine2 toBody_;
    uint32_t materialVersion_ = 0;
    const PhysicsMaterial2D* appliedMaterial_ = nullptr;
    mutable uint8_t handlers_ = 0;
    mutable bool handlersKnown_ = false;
    mutable uint32_t handlersKey_[2] = {0, 0};
    mutable const GameObject* handlersBodyObject_ = nullptr;

protected:
    bool reportedValue_ = false; // a value Box2D cannot take was logged (once per collider)
};

} // namespace ke
