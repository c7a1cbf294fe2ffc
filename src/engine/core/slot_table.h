// SlotTable: slots with generation counters, behind object handles and tween ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ke
{

/// A slot and the generation it had when it was filled.
struct SlotKey
{
    uint32_t index = 0;
    uint32_t gen = 0;
};

/// A process-wide table id, never 0 (0 is left for empty handles).
uint32_t NewSlotTableId();

/// Values in reusable slots. Removing a value moves its slot's generation on, so every old key to it
/// reads as empty; the slot freed last is filled first. `T` is a pointer, owning or not; a default `T`
/// is an empty slot.
template <class T>
class SlotTable
{
public:
    SlotTable() : id_(NewSlotTableId()) {}
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    /// Told apart from every other table of the process, whatever it holds.
    uint32_t Id() const { return id_; }
    size_t LiveCount() const { return live_; }
    /// Slots ever used, live or free: walks by index see values added during the walk.
    size_t SlotCount() const { return slots_.size(); }
    /// Slot `i`'s value (empty when the slot is free).
    const T& At(size_t i) const { return slots_[i].value; }

    SlotKey Add(T value)
    {
        uint32_t index;
        if (freeHead_ != kNone)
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
        s.value = std::move(value);
        ++live_;
        return {index, s.gen};
    }

    /// The value of `key`'s slot while the slot still has that generation, else null.
    const T* Find(SlotKey key) const
    {
        if (key.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[key.index];
        return s.gen == key.gen ? &s.value : nullptr;
    }

    /// Empties `key`'s slot and returns what it held (empty for a stale key). The slot is free before
    /// the value is handed back, so destroying it may add values.
    T Remove(SlotKey key)
    {
        if (!Find(key)) return T{};
        Slot& s = slots_[key.index];
        T value = std::move(s.value);
        s.value = T{};
        if (++s.gen == 0) s.gen = 1;
        s.nextFree = freeHead_;
        freeHead_ = key.index;
        --live_;
        return value;
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Slot
    {
        T value{};
        uint32_t gen = 1;
        uint32_t nextFree = kNone;
    };
    uint32_t id_;
    std::vector<Slot> slots_;
    uint32_t freeHead_ = kNone;
    size_t live_ = 0;
};

} // namespace ke
