// AudioSource: a player component — a clip with volume and loop, played, paused and stopped on one
// voice of the instance's AudioDevice, plus overlapping one-shots.
#pragma once

#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace ke
{

class AudioDevice;

class AudioSource : public Component
{
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// Starts the clip when the player becomes active (templates set it).
    bool playOnAwake = false;

    /// A different clip stops what the player is playing (its one-shots go on).
    void SetClip(AssetHandle<AudioClip> clip);
    const AssetHandle<AudioClip>& clip() const { return clip_; }
    /// 0..1, applied at once to everything the player is sounding.
    void SetVolume(float volume);
    float volume() const { return volume_; }
    /// Whether the next Play loops.
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    /// Plays the clip from its start (restarting it when it plays). Nothing without a clip.
    void Play();
    /// Plays `clip` once over whatever the player sounds, at volume × `volumeScale`.
    void PlayOneShot(const AssetHandle<AudioClip>& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot.
    void Stop();
    /// Pause keeps the position; UnPause goes on from it.
    void Pause();
    void UnPause();

    /// Sounding now: the clip or a one-shot, not paused and not finished.
    bool isPlaying() const;
    /// Seconds into the clip.
    double time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot
    {
        int voice = -1;
        float scale = 1;
    };
    AudioDevice* Device();
    int MainVoice();
    void ReleaseVoices();

    AssetHandle<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    AudioDevice* device_ = nullptr; ///< the instance's device, once a voice exists
    int voice_ = -1;
    std::vector<OneShot> oneShots_;
};

/// Registers the audio component types for templates (idempotent, thread-safe).
void RegisterAudioTypes();

} // namespace ke
