// AudioBackend: where voices sound. A voice is one mixer channel that plays one clip at a time.
//
// Two backends: SdlAudioBackend (the one window instance's sound card, sdl_audio_backend.h) and
// SilentAudioBackend (headless runs and tests: nothing is heard, but voices play for their clip's length).
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace ke
{

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    /// "sdl" or "silent".
    virtual const char* name() const = 0;

    /// A new idle voice; ids are small, non-negative and reused after ReleaseVoice.
    virtual int CreateVoice() = 0;
    /// Stops the voice and gives its id back.
    virtual void ReleaseVoice(int voice) = 0;

    /// Plays `clip` from its start on the voice, replacing whatever it played. `volume` is 0..1.
    virtual void Start(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    /// Pausing keeps the position; a stopped or finished voice ignores it.
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;

    /// Sounding now: started, not paused, and not yet at the end of a non-looping clip.
    virtual bool IsPlaying(int voice) const = 0;
    virtual bool IsPaused(int voice) const = 0;
    /// Seconds into the clip (0 when idle).
    virtual double Position(int voice) const = 0;
    /// Voices created and not released.
    virtual int VoiceCount() const = 0;
};

} // namespace ke
