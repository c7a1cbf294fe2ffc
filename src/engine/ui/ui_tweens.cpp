/*
 * Builds each tween from a getter, a setter, a target and a duration, and hands them to the tween
 * core's To or generic Fade. The lambdas capture nothing: the core passes them the element, so no
 * local state has to outlive the call.
 */
#include "engine/ui/ui_tweens.h"

namespace ke::tween
{

Tween AnchorPos(RectTransform* rt, Vec2 to, float duration)
{
    return To<Vec2>(
        rt, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vec2& v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tween AnchorPosX(RectTransform* rt, float x, float duration)
{
    return To<float>(
        rt, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) {
            // The y is read at every step rather than stored, so an AnchorPosY on the same element
            // can run at the same time.
            r.SetAnchoredPosition({v, r.anchoredPosition().y});
        },
        x, duration);
}

Tween AnchorPosY(RectTransform* rt, float y, float duration)
{
    return To<float>(
        rt, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) {
            r.SetAnchoredPosition({r.anchoredPosition().x, v});
        },
        y, duration);
}

Tween SizeDelta(RectTransform* rt, Vec2 to, float duration)
{
    return To<Vec2>(
        rt, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, const Vec2& v) { r.SetSizeDelta(v); }, to, duration);
}

Tween FillAmount(Image* img, float to, float duration)
{
    return To<float>(
        img, [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, to,
        duration);
}

Tween GraphicColor(Graphic* g, Color to, float duration)
{
    // This writes all channels, alpha included, so a Fade running on the same graphic would
    // compete with it.
    return To<Color>(
        g, [](Graphic& x) { return x.color; }, [](Graphic& x, const Color& c) { x.color = c; }, to, duration);
}

Tween Fade(Graphic* g, float alpha, float duration)
{
    // The accessor arguments select the core's generic Fade, not the overloads here.
    return tween::Fade(
        g, [](Graphic& x) { return x.color; }, [](Graphic& x, Color c) { x.color = c; }, alpha, duration);
}

Tween Fade(CanvasGroup* group, float alpha, float duration)
{
    return To<float>(
        group, [](CanvasGroup& c) { return c.alpha; }, [](CanvasGroup& c, float a) { c.alpha = a; }, alpha,
        duration);
}

} // namespace ke::tween
