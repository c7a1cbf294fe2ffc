/*
 * Plays voices through SDL_mixer, using the voice id directly as the channel number. Start fetches
 * the clip's decoded chunk from a cache, plays it on the channel and starts the voice's clock; the
 * clock, not the mixer, then supplies the position, so pausing has to act on both. A process-wide
 * flag lets one backend at a time hold the card, from Open until the end of the destructor.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"

namespace ke
{

namespace
{

// The process's one sound card: taken by the backend that opened it, given back when it goes.
std::atomic<bool> gDeviceTaken{false};

// Maps 0..1 to the mixer's integer range, where 0.5 becomes 64 of 128. The clamp matters below
// zero as well, since Mix_Volume takes a negative value as a query and changes nothing.
int MixVolume(float v)
{
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const Time& time, const SdlAudioOptions& options,
                                                       std::string& error)
{
    // The atomic exchange tests and claims in one step, so two threads cannot both win. Each
    // failure path below must clear the flag, or no later Open could succeed.
    if (gDeviceTaken.exchange(true))
    {
        error = "the sound device is already used by another game instance";
        return nullptr;
    }
    if (!options.driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The hint is needed only while the audio subsystem starts; resetting it keeps this choice
    // from affecting later initialisations.
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc != 0)
    {
        error = Str("no sound device (", SDL_GetError(), ")");
        gDeviceTaken = false;
        return nullptr;
    }
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize) != 0)
    {
        error = Str("the sound device cannot be opened (", Mix_GetError(), ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gDeviceTaken = false;
        return nullptr;
    }
    // Drops the channels SDL_mixer allocates by default, so that CreateVoice alone decides how
    // many there are.
    Mix_AllocateChannels(0);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(time));
}

SdlAudioBackend::~SdlAudioBackend()
{
    // Playback stops before the chunks are freed, and the chunks go before the mixer closes. The
    // flag is cleared last, so another Open cannot start while this one is still shutting down.
    Mix_HaltChannel(-1);
    voices_ = VoicePool{};
    for (auto& [key, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceTaken = false;
}

int SdlAudioBackend::ChannelCount() const
{
    return Mix_AllocateChannels(-1);
}

int SdlAudioBackend::ChunkCount() const
{
    int n = 0;
    for (auto& [key, c] : chunks_)
        if (c.chunk) ++n;
    return n;
}

int SdlAudioBackend::CreateVoice()
{
    int voice = voices_.Create();
    int channels = Mix_AllocateChannels(-1);
    // Channels at least double when they run out: with 2 channels and an IdCount of 3, max(3, 4)
    // allocates 4.
    if (voices_.IdCount() > channels) Mix_AllocateChannels(std::max(voices_.IdCount(), channels * 2));
    return voice;
}

void SdlAudioBackend::ReleaseVoice(int voice)
{
    if (voices_.Find(voice)) Mix_HaltChannel(voice);
    voices_.Release(voice);
}

void SdlAudioBackend::FreeUnusedChunks()
{
    for (auto it = chunks_.begin(); it != chunks_.end();)
        if (it->second.clip.expired())
        {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        }
        else
            ++it;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip)
{
    // The cache is keyed by raw address, which a new clip may share with a destroyed one. Sweeping
    // expired entries first keeps the lookup from returning the dead clip's chunk.
    FreeUnusedChunks();
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    const auto& wav = clip->wav();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) LogWarning(Str(clip->name(), ": cannot be played (", Mix_GetError(), ")"));
    // A failed decode is stored as null too, so a broken clip is decoded and warned about once
    // while it lives, not at every Start.
    chunks_[clip.get()] = Chunk{clip, chunk};
    return chunk;
}

void SdlAudioBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume)
{
    Voice* v = voices_.Find(voice);
    if (!v) return;
    // The old sound ends before anything can fail, so a clip that cannot be played leaves the
    // voice idle.
    Mix_HaltChannel(voice);
    v->Stop();
    Mix_Chunk* chunk = clip ? ChunkFor(clip) : nullptr;
    if (!chunk) return;
    Mix_Volume(voice, MixVolume(volume));
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0)
    {
        LogWarning(Str(clip->name(), ": cannot be played (", Mix_GetError(), ")"));
        return;
    }
    v->volume = volume;
    v->Start(std::move(clip), loop, Now());
}

void SdlAudioBackend::Stop(int voice)
{
    if (Voice* v = voices_.Find(voice))
    {
        Mix_HaltChannel(voice);
        v->Stop();
    }
}

void SdlAudioBackend::SetPaused(int voice, bool paused)
{
    Voice* v = voices_.Find(voice);
    if (!v) return;
    if (!paused && v->clock.paused)
    {
        Mix_Resume(voice);
        v->clock.Resume(Now());
    }
    else if (paused && IsPlaying(voice))
    {
        Mix_Pause(voice);
        v->clock.Pause(Now());
    }
}

void SdlAudioBackend::SetVolume(int voice, float volume)
{
    if (Voice* v = voices_.Find(voice))
    {
        v->volume = volume;
        Mix_Volume(voice, MixVolume(volume));
    }
}

bool SdlAudioBackend::IsPlaying(int voice) const
{
    const Voice* v = voices_.Find(voice);
    // Mix_Playing still counts a paused channel as playing, hence the separate check of the
    // clock's paused flag.
    return v && v->clock.started && !v->clock.paused && Mix_Playing(voice);
}

bool SdlAudioBackend::IsPaused(int voice) const
{
    const Voice* v = voices_.Find(voice);
    return v && v->clock.paused;
}

double SdlAudioBackend::Position(int voice) const
{
    const Voice* v = voices_.Find(voice);
    return v ? v->Position(Now()) : 0.0;
}

} // namespace ke
