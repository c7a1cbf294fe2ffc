#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace ke
{

// The smaller serial goes in the high half, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 3 << 32 | 7.
static uint64_t PairKey(uint32_t a, uint32_t b)
{
    return (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

static Vec2 ToVec(const b2Vec2& v)
{
    return {v.x, v.y};
}

// [SECTION] Collisions (Box2D contacts, aggregated per collider pair)

void ContactTracker::AddPoints(Event& e, b2Contact* contact, bool flip) const
{
    int n = contact->GetManifold()->pointCount;
    if (n == 0) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B; after the flip it points from e.a to e.b.
    // When several contacts are merged into one event, the first one with points sets the normal.
    if (e.count == 0) e.normal = flip ? -ToVec(wm.normal) : ToVec(wm.normal);
    for (int i = 0; i < n && e.count < Collision2D::kMaxPoints; ++i, ++e.count)
    {
        e.points[e.count] = ToVec(wm.points[i]);
        e.separations[e.count] = wm.separations[i];
    }
}

// Expects a and b already in serial order, with flip telling whether that reversed the contact's
// own order. The velocities are copied now because the bodies may move differently, or be gone, by
// the time of delivery.
ContactTracker::Event ContactTracker::CollisionEvent(Kind kind, b2Contact* contact, bool flip, Collider2D* a,
                                                     Collider2D* b) const
{
    Event e;
    e.kind = kind;
    e.a = Ref<Collider2D>(a);
    e.b = Ref<Collider2D>(b);
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    if (flip) std::swap(ba, bb);
    e.velocityA = ToVec(ba->GetLinearVelocity());
    e.velocityB = ToVec(bb->GetLinearVelocity());
    AddPoints(e, contact, flip);
    return e;
}

void ContactTracker::BeginContact(b2Contact* contact)
{
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        return;
    bool flip = a->serial() > b->serial();
    if (flip) std::swap(a, b);
    CollisionPair& p = collisions_[PairKey(a->serial(), b->serial())];
    // Counts touching fixture pairs, not colliders: when two shapes of one collider land on the
    // same floor the count goes to 1, then 2, and only the first makes an enter. EndContact counts
    // back down and reports the exit at 0.
    if (p.touching++ > 0) return; // another shape of the same two colliders already touches
    p.a = Ref<Collider2D>(a);
    p.b = Ref<Collider2D>(b);
    p.begun = world_.stepCount();
    // The pair is stored even when nobody listens, so a handler added while the two still touch
    // gets stays from then on.
    if (Wants(a, false) || Wants(b, false))
        queue_.push_back(CollisionEvent(Kind::Enter, contact, flip, a, b));
}

void ContactTracker::EndContact(b2Contact* contact)
{
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        return;
    // PairKey ignores order, so the lookup needs no swap; flip matters only further down, for
    // matching the velocities to the stored sides.
    auto it = collisions_.find(PairKey(a->serial(), b->serial()));
    if (it == collisions_.end() || --it->second.touching > 0) return;
    if (!Wants(a, false) && !Wants(b, false))
    {
        collisions_.erase(it);
        return;
    }
    Event e;
    e.kind = Kind::Exit;
    e.a = it->second.a;
    e.b = it->second.b;
    bool flip = a->serial() > b->serial();
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    if (flip) std::swap(ba, bb);
    e.velocityA = ToVec(ba->GetLinearVelocity());
    e.velocityB = ToVec(bb->GetLinearVelocity());
    queue_.push_back(e);
    collisions_.erase(it);
}

// Adds one stay per touching pair that did not begin in this step. The step number has to be the
// one BeginContact read from the world, or fresh pairs would get an enter and a stay together.
void ContactTracker::CollectStays(uint64_t step)
{
    if (collisions_.empty()) return;
    for (b2Contact* c = world_.box2d().GetContactList(); c; c = c->GetNext())
    {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (!a || !b || a == b || (!Wants(a, false) && !Wants(b, false))) continue;
        bool flip = a->serial() > b->serial();
        if (flip) std::swap(a, b);
        auto it = collisions_.find(PairKey(a->serial(), b->serial()));
        // Sensor contacts end here, because BeginContact stores no pair for them.
        if (it == collisions_.end()) continue;
        CollisionPair& p = it->second;
        if (p.begun == step) continue; // entered this step: the enter stands for it
        if (p.stayed == step)
        {
            // A further contact of the same two colliders adds its points to the stay already
            // queued, up to kMaxPoints.
            if (p.stayEvent >= 0) AddPoints(queue_[size_t(p.stayEvent)], c, flip);
            continue;
        }
        p.stayed = step;
        // An index is kept rather than a pointer, since queue_ may reallocate as it grows. It is
        // used only while p.stayed equals this step.
        p.stayEvent = int(queue_.size());
        queue_.push_back(CollisionEvent(Kind::Stay, c, flip, a, b));
    }
}

// [SECTION] Trigger pass

namespace
{
struct TriggerQuery
{
    ContactTracker* tracker;
    const b2BroadPhase* broadPhase;
    Collider2D* trigger;
    b2Fixture* fixture;
    int32 child;
    uint64_t step;
    bool QueryCallback(int32 proxyId)
    {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        tracker->TestTriggerPair(trigger, fixture, child, proxy->fixture, proxy->childIndex, step);
        // Returning true keeps the query going; false would stop it at the first proxy found.
        return true;
    }
};
} // namespace

// Decides whether one child of a trigger's fixture overlaps another fixture's child, and records
// the pair. Cheap rejections come first and the exact shape test last, because the broad phase
// reports proxies whose enlarged boxes overlap even when the shapes do not.
void ContactTracker::TestTriggerPair(Collider2D* t, b2Fixture* f, int32 child, b2Fixture* g, int32 gChild,
                                     uint64_t step)
{
    b2Body* tb = f->GetBody();
    b2Body* ob = g->GetBody();
    if (ob == tb || (tb->GetType() == b2_staticBody && ob->GetType() == b2_staticBody)) return;
    Collider2D* o = ColliderOf(g);
    if (!o || o == t || !o->IsAlive()) return;
    // Two triggers meet once: the one with the smaller serial reports the pair.
    if (g->IsSensor() && o->serial() < t->serial()) return;
    if (world_.GetIgnoreLayerCollision(t->layer(), o->layer())) return;
    const uint64_t key = PairKey(t->serial(), o->serial());
    auto it = triggers_.find(key);
    // Several fixtures or children of the same two colliders may overlap; the first hit settles
    // the pair for this step, so it makes one event at most.
    if (it != triggers_.end() && it->second.seen == step) return;
    if (!b2TestOverlap(f->GetShape(), child, g->GetShape(), gChild, tb->GetTransform(), ob->GetTransform()))
        return;
    Event e;
    e.trigger = true;
    if (it == triggers_.end())
    {
        Collider2D* a = t->serial() < o->serial() ? t : o;
        Collider2D* b = a == t ? o : t;
        TriggerPair p{Ref<Collider2D>(a), Ref<Collider2D>(b), a->serial(), b->serial(), step};
        triggers_.emplace(key, p);
        // The pair is already stored at this point, so a handler added later sees a stay, not a
        // late enter.
        if (!Wants(t, true) && !Wants(o, true)) return;
        e.kind = Kind::Enter;
        e.a = p.a;
        e.b = p.b;
        // Held apart from queue_ so that RunTriggerPass can queue the exits first.
        passEvents_.push_back(e);
        return;
    }
    it->second.seen = step;
    if (!Wants(t, true) && !Wants(o, true)) return;
    e.kind = Kind::Stay;
    e.a = it->second.a;
    e.b = it->second.b;
    passEvents_.push_back(e);
}

void ContactTracker::EndTriggerPairs(uint32_t serial)
{
    for (auto it = triggers_.begin(); it != triggers_.end();)
    {
        // Compares the stored serials rather than the Refs, so pairs are found even when a
        // collider can no longer be reached.
        if (it->second.serialA != serial && it->second.serialB != serial)
        {
            ++it;
            continue;
        }
        Event e;
        e.kind = Kind::Exit;
        e.trigger = true;
        e.a = it->second.a;
        e.b = it->second.b;
        queue_.push_back(e);
        it = triggers_.erase(it);
    }
}

void ContactTracker::MarkChanges(const std::vector<Collider2D*>& colliders)
{
    changed_.Clear();
    passTriggers_.clear();
    passMovers_.clear();
    uint64_t wanted = 0; // the kinds of change some trigger of this pass can meet
    for (Collider2D* c : colliders)
    {
        b2Body* b = c->body();
        if (!b || c->fixtures().empty()) continue;
        const b2Transform& xf = b->GetTransform();
        const Collider2D::PassPose pose{xf.p.x, xf.p.y, xf.q.s, xf.q.c, int(b->GetType()), b->IsEnabled()};
        if (c->isTrigger() && pose.enabled && c->IsAlive())
        {
            passTriggers_.push_back(c);
            wanted |= ChangeMask(c);
        }
        c->passMoved_ = c->passDirty_ || !pose.Same(c->passPose_);
        if (!c->passMoved_) continue;
        c->passDirty_ = false;
        c->passPose_ = pose;
        if (pose.enabled) passMovers_.push_back(c); // else out of the broad phase: nothing meets it
    }
    // A change no trigger can meet needs no record; a trigger keeps its box for the passes to come
    // (becoming a trigger always counts as a change).
    for (Collider2D* c : passMovers_)
    {
        const uint64_t bit = ChangedCells::Bit(c->layer(), c->passPose_.type == int(b2_staticBody));
        const bool mark = (bit & wanted) != 0;
        if (!mark && !c->isTrigger()) continue;
        const b2Transform& xf = c->body()->GetTransform();
        c->passSingle_ = c->fixtures().size() == 1 && c->fixtures()[0]->GetShape()->GetChildCount() == 1;
        if (!mark && !c->passSingle_) continue; // a trigger of several shapes works its boxes out anew
        for (b2Fixture* f : c->fixtures())
            for (int32 child = 0, n = f->GetShape()->GetChildCount(); child < n; ++child)
            {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, xf, child);
                const CellRange cells = ChangedCells::Cells(box);
                if (mark) changed_.Mark(cells, bit);
                c->passCells_ = cells;
            }
    }
}

uint64_t ContactTracker::ChangeMask(const Collider2D* t) const
{
    // Uses the bit layout of ChangedCells::Bit, moving shapes in the low 32 bits and static ones
    // in the high 32. If the layers are 0 and 2, a moving trigger gets bits 0, 2, 32 and 34, a
    // static one only 0 and 2.
    const uint64_t layers = world_.GetLayerCollisionMask(t->layer());
    // Two static shapes never pair: a static trigger cares only about changes on moving bodies.
    return t->body()->GetType() == b2_staticBody ? layers : layers | (layers << 32);
}

bool ContactTracker::NearChange(const Collider2D* t) const
{
    const uint64_t mask = ChangeMask(t);
    // It stayed as the pass that last saw it change: a single shape still covers the cells it did then.
    if (t->passSingle_) return changed_.Touches(t->passCells_, mask);
    const b2Transform& xf = t->body()->GetTransform();
    for (b2Fixture* f : t->fixtures())
        for (int32 child = 0, n = f->GetShape()->GetChildCount(); child < n; ++child)
        {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, xf, child);
            if (changed_.Touches(box, mask)) return true;
        }
    return false;
}

namespace
{
/// Collects the proxies a box overlaps, in the order the tree visits them.
struct ProxyCollector
{
    std::vector<int32>* out;
    bool QueryCallback(int32 proxyId)
    {
        out->push_back(proxyId);
        return true;
    }
};

float Area(const b2AABB& b)
{
    const b2Vec2 d = b.upperBound - b.lowerBound;
    return d.x * d.y;
}
} // namespace

void ContactTracker::RunQueries(uint64_t step)
{
    // Triggers that query near one another (a row of darts) share one walk of the tree: the walk of
    // the boxes' union visits, in the same order, every proxy any of theirs would, and each box then
    // takes the ones it overlaps, so every pair is tested exactly as with a walk of its own.
    constexpr float kSlack = 2.0f, kSpare = 1.0f; // how much larger than its boxes a group may grow
    constexpr size_t kMaxGroup = 8; // each box of a group looks through all of the walk's proxies
    const b2BroadPhase& bp = world_.box2d().GetContactManager().m_broadPhase;
    for (size_t i = 0; i < queries_.size();)
    {
        b2AABB all = queries_[i].box;
        float area = Area(all);
        size_t end = i + 1;
        for (; end < queries_.size() && end - i < kMaxGroup; ++end)
        {
            b2AABB grown;
            grown.Combine(all, queries_[end].box);
            const bool fits = Area(grown) <= kSlack * (area + Area(queries_[end].box)) + kSpare;
            if (!fits) break; // (a box that is not a number never fits)
            all = grown;
            area += Area(queries_[end].box);
        }
        if (end == i + 1)
        {
            const Query& one = queries_[i];
            TriggerQuery q{this, &bp, one.trigger, one.fixture, one.child, step};
            bp.Query(&q, one.box);
            i = end;
            continue;
        }
        groupProxies_.clear();
        ProxyCollector collect{&groupProxies_};
        bp.Query(&collect, all);
        for (; i < end; ++i)
        {
            const Query& one = queries_[i];
            for (int32 id : groupProxies_)
            {
                if (!b2TestOverlap(bp.GetFatAABB(id), one.box)) continue;
                auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(id));
                TestTriggerPair(one.trigger, one.fixture, one.child, proxy->fixture, proxy->childIndex, step);
            }
        }
    }
}

void ContactTracker::RunTriggerPass(const std::vector<Collider2D*>& colliders, uint64_t step)
{
    // A trigger in no pair that stayed as it was finds something new only where a shape it could meet
    // moved, appeared or changed since the last pass: the others skip their queries.
    MarkChanges(colliders);
    for (auto& [key, pair] : triggers_)
        for (const Ref<Collider2D>* side : {&pair.a, &pair.b})
            if (Collider2D* c = side->Get()) c->pairedStep_ = step;
    const bool all = testAll_;
    testAll_ = false;
    // Which triggers query depends on nothing the queries change: they are listed first, in order.
    queries_.clear();
    for (Collider2D* t : passTriggers_)
    {
        if (!all && t->pairedStep_ != step && !t->passMoved_ && !NearChange(t)) continue;
        const b2Transform& xf = t->body()->GetTransform();
        for (b2Fixture* f : t->fixtures())
            for (int32 child = 0, n = f->GetShape()->GetChildCount(); child < n; ++child)
            {
                Query q{t, f, child, {}};
                f->GetShape()->ComputeAABB(&q.box, xf, child);
                queries_.push_back(q);
            }
    }
    RunQueries(step);
    // Pairs not seen in this pass have ended: their exits go before this pass's enters.
    for (auto it = triggers_.begin(); it != triggers_.end();)
    {
        if (it->second.seen == step)
        {
            ++it;
            continue;
        }
        Event e;
        e.kind = Kind::Exit;
        e.trigger = true;
        e.a = it->second.a;
        e.b = it->second.b;
        queue_.push_back(e);
        it = triggers_.erase(it);
    }
    queue_.insert(queue_.end(), passEvents_.begin(), passEvents_.end());
    passEvents_.clear();
}

// [SECTION] Delivery

bool ContactTracker::Wants(const Collider2D* c, bool trigger)
{
    return c->handlers() & (trigger ? Collider2D::kTriggerHandlers : Collider2D::kCollisionHandlers);
}

template <class Fn>
static void Dispatch(GameObject* go, Fn&& call)
{
    // The Ref tells whether the object still exists after each handler; a plain pointer could
    // dangle.
    Ref<GameObject> ref(go);
    // The count is fixed up front, so components appended by a handler do not receive the event
    // that was being delivered when they were added.
    const size_t n = go->components().size();
    for (size_t i = 0; i < n; ++i)
    {
        // A handler may destroy or deactivate the object, or add and remove components.
        GameObject* g = ref.Get();
        if (!g || !g->activeInHierarchy() || i >= g->components().size()) return;
        Component* comp = g->components()[i].get();
        if (comp->IsAlive()) call(comp);
    }
}

// Calls the handlers of one receiving side: first those on the collider's own object, then those
// on its rigid body's object when that is a different one. An exit still goes out when the other
// collider is gone, with null in its place; an enter or stay is dropped.
void ContactTracker::DeliverSide(const Event& e, const Ref<Collider2D>& self, const Ref<Collider2D>& other,
                                 bool isB)
{
    Collider2D* me = self.Get();
    if (!me) return;
    Collider2D* them = other.Get();
    if (!them && e.kind != Kind::Exit) return;
    GameObject* targets[2] = {me->gameObject(), nullptr};
    if (Rigidbody2D* rb = me->attachedRigidbody(); rb && rb->gameObject() != targets[0])
        targets[1] = rb->gameObject();

    if (e.trigger)
    {
        for (GameObject* go : targets)
            if (go)
                Dispatch(go,
                         [&](Component* comp)
                         {
                             auto* h = dynamic_cast<TriggerHandler2D*>(comp);
                             if (!h) return;
                             Collider2D* o = other.Get(); // may have gone meanwhile
                             if (e.kind == Kind::Enter)
                                 h->OnTriggerEnter2D(o);
                             else if (e.kind == Kind::Stay)
                                 h->OnTriggerStay2D(o);
                             else
                                 h->OnTriggerExit2D(o);
                         });
        return;
    }
    Collision2D col;
    // The other side's velocity as seen from the receiver. If a falls at (0, -5) onto a resting b,
    // a is given (0, 5) and b is given (0, -5).
    col.relativeVelocity = isB ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    col.contactCount = e.count;
    // The stored normal runs from a to b, so it already points towards b and is reversed for a.
    const Vec2 n = isB ? e.normal : -e.normal; // towards the receiver
    for (int i = 0; i < e.count; ++i) col.contacts[i] = {e.points[i], n, e.separations[i], nullptr, nullptr};
    for (GameObject* go : targets)
        if (go)
            Dispatch(go,
                     [&](Component* comp)
                     {
                         auto* h = dynamic_cast<CollisionHandler2D*>(comp);
                         if (!h) return;
                         // An earlier handler may have destroyed either side.
                         Collider2D* mine = self.Get();
                         Collider2D* theirs = other.Get();
                         if (!mine || (!theirs && e.kind != Kind::Exit)) return;
                         col.collider = theirs;
                         col.otherCollider = mine;
                         col.rigidbody = theirs ? theirs->attachedRigidbody() : nullptr;
                         col.otherRigidbody = mine->attachedRigidbody();
                         col.gameObject = theirs ? theirs->gameObject() : nullptr;
                         for (int i = 0; i < col.contactCount; ++i)
                         {
                             col.contacts[i].collider = theirs;
                             col.contacts[i].otherCollider = mine;
                         }
                         if (e.kind == Kind::Enter)
                             h->OnCollisionEnter2D(col);
                         else if (e.kind == Kind::Stay)
                             h->OnCollisionStay2D(col);
                         else
                             h->OnCollisionExit2D(col);
                     });
}

void ContactTracker::Deliver()
{
    // Swapping lets handlers cause new events while this list is being read; those go into queue_
    // and wait for the next Deliver. A handler must not call Deliver itself, since that would
    // clear the list under this loop.
    delivering_.clear();
    delivering_.swap(queue_);
    for (const Event& e : delivering_)
    {
        // Both sides of one event are served before the next event, side a first.
        DeliverSide(e, e.a, e.b, false);
        DeliverSide(e, e.b, e.a, true);
    }
    delivering_.clear();
}

} // namespace ke
