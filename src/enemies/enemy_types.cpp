/*
 * Ties the enemy-side component and animator state-hook classes to string names, and chosen
 * members of them to field names, in the engine's two global registries. Components go to
 * ComponentRegistry and the dart-spawning hooks to StateHookRegistry, so a class has to be entered
 * in the registry that matches its kind. The strings are what templates and controllers refer to,
 * so renaming one here breaks data that still uses the old name, even though the C++ code keeps
 * compiling. All the work sits in one function behind a process-wide flag.
 */
#include "enemies/enemy_types.h"

#include <mutex>

#include "enemies/fb_create.h"
#include "enemies/fb_create_fb.h"
#include "enemies/fb_create_ywd.h"
#include "enemies/kest_enemy.h"
#include "enemies/kest_enemy_fb.h"
#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "enemies/kest_fei_biao.h"
#include "enemies/kest_fei_biao_fb.h"
#include "enemies/kest_fei_biao_ywd.h"
#include "enemies/kest_field_enter_ywd.h"
#include "enemies/role_shader_anim.h"
#include "enemies/rota_self.h"
#include "engine/anim/animator.h"
#include "engine/assets/registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace kest
{

void RegisterEnemyTypes()
{
    // Concurrent callers wait until the first one has finished, so a caller that returns can rely
    // on the types being there. If the lambda threw, the flag would stay unset and the next call
    // would run it again.
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
            // Run-time state such as status and EnemyCanMove is left out of this list. Two of the
            // listed values steer behaviour by being zero: a zero posB passed to Init means no
            // patrol, and a zero FB_TargetPoint means Start begins no throwing loop.
            r.Register<KestEnemy>("KestEnemy")
                .Field("animator", &KestEnemy::animator)
                .Field("skinRenderer", &KestEnemy::skinRenderer)
                .Field("dollPar", &KestEnemy::dollPar)
                .Field("fbSprite", &KestEnemy::fbSprite)
                .Field("spriteRenderer", &KestEnemy::spriteRenderer)
                .Field("fireSprite", &KestEnemy::fireSprite)
                .Field("iceSprite", &KestEnemy::iceSprite)
                .Field("thunderSprite", &KestEnemy::thunderSprite)
                .Field("stoneSprite", &KestEnemy::stoneSprite)
                .Field("boneSprite", &KestEnemy::boneSprite)
                .Field("m_collider2D", &KestEnemy::m_collider2D)
                .Field("ColliderOffset", &KestEnemy::ColliderOffset)
                .Field("AToB", &KestEnemy::AToB)
                .Field("posB", &KestEnemy::posB)
                .Field("FB_TargetPoint", &KestEnemy::FB_TargetPoint)
                .Field("FB_TimerCD", &KestEnemy::FB_TimerCD)
                .Field("FB_TimerLater", &KestEnemy::FB_TimerLater);
            // This variant lists no fields of its own and names KestEnemy as its base, as do the
            // two knife-mode variants below.
            r.Register<KestEnemy_FB>("KestEnemy_FB").Inherit<KestEnemy>();
            r.Register<KestFeiBiao_FB>("KestFeiBiao_FB").Field("distance", &KestFeiBiao_FB::distance);
            r.Register<KestEnemy_YWD>("KestEnemy_YWD").Inherit<KestEnemy>();
            r.Register<KestEnemyGuard_YWD>("KestEnemyGuard_YWD").Inherit<KestEnemy>();
            r.Register<KestFieldEnter_YWD>("KestFieldEnter_YWD")
                .Field("isGuard", &KestFieldEnter_YWD::isGuard);
            r.Register<KestFeiBiao_YWD>("KestFeiBiao_YWD").Field("distance", &KestFeiBiao_YWD::distance);
            r.Register<KestFeiBiao>("KestFeiBiao")
                .Field("distance", &KestFeiBiao::distance)
                .Field("isOverFB", &KestFeiBiao::isOverFB);
            // An elite throw overwrites direction.z with 1 or -1 after the dart is created, so a
            // template's z does not survive there.
            r.Register<RotaSelf>("RotaSelf")
                .Field("direction", &RotaSelf::direction)
                .Field("speed", &RotaSelf::speed);
            r.Register<RoleShaderAnim>("RoleShaderAnim")
                .Field("modelHeight", &RoleShaderAnim::modelHeight)
                .Field("posOffsetY", &RoleShaderAnim::posOffsetY)
                .Field("modelRadius", &RoleShaderAnim::modelRadius)
                .Field("centerOffset", &RoleShaderAnim::centerOffset)
                .Field("DissolveRenderers", &RoleShaderAnim::DissolveRenderers);
            // The two flags let one hook class serve ordinary and elite enemies, with plain and
            // homing darts. The hook's timer, alreadyAttack and bone are not exposed because
            // OnStateEnter resets them on each run.
            ke::StateHookRegistry::Global()
                .Register<FBCreate>("FBCreate")
                .Field("isJYFB", &FBCreate::isJYFB)
                .Field("isOverFB", &FBCreate::isOverFB);
            ke::StateHookRegistry::Global().Register<FBCreate_FB>("FBCreate_FB");
            // It has no field to configure: its public members are per-run state that OnStateEnter
            // resets.
            ke::StateHookRegistry::Global().Register<FBCreate_YWD>("FBCreate_YWD");
        });
}

} // namespace kest
