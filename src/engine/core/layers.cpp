/*
 * Maps layer numbers 0-31 to names and back through a fixed array, where an empty string marks an
 * unnamed slot.
 */
#include "engine/core/layers.h"

namespace ke
{

static const std::string kEmpty;

Layers::Layers()
{
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int Layers::NameToLayer(std::string_view name) const
{
    // Without this, an empty name would match the first unnamed slot, number 3 after construction.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) const
{
    if (layer < 0 || layer > 31) return kEmpty;
    return names_[layer];
}

void Layers::SetName(int layer, std::string name)
{
    if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

} // namespace ke
