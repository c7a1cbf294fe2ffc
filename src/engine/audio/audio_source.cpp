/*
 * Turns a clip, a volume and a loop flag into calls on the backend of the current game's
 * AudioDevice. The main clip keeps one voice, created at the first Play, while overlapping
 * one-shots take further voices from a list whose idle entries are reused. Voices survive Stop and
 * OnDisable and are given back in OnDestroy or the destructor. Until a device has been looked up,
 * the control and query methods touch no backend.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <mutex>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/registry.h"
#include "engine/audio/audio_device.h"
#include "engine/core/game.h"

namespace ke
{

AudioSource::~AudioSource()
{
    ReleaseVoices();
}

AudioDevice* AudioSource::Device()
{
    // Cached at the first successful lookup; with no current Game it stays null and the next call
    // tries again.
    if (!device_)
        if (Game* g = Game::Current()) device_ = &g->Service<AudioDevice>();
    return device_;
}

int AudioSource::MainVoice()
{
    if (voice_ < 0)
        if (AudioDevice* d = Device()) voice_ = d->backend().CreateVoice();
    return voice_;
}

// Called from OnDestroy and again from the destructor. Resetting voice_ to -1 and emptying the
// list keeps the second call from releasing an id twice.
void AudioSource::ReleaseVoices()
{
    if (!device_) return;
    if (voice_ >= 0) device_->backend().ReleaseVoice(voice_);
    for (auto& s : oneShots_) device_->backend().ReleaseVoice(s.voice);
    voice_ = -1;
    oneShots_.clear();
}

void AudioSource::SetClip(AssetHandle<AudioClip> clip)
{
    if (clip.get() == clip_.get()) return;
    if (device_ && voice_ >= 0) device_->backend().Stop(voice_);
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!device_) return;
    if (voice_ >= 0) device_->backend().SetVolume(voice_, volume_);
    // Each one-shot keeps its own scale: a volume of 0.5 sets a one-shot of scale 0.4 to 0.2.
    for (auto& s : oneShots_) device_->backend().SetVolume(s.voice, volume_ * s.scale);
}

void AudioSource::Play()
{
    if (!clip_ || !IsAlive()) return;
    int v = MainVoice();
    if (v >= 0) device_->backend().Start(v, clip_.shared(), loop_, volume_);
}

void AudioSource::PlayOneShot(const AssetHandle<AudioClip>& clip, float volumeScale)
{
    if (!clip || !IsAlive() || !Device()) return;
    AudioBackend& b = device_->backend();
    OneShot* slot = nullptr;
    // A paused one-shot also reports IsPlaying false, so IsPaused is checked too; otherwise a new
    // sound would take over its voice and UnPause could not bring it back.
    for (auto& s : oneShots_)
        if (!b.IsPlaying(s.voice) && !b.IsPaused(s.voice))
        {
            slot = &s;
            break;
        }
    if (!slot) slot = &oneShots_.emplace_back(OneShot{b.CreateVoice(), 1});
    // Only negative scales are cut here: volume 0.5 with scale 3 passes 1.5 on, which the SDL
    // backend limits to full volume.
    slot->scale = std::max(0.0f, volumeScale);
    b.Start(slot->voice, clip.shared(), false, volume_ * slot->scale);
}

void AudioSource::Stop()
{
    if (!device_) return;
    if (voice_ >= 0) device_->backend().Stop(voice_);
    for (auto& s : oneShots_) device_->backend().Stop(s.voice);
}

void AudioSource::Pause()
{
    if (!device_) return;
    if (voice_ >= 0) device_->backend().SetPaused(voice_, true);
    for (auto& s : oneShots_) device_->backend().SetPaused(s.voice, true);
}

void AudioSource::UnPause()
{
    if (!device_) return;
    if (voice_ >= 0) device_->backend().SetPaused(voice_, false);
    for (auto& s : oneShots_) device_->backend().SetPaused(s.voice, false);
}

bool AudioSource::isPlaying() const
{
    if (!device_) return false;
    const AudioBackend& b = device_->backend();
    if (voice_ >= 0 && b.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return b.IsPlaying(s.voice); });
}

double AudioSource::time() const
{
    return device_ && voice_ >= 0 ? device_->backend().Position(voice_) : 0.0;
}

void AudioSource::OnEnable()
{
    // Runs at each enabling, so a source switched off and on again starts its clip from the
    // beginning.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    ReleaseVoices();
}

void RegisterAudioTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // Sounds are WAV data whatever their file is called.
                       AssetKinds::Global().Register<AudioClip>(".wav");
                       AssetKinds::Global().Register<AudioClip>(".mp3");
                       ComponentRegistry::Global()
                           .Register<AudioSource>("AudioSource")
                           .Property<AssetHandle<AudioClip>>(
                               "clip", [](AudioSource& s, const AssetHandle<AudioClip>& c) { s.SetClip(c); })
                           .Property<float>("volume", [](AudioSource& s, const float& v) { s.SetVolume(v); })
                           .Property<bool>("loop", [](AudioSource& s, const bool& v) { s.SetLoop(v); })
                           .Field("playOnAwake", &AudioSource::playOnAwake);
                   });
}

} // namespace ke
