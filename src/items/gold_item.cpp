/*
 * Runs a coin from its creation to its pickup and registers the item components. Awake takes the
 * controller, Start finds the hero and sends a dropped coin rising and homing, and the trigger
 * callback credits the coin and destroys it. A placed coin skips the motion and waits where it is
 * for the hero's contact.
 */
#include "items/gold_item.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/core/game.h"
#include "engine/physics/circle_collider2d.h"
#include "framework/audio/audio_const.h"
#include "interfaces/i_game_main.h"
#include "items/kest_player_key.h"
#include "items/key_item.h"
#include "items/move_to_player.h"
#include "items/pickup_common.h"

namespace kest
{

void GoldItem::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void GoldItem::Start()
{
    if (!gm_) return; // no game runs (said when it was created)
    if (!collider) collider = GetComponent<ke::CircleCollider2D>();
    m_player = CurrentHeroObject(*gm_.Get());
    // Everything below is for dropped coins only.
    if (!isDropCoin) return;
    // Off before the motion starts, so a hero standing at the drop point does not collect the coin
    // at once; the routine is handed the collider.
    if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(false);
    // Attached to the level's root when one exists, so the coin belongs to the level and not to
    // the place it was created under.
    if (IGameLogic* logic = gm_->GameLogic.Get())
        if (ke::GameObject* level = logic->TaskMgrObject()) transform()->SetParent(level->transform());
    transform()->Translate({0, 0, -1});
    goldOffset = 0; // a dropped coin credits no gold
    // The handle is kept so that the pickup can stop the motion.
    homing_ = StartRoutine(RiseThenHome(transform(), m_player, collider, timer, goldMoveOffsetTime,
                                        goldFloatUpSpeed, float(goldMoveSpeed)));
}

void GoldItem::OnTriggerEnter2D(ke::Collider2D* other)
{
    if (!gm_) return; // no game runs (said when it was created)
    if (picked || !IsHeroCollider(other)) return;
    picked = true; // two contacts in one step credit once
    IGameMain& gm = *gm_.Get();
    PlayPickupSound(gm, ZevBasic::Common::AudioConst::GetCoin);
    if (!isDropCoin) gm.tables.userCfg.AddGold(goldOffset);
    // Reported for dropped and placed coins alike, even though only placed ones add gold.
    if (IGameLogic* logic = gm.GameLogic.Get()) logic->OnCoinPicked();
    // Stopped before the object goes, since the routine works on this coin's transform and
    // collider.
    StopRoutine(homing_);
    scene().Destroy(gameObject());
}

void RegisterItemTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // The field strings are the names under which stored data reaches these
                       // members, so renaming one cuts it off from that data.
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
                       // These two types expose no fields, so nothing on them is set from stored
                       // data.
                       r.Register<MoveToPlayer>("MoveToPlayer");
                       r.Register<KestPlayerKey>("KestPlayerKey");
                   });
}

} // namespace kest
