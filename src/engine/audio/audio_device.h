// AudioDevice: the audio output of one game instance (a Game service). Silent until OpenSdl moves it
// to the sound card; headless runs and tests never open it.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"

namespace ke
{

class Game;

class AudioDevice
{
public:
    /// Starts on the silent backend.
    explicit AudioDevice(Game& game);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }
    bool silent() const;

    /// Plays this instance's sound on the sound card. When that fails (no device, or another game
    /// instance holds it) logs one warning, stays silent and returns false.
    /// @warning Call before any voice exists (at start-up); later calls are refused with a warning.
    bool OpenSdl(const SdlAudioOptions& options = {});
    /// What plays the sound: "silent", or the SDL driver and output rate ("SDL driver pulseaudio,
    /// 44100 Hz").
    std::string Describe() const;

private:
    Game& game_;
    std::unique_ptr<AudioBackend> backend_;
};

} // namespace ke
