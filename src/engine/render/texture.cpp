#include "engine/render/texture.h"

#include <atomic>

namespace ke
{

// Only an identity for backend caches; it carries no game state.
static std::atomic<uint64_t> gNextTextureId{1};

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)), id_(gNextTextureId++)
{
    rgba_.resize(size_t(width_) * size_t(height_) * 4);
}

} // namespace ke
