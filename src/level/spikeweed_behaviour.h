// SpikeweedBehaviour: the trigger of a spike trap. Enemies touching it die pinned on the spikes (thrown
// along the up axis of the trap, the spikes' parent); boxes come to rest on it; it cuts ropes and sets
// off TNT.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/contacts.h"

namespace kest
{

class IGameMain;

class SpikeweedBehaviour : public ke::Component, public ke::TriggerHandler2D
{
public:
    void Awake() override;
    void OnTriggerEnter2D(ke::Collider2D* obj) override;

private:
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
