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
#include "ui/screens/ui_simple_msg.h"
#include "ui/screens/ui_task.h"
#include "ui/screens/ui_transition_effet.h"

namespace kest
{

namespace
{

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

    r.Register<UIOver_FB>("UIOver_FB").Inherit<UIOver>();
    r.Register<UIOver_YWD>("UIOver_YWD").Inherit<UIOver>();

    r.Register<UITask>("UITask")
        .Inherit<CusUIBase>()
        .Field("content", &UITask::content)
        .Field("scaleRate", &UITask::scaleRate)
        .Field("scaleRate_FB", &UITask::scaleRate_FB);
    r.Register<UITaskItem>("UITaskItem")
        .Field("frameText", &UITaskItem::frameText)
        .Field("starImg", &UITaskItem::starImg)
        .Field("panel", &UITaskItem::panel);
    r.Register<UITaskLevelItem>("UITaskLevelItem")
        .Field("mainMode", &UITaskLevelItem::mainMode)
        .Field("FBMode", &UITaskLevelItem::FBMode);

    r.Register<UIGuid>("UIGuid")
        .Inherit<CusUIBase>()
        .Field("guidImg", &UIGuid::guidImg_)
        .Field("guidTxt", &UIGuid::guidTxt_);
    r.Register<UISimpleMsg>("UISimpleMsg")
        .Inherit<UIBase>()
        .Field("preSimpleMsg", &UISimpleMsg::preSimpleMsg);

    r.Register<UITransitionEffect>("UITransitionEffect")
        .Field("duration", &UITransitionEffect::duration)
        .Field("delay", &UITransitionEffect::delay)
        .Field("fromScale", &UITransitionEffect::fromScale)
        .Field("fade", &UITransitionEffect::fade);
    r.Register<UITransitionEffet>("UITransitionEffet")
        .Field("LastImge", &UITransitionEffet::LastImge)
        .Field("LeftToMids", &UITransitionEffet::LeftToMids)
        .Field("scaleSnakes", &UITransitionEffet::scaleSnakes);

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
    std::call_once(once, Register);
}

} // namespace kest
