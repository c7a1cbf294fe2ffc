/*
 * Opens, reuses and closes screens on layers under the scene's Canvas. A request first tries
 * JudgeCacheAndShow for an open or pooled screen. Otherwise the template is loaded, directly or
 * through an async load shared by the requests waiting for that path, and HandleUI places the new
 * screen on its layer and enters it in m_UIOpening under a fresh GUID. Close takes it out again,
 * to be destroyed or kept in m_UIClose. Opening works only if the constructor found its root and
 * set usable_.
 */
#include "ui/ui_mgr.h"

#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "framework/audio/audio_mgr.h"
#include "ui/ui_show_gate.h"

namespace ZevBasic::UI
{

namespace
{

constexpr int kUILayer = 5;
constexpr float kWideScreen = 1.7777778f; // 16:9

} // namespace

const char* UITypeName(UIType type)
{
    switch (type)
    {
    case UIType::HUDUI:
        return "HUDUI";
    case UIType::SceneBack:
        return "SceneBack";
    case UIType::SceneUI:
        return "SceneUI";
    case UIType::WindowUI:
        return "WindowUI";
    case UIType::WarningUI:
        return "WarningUI";
    case UIType::BannerUI:
        return "BannerUI";
    case UIType::LoadingUI:
        return "LoadingUI";
    case UIType::DisplayUI:
        return "DisplayUI";
    case UIType::TopUI:
        return "TopUI";
    }
    return "";
}

// [SECTION] Construction

UIMgr::UIMgr(ke::AssetLoader& assets, Common::AudioMgr* audio) : assets_(assets), audio_(audio)
{
    // Each early return below leaves usable_ false; the opening methods then log an error and
    // answer null instead of touching a missing root.
    ke::Game* game = ke::Game::Current();
    if (!game)
    {
        ke::LogError("UIMgr: no game instance runs on this thread");
        return;
    }
    scene_ = &game->scene;
    game_ = game;
    ke::GameObject* root = scene_->Find("Canvas");
    ke::RectTransform* rect = root ? ke::AsRect(root->transform()) : nullptr;
    if (!rect)
    {
        ke::LogError("UIRoot not found");
        return;
    }
    CanvasTrans = rect;
    Canvas = root->GetComponent<ke::Canvas>();
    UICamera = ke::Camera::main();

    if (auto* scaler = root->GetComponent<ke::CanvasScaler>())
    {
        ke::Vec2 screen = game->Service<ke::UiSystem>().screenSize();
        // A screen wider than 16:9 scales by its height: 2400x1080 gives 2.22 and switches,
        // 1024x768 gives 1.33 and keeps the scaler's own setting. The test of y avoids a division
        // by zero.
        if (screen.y > 0 && screen.x / screen.y > kWideScreen) scaler->matchWidthOrHeight = 1;
    }

    ke::Transform* main = rect->Find("Main");
    if (!main)
    {
        ke::LogError("UIRoot has no child \"Main\" for the screen layers");
        return;
    }
    InitUIType(main);
    usable_ = true;
}

UIMgr::~UIMgr()
{
    // The hook's lambda holds `this`, so it must not outlive the manager.
    if (game_ && loadHook_) game_->RemoveHook(loadHook_);
}

// Makes one layer per entry of kUITypes, in that order, each stretched over the whole of Main. The
// order also sets the depth: z is 200 for the first, 100 for the second, 0 for the third, and 100
// less for each one after.
void UIMgr::InitUIType(ke::Transform* main)
{
    int k = 0;
    for (UIType type : kUITypes)
    {
        ke::GameObject* go = scene_->CreateObject(UITypeName(type), main);
        go->SetLayer(kUILayer);
        auto* rt = go->AddComponent<ke::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({0, 0});
        rt->SetLocalScale({1, 1, 1});
        rt->SetAnchoredPosition3D({0, 0, 200.0f - 100.0f * float(k)});
        // From SceneUI up a layer draws as a canvas of its own. Hits need no extra component here:
        // every raycast target of a canvas receives touches.
        if (static_cast<int>(type) >= static_cast<int>(UIType::SceneUI))
        {
            auto* c = go->AddComponent<ke::Canvas>();
            c->overrideSorting = true;
            c->sortingOrder = type == UIType::SceneUI ? 0 : static_cast<int>(type);
        }
        m_UIParentCache[type] = rt;
        ++k;
    }
}

// [SECTION] Opening

UIBase* UIMgr::ScreenOf(ke::GameObject* go)
{
    return go ? go->GetComponent<UIBase>() : nullptr;
}

ke::GameObject* UIMgr::CreateUIByPath(std::string_view uiPath, bool onlyOne)
{
    if (!usable_)
    {
        ke::LogError(ke::Str("UIMgr: no UI root to open ", uiPath, " on"));
        return nullptr;
    }
    UIBase* shown = nullptr;
    if (JudgeCacheAndShow(uiPath, onlyOne, shown)) return shown->gameObject();

    ke::AssetHandle<ke::Template> tmpl = assets_.Load<ke::Template>(uiPath);
    if (!tmpl) return nullptr;
    ke::GameObject* obj = ke::Instantiate(tmpl); // keeps the template loaded while it lives
    if (!obj) return nullptr;
    UIBase* ui = HandleUI(obj);
    // Set after HandleUI but before anyone gets the object, since GetUIByPath and the pool both
    // find a screen by this path. A pooled screen keeps the path from its first opening.
    ui->UIPath = std::string(uiPath);
    return obj;
}

void UIMgr::CreateUIByPathAsync(std::string_view uiPath, std::function<void(ke::GameObject*)> act,
                                bool onlyOne)
{
    CreateUIByPathAsyncEx(uiPath, std::move(act), onlyOne);
}

// The callback may run before this returns: with null when there is no root, or with the screen
// when one is reused. Otherwise it waits for the load.
void UIMgr::CreateUIByPathAsyncEx(std::string_view uiPath, std::function<void(ke::GameObject*)> act,
                                  bool onlyOne)
{
    if (!usable_)
    {
        ke::LogError(ke::Str("UIMgr: no UI root to open ", uiPath, " on"));
        if (act) act(nullptr);
        return;
    }
    UIBase* shown = nullptr;
    if (JudgeCacheAndShow(uiPath, onlyOne, shown))
    {
        if (act) act(shown->gameObject());
        return;
    }
    // Queued before the test for a running load, so a later request can simply join. Two requests
    // for one path during a load give one screen, and both callbacks receive it, even with onlyOne
    // false.
    AddLoadAction(uiPath, std::move(act));
    if (loadStateDic.contains(uiPath)) return; // the load under way serves this request too
    loadStateDic[std::string(uiPath)] = true;
    if (!loadHook_)
    {
        // Loads finish at the start of a frame. Headless runs wait for the read, so that a load always
        // finishes in the frame after its request and every run stays the same.
        ke::Game* game = game_;
        loadHook_ =
            game->AddHook(ke::Phase::Input, [this, game] { assets_.FinishAsyncLoads(game->headless()); });
    }
    assets_.LoadAsync<ke::Template>(uiPath, [this, path = std::string(uiPath)](
                                                ke::AssetHandle<ke::Template> t) { OnAsyncLoaded(path, t); });
}

void UIMgr::AddLoadAction(std::string_view uiPath, std::function<void(ke::GameObject*)> act)
{
    // A request without a callback queues nothing, but its load still runs and the screen still
    // opens.
    if (!act) return;
    auto it = loadActionDic.find(uiPath);
    if (it == loadActionDic.end())
        it = loadActionDic.emplace(std::string(uiPath), std::vector<std::function<void(ke::GameObject*)>>{})
                 .first;
    it->second.push_back(std::move(act));
}

void UIMgr::OnAsyncLoaded(const std::string& uiPath, const ke::AssetHandle<ke::Template>& tmpl)
{
    ke::GameObject* obj = tmpl ? ke::Instantiate(tmpl) : nullptr;
    if (obj)
    {
        UIBase* ui = HandleUI(obj);
        ui->UIPath = uiPath;
    }
    // A template that does not load still answers every request, with null, and a later request
    // starts a new load.
    loadStateDic.erase(uiPath);
    auto it = loadActionDic.find(uiPath);
    if (it == loadActionDic.end()) return;
    // The callbacks are moved out and the entry erased before they run, because one of them may
    // request the same path again and change the map.
    std::vector<std::function<void(ke::GameObject*)>> acts = std::move(it->second);
    loadActionDic.erase(it);
    // A callback may destroy the screen; the Ref then gives null to those after it instead of a
    // dangling pointer.
    ke::Ref<ke::GameObject> ref(obj);
    for (auto& act : acts) act(ref.Get());
}

// With onlyOne an open screen of the path is preferred and keeps its GUID. Otherwise, or when none
// is open, the most recently pooled one returns through HandleUI with a new GUID. False means that
// the caller has to load.
bool UIMgr::JudgeCacheAndShow(std::string_view uiPath, bool onlyOne, UIBase*& ui)
{
    ui = nullptr;
    if (onlyOne)
    {
        ui = GetUIByPath(uiPath);
        if (ui)
        {
            ui->gameObject()->SetActive(true);
            return true;
        }
    }
    auto it = m_UIClose.find(uiPath);
    if (it == m_UIClose.end()) return false;
    std::vector<ke::Ref<UIBase>>& pool = it->second;
    while (!pool.empty())
    {
        UIBase* pooled = pool.back().Get();
        pool.pop_back();
        if (!pooled) continue; // destroyed while pooled
        ui = HandleUI(pooled->gameObject());
        ui->gameObject()->SetActive(true);
        return true;
    }
    return false;
}

UIBase* UIMgr::HandleUI(ke::GameObject* obj)
{
    UIBase* ui = obj->GetComponent<UIBase>();
    // A template without a screen component gets a plain UIBase, and with it the defaults: the
    // WindowUI layer and destruction on close.
    if (!ui) ui = obj->AddComponent<UIBase>();
    ke::Transform* parent = GetUIParent(ui->GetUIType());
    if (ke::RectTransform* rect = ke::AsRect(obj->transform()))
        SetUIParent(rect, parent, true);
    else
    {
        ke::LogError(ke::Str("UIMgr: screen ", obj->name(), " has no RectTransform on its root"));
        obj->transform()->SetParent(parent, false);
        obj->transform()->SetLocalScale({1, 1, 1});
        obj->transform()->SetLocalPosition({});
    }
    ui->GUID = GetNextGUID();
    m_UIOpening[ui->GUID] = ui;
    ui->Init(this);
    // Not drawn before its start-up has filled it.
    if (UIShowGate* gate = obj->GetComponent<UIShowGate>())
        gate->Hold();
    else
        obj->AddComponent<UIShowGate>();
    return ui;
}

void UIMgr::SetUIParent(ke::RectTransform* uiRect, ke::Transform* parent, bool matchParent)
{
    if (!uiRect) return;
    uiRect->SetParent(parent, false);
    uiRect->SetLocalScale({1, 1, 1});
    if (matchParent)
    {
        uiRect->SetOffsetMin({0, 0});
        uiRect->SetOffsetMax({0, 0});
    }
    uiRect->SetAnchoredPosition3D({0, 0, 0});
}

// [SECTION] Finding and closing

UIBase* UIMgr::GetUIByPath(std::string_view uiPath) const
{
    // If the path is open several times, the first in the map's order is returned.
    for (auto& [guid, ref] : m_UIOpening)
        if (UIBase* ui = ref.Get(); ui && ui->UIPath == uiPath) return ui;
    return nullptr;
}

// An unknown GUID does nothing, so closing a screen twice is harmless. `force` destroys even a
// screen that asks to be pooled.
void UIMgr::Close(int64_t uiGUID, bool force)
{
    auto it = m_UIOpening.find(uiGUID);
    if (it == m_UIOpening.end()) return;
    // A copy, because OnClose may open or close other screens and change the map under the
    // iterator. For the same reason the entry is erased by key at the end, and until then
    // GetUIByPath can still find the closing screen.
    ke::Ref<UIBase> ref = it->second;
    if (UIBase* ui = ref.Get())
    {
        ui->OnClose();
        // OnClose may have destroyed it, or opened and closed other screens.
        if ((ui = ref.Get()))
        {
            if (ui->CloseType() == 0 || force)
                scene_->Destroy(ui->gameObject());
            else if (ui->CloseType() == 1)
            {
                ui->gameObject()->SetActive(false);
                m_UIClose[ui->UIPath].push_back(ref);
            }
        }
    }
    m_UIOpening.erase(uiGUID);
}

void UIMgr::CloseAll(bool force)
{
    // The GUIDs are copied first, since Close erases from the map being walked. A screen already
    // closed by another's OnClose is skipped, and one opened during the pass stays open.
    std::vector<int64_t> keys;
    keys.reserve(m_UIOpening.size());
    for (auto& [guid, ref] : m_UIOpening) keys.push_back(guid);
    for (int64_t guid : keys) Close(guid, force);
}

// Closes a single screen of the path, even if several are open.
bool UIMgr::CloseByPath(std::string_view uiPath, bool force)
{
    UIBase* ui = GetUIByPath(uiPath);
    if (!ui) return false;
    Close(ui->GUID, force);
    return true;
}

// [SECTION] Layers and identifiers

ke::Transform* UIMgr::GetUIParent(UIType type) const
{
    auto it = m_UIParentCache.find(type);
    return it == m_UIParentCache.end() ? nullptr : it->second.Get();
}

int64_t UIMgr::GetNextGUID()
{
    // After kLastGUID the count starts again at 0; otherwise it goes up by one, as from 7 to 8.
    m_nextGUID = m_nextGUID == kLastGUID ? 0 : m_nextGUID + 1;
    return m_nextGUID;
}

Common::AudioMgr* UIMgr::Audio() const
{
    return audio_.Get();
}

size_t UIMgr::PooledCount(std::string_view uiPath) const
{
    auto it = m_UIClose.find(uiPath);
    if (it == m_UIClose.end()) return 0;
    size_t n = 0;
    // Screens destroyed while pooled leave empty references behind until JudgeCacheAndShow drops
    // them, so only live ones are counted.
    for (auto& r : it->second) n += r ? 1 : 0;
    return n;
}

} // namespace ZevBasic::UI
