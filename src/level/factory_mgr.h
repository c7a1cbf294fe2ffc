// FactoryMgr: the main-mode level's pool of effect objects, by resource path.
#pragma once

#include "framework/mono_factory_base.h"
#include "level/parsystem_res.h"

namespace kest
{

struct FactoryMgr
{
    explicit FactoryMgr(ke::AssetLoader* assets) : ParsystemResFactory(assets) {}

    /// Effects pooled per resource path (1000 spare objects per path at most).
    ZevBasic::Common::MonoFactoryBase<ParsystemRes> ParsystemResFactory;

    /// Destroys every pooled effect and every effect the pool has handed out.
    void ClearAll() { ParsystemResFactory.ClearAll(); }
};

} // namespace kest
