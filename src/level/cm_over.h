// CMOver: on the level-end virtual camera "OverCam". While the finishing blow is shown it eases the
// framing so the hero is held towards the side of the screen away from the level's middle: high in the
// level she is framed low, low in the level high, right of the middle on the right, else on the left.
#pragma once

#include "engine/core/component.h"

namespace ke
{
class VirtualCamera;
}

namespace kest
{

class IGameMain;

class CMOver : public ke::Component
{
public:
    /// The "OverCam" object and its framing (the screen point, 0..1, where it holds its target).
    ke::Ref<ke::GameObject> tmpCine;
    ke::Ref<ke::VirtualCamera> tmp;
    ke::Ref<ke::Transform> m_Player;
    /// The screen point the framing eases towards.
    float y = 0;
    float x = 0;

    /// Share of the way to (x, y) the framing moves each frame.
    static constexpr float kEase = 0.05f;

    void Awake() override;
    void Start() override;
    /// Takes the hero of the main mode's level (the dart mode leaves it).
    void OnEnable() override;
    void Update() override;

private:
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
