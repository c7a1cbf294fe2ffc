/*
 * Keeps a Box2D world and the scene's transforms in agreement. Bodies and colliders enter and
 * leave through two unordered registries in which each component stores its own index. A step
 * pushes changed transforms into Box2D, advances it, writes moved bodies back, runs the trigger
 * pass and delivers the events. Transform versions show which side made a change, so a pose
 * written back by physics is not read again as an edit by the game. Attaching during the Box2D
 * step is put off in pending lists, which the next sync works through.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <bit>
#include <cmath>

#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody2d.h"

namespace ke
{

// [SECTION] Box2D callbacks

/// Layer filtering (and keeping sensors out of Box2D: the trigger pass handles them), and news of
/// joints and fixtures that Box2D destroys along with a body.
struct WorldCallbacks final : b2ContactFilter, b2DestructionListener
{
    explicit WorldCallbacks(PhysicsWorld& w) : world(w) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        if (a->IsSensor() || b->IsSensor()) return false;
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        // A fixture with no collider behind it has no layer to test, so it collides with anything
        // that is not a sensor.
        return !ca || !cb || world.CollidesLayers(ca->layer(), cb->layer());
    }
    void SayGoodbye(b2Joint* joint) override
    {
        // Box2D frees the joint right after this call, so the component has to hear of it now.
        // User data of zero casts to null and is skipped.
        if (auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) j->JointLost();
    }
    void SayGoodbye(b2Fixture*) override {} // colliders leave before their body goes

    PhysicsWorld& world;
};

// [SECTION] Lifecycle

PhysicsWorld::PhysicsWorld(Game& game) : game_(game)
{
    world_ = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    callbacks_ = std::make_unique<WorldCallbacks>(*this);
    contacts_ = std::make_unique<ContactTracker>(*this);
    // Box2D keeps plain pointers to these objects and owns none of them, so they live in members
    // of this class.
    world_->SetContactFilter(callbacks_.get());
    world_->SetDestructionListener(callbacks_.get());
    world_->SetContactListener(contacts_.get());
    // A default definition gives a static body at the origin, which is what the ground needs.
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
    hook_ = game.AddHook(Phase::FixedStep, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld()
{
    // The hook's lambda holds this object, so it goes first and no step can start during the
    // teardown.
    game_.RemoveHook(hook_);
    // Whatever is still attached lets go of its Box2D objects before the world frees them.
    while (!colliders_.empty()) DetachCollider(colliders_.back());
    while (!bodies_.empty()) bodies_.back()->DestroyBody();
    // The tracker and the callbacks are declared after world_ and so are freed before it; Box2D
    // must not be left with listeners that are gone.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
}

PhysicsWorld* PhysicsWorld::Current()
{
    Game* g = Game::Current();
    return g ? &g->Service<PhysicsWorld>() : nullptr;
}

Vec2 PhysicsWorld::gravity() const
{
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g)
{
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
    world_->SetGravity({g.x, g.y});
    // Box2D does not integrate sleeping bodies, so without the wake-up a resting body would ignore
    // the new gravity.
    for (Rigidbody2D* rb : bodies_) rb->body_->SetAwake(true);
}

bool PhysicsWorld::locked() const
{
    return world_->IsLocked();
}

// [SECTION] Layers

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore)
{
    // Layers index a 32-bit mask, hence 0 to 31. The last test skips a request that changes
    // nothing: ignoring a pair that already does not collide compares false with true and returns.
    if (a < 0 || a > 31 || b < 0 || b > 31 || matrix_.Collides(a, b) != ignore) return;
    matrix_.SetIgnore(a, b, ignore);
    contacts_->TestAllTriggers();
    // Box2D asks the contact filter when a pair forms or is flagged for refiltering, so changing
    // the matrix alone would leave existing contacts as they are.
    for (Collider2D* c : colliders_)
        if (c->layer() == a || c->layer() == b) c->ApplyFilter();
}

void PhysicsWorld::ApplyLayers(const PhysicsLayers& layers)
{
    layers.ApplyNames(game_.scene.layers());
    matrix_ = layers.matrix;
    contacts_->TestAllTriggers();
    // The whole matrix was replaced, so colliders of every layer are refiltered.
    for (Collider2D* c : colliders_) c->ApplyFilter();
}

bool PhysicsWorld::LoadLayers(std::string_view resourcePath)
{
    AssetHandle<PhysicsLayers> h = game_.Service<AssetLoader>().Load<PhysicsLayers>(resourcePath);
    // A failed load returns before anything is applied, so the names and matrix in use stay.
    if (!h) return false;
    ApplyLayers(*h);
    return true;
}

// [SECTION] Registries

void PhysicsWorld::AttachCollider(Collider2D* c)
{
    if (c->attached_ || !c->isActiveAndEnabled()) return;
    // Box2D allows no new bodies or fixtures while it steps.
    if (locked())
    {
        QueueAttach(c);
        return;
    }
    // The collider joins the nearest enabled rigid body, whose Box2D body is made here if it has
    // none yet. If there is no such body it attaches as static, and a rigid body enabled later
    // takes it over through AdoptColliders. So the order in which the two are enabled does not
    // matter.
    Rigidbody2D* rb = FindBody(c->transform());
    if (rb && rb->EnsureBody())
        c->AttachTo(rb->body_, rb, NextSerial());
    else
        c->AttachStatic(NextSerial());
    c->registryIndex_ = int(colliders_.size());
    colliders_.push_back(c);
}

void PhysicsWorld::DetachCollider(Collider2D* c)
{
    if (!c->attached_) return;
    c->Detach();
    contacts_->EndTriggerPairs(c->serial_);
    size_t i = size_t(c->registryIndex_);
    // The last entry fills the gap, so removal costs the same at any size but changes the order.
    // Taking B out of [A, B, C] copies C into slot 1, sets its index to 1 and leaves [A, C]. If c
    // is itself the last, it is written onto itself, which is why its index becomes -1 only at the
    // end.
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = int(i);
    colliders_.pop_back();
    c->registryIndex_ = -1;
}

void PhysicsWorld::ReleaseColliders(Rigidbody2D* rb)
{
    for (size_t i = 0; i < colliders_.size();)
    {
        Collider2D* c = colliders_[i];
        if (c->ownerBody_ != rb)
        {
            ++i;
            continue;
        }
        // Detaching moves the last collider into slot i, so i stays put to look at that one too.
        // Attaching again is queued because DestroyBody calls this while rb still holds its body,
        // and a search could find that same body again.
        DetachCollider(c);
        QueueAttach(c);
    }
}

void PhysicsWorld::RenewSerials(Rigidbody2D* rb)
{
    for (Collider2D* c : colliders_)
        if (c->ownerBody_ == rb)
        {
            // The open pairs are known by the old serial, so they must end before it is replaced.
            contacts_->EndTriggerPairs(c->serial_);
            c->serial_ = NextSerial();
            c->passDirty_ = true; // its pairs enter again
        }
}

void PhysicsWorld::QueueAttach(Collider2D* c)
{
    // A Ref lets ResolvePending skip a collider that is gone by the time the queue is worked
    // through.
    pendingAttach_.push_back(Ref<Collider2D>(c));
}

void PhysicsWorld::AddBody(Rigidbody2D* rb)
{
    rb->registryIndex_ = int(bodies_.size());
    bodies_.push_back(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb)
{
    // An index of -1 marks a body that is not in the list, so a second removal does nothing.
    if (rb->registryIndex_ < 0) return;
    size_t i = size_t(rb->registryIndex_);
    bodies_[i] = bodies_.back();
    bodies_[i]->registryIndex_ = int(i);
    bodies_.pop_back();
    rb->registryIndex_ = -1;
}

void PhysicsWorld::QueueJoint(HingeJoint2D* j)
{
    pendingJoints_.push_back(Ref<HingeJoint2D>(j));
}

Rigidbody2D* PhysicsWorld::FindBody(const Transform* t)
{
    // The search starts at the object itself. A disabled rigid body is passed over and the search
    // goes on upwards, so its colliders fall to an enabled ancestor.
    for (; t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void PhysicsWorld::AdoptColliders(Rigidbody2D* rb)
{
    // The FindBody test leaves out colliders with a nearer rigid body of their own, such as those
    // on a child that has one. Unattached colliders are skipped, as they look for their body when
    // they attach.
    for (Collider2D* c : rb->GetComponentsInChildren<Collider2D>())
        if (c->attached_ && c->attachedRigidbody() != rb && FindBody(c->transform()) == rb)
        {
            DetachCollider(c);
            AttachCollider(c);
        }
}

void PhysicsWorld::ResolvePending()
{
    if (!pendingAttach_.empty())
    {
        // The queue is emptied into a local list first, since attaching may queue again and would
        // then grow the vector being walked.
        std::vector<Ref<Collider2D>> list;
        list.swap(pendingAttach_);
        for (auto& ref : list)
            if (Collider2D* c = ref.Get()) AttachCollider(c);
    }
    if (!pendingJoints_.empty())
    {
        std::vector<Ref<HingeJoint2D>> list;
        list.swap(pendingJoints_);
        for (auto& ref : list)
            if (HingeJoint2D* j = ref.Get()) j->TryCreate();
    }
}

// [SECTION] Sync

void PhysicsWorld::SyncBody(Rigidbody2D* rb)
{
    b2Body* b = rb->body_;
    Transform* t = rb->transform();
    // WriteBack stores the version it leaves behind, so a difference here means that something
    // else has changed the transform since.
    if (t->version() != rb->seenVersion_)
    {
        Pose2 p = PoseOf(t);
        if (p.valid)
        {
            // Box2D angles keep counting past a full turn, so the pose's angle is unwrapped
            // against the body's current one.
            b->SetTransform({p.position.x, p.position.y}, Unwrap(p.angle, b->GetAngle()));
            if (b->GetType() != b2_staticBody) b->SetAwake(true);
        }
        // Stored even when the pose was not valid, so a bad pose is passed over until the
        // transform changes again.
        rb->seenVersion_ = t->version();
    }
    if ((rb->movePending_ || rb->rotatePending_) && b->GetType() != b2_staticBody)
    {
        rb->savedVelocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
        rb->savedAngular_ = b->GetAngularVelocity();
        // The body is driven by the velocity that covers the distance in one step, so it meets
        // other bodies on the way rather than jumping. With a step of 0.02 s the factor is 50: a
        // target 0.1 units away needs 5 units per second.
        const float inv = 1.0f / kFixedStep;
        if (rb->movePending_)
        {
            b2Vec2 d = b2Vec2(rb->moveTarget_.x, rb->moveTarget_.y) - b->GetPosition();
            b->SetLinearVelocity(inv * d);
        }
        if (rb->rotatePending_)
            b->SetAngularVelocity((Unwrap(rb->rotateTarget_, b->GetAngle()) - b->GetAngle()) * inv);
        b->SetAwake(true);
        rb->moving_ = true;
    }
}

bool PhysicsWorld::SyncCollider(Collider2D* c)
{
    GameObject* go = c->gameObject();
    if (go->layer() != c->layer_)
    {
        c->layer_ = go->layer();
        c->ApplyFilter();
    }
    const PhysicsMaterial2D* m = c->material_.get();
    if (m != c->appliedMaterial_ || (m && m->version() != c->materialVersion_)) c->ApplyMaterial();
    const uint32_t version = c->transform()->version();
    if (version == c->seenVersion_ && !c->shapeDirty_) return true;
    // A move in the hierarchy can change which body the collider belongs to.
    if (FindBody(c->transform()) != c->attachedRigidbody())
    {
        // Attaching again gives a new serial and a new place in the registry; the false result
        // tells the caller that slot i may hold another collider.
        DetachCollider(c);
        AttachCollider(c);
        return false;
    }
    // A body owned by the collider is not in bodies_, so SyncBody never moves it and its pose is
    // set here.
    if (c->ownsBody_)
    {
        Pose2 p = PoseOf(c->transform());
        if (p.valid) c->body_->SetTransform({p.position.x, p.position.y}, p.angle);
    }
    c->Rebuild(false);
    c->seenVersion_ = version;
    return true;
}

void PhysicsWorld::SyncTransforms()
{
    if (locked()) return;
    ResolvePending();
    for (size_t i = 0; i < bodies_.size();)
    {
        Rigidbody2D* rb = bodies_[i];
        if (!rb->IsAlive())
        {
            rb->DestroyBody(); // takes it out of the list
            continue;
        }
        SyncBody(rb);
        ++i;
    }
    for (size_t i = 0; i < colliders_.size();)
    {
        Collider2D* c = colliders_[i];
        if (!c->IsAlive())
        {
            DetachCollider(c);
            continue;
        }
        // Say B in [A, B, C] changes its body: it is detached and appended, giving [A, C, B]. Slot
        // 1 now holds C, which has not been synced, so i stays. Had C changed instead, it would
        // return to slot 2 and i moves on.
        if (SyncCollider(c) || colliders_[i] == c) ++i;
    }
    // Destroying dead bodies above queued their colliders; this attaches them in time for the
    // coming step.
    ResolvePending();
}

// [SECTION] Step

static bool SameBits(float a, float b)
{
    // Unlike ==, this tells 0 from -0 and finds a NaN equal to itself, so a body stuck at NaN is
    // not written every step.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

/// The world z of a child at `local` under a parent at `toWorld`: the z of the child's world matrix,
/// summed in the same order as the matrix product so the bits match, without building the matrix.
static float WorldZ(const Mat4& toWorld, Vec3 local)
{
    // Elements 2, 6, 10 and 14 form the z row of a column-major matrix. Under an unrotated,
    // unscaled parent at z 5, a child at local z 2 gives 0 + 0 + 2 + 5 = 7.
    float z = 0;
    z += toWorld.m[2] * local.x;
    z += toWorld.m[6] * local.y;
    z += toWorld.m[10] * local.z;
    z += toWorld.m[14] * 1.0f;
    return z;
}

void PhysicsWorld::WriteBack()
{
    // Bodies usually share a parent: its inverse (and that of its world rotation) is worked out once
    // while the parent stays as it is.
    const Transform* parent = nullptr;
    uint32_t parentVersion = 0;
    Mat4 toParent;
    Quat fromParent;
    for (Rigidbody2D* rb : bodies_)
    {
        b2Body* b = rb->body_;
        if (rb->moving_)
        {
            // Land exactly on the target and give back the velocity the game set.
            b2Vec2 p = rb->movePending_ ? b2Vec2(rb->moveTarget_.x, rb->moveTarget_.y) : b->GetPosition();
            float a = rb->rotatePending_ ? Unwrap(rb->rotateTarget_, b->GetAngle()) : b->GetAngle();
            b->SetTransform(p, a);
            b->SetLinearVelocity({rb->savedVelocity_.x, rb->savedVelocity_.y});
            b->SetAngularVelocity(rb->savedAngular_);
            rb->moving_ = rb->movePending_ = rb->rotatePending_ = false;
        }
        else if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled())
            continue;
        Transform* t = rb->transform();
        const b2Vec2 p = b->GetPosition();
        const float angle = b->GetAngle();
        // Awake but where we left it, and nothing touched the transform since: writing again would
        // change nothing.
        if (t->version() == rb->wroteVersion_ && SameBits(p.x, rb->writtenPosition_.x) &&
            SameBits(p.y, rb->writtenPosition_.y) && SameBits(angle, rb->writtenAngle_))
            continue;
        // A body that only slid keeps its transform's rotation as it is. A turn replaces the
        // rotation as a whole, including a tilt about x or y.
        const bool turned = angle != rb->writtenAngle_;
        // A turn about z only: the half-angle quaternion, no Euler conversion.
        auto turn = [angle] { return Quat(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f)); };
        if (const Transform* up = t->parent())
        {
            // The version is compared as well because the parent may itself be a body that was
            // moved earlier in this loop.
            if (up != parent || up->version() != parentVersion)
            {
                parent = up;
                parentVersion = up->version();
                toParent = up->worldToLocal();
                fromParent = up->rotation().Inverse();
            }
            // Box2D knows no z, so the child's present world z is carried along and its depth
            // survives under a tilted parent.
            const Vec3 world{p.x, p.y, WorldZ(up->localToWorld(), t->localPosition())};
            t->SetLocalPosition(toParent.MultiplyPoint(world));   // as SetPosition does
            if (turned) t->SetLocalRotation(fromParent * turn()); // as SetRotation does
        }
        else
        {
            t->SetLocalPosition({p.x, p.y, t->localPosition().z});
            if (turned) t->SetLocalRotation(turn());
        }
        rb->writtenAngle_ = angle;
        rb->writtenPosition_ = {p.x, p.y};
        // Read after the writes above, so the version includes them: SyncBody sees no edit, and
        // the next write-back can tell whether anyone else touched the transform.
        rb->seenVersion_ = rb->wroteVersion_ = t->version();
        rb->wroteStep_ = stepIndex_;
        written_.push_back(rb);
    }
    // Colliders on moved bodies (their own objects and children) moved with them: nothing to sync.
    for (Rigidbody2D* rb : written_)
        for (Collider2D* c : rb->colliders_) c->seenVersion_ = c->transform()->version();
    written_.clear();
}

void PhysicsWorld::Step()
{
    // A call made from inside a Box2D callback would step the world within its own step.
    if (locked()) return;
    SyncTransforms();
    ++stepIndex_;
    world_->Step(kFixedStep, kVelocityIterations, kPositionIterations);
    WriteBack();
    contacts_->CollectStays(stepIndex_);
    contacts_->RunTriggerPass(colliders_, stepIndex_);
    // Events go out last, when Box2D is unlocked and the transforms are up to date, so handlers
    // can attach or remove things directly.
    contacts_->Deliver();
}

} // namespace ke
