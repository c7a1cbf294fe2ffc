/*
 * Picks the guide for a level by scanning the rows in table order and passing over those already
 * marked as shown. The lookup marks nothing, so the same guide comes back until SetIsGuided(true)
 * is called on it; a second guide for the same level gets its turn after that.
 */
#include "data/guid_cfg.h"

#include "data/stored.h"

namespace kest
{

bool GuidItem::isGuided() const
{
    return GetStoredBool(key, false);
}

void GuidItem::SetIsGuided(bool v)
{
    SetStoredBool(key, v);
}

int GuidItem::GuidLevel(GameMode mode) const
{
    switch (mode)
    {
    case GameMode::Main:
        return guidLevel;
    case GameMode::FBmode:
        return guidLevel_FB;
    case GameMode::YWDmode:
        return guidLevel_YWD;
    }
    // Reached only by a value outside the enum; GetGuide then finds nothing, because it rejects
    // level numbers below 1.
    return 0;
}

void GuidItem::Fields(ke::StructFields<GuidItem>& f)
{
    f.Add("key", &GuidItem::key)
        .Add("guidLevel", &GuidItem::guidLevel)
        .Add("guidLevel_FB", &GuidItem::guidLevel_FB)
        .Add("guidLevel_YWD", &GuidItem::guidLevel_YWD)
        .Add("guidText", &GuidItem::guidText)
        .Add("guidImg", &GuidItem::guidImg);
}

GuidItem* GuidCfg::GetGuide(GameMode mode, int levelNumber)
{
    if (levelNumber < 1) return nullptr; // 0 is how a guide stays out of a mode
    for (GuidItem& g : needGuidLevel)
        if (!g.isGuided() && g.GuidLevel(mode) == levelNumber) return &g;
    return nullptr;
}

void GuidCfg::Fields(ke::StructFields<GuidCfg>& f)
{
    f.Add("needGuidLevel", &GuidCfg::needGuidLevel);
}

} // namespace kest
