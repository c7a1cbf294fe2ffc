/*
 * Redraws a sprite triangle by triangle on the CPU so that it can dissolve, turn to stone or be
 * cut away by a sphere. Each triangle gets a height within a band and a stable noise value, and
 * these set how much of it is kept and how grey it is. The survivors go to the DrawList as one
 * untextured batch.
 */
#include "engine/render/shader_effects.h"

#include <cmath>

namespace ke
{

namespace
{

/// A stable value in [0, 1) per triangle: the "noise" of the dissolve.
float Hash01(uint32_t i)
{
    uint32_t x = i * 0x9E3779B1u + 0x7F4A7C15u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
    // rounds up to 1.
    return float(x >> 8) * (1.0f / 16777216.0f);
}

float Smooth(float t)
{
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

} // namespace

bool NeedsShaderEffect(const Material& m)
{
    if (m.shaderName() != shader::kDissolve) return false;
    return m.GetFloat(prop::kDissolve) > 0 || m.GetFloat(prop::kPetrify) > 0 ||
           m.GetFloat(prop::kSphereRadius) > 0;
}

BlendMode ShaderBlend(const Material& m)
{
    return m.shaderName() == shader::kAdditive ? BlendMode::Additive : BlendMode::Normal;
}

void DrawWithShaderEffect(DrawList& list, const Sprite& sprite, const Affine2& localToWorld,
                          const Affine2& worldToScreen, Color tint, const Material& m)
{
    const float dissolve = Clamp01(m.GetFloat(prop::kDissolve));
    const float petrify = Clamp01(m.GetFloat(prop::kPetrify));
    const float sphereR = m.GetFloat(prop::kSphereRadius);
    const Vec2 sphereC = m.GetVector(prop::kSphereCenter).xyz().xy();
    const Color edge = m.GetColor(prop::kEdgeColor, Color::Hex(0x7BD389));
    const SpriteMesh& mesh = sprite.mesh();

    // The band the sweeps run over: the material's, else the sprite's own world height.
    Rect wb = localToWorld.ApplyRect(sprite.bounds());
    // Base and height fall back separately to the sprite's world bounds. The 1e-4 floor keeps the
    // division by height finite for a flat sprite.
    float y0 = m.HasProperty(prop::kCurPosY) ? m.GetFloat(prop::kCurPosY) : wb.y;
    float height = m.GetFloat(prop::kHeight, 0);
    if (height <= 1e-4f) height = std::max(wb.h, 1e-4f);

    constexpr float kSoft = 0.15f; // width of the dissolving edge in threshold units
    std::vector<DrawVertex> v;
    std::vector<uint32_t> idx;
    v.reserve(mesh.indices.size());
    idx.reserve(mesh.indices.size());
    uint32_t tri = 0;
    for (auto& part : mesh.parts)
        for (uint32_t i = part.first; i + 2 < part.solidEnd; i += 3, ++tri)
        {
            Vec2 wp[3];
            Color col[3];
            for (int k = 0; k < 3; ++k)
            {
                const SpriteVertex& sv = mesh.vertices[mesh.indices[i + uint32_t(k)]];
                wp[k] = localToWorld.Apply(sv.pos);
                col[k] = ToColor(sv.color) * tint;
            }
            Vec2 c = (wp[0] + wp[1] + wp[2]) / 3.0f;
            float h = Clamp01((c.y - y0) / height);
            float noise = Hash01(tri);
            // Dissolve: the top of the band goes first; a triangle shrinks to its centre and glows in the
            // edge colour while the threshold passes it.
            float keep = 1;
            if (dissolve > 0)
            {
                // High triangles get low keys and vanish first. At dissolve 0.5, keys up to 0.425
                // are gone and keys from 0.575 are whole; the extra kSoft in the sweep makes sure
                // that at 1 nothing is left.
                float key = (1 - h) * 0.75f + noise * 0.25f;
                keep = Clamp01((key - dissolve * (1 + kSoft) + kSoft) / kSoft);
            }
            if (sphereR > 0)
            {
                // Distance in radii: triangles inside the sphere vanish. Without noise, keep is 0
                // up to 0.925, one half at 1 and full from 1.075; noise moves that edge inwards by
                // up to 0.15.
                float d = Distance(c, sphereC) / sphereR;
                keep = std::min(keep, Clamp01((d - 1 + kSoft * noise) / kSoft + 0.5f));
            }
            // The loop still advances tri for a dropped triangle, so the others keep their noise
            // from frame to frame and don't flicker.
            if (keep <= 0) continue;
            // Petrify: the bottom turns to stone first.
            float stone = 0;
            if (petrify > 0)
            {
                // Mirrors the dissolve with h not inverted: at petrify 0.5, keys up to 0.425 are
                // full stone and keys from 0.575 untouched.
                float key = h * 0.8f + noise * 0.2f;
                stone = Smooth((petrify * (1 + kSoft) - key) / kSoft);
            }
            // Vertices are not shared between triangles, because each one shrinks about its own
            // centre and has its own colour mix.
            uint32_t base = uint32_t(v.size());
            for (int k = 0; k < 3; ++k)
            {
                Color cc = col[k];
                if (stone > 0)
                {
                    float l = 0.3f * cc.r + 0.59f * cc.g + 0.11f * cc.b;
                    Color grey{0.25f + l * 0.45f, 0.26f + l * 0.45f, 0.28f + l * 0.47f, cc.a};
                    cc = Lerp(cc, grey, stone);
                }
                if (keep < 1)
                {
                    // The edge colour takes the vertex's alpha, so only the next line fades it:
                    // full down to keep 0.5, half at 0.25, zero at 0.
                    cc = Lerp(Color(edge.r, edge.g, edge.b, cc.a), cc, keep);
                    cc.a *= Smooth(keep * 2);
                }
                Vec2 p = keep < 1 ? c + (wp[k] - c) * keep : wp[k];
                v.push_back({worldToScreen.Apply(p), ToRgba8(cc), {}});
            }
            idx.insert(idx.end(), {base, base + 1, base + 2});
        }
    list.AddTriangles(v, idx, nullptr, ShaderBlend(m));
}

} // namespace ke
