// UISimpleMsg: the toast screen on the top layer. Each message is an object made from `preSimpleMsg`
// (a background image with a text among its children), drawn from a pool; messages of one text queue
// up oldest first, and a request is dropped while `count` of that text are on screen.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/math.h"
#include "framework/object_pool.h"
#include "interfaces/simple_msg.h"
#include "ui/ui_base.h"

namespace kest
{

class UISimpleMsg : public ZevBasic::UI::UIBase, public ISimpleMsg
{
public:
    /// One message: a background image with a text among its children (set in the template).
    ke::AssetHandle<ke::Template> preSimpleMsg;
    /// The message objects now shown, per text, oldest first.
    std::map<std::string, std::deque<ke::Ref<ke::GameObject>>> simpleMsgDic;
    /// Spare message objects.
    ZevBasic::Common::ObjectPool<ke::Ref<ke::GameObject>> objectPools;

    ZevBasic::UI::UIType GetUIType() const override { return ZevBasic::UI::UIType::TopUI; }
    void Awake() override;

    /// Shows `msg` at `fontSize`; it rises to local y `YOffset` over `time` seconds and is removed.
    void ShowSimpleMsg(const std::string& msg, int fontSize, float YOffset, float time, int count) override;
    /// The message with its background in `imageColor`, jumping to (XOffset, YOffset), with the tip
    /// animation on the whole message; removed 1 s after it.
    void ShowSimpleMsgAinmainTwo(const std::string& msg, int fontSize, ke::Color imageColor, float XOffset,
                                 float YOffset, int count);
    /// The text in `fontColor`, jumping to y `YOffset`, with the tip animation on the text; removed 0.8 s
    /// after it.
    void ShowSimpleMsgAinmainTwo(const std::string& msg, int fontSize, ke::Color fontColor, float YOffset,
                                 int count);
    /// The text in `fontColor`, rising to y `YOffset` over 0.5 s; removed 3.3 s after it appeared.
    void ShowSimpleMsgAinmainThree(const std::string& msg, int fontSize, ke::Color fontColor, float YOffset,
                                   int count);
    /// Returns the oldest message of `msg` to the pool.
    void RemoveSimpleBox(const std::string& msg);
    /// The same after `delaytime` seconds.
    void RemoveSimpleBox(float delaytime, const std::string& msg);
    /// A message object from the pool under `parnet` at local zero, scale 1, active; null when the
    /// template gives none.
    ke::GameObject* SpawnObject(ke::Transform* parnet);
    /// Returns a message object to the pool (deactivated).
    void RecycleObject(ke::GameObject* desObj);

    /// How many messages of `msg` are on screen.
    size_t ShownCount(const std::string& msg) const;

private:
    /// The shared start of every Show: the gate, then a pooled object with `msg` at `fontSize`, queued.
    ke::GameObject* Spawn(const std::string& msg, int fontSize, int count);
};

/// The tip animation: the scale goes to 1.5 over 0.1 s, to 0.4 over 0.3 s, then to 1 over 0.8 s;
/// `done` runs at its end.
void PlayTipTextAnimTwo(ke::Transform* target, std::function<void()> done);

} // namespace kest
