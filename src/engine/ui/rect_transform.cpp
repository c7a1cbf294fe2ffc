/*
 * Turns anchors, pivot and size delta into a local position and a rectangle, and keeps both in
 * step when the parent's rectangle or the layout values change. The anchored position is not
 * stored: it is the local position minus ref_, the anchor point in the parent's space, so it has
 * to be read before ref_ is recomputed. Setters of anchors, pivot and size go through
 * ChangeLayout, which re-places the element and passes its new rectangle down to its children.
 * FollowParent starts a similar walk from the parent's rectangle, and FollowRect ends it where
 * nothing changed.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace ke
{

namespace
{

Vec2 Mul(Vec2 a, Vec2 b)
{
    return {a.x * b.x, a.y * b.y};
}

} // namespace

// [SECTION] Anchoring

Rect RectTransform::ParentRect() const
{
    const Transform* p = parent();
    if (!p) return {};
    // The cast is repeated when the parent's handle differs; a null result is remembered too.
    if (!(p->Handle() == parentId_))
    {
        parentId_ = p->Handle();
        parentRect_ = dynamic_cast<const RectTransform*>(p);
    }
    // With an empty rectangle the anchor point is the origin, so the anchored position equals the
    // local one and the size is sizeDelta alone.
    return parentRect_ ? parentRect_->rect() : Rect{};
}

Vec2 RectTransform::ComputeAnchorRef() const
{
    return AnchorRefIn(ParentRect());
}

Vec2 RectTransform::AnchorRefIn(const Rect& pr) const
{
    // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give 0.5,
    // which in a parent spanning -100 to 100 is x = 0.
    Vec2 a = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return pr.min() + Mul(pr.size(), a);
}

void RectTransform::EnsureBase() const
{
    // A rect transform that replaced a plain one takes its current local position as given.
    if (based_) return;
    ref_ = ComputeAnchorRef();
    based_ = true;
}

void RectTransform::Place(Vec2 ap)
{
    Vec3 lp = localPosition();
    Vec3 next{ref_.x + ap.x, ref_.y + ap.y, lp.z};
    if (!(next == lp)) SetLocalPosition(next); // unchanged layout keeps the transform's version
}

template <class F>
void RectTransform::ChangeLayout(F&& change)
{
    // Read first, since this also fixes ref_ from the old anchors if it was never set.
    Vec2 ap = anchoredPosition();
    const Vec2 before[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    change();
    const Vec2 after[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    if (std::equal(before, before + 4, after)) return;
    ref_ = ComputeAnchorRef();
    Place(ap);
    ChildrenFollow();
}

void RectTransform::ChildrenFollow()
{
    const Rect mine = rect();
    followed_ = mine;
    childrenFollowed_ = true;
    for (Transform* c : children())
        if (auto* r = AsRect(c)) r->FollowRect(mine);
}

void RectTransform::FollowParent()
{
    FollowRect(ParentRect());
}

void RectTransform::FollowRect(const Rect& parentRect)
{
    EnsureBase();
    Vec2 r = AnchorRefIn(parentRect);
    if (!(r == ref_))
    {
        // Still measured from the old ref_; taken after the next line it would absorb the parent's
        // change and the element would not move.
        Vec2 ap = localPosition().xy() - ref_;
        ref_ = r;
        Place(ap);
    }
    // A child's place follows from this rectangle and its own layout values, and a change of those
    // makes it follow at once: below a rectangle that has not changed there is nothing to do.
    const Rect mine = RectFor(parentRect.size());
    if (childrenFollowed_ && mine == followed_) return;
    followed_ = mine;
    childrenFollowed_ = true;
    for (Transform* c : children())
        if (auto* rt = AsRect(c)) rt->FollowRect(mine);
}

void RectTransform::OnParentChanged(bool keepWorld)
{
    if (keepWorld || !based_)
    {
        ref_ = ComputeAnchorRef(); // the world pose stays; the anchored position absorbs the move
        based_ = true;
    }
    else
    {
        Vec2 ap = localPosition().xy() - ref_;
        ref_ = ComputeAnchorRef();
        Place(ap);
    }
    ChildrenFollow();
}

// [SECTION] Layout values

void RectTransform::SetAnchorMin(Vec2 a)
{
    ChangeLayout([&] { anchorMin_ = a; });
}

void RectTransform::SetAnchorMax(Vec2 a)
{
    ChangeLayout([&] { anchorMax_ = a; });
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max)
{
    ChangeLayout(
        [&]
        {
            anchorMin_ = min;
            anchorMax_ = max;
        });
}

void RectTransform::SetPivot(Vec2 p)
{
    ChangeLayout([&] { pivot_ = p; });
}

void RectTransform::SetSizeDelta(Vec2 s)
{
    ChangeLayout([&] { sizeDelta_ = s; });
}

Vec2 RectTransform::anchoredPosition() const
{
    EnsureBase();
    return localPosition().xy() - ref_;
}

void RectTransform::SetAnchoredPosition(Vec2 p)
{
    EnsureBase();
    // Children need no follow: moving the pivot leaves rect() as it was.
    Place(p);
}

Vec3 RectTransform::anchoredPosition3D() const
{
    return {anchoredPosition(), localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vec3 p)
{
    EnsureBase();
    SetLocalPosition({ref_.x + p.x, ref_.y + p.y, p.z});
}

Vec2 RectTransform::offsetMin() const
{
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const
{
    return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v)
{
    Vec2 max = offsetMax();
    Vec2 size = max - v;
    // ChangeLayout holds the pivot still, so the position is set afterwards to keep the
    // upper-right corner. With corners -50 and 50, pivot 0.5 and v = -30, the size is 80 and the
    // position -30 + 40 = 10, leaving the right side at 50.
    ChangeLayout([&] { sizeDelta_ = size; });
    SetAnchoredPosition(v + Mul(size, pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v)
{
    Vec2 min = offsetMin();
    Vec2 size = v - min;
    ChangeLayout([&] { sizeDelta_ = size; });
    SetAnchoredPosition(min + Mul(size, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Vec2 parent = ParentRect().size();
    Vec2 sd = sizeDelta_;
    // In a parent 200 wide with anchors 0 and 1, a size of 150 stores -50.
    if (axis == Axis::Horizontal)
        sd.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    const float anchor = far ? 1.0f : 0.0f;
    Vec2 mn = anchorMin_, mx = anchorMax_, sd = sizeDelta_;
    Vec2 ap = anchoredPosition();
    // These references alias the local copies, so the other axis is written back unchanged.
    float& amn = vertical ? mn.y : mn.x;
    float& amx = vertical ? mx.y : mx.x;
    float& s = vertical ? sd.y : sd.x;
    float& p = vertical ? ap.y : ap.x;
    const float pv = vertical ? pivot_.y : pivot_.x;
    amn = amx = anchor;
    s = size;
    // Inset 10, size 50 and pivot 0.5 give 35 from a near edge and -35 from a far one.
    p = far ? -inset - size * (1 - pv) : inset + size * pv;
    ChangeLayout(
        [&]
        {
            anchorMin_ = mn;
            anchorMax_ = mx;
            sizeDelta_ = sd;
        });
    SetAnchoredPosition(ap);
}

// [SECTION] Geometry

Rect RectTransform::rect() const
{
    return RectFor(ParentRect().size());
}

Rect RectTransform::RectFor(Vec2 parentSize) const
{
    Vec2 size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const
{
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const
{
    GetLocalCorners(out);
    const Mat4& m = localToWorld();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint(out[i]);
}

Rect RectTransform::RectIn(const Transform* space) const
{
    if (!space) space = root();
    Vec3 c[4];
    GetWorldCorners(c);
    Mat4 inv = space->worldToLocal();
    // Starts inverted so the first corner sets both bounds; a rotated element gets its enclosing
    // axis-aligned box.
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (const Vec3& w : c)
    {
        Vec3 p = inv.MultiplyPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

} // namespace ke
