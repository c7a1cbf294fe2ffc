/*
 * Enters the HUD component types in the engine's global component registry, each under a string
 * name with its base type and its named fields. The table is built inside one call_once lambda, so
 * RegisterHudTypes can be called from several places and still fill the registry a single time.
 * The string keys stand apart from the C++ members: renaming a member does not change its key.
 */
#include "ui/hud/hud_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/hud/ui_hall.h"
#include "ui/hud/ui_hall_fb.h"
#include "ui/hud/ui_hall_ywd.h"
#include "ui/hud/ui_time_count.h"

namespace kest
{

// A later call returns without touching the registry. A call made while the first is still running
// waits for it, so the types are registered whenever this returns.
void RegisterHudTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       // CurrentGold is not a named field because Start reads it from the user
                       // table.
                       r.Register<UIHall>("UIHall")
                           .Inherit<ZevBasic::UI::CusUIBase>()
                           .Field("timeTex", &UIHall::timeTex)
                           .Field("goldTex", &UIHall::goldTex)
                           .Field("clickTexL", &UIHall::clickTexL)
                           .Field("warningObj", &UIHall::warningObj)
                           .Field("hallObjs", &UIHall::hallObjs)
                           .Field("imageLoding", &UIHall::imageLoding)
                           .Field("timerObj", &UIHall::timerObj)
                           .Field("countSlider", &UIHall::countSlider)
                           .Field("keysRow", &UIHall::keysRow)
                           .Field("keyOnSP", &UIHall::keyOnSP)
                           .Field("keyOffSP", &UIHall::keyOffSP);
                       r.Register<UIHall_FB>("UIHall_FB")
                           .Inherit<ZevBasic::UI::CusUIBase>()
                           .Field("levelShow", &UIHall_FB::levelShow)
                           .Field("TimicePar", &UIHall_FB::TimicePar)
                           .Field("FBSpriteEmpty", &UIHall_FB::FBSpriteEmpty)
                           .Field("countSlider", &UIHall_FB::countSlider);
                       // timiceMax is left out because Init sets it for each level.
                       r.Register<UIHall_YWD>("UIHall_YWD")
                           .Inherit<ZevBasic::UI::CusUIBase>()
                           .Field("levelShow", &UIHall_YWD::levelShow)
                           .Field("TimicePar", &UIHall_YWD::TimicePar)
                           .Field("YWDSpriteEmpty", &UIHall_YWD::YWDSpriteEmpty)
                           .Field("countSlider", &UIHall_YWD::countSlider);
                       // The base named here is UIBase, not CusUIBase as for the three HUDs above.
                       r.Register<UITimeCount>("UITimeCount")
                           .Inherit<ZevBasic::UI::UIBase>()
                           .Field("imageLoding", &UITimeCount::imageLoding)
                           .Field("moveRectTran", &UITimeCount::moveRectTran)
                           .Field("secondsText", &UITimeCount::secondsText)
                           .Field("offset", &UITimeCount::offset);
                   });
}

} // namespace kest
