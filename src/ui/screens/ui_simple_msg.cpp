/*
 * Shows short messages and takes them away again after a time. Each Show call goes through Spawn,
 * which refuses when enough messages of that text are up, and otherwise takes an object from the
 * pool, writes the text and queues it in simpleMsgDic. The Show call then starts its own movement
 * or scaling; the end of that, or a fixed wait, leads to RemoveSimpleBox, which pops the front of
 * the queue and hands the object back to the pool. Callbacks hold a Ref to the screen and check
 * it, since they may run after the screen is gone.
 */
#include "ui/screens/ui_simple_msg.h"

#include "engine/core/game.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/mono_behavier_ex.h"

namespace kest
{

namespace tw = ke::tween;

// The steps run one after another, 0.1 + 0.3 + 0.8 = 1.2 s in all, so a removal that then waits 1
// s comes 2.2 s after the start.
void PlayTipTextAnimTwo(ke::Transform* target, std::function<void()> done)
{
    tw::Sequence s = tw::NewSequence(target);
    s.Append(tw::Scale(target, 1.5f, 0.1f))
        .Append(tw::Scale(target, 0.4f, 0.3f))
        .Append(tw::Scale(target, 1.0f, 0.8f));
    if (done) s.OnComplete(std::move(done));
}

void UISimpleMsg::Awake()
{
    ke::Ref<UISimpleMsg> self(this);
    // Runs when the pool has no spare to give. Without a template it delivers an empty Ref, which
    // SpawnObject reads as failure.
    objectPools.creatFun = [self](auto deliver)
    {
        UISimpleMsg* s = self.Get();
        if (!s || !s->preSimpleMsg)
        {
            ke::LogError("UISimpleMsg: no message template (preSimpleMsg); the message is not shown");
            deliver({});
            return;
        }
        deliver(ke::Ref<ke::GameObject>(ke::Instantiate(s->preSimpleMsg, s->transform())));
    };
}

ke::GameObject* UISimpleMsg::SpawnObject(ke::Transform* parnet)
{
    ke::GameObject* go = nullptr;
    // Spares destroyed with their parent come back empty; pass over them.
    while (!go)
    {
        // Counted before Get, which changes the count: an empty result with a spare present was a
        // destroyed spare, so the loop tries the next; an empty result without one means creation
        // failed, and looping on would never end.
        bool spare = objectPools.Count() > 0;
        go = objectPools.Get().Get();
        if (!go && !spare) return nullptr;
    }
    // A reused object still carries the position and scale its last animation left, so both are
    // reset.
    go->transform()->SetParent(parnet, false);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    go->SetActive(true);
    return go;
}

void UISimpleMsg::RecycleObject(ke::GameObject* desObj)
{
    if (!desObj) return;
    // A tween left running would go on moving the object after it is handed out for another
    // message.
    tw::Kill(desObj->transform());
    desObj->SetActive(false);
    objectPools.Add(ke::Ref<ke::GameObject>(desObj));
}

size_t UISimpleMsg::ShownCount(const std::string& msg) const
{
    auto it = simpleMsgDic.find(msg);
    return it == simpleMsgDic.end() ? 0 : it->second.size();
}

ke::GameObject* UISimpleMsg::Spawn(const std::string& msg, int fontSize, int count)
{
    std::deque<ke::Ref<ke::GameObject>>& queue = simpleMsgDic[msg];
    // With `count` 2, a third request for the same text is refused until one is removed; 0 or less
    // refuses all.
    if (int(queue.size()) >= count) return nullptr;
    ke::GameObject* go = SpawnObject(transform());
    if (!go) return nullptr;
    if (ke::Text* text = go->GetComponentInChildren<ke::Text>(true))
    {
        text->text = msg;
        text->fontSize = fontSize;
    }
    queue.push_back(ke::Ref<ke::GameObject>(go));
    return go;
}

void UISimpleMsg::ShowSimpleMsg(const std::string& msg, int fontSize, float YOffset, float time, int count)
{
    ke::GameObject* go = Spawn(msg, fontSize, count);
    if (!go) return;
    ke::Ref<UISimpleMsg> self(this);
    tw::LocalMoveY(go->transform(), YOffset, time)
        .OnComplete(
            [self, msg]
            {
                if (UISimpleMsg* s = self.Get()) s->RemoveSimpleBox(msg);
            });
}

void UISimpleMsg::ShowSimpleMsgAinmainTwo(const std::string& msg, int fontSize, ke::Color imageColor,
                                          float XOffset, float YOffset, int count)
{
    ke::GameObject* go = Spawn(msg, fontSize, count);
    if (!go) return;
    if (auto* image = go->GetComponent<ke::Image>()) image->color = imageColor;
    go->transform()->SetLocalPosition({XOffset, YOffset, 0});
    ke::Ref<UISimpleMsg> self(this);
    PlayTipTextAnimTwo(go->transform(),
                       [self, msg]
                       {
                           if (UISimpleMsg* s = self.Get()) s->RemoveSimpleBox(1.0f, msg);
                       });
}

void UISimpleMsg::ShowSimpleMsgAinmainTwo(const std::string& msg, int fontSize, ke::Color fontColor,
                                          float YOffset, int count)
{
    ke::GameObject* go = Spawn(msg, fontSize, count);
    if (!go) return;
    ke::Text* text = go->GetComponentInChildren<ke::Text>(true);
    if (text) text->color = fontColor;
    ke::Vec3 p = go->transform()->localPosition();
    go->transform()->SetLocalPosition({p.x, YOffset, p.z});
    ke::Ref<UISimpleMsg> self(this);
    PlayTipTextAnimTwo(text ? text->transform() : go->transform(),
                       [self, msg]
                       {
                           if (UISimpleMsg* s = self.Get()) s->RemoveSimpleBox(0.8f, msg);
                       });
}

void UISimpleMsg::ShowSimpleMsgAinmainThree(const std::string& msg, int fontSize, ke::Color fontColor,
                                            float YOffset, int count)
{
    ke::GameObject* go = Spawn(msg, fontSize, count);
    if (!go) return;
    if (ke::Text* text = go->GetComponentInChildren<ke::Text>(true)) text->color = fontColor;
    // The rise and the removal are separate: 2.5 s here plus 0.8 s in RemoveSimpleBox gives 3.3 s,
    // whatever the move does.
    tw::LocalMoveY(go->transform(), YOffset, 0.5f);
    ke::Ref<UISimpleMsg> self(this);
    ZevBasic::MonoBehavierEx::Wait(this, 2.5f,
                                   [self, msg]
                                   {
                                       if (UISimpleMsg* s = self.Get()) s->RemoveSimpleBox(0.8f, msg);
                                   });
}

void UISimpleMsg::RemoveSimpleBox(const std::string& msg)
{
    auto it = simpleMsgDic.find(msg);
    if (it == simpleMsgDic.end() || it->second.empty()) return;
    // Removal goes by text, not by object, so the oldest goes first whoever asked. The Ref is
    // copied before pop_front destroys the queue's own.
    ke::Ref<ke::GameObject> oldest = it->second.front();
    it->second.pop_front();
    RecycleObject(oldest.Get());
}

void UISimpleMsg::RemoveSimpleBox(float delaytime, const std::string& msg)
{
    ke::Ref<UISimpleMsg> self(this);
    ZevBasic::MonoBehavierEx::Wait(this, delaytime,
                                   [self, msg]
                                   {
                                       if (UISimpleMsg* s = self.Get()) s->RemoveSimpleBox(msg);
                                   });
}

} // namespace kest
