/*
 * Add gives an object a handle made of slot index, generation and table id, Remove empties the
 * slot and raises its generation, and ResolveHandle looks handles up in the current game's scene
 * table.
 */
#include "engine/core/object.h"

#include <atomic>

#include "engine/core/game.h"

namespace ke
{

// Starts at 1 because table 0 marks an empty handle and a dead object.
static std::atomic<uint32_t> gNextTableId{1};

HandleTable::HandleTable() : id_(gNextTableId.fetch_add(1)) {}

void HandleTable::Add(Object* o)
{
    uint32_t index;
    if (freeHead_ != UINT32_MAX)
    {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    }
    else
    {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.ptr = o;
    o->handle_ = {index, s.gen, id_};
    ++live_;
}

void HandleTable::Remove(Object* o)
{
    HandleId id = o->handle_;
    if (id.table != id_ || id.index >= slots_.size() || slots_[id.index].gen != id.gen) return;
    Slot& s = slots_[id.index];
    s.ptr = nullptr;
    // Skips 0 on wrap, so a slot's generation stays nonzero.
    if (++s.gen == 0) s.gen = 1;
    s.nextFree = freeHead_;
    freeHead_ = id.index;
    o->handle_ = {};
    --live_;
}

Object* ResolveHandle(HandleId id)
{
    if (id.table == 0) return nullptr;
    Game* g = Game::Current();
    return g ? g->scene.Handles().Get(id) : nullptr;
}

} // namespace ke
