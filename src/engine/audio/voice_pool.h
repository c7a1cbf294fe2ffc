// VoicePool: the voices of a backend by id — what each plays and where it is on the real-time clock.
// Both backends keep their voices here; the SDL one drives a mixer channel of the same number.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_clock.h"

namespace ke
{

struct Voice
{
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;
    VoiceClock clock;

    void Start(std::shared_ptr<const AudioClip> c, bool looping, double now)
    {
        clip = std::move(c);
        loop = looping;
        clock.Start(now);
    }
    void Stop()
    {
        clock.Stop();
        clip.reset();
    }
    double Length() const { return clip ? clip->length() : 0.0; }
    /// Started and still within its clip (paused or not).
    bool Sounding(double now) const { return clock.Sounding(now, Length(), loop); }
    double Position(double now) const { return clock.Position(now, Length(), loop); }
};

/// Ids are small and non-negative: a new voice takes the lowest free id.
class VoicePool
{
public:
    /// A fresh voice.
    int Create();
    /// False when `id` is not a live voice.
    bool Release(int id);
    Voice* Find(int id);
    const Voice* Find(int id) const;
    /// Voices created and not released.
    int LiveCount() const { return live_; }
    /// Ids ever handed out: every live id is below it.
    int IdCount() const { return int(slots_.size()); }

private:
    struct Slot
    {
        bool inUse = false;
        Voice voice;
    };
    std::vector<Slot> slots_;
    int live_ = 0;
};

} // namespace ke
