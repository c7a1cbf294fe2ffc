/*
 * Gives objects table-tagged handles and resolves them through the thread's current game; with
 * none current, they resolve to null.
 */
#include "engine/core/object.h"

#include "engine/core/game.h"

namespace ke
{

void HandleTable::Add(Object* o)
{
    SlotKey key = slots_.Add(o);
    o->handle_ = {key.index, key.gen, slots_.Id()};
}

void HandleTable::Remove(Object* o)
{
    HandleId id = o->handle_;
    // A handle from another table is left untouched.
    if (id.table != slots_.Id() || !slots_.Remove({id.index, id.gen})) return;
    o->handle_ = {};
}

Object* ResolveHandle(HandleId id)
{
    if (id.table == 0) return nullptr;
    Game* g = Game::Current();
    return g ? g->scene.Handles().Get(id) : nullptr;
}

} // namespace ke
