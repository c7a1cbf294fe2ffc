/*
 * Holds the backend that one game's sound goes through and swaps it at most once, from silent to
 * SDL. A refused or failed swap leaves the silent backend in place, so callers can go on using
 * backend() either way.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/silent_backend.h"
#include "engine/core/game.h"

namespace ke
{

AudioDevice::AudioDevice(Game& game) : game_(game), backend_(std::make_unique<SilentAudioBackend>(game.time))
{
}

AudioDevice::~AudioDevice() = default;

bool AudioDevice::silent() const
{
    return dynamic_cast<const SilentAudioBackend*>(backend_.get()) != nullptr;
}

bool AudioDevice::OpenSdl(const SdlAudioOptions& options)
{
    if (!silent()) return true;
    // Voice ids belong to the backend that issued them, so replacing it now would leave their
    // holders with ids the new backend never created.
    if (backend_->VoiceCount() > 0)
    {
        LogWarning("audio: the sound device must be opened before anything plays; staying silent");
        return false;
    }
    std::string error;
    auto sdl = SdlAudioBackend::Open(game_.time, options, error);
    if (!sdl)
    {
        LogWarning(Str("audio: ", error, "; playing silently"));
        return false;
    }
    backend_ = std::move(sdl);
    return true;
}

std::string AudioDevice::Describe() const
{
    if (silent()) return "silent";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    return Str("SDL driver ", driver ? driver : "?", ", ", rate, " Hz, ", channels, " channels");
}

} // namespace ke
