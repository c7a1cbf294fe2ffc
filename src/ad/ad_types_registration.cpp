/*
 * Enters the back ends' managers, configurations and units in the ad class table under their full
 * names, and the native window in the component registry. A class has to be entered here before it
 * can be found by name, so this must run before the first such lookup.
 */
#include "ad/ad_classes.h"
#include "ad/admob_backend.h"
#include "ad/audience_network_backend.h"
#include "engine/assets/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ZevBasic::AD
{

void RegisterADTypes()
{
    static std::once_flag once;
    // Later calls return without registering again, and a call from another thread waits until the
    // first has finished.
    std::call_once(
        once,
        []
        {
            ADClasses& c = ADClasses::Global();
            c.RegisterMgr<ADMgr_ADMOB>("ZevBasic.AD.ADMgr_ADMOB");
            c.RegisterMgr<ADMgr_AudienceNetwork>("ZevBasic.AD.ADMgr_AudienceNetwork");
            c.RegisterConfig<ADMOBConfig>("ZevBasic.AD.ADMOBConfig");
            c.RegisterConfig<AudienceNetworkConfig>("ZevBasic.AD.AudienceNetworkConfig");
            // A unit's name joins an ADTypeBaseName and an ADMgrTypeName: ADBanner and ADMOB give
            // ADBanner_ADMOB.
            c.RegisterUnit<ADRewardedVideo_ADMOB>("ZevBasic.AD.ADRewardedVideo_ADMOB");
            c.RegisterUnit<ADInterstitial_ADMOB>("ZevBasic.AD.ADInterstitial_ADMOB");
            c.RegisterUnit<ADBanner_ADMOB>("ZevBasic.AD.ADBanner_ADMOB");
            c.RegisterUnit<ADNative_ADMOB>("ZevBasic.AD.ADNative_ADMOB");
            c.RegisterUnit<ADRewardedVideo_AudienceNetwork>("ZevBasic.AD.ADRewardedVideo_AudienceNetwork");
            c.RegisterUnit<ADInterstitial_AudienceNetwork>("ZevBasic.AD.ADInterstitial_AudienceNetwork");
            c.RegisterUnit<ADBanner_AudienceNetwork>("ZevBasic.AD.ADBanner_AudienceNetwork");
            ke::ComponentRegistry::Global()
                .Register<ADMOBlNativeWindow>("ADMOBlNativeWindow")
                .Field("btn_click", &ADMOBlNativeWindow::btn_click)
                .Field("img_main", &ADMOBlNativeWindow::img_main)
                .Field("img_icon", &ADMOBlNativeWindow::img_icon)
                .Field("txt_des", &ADMOBlNativeWindow::txt_des);
        });
}

} // namespace ZevBasic::AD
