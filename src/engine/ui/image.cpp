/*
 * Draws a sprite, or a plain white one when none is set, into the element's rectangle with the
 * tint and fill applied. The override sprite takes precedence in drawing, sizing and describing.
 */
#include "engine/ui/image.h"

#include "engine/core/game.h"
#include "engine/ui/ui_system.h"

namespace ke
{

const Sprite* Image::activeSprite() const
{
    if (override_) return override_.get();
    return sprite.get();
}

void Image::SetNativeSize()
{
    const Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    Vec2 px = s->pixelSize();
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, px.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, px.y);
}

ImageFill Image::fill() const
{
    ImageFill f;
    // A simple image returns the default fill, so its fill settings are kept but have no effect.
    if (type != Type::Filled) return f;
    f.method = fillMethod;
    f.amount = fillAmount_;
    f.origin = fillOrigin;
    f.clockwise = fillClockwise;
    return f;
}

void Image::Draw(UiDrawContext& ctx)
{
    RectTransform* rt = rectTransform();
    if (!rt) return;
    ImageFill f = fill();
    // An empty fill or a fully transparent colour adds nothing to the draw list.
    if (f.method != FillMethod::None && f.amount <= 0) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    const Sprite* s = activeSprite();
    if (!s) s = &Game::Current()->Service<UiSystem>().WhiteSprite();
    ctx.list.AddSpriteInRect(*s, rt->rect(), c, f, preserveAspect && activeSprite(), ctx.toScreen);
}

std::string Image::describe() const
{
    if (override_) return override_.path().empty() ? override_->name() : override_.path();
    if (sprite) return sprite.path().empty() ? sprite->name() : sprite.path();
    return "";
}

} // namespace ke
