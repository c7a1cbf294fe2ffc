// The templates the level objects create.
#pragma once

namespace kest::level_paths
{

/// The puff where a bow breaks.
inline constexpr const char* BowBreakEffect =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_gong_pengzhuang.prefab";

} // namespace kest::level_paths
