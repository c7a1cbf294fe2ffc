// The chapter's art on an enemy: which sprite goes where, for ordinary enemies and elites.
#pragma once

namespace kest
{

class KestEnemy;
struct ChapterItem;

/// Dresses `enemy` in `chapter`'s art (the elite column when `elite`). Art a chapter leaves empty, or
/// a part the enemy lacks, keeps what the template drew.
void DressEnemy(KestEnemy& enemy, const ChapterItem& chapter, bool elite);

} // namespace kest
