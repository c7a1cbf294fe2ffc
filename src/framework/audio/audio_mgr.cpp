/*
 * Plays sounds by path on reusable players. Play records the channel, gets the clip from GetAC and
 * a player from GetAS, then starts it; Stop silences players at once or marks a fade that Update
 * carries out. asList owns the players, while asDic and audioTypeDic index them by path and
 * channel through raw pointers. A player must therefore be detached before its path or channel
 * changes, or before it is freed.
 */
#include "framework/audio/audio_mgr.h"

#include <algorithm>

#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace ZevBasic::Common
{

namespace
{

constexpr size_t kKeptPlayers = 10;

void Erase(std::vector<MAudioSource*>& list, MAudioSource* p)
{
    std::erase(list, p);
}

} // namespace

bool MAudioSource::IsPlay() const
{
    // A player whose engine component is gone counts as not playing.
    ke::AudioSource* s = mAS.Get();
    return s && s->isPlaying();
}

AudioMgr* AudioMgr::Create(ke::AssetLoader& assets)
{
    ke::Game* game = ke::Game::Current();
    // Without a current game there is no scene to hold the object, so the caller gets null.
    if (!game) return nullptr;
    AudioMgr* mgr = game->scene.CreateObject("AudioMgr")->AddComponent<AudioMgr>();
    mgr->Init(assets);
    return mgr;
}

ke::AssetHandle<ke::AudioClip> AudioMgr::GetAC(const std::string& name)
{
    if (auto it = audioDic.find(name); it != audioDic.end()) return it->second;
    if (!assets_) return {};
    std::string error;
    ke::AssetHandle<ke::AudioClip> clip = assets_->TryLoad<ke::AudioClip>(name, error);
    if (!clip)
    {
        // insert reports true only for a new name, so a missing path is logged once. The failure
        // itself is not cached: the next request tries to load again.
        if (reported_.insert(name).second) ke::LogError(ke::Str("no audio:", name, " (", error, ")"));
        return {};
    }
    audioDic[name] = clip;
    return clip;
}

void AudioMgr::Detach(MAudioSource* p)
{
    if (auto it = asDic.find(p->clipName); it != asDic.end()) Erase(it->second, p);
    if (auto it = audioTypeDic.find(p->aType); it != audioTypeDic.end()) Erase(it->second, p);
}

void AudioMgr::ForgetClip(const std::string& name)
{
    audioDic.erase(name);
}

MAudioSource* AudioMgr::GetAS(const std::string& name, PlayType type, AudioType aType)
{
    // Detach can leave an empty list behind, so finding the path is not enough to take its first
    // player.
    if (type == PlayType::OnlyOne)
        if (auto it = asDic.find(name); it != asDic.end() && !it->second.empty())
        {
            MAudioSource* p = it->second.front();
            // A fade from an earlier Stop must not silence the sound it is handed out for.
            p->fading = false;
            if (ke::AudioSource* s = p->mAS.Get()) s->SetVolume(GetVoice(p->aType));
            return p;
        }

    MAudioSource* p = nullptr;
    for (auto& candidate : asList)
        if (!candidate->IsPlay())
        {
            p = candidate.get();
            break;
        }
    if (p)
    {
        // Detach finds the lists through the old path and channel, so it has to run before they
        // are overwritten below.
        Detach(p);
        auto old = asDic.find(p->clipName);
        // The old clip is dropped once its last player moves on. If the path stays the same it is
        // kept, since Play has just fetched it.
        if (old != asDic.end() && old->second.empty() && p->clipName != name) ForgetClip(p->clipName);
    }
    else
    {
        auto made = std::make_unique<MAudioSource>();
        ke::AudioSource* s = gameObject()->AddComponent<ke::AudioSource>();
        s->playOnAwake = false;
        made->mAS = s;
        p = made.get();
        asList.push_back(std::move(made));
    }
    // A sound can end by itself in mid-fade, leaving the flag set on an idle player; Update would
    // then fade out and stop the new sound.
    p->fading = false;
    p->clipName = name;
    p->aType = aType;
    asDic[name].push_back(p);
    audioTypeDic[aType].push_back(p);
    if (ke::AudioSource* s = p->mAS.Get()) s->SetVolume(GetVoice(aType));
    return p;
}

const std::vector<MAudioSource*>* AudioMgr::GetAllAS(const std::string& name) const
{
    auto it = asDic.find(name);
    return it == asDic.end() ? nullptr : &it->second;
}

const std::vector<MAudioSource*>* AudioMgr::ChannelPlayers(AudioType aType) const
{
    auto it = audioTypeDic.find(aType);
    return it == audioTypeDic.end() ? nullptr : &it->second;
}

const AudioType* AudioMgr::ChannelOf(const std::string& name) const
{
    auto it = name2Type.find(name);
    return it == name2Type.end() ? nullptr : &it->second;
}

float AudioMgr::GetVoice(AudioType aType)
{
    // A channel's first query stores 1, which is why this method is not const.
    return voiceDic.try_emplace(aType, 1.0f).first->second;
}

void AudioMgr::SetVoice(AudioType aType, float v)
{
    voiceDic[aType] = v;
    if (auto it = audioTypeDic.find(aType); it != audioTypeDic.end())
        for (MAudioSource* p : it->second)
            if (p->IsPlay()) p->mAS->SetVolume(v);
}

void AudioMgr::ApplyMusicSwitch(bool isMusic)
{
    SetVoice(AudioType::back, isMusic ? 1.0f : 0.0f);
    SetVoice(AudioType::effect, isMusic ? 1.0f : 0.0f);
}

void AudioMgr::Play(const std::string& name, bool loop, PlayType type, AudioType aType)
{
    // Recorded before loading, so ChannelOf knows the path even if its clip fails to load.
    name2Type[name] = aType;
    ke::AssetHandle<ke::AudioClip> clip = GetAC(name);
    if (!clip) return;
    MAudioSource* p = GetAS(name, type, aType);
    ke::AudioSource* s = p->mAS.Get();
    if (!s) return;
    s->SetClip(clip);
    s->SetLoop(loop);
    if (type == PlayType::OnShot)
        s->PlayOneShot(clip);
    else
        s->Play();
}

void AudioMgr::Stop(const std::string& name, float Fadeout)
{
    const std::vector<MAudioSource*>* list = GetAllAS(name);
    if (!list) return;
    for (MAudioSource* p : *list)
    {
        if (!p->IsPlay()) continue;
        // Zero or less stops at once, which also keeps Update from dividing by zero.
        if (Fadeout <= 0)
        {
            p->fading = false;
            p->mAS->SetVolume(0);
            p->mAS->Stop();
            continue;
        }
        p->fading = true;
        p->fadeFrom = p->mAS->volume();
        p->fadeSeconds = Fadeout;
        p->fadeElapsed = 0;
    }
}

void AudioMgr::Update()
{
    const float dt = scene().time().deltaTime;
    for (auto& p : asList)
    {
        if (!p->fading) continue;
        ke::AudioSource* s = p->mAS.Get();
        if (!s)
        {
            p->fading = false;
            continue;
        }
        p->fadeElapsed += dt;
        // Linear fade: from volume 0.8 over 2 seconds, 0.5 seconds in gives k = 0.25 and volume
        // 0.6. The cap at 1 keeps a long frame from making the volume negative.
        float k = std::min(1.0f, p->fadeElapsed / p->fadeSeconds);
        s->SetVolume(p->fadeFrom * (1.0f - k));
        if (k >= 1.0f)
        {
            p->fading = false;
            s->Stop();
        }
    }
}

void AudioMgr::ClearNoUse()
{
    for (size_t i = 0; i < asList.size();)
    {
        MAudioSource* p = asList[i].get();
        // The first ten places are kept even when idle. The index advances only here, because
        // erasing moves the next player into the current place.
        if (i < kKeptPlayers || p->IsPlay())
        {
            ++i;
            continue;
        }
        if (ke::AudioSource* s = p->mAS.Get()) scene().Destroy(s);
        Detach(p);
        auto list = asDic.find(p->clipName);
        if (list != asDic.end() && list->second.empty()) ForgetClip(p->clipName);
        // This frees the player, so it comes after the last use of p.
        asList.erase(asList.begin() + std::ptrdiff_t(i));
    }
}

void AudioMgr::DestroyAll()
{
    audioDic.clear();
    asDic.clear();
    audioTypeDic.clear();
    name2Type.clear();
    asList.clear();
    scene().Destroy(gameObject());
}

// Also covers an object destroyed without DestroyAll; after DestroyAll the containers are already
// empty and clearing them again does nothing.
void AudioMgr::OnDestroy()
{
    audioDic.clear();
    asDic.clear();
    audioTypeDic.clear();
    asList.clear();
}

} // namespace ZevBasic::Common
