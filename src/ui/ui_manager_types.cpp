// Registration of the screen bases' template fields.
#include <mutex>

#include "engine/assets/registry.h"
#include "engine/ui/button.h"
#include "ui/ui_base.h"
#include "ui/ui_mgr.h"

namespace ZevBasic::UI
{

// The once_flag lets the registration run a single time per process, even when several threads
// call this; later calls return without effect.
void RegisterUiManagerTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       r.Register<UIBase>("UIBase");
                       // The strings are the names templates use, so they must stay in step with
                       // the templates.
                       r.Register<CusUIBase>("CusUIBase")
                           .Field("M_CloseButton", &CusUIBase::M_CloseButton)
                           .Field("M_Buttons", &CusUIBase::M_Buttons);
                   });
}

} // namespace ZevBasic::UI
