/*
 * Passes a component's requests on to its game object and that object's scene, which handles
 * activation and routines.
 */
#include "engine/core/component.h"

#include "engine/core/game.h"
#include "engine/core/scene.h"

namespace ke
{

Component::~Component() = default;

// Needs a component already attached to a game object, as go_ is null until then; scene and name
// need the same.
Transform* Component::transform() const
{
    return go_->transform();
}
Scene& Component::scene() const
{
    return go_->scene();
}
const std::string& Component::name() const
{
    return go_->name();
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && !destroying_ && go_ && go_->activeInHierarchy();
}

void Component::SetEnabled(bool on)
{
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored before this test, so a change on an inactive object is kept and just the
    // scene call is skipped.
    if (destroying_ || !go_ || !go_->activeInHierarchy()) return;
    if (on)
        go_->scene().ActivateComponent(this);
    else
        go_->scene().DeactivateComponent(this, false);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (destroying_ || !go_ || !go_->activeInHierarchy()) return {};
    return go_->scene().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle)
{
    if (go_) go_->scene().routines().Stop(handle);
}

void Component::StopAllRoutines()
{
    if (go_) go_->scene().routines().StopAll(this);
}

} // namespace ke
