// RoleShaderAnim: drives the dissolve shader's properties of an enemy model for two death shows,
// dissolving (poison) and petrification (stone), plus a sphere dissolve. It only writes numbers into
// the model's own material instances; the look is the shader's.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace ke
{
class Material;
class Renderer;
} // namespace ke

namespace kest
{

class RoleShaderAnim : public ke::Component
{
public:
    static constexpr const char* ShaderID_Dissolve = "Game/Dissolve";
    static constexpr const char* Shader_MinBorderY = "_CurPosY";
    static constexpr const char* Shader_Height = "_Height";
    static constexpr const char* Shader_Threshold = "_UpDpwnThreshold";
    static constexpr const char* Shader_ThresholdColorValue = "_ThresholdColorValue";
    static constexpr const char* Shader_SphereRadius = "_SphereRadius";
    static constexpr const char* Shader_SphereCenter = "_SphereCenter";

    float modelHeight = 2;                                ///< "_Height"
    float posOffsetY = 0;                                 ///< added to the world y for "_CurPosY"
    float modelRadius = 1.5f;                             ///< final radius of the sphere dissolve
    ke::Vec3 centerOffset{};                              ///< sphere centre from the object's position
    std::vector<ke::Ref<ke::Renderer>> DissolveRenderers; ///< the renderers whose materials animate
    /// The renderers whose own material instance uses a shader, by shader name (built at start; each
    /// renderer has one material).
    std::map<std::string, std::vector<ke::Ref<ke::Renderer>>> ShaderDic;
    ke::tween::Tween dissolveTween, petrifactionTween, sphereDissolveTween;

    /// Dissolve over 2 s; `OnOver` runs when it ends.
    void PlayDissolveAnim(std::function<void()> OnOver = {});
    /// Petrify over 1.5 s.
    void PlayPetrifactionAnim(std::function<void()> OnOver = {});
    /// Sphere dissolve to modelRadius over 1.5 s.
    void PlaySphereDissolveAnim(std::function<void()> OnOver = {});

    void Start() override;
    /// The W key petrifies (a designer's preview).
    void Update() override;

private:
    void Collect();
    ke::tween::Tween Play(float end, float duration, std::function<void(float)> write,
                          std::function<void()> onOver);
    /// Tweens `property` 0 → 1 over `duration` on the dissolve materials, with the model's height and
    /// feet (the dissolve and the petrifying rise from the feet).
    ke::tween::Tween PlayFromFeet(float duration, const char* property, std::function<void()> onOver);
    bool collected_ = false;
};

} // namespace kest
