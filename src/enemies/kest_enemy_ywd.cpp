/*
 * Carries a knife-mode enemy from its placement to its death. Init finds the field, StrikeReach
 * turns the field's size into a distance, and OnDead ends the enemy once, by the hero's strike or
 * by a hazard. Both deaths share the sounds, the key and the final report, and differ only in the
 * show.
 */
#include "enemies/kest_enemy_ywd.h"

#include "data/weapon_enums.h"
#include "enemies/enemy_paths.h"
#include "enemies/i_kest_player_ywd.h"
#include "enemies/i_kest_task_mgr_ywd.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "interfaces/i_game_main.h"
#include "items/key_item.h"
#include "sdk/haptics.h"

namespace kest
{

// The base's initialisers have already put 0.2 and 1.7 into these fields when this body runs, so
// the values set here replace them.
KestEnemy_YWD::KestEnemy_YWD()
{
    // The knife mode's stone death turns at once and shows its stone sooner.
    petrifySeconds = 0;
    stoneSeconds = 1.5f;
}

void KestEnemy_YWD::Init(ke::Vec3 b, ke::Vec3 scale)
{
    if (ke::Transform* field = transform()->Find("Field")) fieldSprite = field->gameObject();
    KestEnemy::Init(b, scale);
}

// A field with scale x 1.5 gives a reach of 1.7.
float KestEnemy_YWD::StrikeReach() const
{
    const ke::GameObject* field = fieldSprite.Get();
    return (field ? field->transform()->localScale().x : 0.0f) + 0.2f;
}

void KestEnemy_YWD::Update()
{
    if (EnemyCanMove) Patrol();
}

// PlayerKillShow's blood trail needs a root from this mode's manager, not the main mode's. The
// result is null when no such manager exists.
ke::Transform* KestEnemy_YWD::LevelRoot() const
{
    IKestTaskMgr_YWD* mgr = IKestTaskMgr_YWD::Of(Controller());
    return mgr ? mgr->transform() : nullptr;
}

void KestEnemy_YWD::OnDead(bool isPlayerKill, DieType dieType, float dieDirX, float dieDirY)
{
    if (isDead) return;
    isDead = true;
    // The level objects read the main mode's status to leave the dead alone.
    status = EnemyStatus::Dead;
    if (ke::Collider2D* body = m_collider2D.Get()) body->SetTrigger(true);
    if (ke::GameObject* field = fieldSprite.Get()) field->SetActive(false);
    IGameMain& gm = Controller();
    auto& random = ke::Game::Current()->random;
    if (gm.AudioMgr) gm.AudioMgr->Play(ZevBasic::Common::AudioConst::KillEnemy);
    gm.Haptic(int(ksdk::HapticTypes::LightImpact));
    if (gm.AudioMgr) gm.AudioMgr->Play(ZevBasic::Common::RandomEnemyDieClip(random));
    IKestTaskMgr_YWD* mgr = IKestTaskMgr_YWD::Of(gm);
    // Comes before the report because DropKey needs this enemy still in the list: a size of 1
    // means it is the last.
    DropKey(mgr);
    const int effect = gm.tables.weaponEffectCfg.CurrentWeaponEffectIndex();
    // Poison and stone leave the model to PlayerKillShow, so it is not hidden yet. A hazard death
    // with either equipped hides it in the else branch below; with fire, say, it is hidden here
    // and the second test is false.
    if (effect != int(WeaponEffect::Poison) && effect != int(WeaponEffect::Stone)) HideSkin();
    if (isPlayerKill)
    {
        // Every knife-mode enemy hides its held dart in the poison death.
        if (effect == int(WeaponEffect::Poison))
            if (ke::GameObject* fb = fbSprite.Get()) fb->SetActive(false);
        // The 0 passes every enemy of this mode as not elite, whatever its object name.
        PlayerKillShow(effect, 0);
    }
    else
    {
        if (effect == int(WeaponEffect::Poison) || effect == int(WeaponEffect::Stone)) HideSkin();
        HazardKillShow(dieType, {dieDirX, dieDirY}, false);
    }
    if (mgr) mgr->TaskKillEnemy(this, isPlayerKill);
}

void KestEnemy_YWD::DropKey(IKestTaskMgr_YWD* mgr)
{
    IGameMain& gm = Controller();
    TaskStruct_YWD* row = gm.tables.taskCfg_YWD.GetPlayedTaskCfg_YWD();
    if (!mgr || mgr->kestEnemiList_YWD.size() != 1 || !row || !row->hasKey || row->isKeyOut()) return;
    row->SetIsKeyOut(true);
    // The key is credited here, before the pickup object is made, so it counts even if that object
    // cannot be created.
    gm.tables.userCfg.AddKey(1);
    if (ke::GameObject* key = gm.CreateGameObjectPath(enemy_paths::ItemKey, transform()->parent()))
    {
        key->transform()->SetPosition(transform()->position() + ke::Vec3{0, 1, 0});
        if (!key->GetComponent<KeyItem>()) key->AddComponent<KeyItem>();
    }
    if (IKestPlayer_YWD* hero = mgr->Hero_YWD())
        gm.CreateGameObjectPath(enemy_paths::PlayerKey, hero->transform(), 0.067f, 1.059f, 0);
}

} // namespace kest
