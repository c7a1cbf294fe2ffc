/*
 * Groups the model's renderers by shader name once, then runs tweens that write a rising number
 * into the materials using the dissolve shader. The three public Play methods differ in duration,
 * end value and properties, and share Play for the lookup and the tween. Dissolving and
 * petrification also share PlayFromFeet, while the sphere version writes a centre and a radius.
 */
#include "enemies/role_shader_anim.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace kest
{

void RoleShaderAnim::Start()
{
    Collect();
}

void RoleShaderAnim::Collect()
{
    // Play also calls this, so an animation can begin before Start. Without the flag, the second
    // call would list every renderer twice.
    if (collected_) return;
    collected_ = true;
    for (const auto& ref : DissolveRenderers)
        if (ke::Renderer* r = ref.Get()) ShaderDic[r->material()->shaderName()].push_back(ref);
}

ke::tween::Tween RoleShaderAnim::Play(float end, float duration, std::function<void(float)> write,
                                      std::function<void()> onOver)
{
    Collect();
    auto it = ShaderDic.find(ShaderID_Dissolve);
    if (it == ShaderDic.end()) return {};
    if (it->second.empty())
    {
        if (onOver) onOver();
        return {};
    }
    ke::tween::Tween t = ke::tween::Float(this, 0, end, duration, std::move(write));
    // Linear easing keeps the value in proportion to time: a 0 to 1 tween over 2 s stands at 0.25
    // after 0.5 s.
    t.SetEase(ke::tween::Ease::Linear);
    if (onOver) t.OnComplete(std::move(onOver));
    return t;
}

namespace
{

/// Writes `fn(material)` into every live renderer's own material.
template <class F>
void ForEachMaterial(const std::vector<ke::Ref<ke::Renderer>>& list, F&& fn)
{
    for (const auto& ref : list)
        if (ke::Renderer* r = ref.Get()) fn(*r->material());
}

} // namespace

ke::tween::Tween RoleShaderAnim::PlayFromFeet(float duration, const char* property,
                                              std::function<void()> onOver)
{
    // The tween calls back on later frames, so it holds a Ref and does nothing once the component
    // is gone. The property pointer is kept as well and must outlive the tween; the callers pass
    // static constants.
    ke::Ref<RoleShaderAnim> self(this);
    return Play(
        1, duration,
        [self, property](float v)
        {
            RoleShaderAnim* s = self.Get();
            if (!s) return;
            // Worked out again at each write, so the border follows a model that is still moving.
            float y = s->transform()->position().y + s->posOffsetY;
            ForEachMaterial(s->ShaderDic[ShaderID_Dissolve],
                            [&](ke::Material& m)
                            {
                                m.SetFloat(Shader_Height, s->modelHeight);
                                m.SetFloat(Shader_MinBorderY, y);
                                m.SetFloat(property, v);
                            });
        },
        std::move(onOver));
}

void RoleShaderAnim::PlayDissolveAnim(std::function<void()> OnOver)
{
    dissolveTween = PlayFromFeet(2.0f, Shader_Threshold, std::move(OnOver));
}

void RoleShaderAnim::PlayPetrifactionAnim(std::function<void()> OnOver)
{
    petrifactionTween = PlayFromFeet(1.5f, Shader_ThresholdColorValue, std::move(OnOver));
}

void RoleShaderAnim::PlaySphereDissolveAnim(std::function<void()> OnOver)
{
    ke::Ref<RoleShaderAnim> self(this);
    // With the default modelRadius of 1.5 the sphere grows by one unit per second, so its radius
    // is 0.6 after 0.6 s.
    sphereDissolveTween = Play(
        modelRadius, 1.5f,
        [self](float v)
        {
            RoleShaderAnim* s = self.Get();
            if (!s) return;
            ke::Vec4 centre(s->transform()->position() + s->centerOffset, 0);
            ForEachMaterial(s->ShaderDic[ShaderID_Dissolve],
                            [&](ke::Material& m)
                            {
                                m.SetVector(Shader_SphereCenter, centre);
                                m.SetFloat(Shader_SphereRadius, v);
                            });
        },
        std::move(OnOver));
}

void RoleShaderAnim::Update()
{
    ke::Input* input = ke::Game::Current()->FindService<ke::Input>();
    // Each press starts a new petrification tween with no end callback; without an input service
    // nothing happens.
    if (input && input->GetKeyDown(ke::Key::W)) PlayPetrifactionAnim();
}

} // namespace kest
