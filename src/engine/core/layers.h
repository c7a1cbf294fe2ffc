// Layers 0-31 by number and name.
#pragma once

#include <string>
#include <string_view>

namespace ke
{

class Layers
{
public:
    Layers();
    /// The layer's number, or -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    /// The layer's name, or "" when unnamed or out of range.
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string name);
    /// A mask with the bit of every named layer that exists; unknown names are skipped.
    template <class... N>
    unsigned GetMask(N... names) const
    {
        unsigned m = 0;
        ((m |= Bit(NameToLayer(names))), ...);
        return m;
    }

private:
    static unsigned Bit(int layer) { return layer < 0 ? 0u : 1u << layer; }
    std::string names_[32];
};

} // namespace ke
