// libFuzzer target: the user record read from any bytes. After the bounds check every value a loop or
// an allocation follows is inside its range, and gold and keys stay within 0..the 32-bit maximum.
#include <climits>
#include <cmath>

#include "data/user_cfg.h"
#include "support/table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kest::UserCfg u;
    constexpr const char* kPath = "Assets/Fuzz/UserCfg.json";
    if (!kf::LoadTable(kPath, data, size, u)) return 0;
    u.CheckBounds(kPath);
    if (u.segmentCount < 0 || u.segmentCount > kest::UserCfg::kMaxSegmentCount) kf::Fault("segmentCount");
    if (u.VictoryCoinNum < 0 || u.VictoryCoinNum > kest::UserCfg::kMaxVictoryCoins)
        kf::Fault("VictoryCoinNum");
    if (!(u.PlayerInOutSpeed >= 0 && u.PlayerInOutSpeed <= kest::UserCfg::kMaxPlayerInOutFrames))
        kf::Fault("PlayerInOutSpeed");
    long long gold = 0, keys = 0;
    for (int p : kf::Probes(data, size))
    {
        u.AddGold(p);
        u.AddKey(p);
        gold = std::clamp<long long>(gold + p, 0, INT_MAX);
        keys = std::clamp<long long>(keys + p, 0, INT_MAX);
        if (u.Gold() != gold || u.Key() != keys) kf::Fault("gold or keys left 0..the 32-bit maximum");
    }
    return 0;
}
