// PhysicsLayers: layer names and the layer collision matrix, loaded from a JSON asset.
//
//   { "names":  { "8": "Grid", "9": "Box", "10": "MovingBox" },
//     "ignore": [ ["Box", "Rope"], [8, 21], ["Arrow", "Arrow"] ] }
//
// Layers are 0..31. Every pair collides unless listed under "ignore"; a pair names its layers by
// name (from "names" or the engine's built-in names) or by number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/asset_loader.h"

namespace ke
{

class Layers;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// Which layers collide with which; symmetric.
struct LayerMatrix
{
    LayerMatrix() { masks.fill(kAllLayers); }
    bool Collides(int a, int b) const { return (masks[size_t(a & 31)] >> (b & 31)) & 1u; }
    void SetIgnore(int a, int b, bool ignore);
    std::array<uint32_t, 32> masks;
};

struct PhysicsLayers
{
    /// Names of layers 0..31; an empty name leaves the scene's name as it is.
    std::array<std::string, 32> names;
    LayerMatrix matrix;

    static std::unique_ptr<PhysicsLayers> LoadAsset(const AssetSource& src, std::string& error);
    /// Writes the non-empty names into `layers` (so templates can name them).
    void ApplyNames(Layers& layers) const;
};

} // namespace ke
