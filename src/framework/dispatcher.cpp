/*
 * Does the type-independent work of the registry: the header's templates build a receiver and its
 * key, and Add and Remove keep it in a shared list per id. Dispatch walks that list by index with
 * walking_ raised, which stops DropDead from compacting it. Dead receivers are passed over
 * meanwhile and leave at a later Add or Remove for the same id.
 */
#include "framework/dispatcher.h"

#include "engine/core/log.h"
#include "framework/type_name.h"

namespace EventDispatchSync
{

bool Dispatcher::Add(int id, std::shared_ptr<IReceiver> receiver)
{
    DropDead(id);
    // Only the first type is recorded: after an int receiver, a bool one is still added but
    // GetType keeps answering int.
    if (!mReceiverTypeDic.contains(id)) mReceiverTypeDic.emplace(id, receiver->Type());
    std::shared_ptr<List>& list = mReceiverDic[id];
    if (!list) list = std::make_shared<List>();
    // A dead match does not refuse the newcomer; dead entries can still be listed here when adding
    // during a dispatch.
    for (const auto& r : *list)
        if (r->Alive() && r->Equals(*receiver)) return false;
    list->push_back(std::move(receiver));
    return true;
}

void Dispatcher::Remove(int id, std::type_index type, const ReceiverKey& key)
{
    auto it = mReceiverDic.find(id);
    if (it == mReceiverDic.end()) return;
    // Walked from the back so that an erase leaves the indices still to visit unchanged.
    List& list = *it->second;
    // Matches dead registrations too: an object unregistering while it is destroyed reads as dead.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->IsType(type) && list[i]->Equals(key)) list.erase(list.begin() + std::ptrdiff_t(i));
    DropDead(id);
    // The empty list stays in the map, but the next registration may record a different type.
    if (list.empty()) mReceiverTypeDic.erase(id);
}

void Dispatcher::DropDead(int id)
{
    if (walking_ > 0) return; // indices of a live walk must not move
    auto it = mReceiverDic.find(id);
    if (it == mReceiverDic.end()) return;
    List& list = *it->second;
    size_t dropped = std::erase_if(list, [](const std::shared_ptr<IReceiver>& r) { return !r->Alive(); });
    if (dropped > 0 && list.empty()) mReceiverTypeDic.erase(id);
}

std::shared_ptr<Dispatcher::List> Dispatcher::FindList(int id) const
{
    auto it = mReceiverDic.find(id);
    return it == mReceiverDic.end() ? nullptr : it->second;
}

void Dispatcher::Trace(int id)
{
    if (!traceHook_) return;
    auto hook = traceHook_; // the hook may replace itself
    hook(id);
}

void Dispatcher::Dispatch(int id, const std::any& data, std::type_index)
{
    // Traced before the lookup, so the hook also hears ids that have no receivers.
    Trace(id);
    std::shared_ptr<List> list = FindList(id);
    if (!list) return;
    Walking walking(*this);
    for (size_t i = 0; i < list->size(); ++i)
    {
        // Holding a copy keeps the receiver alive if its callback unregisters it or makes the
        // vector reallocate.
        std::shared_ptr<IReceiver> r = (*list)[i];
        if (!r->Alive()) continue;
        if (!r->Invoke(data))
            ke::LogError(ke::Str("EventDispatch: event ", id, ": a payload of type ",
                                 data.has_value() ? ZevBasic::TypeName(data.type()) : std::string("none"),
                                 " does not fit a receiver of ", ZevBasic::TypeName(r->Type())));
    }
}

std::optional<std::type_index> Dispatcher::GetType(int id) const
{
    auto it = mReceiverTypeDic.find(id);
    if (it == mReceiverTypeDic.end()) return std::nullopt;
    return it->second;
}

void Dispatcher::Clear()
{
    // A dispatch in progress keeps walking the list it holds.
    mReceiverDic.clear();
    mReceiverTypeDic.clear();
}

size_t Dispatcher::ReceiverCount(int id) const
{
    auto list = FindList(id);
    return list ? list->size() : 0;
}

} // namespace EventDispatchSync
