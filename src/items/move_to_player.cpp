/*
 * Start looks up the current hero once; Update then steps towards her each frame and, on arrival,
 * schedules a single delayed removal.
 */
#include "items/move_to_player.h"

#include "engine/core/game.h"
#include "interfaces/i_game_main.h"
#include "items/pickup_common.h"

namespace kest
{

void MoveToPlayer::Start()
{
    ke::Ref<IGameMain> gm = IGameMain::Take(*this);
    if (!gm) return;
    if (ke::GameObject* hero = CurrentHeroObject(*gm.Get())) player = hero->transform();
}

void MoveToPlayer::Update()
{
    ke::Transform* hero = player.Get();
    if (!hero || isDead) return;
    ke::Vec3 at = transform()->position();
    ke::Vec3 target = hero->position();
    ke::Vec2 flat{target.x - at.x, target.y - at.y};
    if (flat.Length() >= kReach)
    {
        // Keeps the object's own z, matching the reach test, which measures x and y alone.
        ke::Vec3 to{target.x, target.y, at.z};
        transform()->SetPosition(MoveTowards(at, to, kSpeed * ke::Game::Current()->time.deltaTime));
        // Applied per frame, so 10 frames leave about 0.6 of the scale (0.95 to the tenth power).
        transform()->SetLocalScale(transform()->localScale() * kShrink);
        return;
    }
    isDead = true;
    scene().Destroy(gameObject(), kRemoveDelay);
}

} // namespace kest
