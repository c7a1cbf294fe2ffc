// TerrainRenderer: draws the Terrain on its object — the fill in its fill colour and the polyline in its
// outline colour and width (a closed terrain outlines its whole edge). The drawing is tessellated again
// only when the terrain is rebaked or its colours or width change.
#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace ke
{

class Terrain;

class TerrainRenderer : public Renderer
{
public:
    /// The drawing for the terrain as it is now (null without a Terrain or with too few points).
    const Sprite* sprite() const;

    bool WorldBounds(Rect& out) const override;
    void Draw(RenderContext& ctx) override;
    const char* kind() const override { return "terrain"; }

private:
    mutable SpriteHandle cache_;
    mutable uint32_t version_ = 0;
    mutable bool built_ = false;
    mutable Color fill_, outline_;
    mutable float width_ = 0;
};

} // namespace ke
