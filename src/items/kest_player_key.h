// KestPlayerKey: the chest-key display over the hero's head, created when the level's key drops. It
// shows the keys held before the new one, pops the new slot in, and removes itself.
#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace ke
{
class Transform;
}

namespace kest
{

class IGameMain;

class KestPlayerKey : public ke::Component
{
public:
    ke::SpriteHandle keyOffSP;     ///< an empty slot (template)
    ke::SpriteHandle keyOnSP;      ///< a filled slot (template)
    ke::Ref<ke::Transform> player; ///< the hero (its parent)
    float playerScaleX = 1;        ///< the hero's scale x last seen

    /// Fills the new key's slot with a pop, then removes the display. A key count outside 1..3 fills no
    /// slot but still removes the display.
    void AddKey();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int HeldKeys() const;
    ke::Routine PopSlot(int slot);

    ke::Ref<IGameMain> gm_;
};

} // namespace kest
