// RectTransform: the transform of a UI element — a rectangle placed by anchors in its parent's rectangle.
//
// The anchors (anchorMin, anchorMax) are fractions of the parent's rectangle; the element's pivot sits
// at `anchoredPosition` from the anchor point, and its size is the anchors' span plus `sizeDelta`. The
// local position follows: changing the parent's size, the anchors or the pivot keeps the anchored
// position, and moving the transform directly moves the anchored position with it. Adding one to an
// object replaces the object's transform in place.
#pragma once

#include "engine/core/transform.h"
#include "engine/render/geometry.h"

namespace ke
{

class RectTransform : public Transform
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical
    };
    enum class Edge
    {
        Left,
        Right,
        Top,
        Bottom
    };

    RectTransform() = default;

    // [SECTION] Layout values
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    /// Both anchors at once.
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    void SetSizeDelta(Vec2 s);
    /// The pivot's offset from the anchor reference point, in parent units.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// The anchored position with the local z.
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 p);
    /// Lower-left and upper-right corners relative to the anchors' corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Sets the size along one axis, keeping anchors and pivot (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one parent edge at `inset` from it with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // [SECTION] Geometry
    /// The rectangle in local space (the pivot at the origin).
    Rect rect() const;
    /// Corners in local space: lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vec3 out[4]) const;
    /// The same corners in world space.
    void GetWorldCorners(Vec3 out[4]) const;
    /// The bounds of the rectangle in the space of `space` (the root canvas when null).
    Rect RectIn(const Transform* space = nullptr) const;
    /// The parent's rectangle, or an empty one at the origin when the parent is no rect transform.
    Rect ParentRect() const;

    /// Re-applies the anchors to the current parent rectangle (the UI pass calls it once a frame, for
    /// changes that reached the parent without passing through it).
    void FollowParent();

protected:
    void OnParentChanged(bool keepWorld) override;

private:
    Vec2 ComputeAnchorRef() const;
    Vec2 AnchorRefIn(const Rect& parentRect) const;
    /// The rectangle for a parent of `parentSize` (rect() asks the parent for it).
    Rect RectFor(Vec2 parentSize) const;
    void FollowRect(const Rect& parentRect);
    void EnsureBase() const;
    /// Puts the pivot at `ap` from the current anchor reference point.
    void Place(Vec2 ap);
    /// Runs `change` on the layout values, keeping the anchored position, then lets children follow.
    template <class F>
    void ChangeLayout(F&& change);
    void ChildrenFollow();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The anchor reference point the local position was last placed from; the anchored position is
    // localPosition - ref_.
    mutable Vec2 ref_{};
    mutable bool based_ = false;
    // Whether the parent is a rect transform, remembered by the parent's handle (casts are costly).
    mutable HandleId parentId_{};
    mutable const RectTransform* parentRect_ = nullptr;
    // The rectangle the children last followed.
    Rect followed_{};
    bool childrenFollowed_ = false;
};

/// `t` as a rect transform, or null.
inline RectTransform* AsRect(Transform* t)
{
    return dynamic_cast<RectTransform*>(t);
}

} // namespace ke
