/*
 * Multiplies each frame's small Euler turn onto the right of the local rotation, so turns
 * accumulate.
 */
#include "enemies/rota_self.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace kest
{

void RotaSelf::Update()
{
    float k = scene().time().deltaTime * speed;
    ke::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * ke::Quat::Euler(direction * k));
}

} // namespace kest
