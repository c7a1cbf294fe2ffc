/*
 * Imitates playback with nothing but a clock per voice. Start records the clip and the current
 * real time, and later queries work out from Now() whether the voice is still sounding and how far
 * it has got. No timer or callback marks the end of a clip.
 */
#include "engine/audio/silent_backend.h"

namespace ke
{

int SilentAudioBackend::CreateVoice()
{
    return voices_.Create();
}

void SilentAudioBackend::ReleaseVoice(int voice)
{
    voices_.Release(voice);
}

void SilentAudioBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume)
{
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->volume = volume;
    v->Start(std::move(clip), loop, Now());
}

void SilentAudioBackend::Stop(int voice)
{
    if (Voice* v = voices_.Find(voice)) v->Stop();
}

void SilentAudioBackend::SetPaused(int voice, bool paused)
{
    Voice* v = voices_.Find(voice);
    if (!v) return;
    // Pausing is limited to a voice that is still sounding, so an idle or finished one never
    // reports IsPaused because of it.
    if (!paused)
        v->clock.Resume(Now());
    else if (v->Sounding(Now()))
        v->clock.Pause(Now());
}

void SilentAudioBackend::SetVolume(int voice, float volume)
{
    if (Voice* v = voices_.Find(voice)) v->volume = volume;
}

bool SilentAudioBackend::IsPlaying(int voice) const
{
    const Voice* v = voices_.Find(voice);
    return v && !v->clock.paused && v->Sounding(Now());
}

bool SilentAudioBackend::IsPaused(int voice) const
{
    const Voice* v = voices_.Find(voice);
    return v && v->clock.paused;
}

double SilentAudioBackend::Position(int voice) const
{
    const Voice* v = voices_.Find(voice);
    return v ? v->Position(Now()) : 0.0;
}

float SilentAudioBackend::Volume(int voice) const
{
    const Voice* v = voices_.Find(voice);
    return v ? v->volume : 0.0f;
}

} // namespace ke
