// FlyGold: flies coin objects from a screen point to another in two curved stages — first to a random
// point around the start, then to the end, each coin of a burst a little later than the one before.
// TFTool is the small stage framework it runs on: a TransformGroup plays an ordered list of stages
// (TransformState over TransformData) on one transform.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "framework/object_pool.h"
#include "framework/state_machine.h"

namespace ke
{
class Camera;
}

namespace kest
{

/// A curve through (time, value) keys, linear between them and flat past the ends.
struct FlyCurve
{
    std::vector<ke::Vec2> keys;

    float Evaluate(float t) const;
    /// 0 → 1 in a straight line.
    static FlyCurve Linear();
};

} // namespace kest

namespace TFTool
{

class TransformGroup;

/// One stage: Init when it starts, Handle each update (false when it has ended).
class TransformData
{
public:
    virtual ~TransformData() = default;
    virtual void Init(ke::Transform* tf) = 0;
    virtual bool Handle(ke::Transform* tf) = 0;
};

class TransformState : public ZevBasic::Common::StateBase<int>
{
public:
    TransformState(int id, TransformGroup* group, std::unique_ptr<TransformData> data);
    void OnEnter(int t = 0) override;
    void OnUpdate() override;

    std::unique_ptr<TransformData> data;

private:
    TransformGroup* group_;
};

class TransformGroup
{
public:
    ke::Ref<ke::Transform> m_TF;
    ZevBasic::Common::StateMachine<int> m_SM;
    int itemCount = 0;
    int cur = -1;
    /// Called after the last stage.
    std::function<void()> OnOver;

    /// Adds the next stage (numbered in order).
    void AddState(std::unique_ptr<TransformData> data);
    /// Enters the next stage, or calls OnOver after the last.
    void GoNext();
    void OnUpdate();
};

} // namespace TFTool

namespace kest
{

class FlyGold : public ke::Component
{
public:
    enum class ItemType : int
    {
        jin_gold = 0, ///< a gold coin
    };

    /// One coin's stage.
    struct TFData : TFTool::TransformData
    {
        bool noBegin = false; ///< begin where the coin is when the stage starts
        float time = 0;
        ke::Vec3 beginPos{}, endPos{};
        const FlyCurve* posAc = nullptr;
        const FlyCurve* offsetAc = nullptr;
        float startTime = 0;
        ke::Vec3 offsetDir{};

        void Init(ke::Transform* tf) override;
        bool Handle(ke::Transform* tf) override;
    };

    /// One coin in flight.
    struct TFGroup : TFTool::TransformGroup
    {
        bool IsOver = false;
        ItemType type = ItemType::jin_gold;
        bool isSound = false; ///< stored, not used
    };

    ke::Ref<ke::Camera> m_Camera; ///< screen/world conversions
    float scaleFactor = 7.5f;     ///< local scale of a flying coin
    ke::Rect range;               ///< around the start point (screen units): where the first stage ends
    float time = 0.5f;            ///< first stage, seconds
    FlyCurve posAc = FlyCurve::Linear(), offsetAc;
    float time1 = 0.5f; ///< second stage's base, seconds
    FlyCurve posAc1 = FlyCurve::Linear(), offsetAc1;
    std::vector<std::unique_ptr<TFGroup>> items;
    std::vector<std::string> path{"Game/Gold"}; ///< template per ItemType, under "Assets/KestGame/Resources/"
    float z = -3.4028235e38f;                   ///< screen depth; the lowest float until computed

    /// The instance (set when it is created).
    static FlyGold* Ins();
    static void Play(ke::Vec2 start, ke::Vec2 end, int count, ItemType type, bool isSound);
    static void Play_Random(ke::Vec2 start, ke::Vec2 end, int count, const std::vector<ItemType>& types);
    static void ClearPool();
    static void ReleaseAll();

    void Add(ke::Vec2 start, ke::Vec2 end, int count, ItemType type, bool isSound);
    void Release(TFGroup& item);
    float ScreenZ();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    ke::GameObject* Spawn(ItemType type);
    std::map<ItemType, std::unique_ptr<ZevBasic::Common::ObjectPool<ke::Ref<ke::GameObject>>>> pool_;
};

/// The name of an ItemType ("jin_gold").
const char* ItemTypeName(FlyGold::ItemType type);

} // namespace kest
