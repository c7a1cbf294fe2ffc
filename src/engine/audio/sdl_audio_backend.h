// SdlAudioBackend: voices on SDL_mixer channels — one chunk per clip, one channel per voice, channels
// grown on demand.
//
// The sound card is one per process, so only one game instance (the window's) may hold it: a second
// Open fails while the first backend lives.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/voice_pool.h"
#include "engine/core/time.h"

struct Mix_Chunk;

namespace ke
{

struct SdlAudioOptions
{
    std::string driver;    ///< SDL audio driver ("dummy", "pulseaudio", ...); empty: SDL's own choice
    int frequency = 44100; ///< output rate in Hz
    int chunkSize = 1024;  ///< sample frames per mixer callback
};

class SdlAudioBackend final : public AudioBackend
{
public:
    /// Opens the sound card; none with the reason in `error` (no device, or held by another instance).
    /// Positions are kept on `time`'s real-time clock (which must outlive the backend).
    static std::unique_ptr<SdlAudioBackend> Open(const Time& time, const SdlAudioOptions& options,
                                                 std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl"; }
    int CreateVoice() override;
    void ReleaseVoice(int voice) override;
    void Start(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    double Position(int voice) const override;
    int VoiceCount() const override { return voices_.LiveCount(); }

    /// Mixer channels allocated now (at least VoiceCount()).
    int ChannelCount() const;
    /// Chunks decoded and kept for live clips.
    int ChunkCount() const;

private:
    explicit SdlAudioBackend(const Time& time) : time_(time) {}
    struct Chunk
    {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr; ///< null when the clip could not be decoded
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void FreeUnusedChunks();
    double Now() const { return time_.realtimeSinceStartup(); }

    const Time& time_;
    VoicePool voices_; ///< voice n plays on mixer channel n
    std::unordered_map<const AudioClip*, Chunk> chunks_;
};

} // namespace ke
