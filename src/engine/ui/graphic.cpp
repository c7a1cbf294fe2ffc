/*
 * Holds what drawable elements share: finding their canvas, mixing their colour and testing hits
 * against their rectangle.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace ke
{

Canvas* Graphic::canvas() const
{
    // The walk starts at the object itself and passes over disabled canvases, so an enabled one
    // further up is used.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

Color Graphic::DrawColor(float alpha) const
{
    Color c = color * tint_;
    c.a *= alpha;
    return c;
}

bool Graphic::HitLocal(Vec2 local) const
{
    RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

void Graphic::Awake()
{
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

} // namespace ke
