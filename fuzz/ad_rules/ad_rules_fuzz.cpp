// libFuzzer target: the ad rule reader on any bytes. It must never crash, and what it accepts must
// satisfy every bound the reader promises.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ad/ad_center_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZevBasic::AD::ADCenterConfig cfg;
    std::string error;
    if (!ZevBasic::AD::ParseADCenterConfig({reinterpret_cast<const char*>(data), size}, cfg, error))
    {
        if (error.empty() || !cfg.ADInfo.empty() || !cfg.RuleInfo.empty()) std::abort();
        return 0;
    }
    for (const auto& u : cfg.ADInfo)
        if (u.Id < 0 || u.ADMgrType < 0 || u.ADMgrType > 11 || u.ADId.empty() ||
            u.ADId.size() > ZevBasic::AD::kMaxADIdLength)
            std::abort();
    for (const auto& r : cfg.RuleInfo)
    {
        if (r.Id < 0 || !std::isfinite(r.PlayDur) || r.PlayDur < 0) std::abort();
        for (int32_t a : r.Ads)
            if (a < 0) std::abort();
    }
    return 0;
}
