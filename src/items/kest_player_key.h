// KestPlayerKey: the arrival of the level's chest key. The last enemy's drop creates it under the hero;
// when the key reaches her, AddKey hands the new key to the HUD's key row (IMainHud::AddKey), which fills
// and pops its slot, and the object removes itself. It draws nothing: the keys held are the HUD's to show
// (a row over her head was cut at the screen's edge).
#pragma once

#include "engine/core/component.h"

namespace kest
{

class IGameMain;

class KestPlayerKey : public ke::Component
{
public:
    /// Tells the open main HUD that a key arrived (the stored count already includes it), then removes
    /// the object. Without a HUD it only removes the object.
    void AddKey();

    void Awake() override;

private:
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
