// MonoFactoryBase<T>: scene components made from templates by resource path, pooled per path.
//
//   MonoFactoryBase<ParsystemRes> effects(&game.Service<ke::AssetLoader>());
//   ParsystemRes* fx = effects.SpawnObject("Assets/.../Boom.prefab", pos);
//   ...
//   effects.Recycle(fx->ResPath, fx);
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "framework/pool_manager.h"
#include "framework/res_mono_base.h"
#include "framework/type_name.h"

namespace ZevBasic::Common
{

template <class T>
requires std::is_base_of_v<ResMonoBase, T>
class MonoFactoryBase
{
public:
    using Pools = PoolManager<std::string, ke::Ref<T>>;

    /// Spare objects kept per resource path.
    static constexpr int kMaxSparePerPath = 1000;

    /// Objects are made through `assets` (the game instance's loader).
    explicit MonoFactoryBase(ke::AssetLoader* loader) : assets(loader)
    {
        m_PoolManager =
            std::make_unique<Pools>([this](const std::string& key, std::function<void(ke::Ref<T>)> action)
                                    { ObjectCreatFunc(key, action); },
                                    &MonoFactoryBase::ObjectDestroyFunc);
        m_PoolManager->SetMaxLimit(kMaxSparePerPath);
    }
    MonoFactoryBase(const MonoFactoryBase&) = delete;
    MonoFactoryBase& operator=(const MonoFactoryBase&) = delete;

    /// Loads the template at `key` and delivers the T on its instance's root. A template that does not
    /// load delivers nothing; one without a T is destroyed again and logged.
    void ObjectCreatFunc(const std::string& key, const std::function<void(ke::Ref<T>)>& action)
    {
        if (!assets) return;
        ke::AssetHandle<ke::Template> tmpl = assets->Load<ke::Template>(key);
        if (!tmpl) return;
        ke::GameObject* go = ke::Instantiate(tmpl);
        if (!go) return;
        T* c = go->GetComponent<T>();
        if (!c)
        {
            ke::LogError(
                ke::Str(key, ": the template's root has no ", ShortTypeName(typeid(T)), " component"));
            go->scene().Destroy(go);
            return;
        }
        if (action) action(ke::Ref<T>(c));
    }

    /// Destroys the object of `obj` (nothing when it is already gone).
    static void ObjectDestroyFunc(const std::string&, ke::Ref<T> obj)
    {
        if (T* c = obj.Get()) c->scene().Destroy(c->gameObject());
    }

    /// A spare or new object of `path`, activated and listed, with ResPath set; null when none can be
    /// made.
    T* SpawnObject(const std::string& path)
    {
        if (!m_PoolManager) return nullptr;
        T* c = nullptr;
        // Spare objects can die while pooled (with the level they were parented to): pass over them.
        for (;;)
        {
            bool hadSpare = m_PoolManager->Count(path) > 0;
            c = m_PoolManager->Get(path).Get();
            if (c || !hadSpare) break;
        }
        if (!c) return nullptr;
        c->ResPath = path;
        c->gameObject()->SetActive(true);
        ObjectList.push_back(ke::Ref<T>(c));
        ActiveList.push_back(ke::Ref<T>(c));
        return c;
    }

    /// As SpawnObject, placed at `position` (world).
    T* SpawnObject(const std::string& path, const ke::Vec3& position)
    {
        T* c = SpawnObject(path);
        if (!c) return nullptr;
        c->transform()->SetPosition(position);
        c->gameObject()->SetActive(true);
        return c;
    }

    /// Takes an object back: it leaves both lists and is deactivated, then goes to the pool of `path`
    /// (which destroys it when the pool is full).
    void Recycle(const std::string& path, const ke::Ref<T>& aIBase)
    {
        Unlist(aIBase);
        T* c = aIBase.Get();
        if (!c) return;
        c->gameObject()->SetActive(false);
        if (m_PoolManager)
            m_PoolManager->Add(path, aIBase);
        else
            ObjectDestroyFunc(path, aIBase);
    }

    /// Destroys every spare object and every object still handed out; both lists end empty.
    void ClearAll()
    {
        if (m_PoolManager) m_PoolManager->ClearAll();
        std::vector<ke::Ref<T>> out;
        out.swap(ObjectList);
        ActiveList.clear();
        for (auto& r : out) ObjectDestroyFunc({}, r);
    }

    /// Forgets the asset loader (the game's service, which lives on), clears every pool and drops the
    /// pool manager: nothing can be spawned afterwards.
    void Destroy()
    {
        assets = nullptr;
        if (!m_PoolManager) return;
        std::unique_ptr<Pools> pm = std::move(m_PoolManager);
        pm->ClearAll();
    }

    ke::AssetLoader* assets = nullptr;
    std::unique_ptr<Pools> m_PoolManager;
    /// Every object handed out and not yet recycled.
    std::vector<ke::Ref<T>> ObjectList;
    /// The same objects, kept in step with ObjectList.
    std::vector<ke::Ref<T>> ActiveList;

private:
    void Unlist(const ke::Ref<T>& r)
    {
        std::erase(ObjectList, r);
        std::erase(ActiveList, r);
    }
};

} // namespace ZevBasic::Common
