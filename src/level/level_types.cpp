/*
 * Enters the level components in the global registry, tying a text name to each type and to the
 * members that can be set by name. RegisterLevelTypes does the whole set: the three logics and the
 * effect type directly, the rest through the helpers. RegisterScenePropTypes enters just the
 * cameras and CMOver and can also be called alone. Each of the two has its own once flag, so they
 * may be called repeatedly and in either order without registering a type twice.
 */
#include "level/level_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/virtual_camera.h"
#include "level/arrow_behaviour.h"
#include "level/arrow_item.h"
#include "level/bricks_item.h"
#include "level/camera3d_bg.h"
#include "level/cm_over.h"
#include "level/disappear_btn_item.h"
#include "level/event_on_trigger2d_enter.h"
#include "level/game_logic.h"
#include "level/game_logic_fb.h"
#include "level/game_logic_ywd.h"
#include "level/gravity_item.h"
#include "level/parsystem_res.h"
#include "level/player_camera.h"
#include "level/rope_item.h"
#include "level/spikeweed_behaviour.h"
#include "level/spikeweed_btn_item.h"
#include "level/tnt_item.h"
#include "level/up_down_item.h"

namespace kest
{

namespace
{

/// A layer mask written as layer names; an unknown name is logged and left out.
void SetLayerMask(ke::Component& c, uint32_t& mask, const std::vector<std::string>& names)
{
    // Starting from zero makes the list replace the component's default mask; an empty list leaves
    // no layer set.
    mask = 0;
    for (const std::string& n : names)
    {
        // The index becomes one bit: a layer at 14 adds 1 << 14, or 16384. A negative index must
        // not reach the shift, which would be undefined.
        const int layer = c.scene().layers().NameToLayer(n);
        if (layer < 0)
            ke::LogError(ke::Str(c.gameObject()->name(), ": layerMask: unknown layer \"", n, "\""));
        else
            mask |= 1u << layer;
    }
}

// Declared ahead because RegisterScenePropTypes calls it before its body appears. Both unnamed
// namespace blocks are the same namespace within this source, so the declaration and the body
// match.
void RegisterSceneProps(ke::ComponentRegistry& r);

// The text names are written apart from the member pointers: renaming a member in C++ does not
// change its registered name, and the two must be kept paired by hand.
void RegisterHazards(ke::ComponentRegistry& r)
{
    // No fields here: the callbacks are functions, which other code sets at run time.
    r.Register<Event_OnTrigger2DEnter>("Event_OnTrigger2DEnter");
    // layerMask is a bit mask in C++ but a list of names in the registry, so it goes through a
    // Property that converts it instead of a plain Field.
    r.Register<TntItem>("TntItem")
        .Field("boomTime", &TntItem::boomTime)
        .Field("radius", &TntItem::radius)
        .Field("boomPower", &TntItem::boomPower)
        .Property<std::vector<std::string>>("layerMask", [](TntItem& t, const std::vector<std::string>& names)
                                            { SetLayerMask(t, t.layerMask, names); })
        .Field("boomEffect", &TntItem::boomEffect)
        .Field("isBoom", &TntItem::isBoom);
    r.Register<ArrowItem>("ArrowItem")
        .Field("ArrowSpeed", &ArrowItem::ArrowSpeed)
        .Field("BowCollider", &ArrowItem::BowCollider)
        .Field("ArrowColliders", &ArrowItem::ArrowColliders)
        .Field("BowSprites", &ArrowItem::BowSprites)
        .Field("BowLightSprites", &ArrowItem::BowLightSprites)
        .Field("BowSprite", &ArrowItem::BowSprite)
        .Field("BowLightSprite", &ArrowItem::BowLightSprite)
        .Field("BrokeSprite", &ArrowItem::BrokeSprite);
    r.Register<ArrowBehaviour>("ArrowBehaviour")
        .Field("bow", &ArrowBehaviour::bow)
        .Field("rig", &ArrowBehaviour::rig)
        .Field("startRotate", &ArrowBehaviour::startRotate)
        .Field("canRotate", &ArrowBehaviour::canRotate)
        .Field("target", &ArrowBehaviour::target);
    // Both references may stay empty; Awake then looks for the components on the box itself.
    r.Register<GravityItem>("GravityItem")
        .Field("m_rigidbody2D", &GravityItem::m_rigidbody2D)
        .Field("m_collider2D", &GravityItem::m_collider2D);
    // In the dart mode GameLogic_FB::Update overwrites PlayerFBTrans each frame, so a value set
    // through the registry does not last there.
    r.Register<RopeItem>("RopeItem")
        .Field("Ropes", &RopeItem::Ropes)
        .Field("HeadObj", &RopeItem::HeadObj)
        .Field("PlayerTrans", &RopeItem::PlayerTrans)
        .Field("PlayerFBTrans", &RopeItem::PlayerFBTrans);
    r.Register<SpikeweedBehaviour>("SpikeweedBehaviour");
}

void RegisterSwitchesAndPlatforms(ke::ComponentRegistry& r)
{
    r.Register<BricksItem>("BricksItem")
        .Field("maxTimices", &BricksItem::maxTimices)
        .Field("preTimices", &BricksItem::preTimices)
        .Field("rotaAngle", &BricksItem::rotaAngle)
        .Field("force", &BricksItem::force);
    r.Register<UpDownItem>("UpDownItem")
        .Field("speed", &UpDownItem::speed)
        .Field("orginPos", &UpDownItem::orginPos)
        .Field("targetPos", &UpDownItem::targetPos)
        .Field("body", &UpDownItem::body);
    // This repeats speed, orginPos, targetPos and body from UpDownItem, but they are members of a
    // separate type; a change to one registration does not reach the other.
    r.Register<DisappearBtnItem>("DisappearBtnItem")
        .Field("EnterClickBtn", &DisappearBtnItem::EnterClickBtn)
        .Field("DisappearObj", &DisappearBtnItem::DisappearObj)
        .Field("btnSprite", &DisappearBtnItem::btnSprite)
        .Field("btnDown", &DisappearBtnItem::btnDown)
        .Field("speed", &DisappearBtnItem::speed)
        .Field("orginPos", &DisappearBtnItem::orginPos)
        .Field("targetPos", &DisappearBtnItem::targetPos)
        .Field("body", &DisappearBtnItem::body);
    r.Register<SpikeweedBtnItem>("SpikeweedBtnItem")
        .Field("EnterClickBtn", &SpikeweedBtnItem::EnterClickBtn)
        .Field("btnSprite", &SpikeweedBtnItem::btnSprite)
        .Field("btnDown", &SpikeweedBtnItem::btnDown)
        .Field("holeOut", &SpikeweedBtnItem::holeOut)
        .Field("moveLength", &SpikeweedBtnItem::moveLength)
        .Field("moveSpeed", &SpikeweedBtnItem::moveSpeed);
}

} // namespace

void RegisterScenePropTypes()
{
    // The flag is separate from the one in RegisterLevelTypes, which calls this function from
    // inside its own call_once; sharing one flag would make that nested call wait on itself.
    static std::once_flag once;
    // A second caller arriving during the registration waits until it is done, so the types are
    // present when this returns.
    std::call_once(once, [] { RegisterSceneProps(ke::ComponentRegistry::Global()); });
}

namespace
{

void RegisterSceneProps(ke::ComponentRegistry& r)
{
    r.Register<CMOver>("CMOver");
    r.Register<Camera3DBG>("Camera3DBG")
        .Field("m_camera", &Camera3DBG::m_camera)
        .Field("meshRenderer", &Camera3DBG::meshRenderer)
        .Field("distance", &Camera3DBG::distance);
    r.Register<PlayerCamera>("PlayerCamera")
        .Field("m_camera", &PlayerCamera::m_camera)
        .Field("yRange", &PlayerCamera::yRange)
        .Field("target", &PlayerCamera::target)
        .Field("offsetY", &PlayerCamera::offsetY)
        .Field("orginPos", &PlayerCamera::orginPos);
}

} // namespace

void RegisterLevelTypes()
{
    // If the registration throws, the flag stays unset and the next call starts again from the
    // first type.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       // Both fields are inherited by GameLogic, not declared in it. The gold
                       // counts and PlayTimice are left out, since CreatTask works them out for
                       // each level.
                       r.Register<GameLogic>(kGameLogicName)
                           .Field("canTimeCount", &GameLogic::canTimeCount)
                           .Field("isFirstOpenThisTask", &GameLogic::isFirstOpenThisTask);
                       r.Register<GameLogic_FB>(kGameLogicName_FB);
                       r.Register<GameLogic_YWD>(kGameLogicName_YWD);
                       r.Register<ParsystemRes>("ParsystemRes").Inherit<ZevBasic::Common::ResMonoBase>();
                       RegisterHazards(r);
                       RegisterSwitchesAndPlatforms(r);
                       // Goes through the public function and not RegisterSceneProps, so nothing
                       // is entered twice when the scene types were registered earlier.
                       RegisterScenePropTypes();
                   });
}

} // namespace kest
