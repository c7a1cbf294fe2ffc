// GuidCfg: one-time guide pop-ups, each tied to a level number of each mode.
#pragma once

#include <string>
#include <vector>

#include "data/game_enums.h"
#include "engine/assets/fields.h"

namespace kest
{

/// One guide.
struct GuidItem
{
    std::string key;       ///< unique; stores the shown flag
    int guidLevel = 0;     ///< main-mode level number (1-based) it shows at; 0 keeps it out of the mode
    int guidLevel_FB = 0;  ///< dart-mode level number
    int guidLevel_YWD = 0; ///< teleport-knife level number
    std::string guidText;  ///< words between "[" and "]" show in red
    std::string guidImg;   ///< resource path of the guide's picture

    /// The guide was shown (stored under `key`).
    bool isGuided() const;
    void SetIsGuided(bool v);
    /// The level number for `mode`; 0 for a mode outside the enum.
    int GuidLevel(GameMode mode) const;

    static void Fields(ke::StructFields<GuidItem>& f);
};

struct GuidCfg
{
    std::vector<GuidItem> needGuidLevel; ///< in priority order

    /// The first guide not yet shown whose level for `mode` is the 1-based `levelNumber`; null when
    /// none. Marking it shown is the caller's (when the pop-up opens).
    GuidItem* GetGuide(GameMode mode, int levelNumber);

    static void Fields(ke::StructFields<GuidCfg>& f);
};

} // namespace kest
