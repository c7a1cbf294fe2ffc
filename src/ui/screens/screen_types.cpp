/*
 * Describes the screen and widget components to the component registry, so that templates can name
 * a type and fill its fields. Register builds the table in one pass: an entry ties a type name to
 * a C++ class, may name a base to inherit from, and pairs field names with the members they set.
 * RegisterScreenTypes is the only way in from outside and runs that pass through a once flag. The
 * quoted names are the contract with the templates, while the member pointers are checked by the
 * compiler.
 */
#include "ui/screens/screen_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/fly_gold.h"
#include "ui/screens/ui_guid.h"
#include "ui/screens/ui_hall_real.h"
#include "ui/screens/ui_over.h"
#include "ui/screens/ui_over_fb.h"
#include "ui/screens/ui_over_ywd.h"
#include "ui/screens/ui_reward.h"
#include "ui/screens/ui_show_reward.h"
#include "ui/screens/ui_simple_msg.h"
#include "ui/screens/ui_skin.h"
#include "ui/screens/ui_task.h"
#include "ui/screens/ui_transition_effet.h"
#include "ui/screens/ui_weapon_effect_get.h"
#include "ui/screens/ui_weapon_shop.h"
#include "ui/screens/ui_weapon_solder.h"

namespace kest
{

namespace
{

// A new template field needs an entry here as well as a member in its class. Renaming a member
// only changes the pointer, as long as the quoted name stays the same for the templates.
void Register()
{
    ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
    using ZevBasic::UI::CusUIBase;
    using ZevBasic::UI::UIBase;

    r.Register<UIHall_Real>("UIHall_Real")
        .Inherit<UIBase>()
        .Field("bgImg", &UIHall_Real::bgImg)
        .Field("sideImg", &UIHall_Real::sideImg)
        .Field("wallImg", &UIHall_Real::wallImg)
        .Field("modelPoint", &UIHall_Real::modelPoint)
        .Field("coinText", &UIHall_Real::coinText)
        .Field("modeText", &UIHall_Real::modeText)
        .Field("set", &UIHall_Real::set)
        .Field("setBG", &UIHall_Real::setBG)
        .Field("musicBtn", &UIHall_Real::musicBtn)
        .Field("shakeBtn", &UIHall_Real::shakeBtn)
        .Field("musicOn", &UIHall_Real::musicOn)
        .Field("musicOff", &UIHall_Real::musicOff)
        .Field("shakeOn", &UIHall_Real::shakeOn)
        .Field("shakeOff", &UIHall_Real::shakeOff)
        .Field("skin", &UIHall_Real::skin)
        .Field("skinSp_Main", &UIHall_Real::skinSp_Main)
        .Field("skinSpDown_Main", &UIHall_Real::skinSpDown_Main)
        .Field("skinSp_FB", &UIHall_Real::skinSp_FB)
        .Field("skinSpDown_FB", &UIHall_Real::skinSpDown_FB)
        .Field("skinSp_YWD", &UIHall_Real::skinSp_YWD)
        .Field("skinSpDown_YWD", &UIHall_Real::skinSpDown_YWD)
        .Field("scroll", &UIHall_Real::scroll);
    // No fields: in Start the component finds its hall among its parents and its content among its
    // children, so its place in the hierarchy is what the template has to get right.
    r.Register<UIHall_Real_ScrollView>("UIHall_Real_ScrollView");

    r.Register<UIOver>("UIOver")
        .Inherit<CusUIBase>()
        .Field("StarSp", &UIOver::StarSp)
        .Field("startPosImgs", &UIOver::startPosImgs)
        .Field("activObjs", &UIOver::activObjs)
        .Field("levelTex", &UIOver::levelTex)
        .Field("coinTex", &UIOver::coinTex)
        .Field("title", &UIOver::title)
        .Field("btnContinue", &UIOver::btnContinue)
        .Field("FBModePar", &UIOver::FBModePar)
        .Field("YWDModePar", &UIOver::YWDModePar)
        .Field("NoMode", &UIOver::NoMode)
        .Field("percentText", &UIOver::percentText)
        .Field("unlockText", &UIOver::unlockText)
        .Field("winDeco", &UIOver::winDeco)
        .Field("loseDeco", &UIOver::loseDeco);

    // Both modes' over screens name UIOver as their base and add no fields, so a field the three
    // share is listed once, in the UIOver entry.
    r.Register<UIOver_FB>("UIOver_FB").Inherit<UIOver>();
    r.Register<UIOver_YWD>("UIOver_YWD").Inherit<UIOver>();

    r.Register<UITask>("UITask")
        .Inherit<CusUIBase>()
        .Field("content", &UITask::content)
        .Field("scaleRate", &UITask::scaleRate)
        .Field("scaleRate_FB", &UITask::scaleRate_FB);
    // Registered without a UI base, unlike the screen it follows; UITaskLevelItem and UISkinItem
    // are entered the same way.
    r.Register<UITaskItem>("UITaskItem")
        .Field("frameText", &UITaskItem::frameText)
        .Field("starImg", &UITaskItem::starImg)
        .Field("panel", &UITaskItem::panel);
    r.Register<UITaskLevelItem>("UITaskLevelItem")
        .Field("mainMode", &UITaskLevelItem::mainMode)
        .Field("FBMode", &UITaskLevelItem::FBMode);

    // The quoted names drop the members' trailing underscore: guidImg and guidTxt are already
    // accessor methods of UIGuid, so the data members need another spelling while templates keep
    // the plain one.
    r.Register<UIGuid>("UIGuid")
        .Inherit<CusUIBase>()
        .Field("guidImg", &UIGuid::guidImg_)
        .Field("guidTxt", &UIGuid::guidTxt_);
    r.Register<UISimpleMsg>("UISimpleMsg")
        .Inherit<UIBase>()
        .Field("preSimpleMsg", &UISimpleMsg::preSimpleMsg);

    r.Register<UIReward>("UIReward")
        .Inherit<UIBase>()
        .Field("keyParent", &UIReward::keyParent)
        .Field("keyOn", &UIReward::keyOn)
        .Field("keyOff", &UIReward::keyOff)
        .Field("boxParent", &UIReward::boxParent)
        .Field("boxClose", &UIReward::boxClose)
        .Field("boxOpen", &UIReward::boxOpen)
        .Field("rewardImgParent", &UIReward::rewardImgParent)
        .Field("bestRewardShowImg", &UIReward::bestRewardShowImg)
        .Field("bestRewardGold", &UIReward::bestRewardGold)
        .Field("bestRewardGoldText", &UIReward::bestRewardGoldText)
        .Field("finger", &UIReward::finger)
        .Field("tip", &UIReward::tip)
        .Field("ADGetKey", &UIReward::ADGetKey)
        .Field("NoThank", &UIReward::NoThank)
        .Field("moveKey", &UIReward::moveKey)
        .Field("moveKeyParent", &UIReward::moveKeyParent)
        .Field("close", &UIReward::close)
        .Field("noSkinCoin", &UIReward::noSkinCoin)
        .Field("keyMoveSpeed", &UIReward::keyMoveSpeed);
    r.Register<UIShowReward>("UIShowReward")
        .Inherit<CusUIBase>()
        .Field("showImg", &UIShowReward::showImg)
        .Field("title", &UIShowReward::title);
    r.Register<UIWeaponShop>("UIWeaponShop")
        .Inherit<CusUIBase>()
        .Field("textGold", &UIWeaponShop::textGold)
        .Field("coinBtnUp", &UIWeaponShop::coinBtnUp)
        .Field("coinBtnDown", &UIWeaponShop::coinBtnDown)
        .Field("adBtnUp", &UIWeaponShop::adBtnUp)
        .Field("adBtnDown", &UIWeaponShop::adBtnDown)
        .Field("SkinItemParent", &UIWeaponShop::SkinItemParent);
    r.Register<UIWeaponSolder>("UIWeaponSolder")
        .Inherit<UIBase>()
        .Field("showImg", &UIWeaponSolder::showImg)
        .Field("modelPoint", &UIWeaponSolder::modelPoint)
        .Field("AD", &UIWeaponSolder::AD)
        .Field("No", &UIWeaponSolder::No);
    r.Register<UIWeaponEffectGet>("UIWeaponEffectGet")
        .Inherit<UIBase>()
        .Field("title", &UIWeaponEffectGet::title)
        .Field("showImg", &UIWeaponEffectGet::showImg)
        .Field("OK", &UIWeaponEffectGet::OK)
        .Field("Get", &UIWeaponEffectGet::Get)
        .Field("No", &UIWeaponEffectGet::No);
    r.Register<UISkin>("UISkin")
        .Inherit<CusUIBase>()
        .Field("content", &UISkin::content)
        .Field("btnPar", &UISkin::btnPar)
        .Field("bgDown", &UISkin::bgDown)
        .Field("onChooseSize", &UISkin::onChooseSize)
        .Field("unChooseSize", &UISkin::unChooseSize);
    r.Register<UISkinItem>("UISkinItem")
        .Field("button", &UISkinItem::button)
        .Field("bgs", &UISkinItem::bgs)
        .Field("bgFrame", &UISkinItem::bgFrame)
        .Field("role", &UISkinItem::role);

    // This name and UITransitionEffet below differ by one letter but are separate types with
    // separate fields, so the spelling in a template decides which of the two it gets.
    r.Register<UITransitionEffect>("UITransitionEffect")
        .Field("duration", &UITransitionEffect::duration)
        .Field("delay", &UITransitionEffect::delay)
        .Field("fromScale", &UITransitionEffect::fromScale)
        .Field("fade", &UITransitionEffect::fade);
    r.Register<UITransitionEffet>("UITransitionEffet")
        .Field("LastImge", &UITransitionEffet::LastImge)
        .Field("LeftToMids", &UITransitionEffet::LeftToMids)
        .Field("scaleSnakes", &UITransitionEffet::scaleSnakes);

    // `range` is one Rect in the class but arrives as two corners. Each property rebuilds the Rect
    // from the new corner and the opposite corner it holds at that moment. Starting with both
    // corners at (0, 0), rangeMin (-50, -40) gives (-50, -40) to (0, 0), and rangeMax (50, 40)
    // then gives (-50, -40) to (50, 40). The curves and `z` have no entry here, so they start from
    // the defaults in the class.
    r.Register<FlyGold>("FlyGold")
        .Field("m_Camera", &FlyGold::m_Camera)
        .Field("scaleFactor", &FlyGold::scaleFactor)
        .Field("time", &FlyGold::time)
        .Field("time1", &FlyGold::time1)
        .Field("path", &FlyGold::path)
        .Property<ke::Vec2>("rangeMin", [](FlyGold& f, const ke::Vec2& v)
                            { f.range = ke::Rect::MinMax(v, f.range.max()); })
        .Property<ke::Vec2>("rangeMax", [](FlyGold& f, const ke::Vec2& v)
                            { f.range = ke::Rect::MinMax(f.range.min(), v); });
}

} // namespace

void RegisterScreenTypes()
{
    static std::once_flag once;
    // A caller that arrives while Register is still running waits for it, so nobody returns with
    // the types half registered. If Register throws, the flag stays unset and the next call tries
    // again.
    std::call_once(once, Register);
}

} // namespace kest
