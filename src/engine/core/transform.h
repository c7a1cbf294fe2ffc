// Transform: local pose (3D position, rotation, scale) and the ordered hierarchy of an object.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ke
{

class Transform : public Component
{
public:
    Transform() = default;

    // [SECTION] Local pose
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vec3 s);

    // [SECTION] World pose
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().Inverse(); }
    Vec3 position() const { return localToWorld().Translation(); }
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    /// World scale as the product of the local scales up the chain (sign kept: mirrored x stays negative).
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorld().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocal().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    void Translate(Vec3 d) { SetPosition(position() + d); }

    // [SECTION] Hierarchy
    Transform* parent() const { return parent_; }
    /// Re-parents; `keepWorld` keeps the world pose (the default), else keeps the local pose.
    /// A null parent makes a root. Refuses (and logs) a parent inside this object's own subtree.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return int(children_.size()); }
    /// The child at `index`, or null when out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    /// A descendant by a path of names ("a/b/c"), inactive ones included; null when absent.
    Transform* Find(std::string_view path) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    /// The names from the root down, joined by '/'.
    std::string Path() const;

    /// Moves on whenever the world pose of this transform changes (by itself or through an ancestor);
    /// a write of the value a property already has changes nothing and leaves it.
    uint32_t version() const { return worldDirty_ ? ChainVersion() : uint32_t(worldVersion_); }

protected:
    /// Called at the end of SetParent, after the local pose was set for the new parent (a rect
    /// transform re-bases its anchored position here).
    virtual void OnParentChanged(bool /*keepWorld*/) {}

private:
    friend class GameObject;
    friend class Scene;
    /// Gives this transform a fresh stamp and marks the world poses below it stale.
    void PoseChanged();
    void MarkDirty();
    uint32_t ChainVersion() const;
    void DetachFromParent();

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_;
    mutable bool worldDirty_ = true;
    // A version is the newest stamp on the chain up to the root: stamps come from one counter per
    // scene, so any change up the chain gives a number never seen before, and a write needs to touch
    // only the transforms below it whose world pose is still cached.
    uint64_t stamp_ = 0;
    mutable uint64_t worldVersion_ = 0; // the chain's newest stamp, valid with world_
};

} // namespace ke
