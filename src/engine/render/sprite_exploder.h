// SpriteExploder: shatters sprites into flying fragments drawn from a pool. The scene holds one; the
// game moves it, sets its radius and calls Explode(), or shatters a given renderer directly.
//
// A sprite breaks into `fragmentsPerSprite` pieces (its triangles grouped around random seeds), the
// original renderer is disabled, and each piece flies outwards from the exploder with `force` plus some
// spin. Pieces are physics bodies (a Rigidbody2D with a PolygonCollider2D of the piece's hull) that fall,
// bounce and come to rest on the level; with `usePhysics` off they fly a ballistic path of their own
// through everything. Pieces stay until DeactivateAll() (or until reused when the pool runs out, oldest
// first).
#pragma once

#include <vector>

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"

namespace ke
{

class SpriteExploder : public Component
{
public:
    float radius = 1; ///< world units; sprites whose bounds centre lies within it break
    int fragmentsPerSprite = 8;
    float force = 4;   ///< outward speed, world units per second
    float gravity = 1; ///< multiples of 9.81 downwards
    int poolSize = 160;
    /// Only renderers of these layers break (bit per layer).
    uint32_t layerMask = 0xFFFFFFFFu;
    /// Only renderers marked Explodable break in Explode() (Shatter() breaks any).
    bool requireExplodable = true;
    /// Pieces as physics bodies (else a ballistic flight without collisions).
    bool usePhysics = true;
    /// Physics layer of the pieces; -1: the layer of the sprite they came from.
    int fragmentLayer = -1;

    /// Breaks every live, enabled sprite renderer within `radius` of this object; returns how many.
    int Explode();
    /// Breaks one renderer now (whatever the radius); false when it draws nothing.
    bool Shatter(SpriteRenderer* renderer);
    /// Hides every fragment (they go back to the pool).
    void DeactivateAll();
    int activeFragments() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Piece
    {
        Ref<GameObject> object;
        Vec2 vel;
        float spin = 0;
        uint64_t serial = 0;
    };
    Piece* TakePiece();
    Random rng_;
    std::vector<Piece> pool_;
    uint64_t serial_ = 0;
};

/// Marks an object whose sprite renderers an exploder may break.
class Explodable : public Component
{
};

} // namespace ke
