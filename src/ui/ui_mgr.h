// UIMgr: the window manager. Opens screens by the resource path of their template on one of the nine
// layers (by the screen's UIType), gives every open screen a 64-bit identifier, finds open screens by
// path, and closes one or all of them.
//
// The scene must hold an object "Canvas" (a rect transform with a canvas and a canvas scaler) with a
// child "Main"; the manager makes the layer containers under "Main" when it is built.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "ui/ui_base.h"
#include "ui/ui_type.h"

namespace ke
{
class AssetLoader;
class Camera;
class Game;
class Template;
template <class T>
class AssetHandle;
class Canvas;
class GameObject;
class RectTransform;
class Scene;
class Transform;
} // namespace ke

namespace ZevBasic::Common
{
class AudioMgr;
}

namespace ZevBasic::UI
{

class UIMgr
{
public:
    /// The largest identifier; the one after it is 0.
    static constexpr int64_t kLastGUID = 9223372036854775806;

    /// Builds the manager over the current game's scene: finds "Canvas" (else logs "UIRoot not found"
    /// and stays unusable), applies the canvas scaler rule (a screen wider than 16:9 matches the
    /// height) and makes the layer containers under "Canvas/Main". Clicks sound through `audio`.
    explicit UIMgr(ke::AssetLoader& assets, Common::AudioMgr* audio = nullptr);
    ~UIMgr();
    UIMgr(const UIMgr&) = delete;
    UIMgr& operator=(const UIMgr&) = delete;

    /// False when the scene had no "Canvas" or no "Canvas/Main": nothing can be opened.
    bool usable() const { return usable_; }

    ke::Ref<ke::Camera> UICamera;           ///< the scene's main camera when the manager was built
    ke::Ref<ke::RectTransform> CanvasTrans; ///< the root canvas object "Canvas"
    ke::Ref<ke::Canvas> Canvas;             ///< its canvas

    // [SECTION] Opening
    /// Opens the screen of `uiPath`: with `onlyOne` an open screen of that path is re-activated and
    /// returned; else a pooled one is shown again; else the template is instantiated on its layer.
    /// Returns the screen's object, or null when the template does not load.
    ke::GameObject* CreateUIByPath(std::string_view uiPath, bool onlyOne);
    /// As CreateUIByPath, returning the screen's component as a T (null when it is not one).
    template <class T>
    T* CreateUIByPath(std::string_view uiPath, bool onlyOne)
    {
        ke::GameObject* go = CreateUIByPath(uiPath, onlyOne);
        return go ? dynamic_cast<T*>(ScreenOf(go)) : nullptr;
    }

    /// As CreateUIByPath through an asynchronous load: the template is read on a worker and the screen
    /// made on the main thread at the start of a later frame; `act` (may be null) then receives its
    /// object, or null when the template does not load. An open or pooled screen is handed over at
    /// once. Requests for a path whose load is under way wait for that load and share its screen.
    void CreateUIByPathAsync(std::string_view uiPath, std::function<void(ke::GameObject*)> act, bool onlyOne);
    /// The typed form: `act` receives the screen's component as a T (null when it is not one).
    template <class T>
    void CreateUIByPathAsync(std::string_view uiPath, std::function<void(T*)> act, bool onlyOne)
    {
        std::function<void(ke::GameObject*)> untyped;
        if (act)
            untyped = [act = std::move(act)](ke::GameObject* go) mutable
            {
                // Called once: the wrapper lets go of `act` as it calls it.
                std::function<void(T*)> call = std::move(act);
                call(go ? dynamic_cast<T*>(ScreenOf(go)) : nullptr);
            };
        CreateUIByPathAsyncEx(uiPath, std::move(untyped), onlyOne);
    }
    void CreateUIByPathAsyncEx(std::string_view uiPath, std::function<void(ke::GameObject*)> act,
                               bool onlyOne);
    /// Whether an asynchronous load of `uiPath` is under way.
    bool IsLoading(std::string_view uiPath) const { return loadStateDic.contains(uiPath); }

    // [SECTION] Finding and closing
    /// The first open screen (in identifier order) whose path is `uiPath`; destroyed screens are
    /// skipped. Null when none.
    UIBase* GetUIByPath(std::string_view uiPath) const;
    /// Closes the open screen `uiGUID`: OnClose, then destroyed (CloseType 0 or `force`) or deactivated
    /// and pooled (CloseType 1). The identifier is forgotten in every case; an unknown one does nothing.
    void Close(int64_t uiGUID, bool force);
    /// Closes every screen open when the call starts (a screen opened by an OnClose stays open).
    void CloseAll(bool force);
    /// Closes the open screen of `uiPath` when there is one; true when it closed one.
    bool CloseByPath(std::string_view uiPath, bool force = false);

    // [SECTION] Layers and identifiers
    /// The container of a layer, or null for a value without one.
    ke::Transform* GetUIParent(UIType type) const;
    /// The next identifier: 0 after kLastGUID, else the last one + 1 (the first screen gets 1).
    int64_t GetNextGUID();
    /// Puts a screen's rectangle under `parent` with local scale 1 and anchored position zero; with
    /// `matchParent` it also fills the parent (both corner offsets zero).
    static void SetUIParent(ke::RectTransform* uiRect, ke::Transform* parent, bool matchParent);
    /// Registers `obj` as an open screen: its UIBase (a plain one is added when it has none) goes on its
    /// layer with a new identifier and this manager. The screen is held out of the drawing until its
    /// components have started (UIShowGate). Returns the screen.
    UIBase* HandleUI(ke::GameObject* obj);

    /// The audio manager clicks play through, or null.
    Common::AudioMgr* Audio() const;
    /// The open screens by identifier.
    const std::map<int64_t, ke::Ref<UIBase>>& openScreens() const { return m_UIOpening; }
    /// Closed screens kept for their paths (CloseType 1).
    size_t PooledCount(std::string_view uiPath) const;

    int64_t m_nextGUID = 0; ///< the last identifier issued
    /// The callbacks waiting for the asynchronous load of each path, in the order they were added.
    std::map<std::string, std::vector<std::function<void(ke::GameObject*)>>, std::less<>> loadActionDic;
    /// The paths whose asynchronous load is under way.
    std::map<std::string, bool, std::less<>> loadStateDic;

private:
    static UIBase* ScreenOf(ke::GameObject* go);
    /// An open screen (onlyOne) or a pooled one, shown again; false when there is none.
    bool JudgeCacheAndShow(std::string_view uiPath, bool onlyOne, UIBase*& ui);
    void InitUIType(ke::Transform* main);
    void AddLoadAction(std::string_view uiPath, std::function<void(ke::GameObject*)> act);
    /// The end of the asynchronous load of `uiPath` (on the main thread).
    void OnAsyncLoaded(const std::string& uiPath, const ke::AssetHandle<ke::Template>& tmpl);

    ke::AssetLoader& assets_;
    ke::Scene* scene_ = nullptr;
    ke::Game* game_ = nullptr;
    int loadHook_ = 0; ///< the frame hook that finishes asynchronous loads
    ke::Ref<Common::AudioMgr> audio_;
    bool usable_ = false;
    std::map<UIType, ke::Ref<ke::Transform>> m_UIParentCache;
    std::map<int64_t, ke::Ref<UIBase>> m_UIOpening;
    std::map<std::string, std::vector<ke::Ref<UIBase>>, std::less<>> m_UIClose;
};

/// Registers UIBase and CusUIBase (their template fields) once per process, with the engine types they
/// need. Screens registered later take CusUIBase's fields with `Inherit<CusUIBase>()`.
void RegisterUiManagerTypes();

} // namespace ZevBasic::UI
