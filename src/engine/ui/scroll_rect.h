// ScrollRect: a scroll view — drags move its content inside its viewport, along the enabled axes,
// clamped so the content never leaves the viewport uncovered; optional inertia after the release.
#pragma once

#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace ke
{

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    enum class MovementType
    {
        Unrestricted, ///< the content goes wherever it is dragged
        Clamped,      ///< the content stays over the viewport
    };

    /// The moving child (usually a child of the viewport).
    Ref<RectTransform> content;
    /// The visible window; the scroll view's own rect when empty.
    Ref<RectTransform> viewport;
    /// Drags move the content along x / y only while these are set (they may change at any time).
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    /// Keep moving after the release, slowing down by `decelerationRate` per second.
    bool inertia = false;
    float decelerationRate = 0.135f;
    /// Called with the normalised position whenever the content moves.
    UiEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    /// 0..1 per axis: x 0 shows the content's left edge, 1 its right edge; y 0 the bottom, 1 the top.
    /// An axis whose content fits inside the viewport reads 0.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    /// Pulls the content back inside the viewport (Clamped); the UI pass calls it every frame.
    void Clamp();

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    /// The content's bounds in the viewport's space, widened to the viewport where it is smaller.
    Rect ContentBounds(Vec2 move = {}) const;
    /// How far the content must move back so it covers the viewport after moving by `move`.
    Vec2 ClampOffset(Vec2 move) const;
    void MoveContentTo(Vec2 anchored);
    bool LocalCursor(Vec2 screen, Vec2& out) const;

    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 velocity_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;
};

} // namespace ke
