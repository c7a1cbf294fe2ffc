// AudioMgr: plays the game's sounds by resource path on a growing set of players kept on one scene
// object, caches each clip while some player holds its path, and keeps one volume per channel.
//
// Index: [SECTION] Types  [SECTION] AudioMgr
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace ZevBasic::Common
{

// [SECTION] Types

/// How a request chooses its player.
enum class PlayType
{
    OnlyOne = 0, ///< restart the first player that holds the path, else as NoLimit
    NoLimit = 1, ///< any idle player, or a new one: a sound may overlap itself
    OnShot = 2,  ///< as NoLimit, then fired as a one-shot on that player
};

/// Volume channel.
enum class AudioType
{
    back = 0,   ///< background music
    effect = 1, ///< sound effects
};

/// One player of the manager.
struct MAudioSource
{
    std::string clipName;                ///< the path last assigned
    AudioType aType = AudioType::effect; ///< the channel last assigned
    ke::Ref<ke::AudioSource> mAS;        ///< the engine player

    /// Whether the player sounds now.
    bool IsPlay() const;

    // A fade-out in progress (Stop with a fade), in scaled seconds.
    bool fading = false;
    float fadeFrom = 1;
    float fadeSeconds = 0;
    float fadeElapsed = 0;
};

// [SECTION] AudioMgr

class AudioMgr : public ke::Component
{
public:
    /// Makes a new scene object "AudioMgr" with the manager on it, using `assets` to load clips.
    static AudioMgr* Create(ke::AssetLoader& assets);
    /// Replaces the loader.
    void Init(ke::AssetLoader& assets) { assets_ = &assets; }

    /// The current background track's name; kept for callers.
    std::string CurrBackMusic;

    /// The clip at `name`, from the cache or loaded (and cached); empty when it cannot be loaded.
    ke::AssetHandle<ke::AudioClip> GetAC(const std::string& name);
    /// A player for path `name` under play type `type` and channel `aType`, its volume set.
    MAudioSource* GetAS(const std::string& name, PlayType type, AudioType aType);
    /// The players that hold `name` now; null for a path never handed out.
    const std::vector<MAudioSource*>* GetAllAS(const std::string& name) const;

    /// The channel's volume (0..1); a channel never set is 1.
    float GetVoice(AudioType aType);
    /// Sets the channel's volume and that of its players sounding now; idle ones take it when next
    /// handed out.
    void SetVoice(AudioType aType, float v);
    /// The music switch: both channels to 1 when on, 0 when off.
    void ApplyMusicSwitch(bool isMusic);

    /// Plays the clip at `name` on a player chosen by `type`. A path that cannot be loaded plays
    /// nothing and is reported once ("no audio:" and the path).
    void Play(const std::string& name, bool loop = false, PlayType type = PlayType::NoLimit,
              AudioType aType = AudioType::effect);
    /// Fades every sounding player of `name` to silence over `Fadeout` scaled seconds, then stops it.
    void Stop(const std::string& name, float Fadeout);

    /// Removes idle players beyond the first ten, forgetting clips no player holds any more.
    void ClearNoUse();
    /// Releases every clip, clears every list and destroys the manager's object.
    void DestroyAll();

    /// Every player, in creation order.
    const std::vector<std::unique_ptr<MAudioSource>>& players() const { return asList; }
    /// The players of a channel; null when it never had one.
    const std::vector<MAudioSource*>* ChannelPlayers(AudioType aType) const;
    /// Whether the clip of `name` is cached.
    bool HasClip(const std::string& name) const { return audioDic.count(name) > 0; }
    size_t ClipCount() const { return audioDic.size(); }
    /// The channel `name` was last requested under, if any.
    const AudioType* ChannelOf(const std::string& name) const;

    void Update() override;
    void OnDestroy() override;

private:
    void Detach(MAudioSource* p);
    void ForgetClip(const std::string& name);

    std::map<AudioType, float> voiceDic;
    std::map<std::string, std::vector<MAudioSource*>> asDic;
    std::map<std::string, AudioType> name2Type;
    std::map<AudioType, std::vector<MAudioSource*>> audioTypeDic;
    std::vector<std::unique_ptr<MAudioSource>> asList;
    /// The clip cache: the loader's reference-counted handle per path.
    std::map<std::string, ke::AssetHandle<ke::AudioClip>> audioDic;
    ke::AssetLoader* assets_ = nullptr;
    std::set<std::string> reported_; ///< paths already reported as missing
};

} // namespace ZevBasic::Common
