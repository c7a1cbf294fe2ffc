/*
 * Runs both kinds of coin through one component. A placed coin waits with its trigger as it is; a
 * dropped one has the trigger switched off in Start and hands its movement to RiseThenHome, which
 * switches it on again after the rise. Both end in OnTriggerEnter2D, which plays the sound,
 * reports the pickup and destroys the object.
 */
#include "items/gold_item.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/core/game.h"
#include "engine/physics/circle_collider2d.h"
#include "framework/audio/audio_const.h"
#include "game/game_logic.h"
#include "game/game_main.h"
#include "items/key_item.h"
#include "items/move_to_player.h"
#include "items/pickup_common.h"
#include "tasks/kest_task_mgr.h"

namespace kest
{

void GoldItem::Start()
{
    // A collider assigned by the template wins; the lookup is a fallback.
    if (!collider) collider = GetComponent<ke::CircleCollider2D>();
    m_player = CurrentHeroObject();
    // isDropCoin is read here once to choose the behaviour, so whoever creates a dropped coin must
    // set it before Start runs.
    if (!isDropCoin) return;
    // Keeps the hero from collecting the coin while it is still rising.
    if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(false);
    if (GameLogic* logic = GameLogic::Current())
        if (KestTaskMgr* mgr = logic->KestTaskMgr.Get()) transform()->SetParent(mgr->transform());
    transform()->Translate({0, 0, -1});
    goldOffset = 0; // a dropped coin credits no gold
    homing_ = StartRoutine(RiseThenHome(transform(), m_player, collider, timer, goldMoveOffsetTime,
                                        goldFloatUpSpeed, float(goldMoveSpeed)));
}

void GoldItem::OnTriggerEnter2D(ke::Collider2D* other)
{
    if (picked || !IsHeroCollider(other)) return;
    picked = true; // two contacts in one step credit once
    PlayPickupSound(ZevBasic::Common::AudioConst::GetCoin);
    if (!isDropCoin)
        if (GameMain* gm = GameMain::Ins())
            gm->tables.userCfg.SetGold(gm->tables.userCfg.Gold() + goldOffset);
    // Told about dropped coins as well, although they leave the gold untouched.
    if (GameLogic* logic = GameLogic::Current()) logic->OnCoinPicked();
    // The flight holds a raw pointer to this transform and a reference to `timer`, so it must not
    // outlive the coin.
    StopRoutine(homing_);
    scene().Destroy(gameObject());
}

void RegisterItemTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // The string names are what templates refer to, so renaming one cuts off
                       // the templates that use it. Run-time state such as `timer` and `picked` is
                       // left out.
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       r.Register<GoldItem>("GoldItem")
                           .Field("isDropCoin", &GoldItem::isDropCoin)
                           .Field("goldOffset", &GoldItem::goldOffset)
                           .Field("goldMoveSpeed", &GoldItem::goldMoveSpeed)
                           .Field("goldMoveOffsetTime", &GoldItem::goldMoveOffsetTime)
                           .Field("goldFloatUpSpeed", &GoldItem::goldFloatUpSpeed)
                           .Field("collider", &GoldItem::collider);
                       r.Register<KeyItem>("KeyItem")
                           .Field("keyMoveSpeed", &KeyItem::keyMoveSpeed)
                           .Field("keyMoveOffsetTime", &KeyItem::keyMoveOffsetTime)
                           .Field("keyFloatUpSpeed", &KeyItem::keyFloatUpSpeed)
                           .Field("collider", &KeyItem::collider);
                       r.Register<MoveToPlayer>("MoveToPlayer");
                   });
}

} // namespace kest
