/*
 * Simulates playback without output. A voice is a slot with a clip, its settings and a clock, and
 * its state is worked out from the current time whenever it is asked for. Nothing has to be
 * updated per frame: a voice ends once its elapsed time reaches the clip's length.
 */
#include "engine/audio/silent_backend.h"

namespace ke
{

SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice)
{
    if (voice < 0 || voice >= int(voices_.size()) || !voices_[voice].inUse) return nullptr;
    return &voices_[voice];
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) const
{
    return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

// Hands out the lowest released slot first, so a number may come back with a new owner; holders
// must forget it on release.
int SilentAudioBackend::CreateVoice()
{
    ++live_;
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].inUse)
        {
            voices_[i] = Voice{};
            voices_[i].inUse = true;
            return int(i);
        }
    voices_.push_back(Voice{});
    voices_.back().inUse = true;
    return int(voices_.size() - 1);
}

void SilentAudioBackend::ReleaseVoice(int voice)
{
    if (Voice* v = Find(voice))
    {
        *v = Voice{};
        --live_;
    }
}

void SilentAudioBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume)
{
    Voice* v = Find(voice);
    if (!v) return;
    v->clip = std::move(clip);
    v->loop = loop;
    v->volume = volume;
    // With a null clip the clock still starts, but the length counts as 0, so the voice reports
    // not playing.
    v->clock.Start(Now());
}

void SilentAudioBackend::Stop(int voice)
{
    if (Voice* v = Find(voice))
    {
        v->clock.Stop();
        v->clip.reset();
    }
}

void SilentAudioBackend::SetPaused(int voice, bool paused)
{
    Voice* v = Find(voice);
    if (!v) return;
    if (!paused)
        v->clock.Resume(Now());
    else if (v->clock.Sounding(Now(), Length(*v), v->loop))
        v->clock.Pause(Now());
}

void SilentAudioBackend::SetVolume(int voice, float volume)
{
    if (Voice* v = Find(voice)) v->volume = volume;
}

bool SilentAudioBackend::IsPlaying(int voice) const
{
    const Voice* v = Find(voice);
    return v && !v->clock.paused && v->clock.Sounding(Now(), Length(*v), v->loop);
}

bool SilentAudioBackend::IsPaused(int voice) const
{
    const Voice* v = Find(voice);
    return v && v->clock.paused;
}

double SilentAudioBackend::Position(int voice) const
{
    const Voice* v = Find(voice);
    // For a 2 s clip 5 s after its start, this gives 1 when looping and 2 otherwise.
    return v ? v->clock.Position(Now(), Length(*v), v->loop) : 0.0;
}

float SilentAudioBackend::Volume(int voice) const
{
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

} // namespace ke
