// Texture: an RGBA image in memory (text runs, or pixels the UI makes). Backends upload it on first
// use and drop their copy when the last reference goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ke
{

class Texture
{
public:
    /// `rgba` holds width*height pixels as bytes R, G, B, A (straight alpha), rows from the top.
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = "");

    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t* pixels() const { return rgba_.data(); }
    size_t byteSize() const { return rgba_.size(); }
    const std::string& name() const { return name_; }
    /// Unique for the life of the process; backends key their uploads by it.
    uint64_t id() const { return id_; }

private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
    std::string name_;
    uint64_t id_;
};

using TexturePtr = std::shared_ptr<const Texture>;

} // namespace ke
