/*
 * Keeps each object's local pose and place in the tree, and works out world matrices only when
 * they are read. A changed local value stamps the transform from a scene-wide counter and marks
 * the cached matrices below it stale; localToWorld rebuilds a stale one, ancestors first, and
 * caches it with the newest stamp of its chain. The world-space setters convert into the parent's
 * space and go through the local setters. SetParent reads the world pose, moves the transform
 * between child lists, rebases the local pose and then passes the change on.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace ke
{

namespace
{

// Bit for bit, so that a write of -0 over 0 (or of a NaN) still counts as a change.
template <class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void Transform::MarkDirty()
{
    // A stale world pose has stale poses below it (computing one computes its ancestors' first), so
    // the walk stops at a child that is stale already.
    worldDirty_ = true;
    for (Transform* c : children_)
        if (!c->worldDirty_) c->MarkDirty();
}

void Transform::PoseChanged()
{
    // Stamped even when the pose is already stale, because version() then reads the stamps on the
    // chain. Only the walk down can be skipped, as everything below is stale too.
    stamp_ = ++gameObject()->scene().poseStamp_;
    if (!worldDirty_) MarkDirty();
}

uint32_t Transform::ChainVersion() const
{
    // Above the first ancestor whose world pose is cached, that ancestor's version holds the rest.
    uint64_t v = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_)
    {
        // With stamp_ 5, a stale parent stamped 9 and a cached grandparent of version 7, the
        // result is 9.
        if (!p->worldDirty_) return uint32_t(std::max(v, p->worldVersion_));
        v = std::max(v, p->stamp_);
    }
    return uint32_t(v);
}

void Transform::SetLocalPosition(Vec3 p)
{
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    PoseChanged();
}

void Transform::SetLocalRotation(Quat q)
{
    // Normalized before the compare, since the stored value is normalized too: writing the same
    // unnormalized quaternion twice must not count as a change.
    q = q.Normalized();
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    PoseChanged();
}

void Transform::SetLocalScale(Vec3 s)
{
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    PoseChanged();
}

const Mat4& Transform::localToWorld() const
{
    if (worldDirty_)
    {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_)
        {
            // This call has to come before the parent's worldVersion_ is read below, because it
            // brings that version up to date.
            world_ = parent_->localToWorld() * local;
            worldVersion_ = std::max(stamp_, parent_->worldVersion_);
        }
        else
        {
            world_ = local;
            worldVersion_ = stamp_;
        }
        worldDirty_ = false;
    }
    return world_;
}

Quat Transform::rotation() const
{
    Quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const
{
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vec3 p)
{
    // Under an unrotated parent at x = 10 with scale 2, a world x of 14 becomes a local x of 2.
    SetLocalPosition(parent_ ? parent_->worldToLocal().MultiplyPoint(p) : p);
}

void Transform::SetRotation(Quat q)
{
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const
{
    const auto& list = parent_ ? parent_->children_ : gameObject()->scene().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto& list = parent_ ? parent_->children_ : gameObject()->scene().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the upper bound is the end of the shortened list: with three
    // siblings, INT32_MAX becomes 2 and appends.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* t = this;
    while (!path.empty())
    {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" equals "a/b", and an empty path gives this transform
        // itself.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first child with the name wins; a later one of the same name is not tried if the
        // rest of the path fails.
        for (Transform* c : t->children_)
            if (c->gameObject()->name() == part)
            {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::root() const
{
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

std::string Transform::Path() const
{
    std::string p = gameObject()->name();
    for (Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name() + "/" + p;
    return p;
}

// Leaves the transform in no list, so the caller must attach it to a parent or the scene's roots
// next.
void Transform::DetachFromParent()
{
    if (parent_)
    {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
    else
    {
        gameObject()->scene().DetachRoot(this);
    }
}

void Transform::SetParent(Transform* newParent, bool keepWorld)
{
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this))
    {
        LogError(Str("SetParent: '", Path(), "' cannot become a child of its own descendant '",
                     newParent->Path(), "'"));
        return;
    }
    GameObject* go = gameObject();
    if (newParent && (newParent->gameObject()->destroying() || go->destroying()))
    {
        return; // a destroyed object neither takes nor leaves a parent
    }
    // Read before detaching, because all three depend on the old parent chain.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    DetachFromParent();
    if (newParent)
    {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    else
    {
        go->scene().AttachRoot(this);
    }
    if (keepWorld)
    {
        localPosition_ = parent_ ? parent_->worldToLocal().MultiplyPoint(worldPos) : worldPos;
        localRotation_ = parent_ ? (parent_->rotation().Inverse() * worldRot).Normalized() : worldRot;
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // A parent scale near zero cannot be divided out, so the world scale is kept: 6 under 2
        // gives 3, 6 under 0 stays 6.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // The fields above were written without the setters, and a new parent moves the world pose
    // even when the local one is kept, so the stamp is taken here in every case.
    PoseChanged();
    OnParentChanged(keepWorld);
    // A root has no parent to inherit an inactive state from, so it counts as having an active
    // one.
    go->scene().Propagate(go, parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

} // namespace ke
