/*
 * Voice ids are slot indices, and Create may grow the vector and move its voices, so a pointer
 * from Find should not be kept across it.
 */
#include "engine/audio/voice_pool.h"

namespace ke
{

int VoicePool::Create()
{
    ++live_;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i].inUse)
        {
            slots_[i] = Slot{true, Voice{}};
            return int(i);
        }
    slots_.push_back(Slot{true, Voice{}});
    return int(slots_.size() - 1);
}

bool VoicePool::Release(int id)
{
    if (!Find(id)) return false;
    // Drops the clip reference and clears inUse, so releasing the id twice fails.
    slots_[size_t(id)] = Slot{};
    --live_;
    return true;
}

Voice* VoicePool::Find(int id)
{
    if (id < 0 || id >= int(slots_.size()) || !slots_[size_t(id)].inUse) return nullptr;
    return &slots_[size_t(id)].voice;
}

const Voice* VoicePool::Find(int id) const
{
    return const_cast<VoicePool*>(this)->Find(id);
}

} // namespace ke
