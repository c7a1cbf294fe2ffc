// Tween bindings for UI elements: anchored position, size, image fill and graphic colour or alpha, on
// the engine's tween core (each tween is owned by the element and dies with it).
//
//   ke::tween::AnchorPosX(content, -630 * mode, 0.2f);
//   ke::tween::FillAmount(ring, remaining / total, 0.5f);
#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace ke::tween
{

/// The anchored position (x, y or both) of a rect transform.
Tween AnchorPos(RectTransform* rt, Vec2 to, float duration);
Tween AnchorPosX(RectTransform* rt, float x, float duration);
Tween AnchorPosY(RectTransform* rt, float y, float duration);
/// The size delta of a rect transform.
Tween SizeDelta(RectTransform* rt, Vec2 to, float duration);
/// The fill amount of an image (0..1).
Tween FillAmount(Image* img, float to, float duration);
/// The colour of an image or text (alpha included).
Tween GraphicColor(Graphic* g, Color to, float duration);
/// Only the alpha of an image or text; the other channels are read anew at every step.
Tween Fade(Graphic* g, float alpha, float duration);
/// The alpha of a canvas group (the whole subtree fades).
Tween Fade(CanvasGroup* group, float alpha, float duration);

} // namespace ke::tween
