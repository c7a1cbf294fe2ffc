/*
 * Picks the material a renderer draws with and tells whether the last built frame drew it. Its own
 * instance wins over the shared material, which falls back to the game's default.
 */
#include "engine/render/renderer.h"

#include "engine/core/game.h"
#include "engine/render/render_system.h"

namespace ke
{

bool Renderer::isVisible() const
{
    Game* g = Game::Current();
    RenderSystem* rs = g ? g->FindService<RenderSystem>() : nullptr;
    // Both frame numbers start at 0, so the zero check keeps a never-drawn renderer from matching
    // a system that has built nothing.
    return rs && drawnFrame_ != 0 && drawnFrame_ == rs->builtFrame();
}

Material* Renderer::sharedMaterial() const
{
    if (shared_) return shared_.get();
    RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->defaultMaterial().get() : nullptr;
}

const Material* Renderer::activeMaterial() const
{
    return instance_ ? instance_.get() : sharedMaterial();
}

void Renderer::SetSharedMaterial(MaterialPtr m)
{
    shared_ = std::move(m);
    // Without this the old copy would still win in activeMaterial(). A raw pointer kept from
    // material() may dangle afterwards.
    instance_.reset();
}

Material* Renderer::material()
{
    if (!instance_)
    {
        const Material* src = sharedMaterial();
        instance_ = src ? std::make_shared<Material>(*src) : std::make_shared<Material>();
        instance_->SetName((src && !src->name().empty() ? src->name() : std::string("Default")) +
                           " (Instance)");
    }
    return instance_.get();
}

} // namespace ke
