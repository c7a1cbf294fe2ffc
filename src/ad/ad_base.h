// ADBase: one ad unit of a network — its load/play state machine, the reload after a close, the load
// time-out and the statistics hooks. Back ends (admob_*.h, audience_network_*.h) subclass the kinds in
// ad_kinds.h and only translate the network's calls and notifications.
//
// Every operation runs on the main thread. A back end's network handlers run on the network's thread
// and only post to the main thread (MainThread()); the unit operations then run there.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ad/ad_config.h"
#include "ad/ad_types.h"
#include "ad/dalay_do.h"
#include "engine/ui/ui_event.h"

namespace ZevBasic::AD
{

class ADMgr;

enum class LoadStateTypt : int
{
    NoFile = 0,
    Loading = 1,
    LoadOver = 2,
};

enum class PlayStateTypt : int
{
    NoPlay = 0,
    Playing = 1,
};

/// Real seconds since start-up of the game on this thread (0 with none).
double RealNow();

class ADBase : public std::enable_shared_from_this<ADBase>
{
public:
    /// Seconds after which a load that never answered is abandoned.
    static constexpr double LoadOutTime = 600;

    virtual ~ADBase() = default;

    std::unique_ptr<DalayDo> dalaydo;                        ///< made when the manager loads the unit
    ke::UiEvent<const std::string&> OnResult;                ///< end of a play (main thread)
    ke::UiEvent<ADBase*, const std::string&> OnLoadOverCall; ///< end of a load
    ADMgr* m_mgr = nullptr;                                  ///< owning manager; null once unloaded
    ADConfig::ADStruct* m_cfg = nullptr;                     ///< this unit's configuration entry
    LoadStateTypt loadstate = LoadStateTypt::NoFile;
    PlayStateTypt playstate = PlayStateTypt::NoPlay;
    double loadTimer = 0; ///< real time at which a load is abandoned
    AD::ADType ADType = AD::ADType::None;
    bool clear = false; ///< asks the manager to unload the unit

    /// The entry's ad unit id.
    std::string Id() const { return m_cfg ? m_cfg->adUnitId : std::string(); }
    bool CanPlay() const { return loadstate == LoadStateTypt::LoadOver; }
    bool IsPlaying() const { return playstate == PlayStateTypt::Playing; }

    /// Made by the manager: the delayed actions, then OnLoadBefore.
    virtual void OnLoad();
    virtual void OnLoadBefore() {}
    /// Every frame through the manager: due delayed actions, the load time-out.
    virtual void OnUpdate();
    /// The manager unloads the unit: its entry is free again (back ends destroy their network objects).
    virtual void OnUnLoad();
    virtual void LoadInner() {}
    virtual void PlayInner() {}
    /// The network's answer to a load (empty error: an ad is ready).
    virtual void OnLoadOver(const std::string& error);
    virtual void OnClose();
    virtual void OnShow() {}
    virtual void OnShowFail(const std::string& error);

    /// Starts a load (NoFile), answers at once (LoadOver) or waits for the load running (Loading).
    void Load();
    /// Shows the loaded ad; does nothing unless loaded.
    void Play();
    void Unload() { clear = true; }
    void Init(AD::ADType type) { ADType = type; }

    /// Runs an action on the main thread with this unit, if the unit still exists then.
    using MainPost = std::function<void(std::function<void(ADBase&)>)>;

protected:
    /// The end of a play: statistic 3 on success, then OnResult on the main thread.
    void SendResult(const std::string& error);
    void SendStatistic(int stage);
    /// A poster any thread may call (made on the main thread; network handlers capture it).
    MainPost MainThread();
};

} // namespace ZevBasic::AD
