// The looks of the built-in shaders that change geometry or colour per triangle (internal).
#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace ke
{

/// True when the material asks for a per-triangle effect now (a dissolve shader with a non-zero amount).
bool NeedsShaderEffect(const Material& m);
/// Blend mode of a material's shader.
BlendMode ShaderBlend(const Material& m);
/// Draws `sprite` with the dissolve/petrify/sphere looks of `m`; `localToWorld` places the triangles in
/// the world (the bands are world heights), `worldToScreen` shows them.
void DrawWithShaderEffect(DrawList& list, const Sprite& sprite, const Affine2& localToWorld,
                          const Affine2& worldToScreen, Color tint, const Material& m);

} // namespace ke
