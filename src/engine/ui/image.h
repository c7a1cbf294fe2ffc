// Image: a vector sprite (or a plain rectangle without one) laid into the element's rect, tinted,
// optionally filled in part — horizontal, vertical or radial — for timers, bars and rings.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace ke
{

class Image : public Graphic
{
public:
    enum class Type
    {
        Simple, ///< the whole sprite
        Filled, ///< `fillAmount` of it, by `fillMethod` from `fillOrigin`
    };

    /// Empty: a plain rectangle in `color`.
    SpriteHandle sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keep the sprite's aspect inside the rect (centred).
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

    /// The sprite drawn now: a button's swapped-in sprite, else `sprite` (may be empty).
    const Sprite* activeSprite() const;
    /// A sprite a button's transition shows instead of `sprite` (empty to clear).
    void SetOverrideSprite(SpriteHandle s) { override_ = std::move(s); }
    /// Sizes the rect to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();
    /// The fill the drawing uses now.
    ImageFill fill() const;

    void Draw(UiDrawContext& ctx) override;
    const char* kind() const override { return "image"; }
    std::string describe() const override;

private:
    float fillAmount_ = 1;
    SpriteHandle override_;
};

} // namespace ke
