// SpriteRenderer: draws a vector sprite at its object's world matrix, tinted and optionally mirrored.
//
// Template fields: "sprite" (resource path), "color", "flipX", "flipY", "sortingLayer", "sortingOrder",
// "material" (resource path). The drawn colour is vertex colour x `color` x the material's _Color; a
// material with _MainTex draws that sprite instead of `sprite`.
#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace ke
{

class SpriteRenderer : public Renderer
{
public:
    SpriteHandle sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    /// The sprite drawn now: the material's _MainTex when set, else `sprite` (may be empty).
    const Sprite* drawnSprite() const;
    /// The drawn sprite's box through the world matrix (world units).
    bool WorldBounds(Rect& out) const override;
    void Draw(RenderContext& ctx) override;
    const char* kind() const override { return "sprite"; }

    /// The sprite's local box to world matrix, flips included.
    Affine2 localToWorld2D() const;
};

} // namespace ke
