// SilentAudioBackend: plays nothing, yet each voice reports playing for its clip's length on the
// unscaled real-time clock, so headless runs and tests see what a listener would. Holds no shared state.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/voice_pool.h"
#include "engine/core/time.h"

namespace ke
{

class SilentAudioBackend final : public AudioBackend
{
public:
    /// Reads real time from `time` (which must outlive the backend).
    explicit SilentAudioBackend(const Time& time) : time_(time) {}

    const char* name() const override { return "silent"; }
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

    /// The volume last given to a voice (nothing is heard, so tests read it here).
    float Volume(int voice) const;

private:
    double Now() const { return time_.realtimeSinceStartup(); }

    const Time& time_;
    VoicePool voices_;
};

} // namespace ke
