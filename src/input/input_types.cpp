/*
 * Describes the three drag screens to the global component registry, each under its name, with its
 * base type and the fields that can be set from data.
 */
#include "input/input_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "input/ui_mouse_ctrl.h"
#include "input/ui_mouse_ctrl_fb.h"
#include "input/ui_mouse_ctrl_ywd.h"
#include "ui/ui_mgr.h"

namespace kest
{

void RegisterInputTypes()
{
    // Repeated calls do nothing, and a call that arrives on another thread during the first one
    // waits until the registration is complete.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry::Global()
                           .Register<UIMouseCtrl>("UIMouseCtrl")
                           .Inherit<ZevBasic::UI::CusUIBase>()
                           .Field("direct", &UIMouseCtrl::direct)
                           .Field("size", &UIMouseCtrl::size);
                       ke::ComponentRegistry::Global()
                           .Register<UIMouseCtrl_FB>("UIMouseCtrl_FB")
                           .Inherit<ZevBasic::UI::CusUIBase>()
                           .Field("minPull", &UIMouseCtrl_FB::minPull);
                       // The state that a drag builds up, such as the pull and the power, is left
                       // out of the field list.
                       ke::ComponentRegistry::Global()
                           .Register<UIMouseCtrl_YWD>("UIMouseCtrl_YWD")
                           .Inherit<ZevBasic::UI::CusUIBase>()
                           .Field("direct", &UIMouseCtrl_YWD::direct)
                           .Field("size", &UIMouseCtrl_YWD::size);
                   });
}

} // namespace kest
