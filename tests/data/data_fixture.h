// A headless game instance with an in-memory store, and small tables built in code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/game_tables.h"
#include "engine/core/game.h"
#include "engine/storage/prefs.h"
#include "support/harness.h"

namespace kdt
{

class DataTest : public ::testing::Test
{
protected:
    ke::Prefs& prefs() { return h.game().Service<ke::Prefs>(); }

    kt::Harness h;
};

/// Level rows "<prefix>1" … "<prefix>n".
template <class Row>
std::vector<Row> LevelRows(int n, const std::string& prefix)
{
    std::vector<Row> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) rows[size_t(i)].key = prefix + std::to_string(i + 1);
    return rows;
}

inline kest::CountRewardsItem Span(const std::string& key, int start, int finish, int goal = 10)
{
    kest::CountRewardsItem r;
    r.key = key;
    r.startLevel = start;
    r.finishLevel = finish;
    r.enemyNumber = goal;
    return r;
}

} // namespace kdt
