/*
 * Fills two global registries under string names: the hero components with the members that can be
 * set by name, and the animation-state hooks. The strings are keys separate from the C++
 * identifiers, so a member can be renamed without touching data, but data that uses an old string
 * stops matching once the string changes. Only the first call registers; one made meanwhile from
 * another thread waits until the first has finished.
 */
#include "hero/hero_types.h"

#include <mutex>

#include "engine/anim/state_hook.h"
#include "engine/assets/registry.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/trail_renderer.h"
#include "hero/kest_player.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "hero/kest_player_ywd.h"
#include "hero/kest_player_ywd_ywd.h"
#include "hero/kest_skin.h"
#include "hero/player_fb_create.h"
#include "hero/player_ywd_create.h"

namespace kest
{

void RegisterHeroTypes()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            auto& r = ke::ComponentRegistry::Global();
            // PlayerIn and PlayerOut are only starting values here: on an ordinary level Start
            // replaces both from the current task row when there is one. flyCollider and
            // groundCollider are the two capsule sizes that MoveAnimator switches between.
            r.Register<KestPlayer>("KestPlayer")
                .Field("PlayerIn", &KestPlayer::PlayerIn)
                .Field("PlayerOut", &KestPlayer::PlayerOut)
                .Field("m_Rigidbody2D", &KestPlayer::m_Rigidbody2D)
                .Field("m_collider2D", &KestPlayer::m_collider2D)
                .Field("flyCollider", &KestPlayer::flyCollider)
                .Field("groundCollider", &KestPlayer::groundCollider)
                .Field("inSidePoint", &KestPlayer::inSidePoint)
                .Field("outSidePoint", &KestPlayer::outSidePoint);
            // Unlike KestPlayer, this hero has no separate flying and grounded capsule sizes to
            // set.
            r.Register<KestPlayer_FB>("KestPlayer_FB")
                .Field("PlayerIn", &KestPlayer_FB::PlayerIn)
                .Field("PlayerOut", &KestPlayer_FB::PlayerOut)
                .Field("m_Rigidbody2D", &KestPlayer_FB::m_Rigidbody2D)
                .Field("m_collider2D", &KestPlayer_FB::m_collider2D)
                .Field("inSidePoint", &KestPlayer_FB::inSidePoint)
                .Field("outSidePoint", &KestPlayer_FB::outSidePoint);
            r.Register<KestPlayerFB_FB>("KestPlayerFB_FB").Field("isHitObj", &KestPlayerFB_FB::isHitObj);
            r.Register<KestPlayer_YWD>("KestPlayer_YWD")
                .Field("PlayerIn", &KestPlayer_YWD::PlayerIn)
                .Field("PlayerOut", &KestPlayer_YWD::PlayerOut)
                .Field("m_Rigidbody2D", &KestPlayer_YWD::m_Rigidbody2D)
                .Field("m_collider2D", &KestPlayer_YWD::m_collider2D)
                .Field("inSidePoint", &KestPlayer_YWD::inSidePoint)
                .Field("outSidePoint", &KestPlayer_YWD::outSidePoint);
            r.Register<KestPlayerYWD_YWD>("KestPlayerYWD_YWD")
                .Field("groundDrag", &KestPlayerYWD_YWD::groundDrag);
            r.Register<KestSkin>("KestSkin")
                .Field("defaultWeapon", &KestSkin::defaultWeapon)
                .Field("trailRenderer", &KestSkin::trailRenderer);
            // Hooks have a registry of their own and are registered by name alone, without fields.
            auto& hooks = ke::StateHookRegistry::Global();
            hooks.Register<KestKnife>("KestKnife");
            hooks.Register<KestAttackBehaviour>("KestAttackBehaviour");
            hooks.Register<PlayerFBCreate>("PlayerFBCreate");
            hooks.Register<PlayerYWDCreate>("PlayerYWDCreate");
        });
}

} // namespace kest
