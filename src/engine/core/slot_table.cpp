/*
 * Draws table ids from one atomic counter, so concurrent callers get different ids.
 */
#include "engine/core/slot_table.h"

#include <atomic>

namespace ke
{

uint32_t NewSlotTableId()
{
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1);
}

} // namespace ke
