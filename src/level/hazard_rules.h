// What the level objects share: who a contact reached (the hero, an enemy under the mode's rule), layer
// tests by name, the hazard kill, and the small device effects.
#pragma once

#include <string_view>

#include "enemies/enemy_enums.h"
#include "engine/core/math.h"

namespace ke
{
class GameObject;
class Scene;
class SpriteExploder;
class SpriteRenderer;
} // namespace ke

namespace kest
{

class IGameMain;
class KestEnemy;

/// Whether `go`'s name begins with "Player" (the hero, or in the dart mode her thrown dart).
bool IsPlayerNamed(const ke::GameObject* go);
/// Whether `go` presses a switch's plate: the hero, an arrow, a box or a falling weight.
bool PressesPlate(const ke::GameObject* go);
/// Whether `go` is on the layer called `layer` in its scene.
bool OnLayer(const ke::GameObject* go, std::string_view layer);
/// The enemy a hazard's touch on `hit` reaches: in the main mode the one on the touched object, in the
/// dart and teleport modes (their colliders sit on a child of the enemy) the one on its parent; either
/// way only an object whose name begins with "Enemy". Null when the touch reached no enemy.
KestEnemy* TouchedEnemy(const IGameMain& gm, const ke::GameObject* hit);
/// The enemy on `go` when its name begins with "Enemy", in every mode.
KestEnemy* NamedEnemy(const ke::GameObject* go);
/// Kills `enemy` as a hazard does (never a player kill). True when this call killed it: an enemy already
/// dead stays as it is.
bool HazardKill(KestEnemy* enemy, DieType type, ke::Vec2 direction);
/// Plays a sound through the controller's audio manager (nothing without one).
void PlaySound(IGameMain& gm, const char* path);
/// A light-impact haptic pulse.
void LightHaptic(IGameMain& gm);
/// Breaks `sprite` into pieces with the scene's sprite exploder (made at the scene root on first use).
void ShatterSprite(ke::Scene& scene, ke::SpriteRenderer* sprite);

} // namespace kest
