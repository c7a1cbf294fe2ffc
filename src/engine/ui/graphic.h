// Graphic: the base of UI elements that draw (image, text) and that the pointer can hit.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace ke
{

class Canvas;

/// What a graphic gets while it draws.
struct UiDrawContext
{
    DrawList& list;
    TextService& text;
    Affine2 toScreen; ///< the element's local units to screen pixels
    float alpha = 1;  ///< canvas-group alpha to multiply in
};

class Graphic : public Component
{
public:
    Color color = Color::White();
    /// Whether the pointer can hit it (and so be blocked by it).
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return AsRect(transform()); }
    /// The nearest enabled canvas above (or on) its object.
    Canvas* canvas() const;
    /// The colour it draws with: `color` x the tint a button sets x `alpha`.
    Color DrawColor(float alpha) const;
    /// A multiplier set by a button's colour transition (white when none).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    /// Appends its drawing to ctx.list.
    virtual void Draw(UiDrawContext& ctx) = 0;
    /// Whether a point in local units hits it (inside its rect by default).
    virtual bool HitLocal(Vec2 local) const;
    /// Kind and content for draw dumps ("image" and the sprite, "text" and the string).
    virtual const char* kind() const = 0;
    virtual std::string describe() const { return {}; }

    /// Gives the object a rect transform when it has a plain one.
    void Awake() override;

private:
    Color tint_ = Color::White();
};

} // namespace ke
