/*
 * Moves a content rectangle behind a viewport by drag, by inertia or to a normalised position.
 * ContentBounds measures the content in the viewport's space, ClampOffset finds the correction,
 * and MoveContentTo applies the move and raises the event. OnBeginDrag stores the start points
 * that OnDrag works from; LateUpdate measures velocity during the drag and uses it up after the
 * release. While dragging_ is set, Clamp stands back and OnDrag does the limiting.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/ui/ui_system.h"

namespace ke
{

RectTransform* ScrollRect::View() const
{
    if (RectTransform* v = viewport.Get()) return v;
    return AsRect(transform());
}

Rect ScrollRect::ContentBounds(Vec2 move) const
{
    RectTransform* c = content.Get();
    RectTransform* view = View();
    if (!c || !view) return {};
    Rect b = c->RectIn(view);
    b.x += move.x;
    b.y += move.y;
    // Content smaller than the viewport counts as viewport-sized, placed by its pivot.
    Rect v = view->rect();
    // A content 60 wide in a viewport 100 wide moves its left bound by 0 with pivot 0 and by -40
    // with pivot 1. Clamping the widened bounds therefore rests small content against its pivot's
    // side.
    if (b.w < v.w)
    {
        b.x -= (v.w - b.w) * c->pivot().x;
        b.w = v.w;
    }
    if (b.h < v.h)
    {
        b.y -= (v.h - b.h) * c->pivot().y;
        b.h = v.h;
    }
    return b;
}

Vec2 ScrollRect::ClampOffset(Vec2 move) const
{
    Vec2 off{};
    if (movementType == MovementType::Unrestricted || !View()) return off;
    Rect b = ContentBounds(move);
    Rect v = View()->rect();
    if (horizontal)
    {
        // The bounds are at least as wide as the viewport, so a gap can open on one side only.
        // Content from -30 to 170 over a viewport from -50 to 50 gives -20.
        if (b.xMin() > v.xMin())
            off.x = v.xMin() - b.xMin();
        else if (b.xMax() < v.xMax())
            off.x = v.xMax() - b.xMax();
    }
    if (vertical)
    {
        if (b.yMin() > v.yMin())
            off.y = v.yMin() - b.yMin();
        else if (b.yMax() < v.yMax())
            off.y = v.yMax() - b.yMax();
    }
    return off;
}

void ScrollRect::MoveContentTo(Vec2 anchored)
{
    RectTransform* c = content.Get();
    // Content already in place raises no event, so calls made every frame do not flood the
    // listeners.
    if (!c || c->anchoredPosition() == anchored) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged.Invoke(normalizedPosition());
}

bool ScrollRect::LocalCursor(Vec2 screen, Vec2& out) const
{
    RectTransform* view = View();
    Game* g = Game::Current();
    return view && g && g->Service<UiSystem>().ScreenToLocal(view, screen, out);
}

// [SECTION] Normalised position

Vec2 ScrollRect::normalizedPosition() const
{
    RectTransform* view = View();
    if (!content || !view) return {};
    Rect b = ContentBounds();
    Rect v = view->rect();
    Vec2 p{};
    // The hidden width is the divisor, so content that fits, or nearly does, is left at 0. Content
    // 300 wide in a viewport of 100 with 50 hidden on the left reads 50 / 200 = 0.25.
    if (b.w - v.w > 1e-4f) p.x = (v.xMin() - b.xMin()) / (b.w - v.w);
    if (b.h - v.h > 1e-4f) p.y = (v.yMin() - b.yMin()) / (b.h - v.h);
    return p;
}

void ScrollRect::SetHorizontalNormalizedPosition(float x)
{
    RectTransform* c = content.Get();
    if (!c || !View()) return;
    Rect b = ContentBounds();
    Rect v = View()->rect();
    float hidden = b.w - v.w;
    if (hidden <= 0) return;
    // The reverse of normalizedPosition: for x 0.25, 200 hidden and a viewport starting at -50,
    // the content's left edge must go to -100.
    float move = (v.xMin() - Clamp01(x) * hidden) - b.xMin();
    MoveContentTo(c->anchoredPosition() + Vec2{move, 0});
}

void ScrollRect::SetVerticalNormalizedPosition(float y)
{
    RectTransform* c = content.Get();
    if (!c || !View()) return;
    Rect b = ContentBounds();
    Rect v = View()->rect();
    float hidden = b.h - v.h;
    if (hidden <= 0) return;
    float move = (v.yMin() - Clamp01(y) * hidden) - b.yMin();
    MoveContentTo(c->anchoredPosition() + Vec2{0, move});
}

void ScrollRect::SetNormalizedPosition(Vec2 p)
{
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

// [SECTION] Dragging

void ScrollRect::Clamp()
{
    RectTransform* c = content.Get();
    if (!c || dragging_) return;
    Vec2 off = ClampOffset({});
    if (off.x != 0) velocity_.x = 0;
    if (off.y != 0) velocity_.y = 0;
    if (off.x != 0 || off.y != 0) MoveContentTo(c->anchoredPosition() + off);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&)
{
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e)
{
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    // If the cursor cannot be mapped, dragging_ stays false and the following OnDrag calls do
    // nothing.
    if (!LocalCursor(e.position, pointerStart_)) return;
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e)
{
    RectTransform* c = content.Get();
    Vec2 local;
    if (!dragging_ || !c || !LocalCursor(e.position, local)) return;
    Vec2 now = c->anchoredPosition();
    // Worked out from the start points, not step by step, so a pointer that overshot an edge must
    // come back before the content follows.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    // A locked axis takes its present value, not the one at the start, since it may have moved
    // during the drag.
    if (!horizontal) pos.x = now.x;
    if (!vertical) pos.y = now.y;
    pos += ClampOffset(pos - now);
    MoveContentTo(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&)
{
    dragging_ = false;
}

void ScrollRect::OnDisable()
{
    dragging_ = false;
    velocity_ = {};
    // Forgetting the previous position keeps a move made while disabled from being measured as
    // speed.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate()
{
    RectTransform* c = content.Get();
    if (!c) return;
    Game* g = Game::Current();
    float dt = g ? g->time.unscaledDeltaTime : 0;
    Vec2 pos = c->anchoredPosition();
    if (!dragging_ && inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0)
    {
        // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of 100
        // falls to 13.5 after one second. Speeds below 1 become 0 so that the motion ends.
        for (float* v : {&velocity_.x, &velocity_.y})
        {
            *v *= std::pow(decelerationRate, dt);
            if (std::fabs(*v) < 1) *v = 0;
        }
        if (!horizontal) velocity_.x = 0;
        if (!vertical) velocity_.y = 0;
        Vec2 next = pos + velocity_ * dt;
        Vec2 off = ClampOffset(next - pos);
        if (off.x != 0) velocity_.x = 0;
        if (off.y != 0) velocity_.y = 0;
        MoveContentTo(next + off);
    }
    else if (dragging_ && inertia && hasPrev_ && dt > 0)
    {
        Vec2 measured = (pos - prevPosition_) / dt;
        // Blending smooths uneven pointer steps: a frame of 0.02 s gives the new measurement a
        // weight of 0.2, and from 0.1 s it replaces the old value.
        velocity_ = Lerp(velocity_, measured, std::min(1.0f, dt * 10));
    }
    else if (!dragging_)
        Clamp();
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
}

} // namespace ke
