/*
 * Answers what a contact reached and carries out what follows from it. The tests go by object name
 * and layer, so renaming an object or a layer changes which contacts count. TouchedEnemy builds on
 * NamedEnemy, and its result can go straight to HazardKill, which accepts null.
 */
#include "level/hazard_rules.h"

#include "enemies/kest_enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_exploder.h"
#include "framework/audio/audio_mgr.h"
#include "interfaces/i_game_main.h"
#include "sdk/haptics.h"

namespace kest
{

bool IsPlayerNamed(const ke::GameObject* go)
{
    // Only the beginning is compared, case included: "Player2" passes, "player" does not.
    return go && go->name().starts_with("Player");
}

bool OnLayer(const ke::GameObject* go, std::string_view layer)
{
    return go && go->layer() == go->scene().layers().NameToLayer(layer);
}

bool PressesPlate(const ke::GameObject* go)
{
    return IsPlayerNamed(go) || OnLayer(go, "Arrow") || OnLayer(go, "Box") || OnLayer(go, "RopeItem");
}

KestEnemy* NamedEnemy(const ke::GameObject* go)
{
    return go && go->name().starts_with("Enemy") ? go->GetComponent<KestEnemy>() : nullptr;
}

KestEnemy* TouchedEnemy(const IGameMain& gm, const ke::GameObject* hit)
{
    if (!hit) return nullptr;
    if (gm.gameMode == GameMode::Main) return NamedEnemy(hit);
    ke::Transform* parent = hit->transform()->parent();
    // An object at the scene root has no parent and so reaches no enemy in these modes.
    return parent ? NamedEnemy(parent->gameObject()) : nullptr;
}

bool HazardKill(KestEnemy* enemy, DieType type, ke::Vec2 direction)
{
    // Several contacts may hit the same enemy; this test keeps OnDead from being called again on a
    // dead one.
    if (!enemy || enemy->status == EnemyStatus::Dead) return false;
    enemy->OnDead(false, type, direction.x, direction.y);
    return true;
}

void PlaySound(IGameMain& gm, const char* path)
{
    if (ZevBasic::Common::AudioMgr* audio = gm.AudioMgr.Get()) audio->Play(path);
}

void LightHaptic(IGameMain& gm)
{
    gm.Haptic(int(ksdk::HapticTypes::LightImpact));
}

void ShatterSprite(ke::Scene& scene, ke::SpriteRenderer* sprite)
{
    if (!sprite) return;
    ke::SpriteExploder* exploder = scene.FindObjectOfType<ke::SpriteExploder>(true);
    if (!exploder)
    {
        exploder = scene.CreateObject("SpriteExploder")->AddComponent<ke::SpriteExploder>();
        // The layer is set only on an exploder made here; one found in the scene keeps its own.
        exploder->fragmentLayer = scene.layers().NameToLayer("Fragment");
    }
    exploder->Shatter(sprite);
}

} // namespace kest
