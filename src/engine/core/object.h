// Object: the common base of game objects and components, and the generational handle table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/slot_table.h"

namespace ke
{

/// Names one slot of a handle table. `table` 0 never resolves (empty handle).
struct HandleId
{
    uint32_t index = 0;
    uint32_t gen = 0;
    uint32_t table = 0;
    constexpr bool operator==(const HandleId&) const = default;
};

class Object
{
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// False once destroyed (at once, even while the memory lives on until the end of the frame).
    bool IsAlive() const { return handle_.table != 0; }
    HandleId Handle() const { return handle_; }

private:
    friend class HandleTable;
    HandleId handle_;
};

/// The scene's objects and components by handle. A removed object's slot moves to its next
/// generation, so every old handle to it reads as empty; slots are reused.
class HandleTable
{
public:
    void Add(Object* o);
    void Remove(Object* o);
    Object* Get(HandleId id) const
    {
        if (id.table != slots_.Id()) return nullptr;
        Object* const* o = slots_.Find({id.index, id.gen});
        return o ? *o : nullptr;
    }
    uint32_t Id() const { return slots_.Id(); }
    size_t LiveCount() const { return slots_.LiveCount(); }

private:
    SlotTable<Object*> slots_;
};

/// Resolves a handle through the table of the game instance running on this thread.
Object* ResolveHandle(HandleId id);

/// A generational handle to an object or component. Never dangles: after destruction, or on another
/// game instance's thread, it reads as empty.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p)
    {
        if (p) id_ = static_cast<const Object*>(p)->Handle();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.Get())
    {
        if (!o.Get()) id_ = o.Id();
    }

    T* Get() const
    {
        Object* o = ResolveHandle(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Same slot and generation (both may be dead).
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { id_ = {}; }

    /// A handle of a derived type when the object is one, else empty.
    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    HandleId Id() const { return id_; }
    static Ref FromId(HandleId id)
    {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    HandleId id_;
};

} // namespace ke
