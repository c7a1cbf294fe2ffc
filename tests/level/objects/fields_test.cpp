// Under the dart and teleport modes' rule a hazard kills an enemy through a collider on a child of it,
// never through the enemy's field: the layer matrix keeps fields out of arrows, spikes and weights, the
// blast's mask keeps them out of blasts.
#include "engine/physics/collider2d.h"
#include "hero/kest_player.h"
#include "level/arrow_item.h"
#include "level/tnt_item.h"
#include "objects_fixture.h"

namespace klo
{

TEST_F(ObjectsTest, HazardsKillThroughAnEnemysBodyButNeverThroughItsField)
{
    Play(Fields);
    kest::KestEnemy* nearTnt = Get<kest::KestEnemy>("Enemy_JY_Near");
    kest::KestEnemy* body = Get<kest::KestEnemy>("Enemy_JY_Body");
    kest::KestEnemy* far = Get<kest::KestEnemy>("Enemy_JY_Far");
    ke::Ref<kest::TntItem> tnt = Get<kest::TntItem>("Tnt");
    kest::ArrowItem* bow = Get<kest::ArrowItem>("Bow");
    ASSERT_TRUE(nearTnt && body && far && tnt && bow);
    gm().gameMode = kest::GameMode::FBmode;
    hero()->transform()->SetPosition(bow->transform()->position());
    // The arrow sets the crate off, whose blast reaches the near enemy's field only, then passes through
    // the body of one enemy and the field of another.
    ASSERT_TRUE(RunUntil([&] { return body->status == kest::EnemyStatus::Dead; }, 2));
    EXPECT_TRUE(!tnt || tnt->isBoom);
    h.RunSeconds(0.5);
    EXPECT_NE(nearTnt->status, kest::EnemyStatus::Dead);
    EXPECT_NE(far->status, kest::EnemyStatus::Dead);
    gm().gameMode = kest::GameMode::Main;
}

} // namespace klo
