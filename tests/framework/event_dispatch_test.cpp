/*
 * Registers receivers under numeric ids, dispatches payloads to them, and checks who was called
 * and in what order. A registration is identified by its target or token, its method where there
 * is one, and its payload type; the first one under an id also sets the type GetType reports until
 * the list is empty again. Dispatch walks the live list, so receivers that add, remove or clear
 * registrations affect the pass in progress. The dispatcher belongs to the current harness, so a
 * test needs one before registering and starts with no receivers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/event_dispatch.h"
#include "framework/shared_value.h"
#include "support/harness.h"

using EventDispatchSync::Dispatcher;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace
{

enum class GameStatus
{
    Hall = 0,
    Loading = 1,
    Play = 2
};

// Tests can share this id because a new harness brings a dispatcher without earlier registrations.
constexpr int kId = 9001;

/// A plain (non-engine) listener with bound methods of several payload types.
struct Listener
{
    std::vector<std::string>* out = nullptr;
    std::string tag;
    void OnInt(int v) { out->push_back(tag + ":int" + std::to_string(v)); }
    void OnBool(bool v) { out->push_back(tag + (v ? ":true" : ":false")); }
    // Whole tenths keep the text exact: 0.7f is logged as "float7".
    void OnFloat(float v) { out->push_back(tag + ":float" + std::to_string(int(v * 10))); }
};

/// A component that listens while it is active, as the game's darts and heroes do.
struct ActiveListener : ke::Component
{
    int calls = 0;
    void OnEnable() override
    {
        // OnDisable must name the same id, object and method as this call, because together they
        // identify the registration to remove.
        EventDispatch::RegisterReceiver(EventConst::FBHit, this, &ActiveListener::OnHit);
    }
    void OnDisable() override
    {
        EventDispatch::UnRegisterReceiver(EventConst::FBHit, this, &ActiveListener::OnHit);
    }
    void OnHit(bool) { ++calls; }
};

/// A component that registers and never unregisters.
struct ForgetfulListener : ke::Component
{
    // Must be set before the first dispatch reaches OnInt, which writes through it without a
    // check.
    int* calls = nullptr;
    void Awake() override { EventDispatch::RegisterReceiver(kId, this, &ForgetfulListener::OnInt); }
    void OnInt(int) { ++*calls; }
};

struct DispatchFixture
{
    // Members are built in declaration order: the harness comes first because the dispatcher is
    // looked up in it, and the log comes before the listeners that point to it.
    kt::Harness h;
    std::vector<std::string> log;
    Dispatcher& d = *EventDispatch::mDispatcher();
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
};

} // namespace

TEST(EventDispatch, SameBoundMethodRegistersOnce)
{
    DispatchFixture f;
    EXPECT_TRUE(EventDispatch::RegisterReceiver(kId, &f.a, &Listener::OnInt));
    // The refused duplicate adds no second entry, which is why a single "a:int5" is logged below.
    EXPECT_FALSE(EventDispatch::RegisterReceiver(kId, &f.a, &Listener::OnInt));
    EXPECT_TRUE(EventDispatch::RegisterReceiver(kId, &f.b, &Listener::OnInt)); // another target
    EventDispatch::Dispatch(kId, 5);
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:int5", "b:int5"}));
}

TEST(EventDispatch, UnregisterWithANewlyNamedSameMethodMatches)
{
    DispatchFixture f;
    Listener* target = &f.a;
    EventDispatch::RegisterReceiver(kId, target, &Listener::OnInt);
    Listener* again = &f.a; // a new pair naming the same object and method
    EventDispatch::UnRegisterReceiver(kId, again, &Listener::OnInt);
    EventDispatch::Dispatch(kId, 1);
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(EventDispatch::GetType(kId).has_value());
}

TEST(EventDispatch, TypeIsForgottenWhenTheLastReceiverLeaves)
{
    DispatchFixture f;
    EventDispatch::RegisterReceiver(kId, &f.a, &Listener::OnInt);
    // A receiver of another payload type is accepted under the same id, but it does not change the
    // recorded type.
    EventDispatch::RegisterReceiver(kId, &f.b, &Listener::OnBool); // the first registration names the type
    ASSERT_TRUE(EventDispatch::GetType(kId).has_value());
    EXPECT_EQ(*EventDispatch::GetType(kId), std::type_index(typeid(int)));

    // Only the bool receiver remains after this, yet the id still reports int: the type is not
    // worked out again from those left.
    EventDispatch::UnRegisterReceiver(kId, &f.a, &Listener::OnInt);
    EXPECT_EQ(*EventDispatch::GetType(kId), std::type_index(typeid(int))); // the list is not empty yet
    EventDispatch::UnRegisterReceiver(kId, &f.b, &Listener::OnBool);
    EXPECT_FALSE(EventDispatch::GetType(kId).has_value());

    // The list was empty, so this counts as a first registration and sets the type anew.
    EventDispatch::RegisterReceiver(kId, &f.c, &Listener::OnBool);
    EXPECT_EQ(*EventDispatch::GetType(kId), std::type_index(typeid(bool)));
}

TEST(EventDispatch, PayloadTypeSelectsReceivers)
{
    DispatchFixture f;
    EventDispatch::RegisterReceiver(kId, &f.a, &Listener::OnInt);
    EventDispatch::RegisterReceiver(kId, &f.b, &Listener::OnBool);
    EventDispatch::RegisterReceiver(kId, &f.c, &Listener::OnFloat);
    // The payload's static type picks the receiver, so the log follows the order of the dispatches
    // and not the order of registration.
    EventDispatch::Dispatch(kId, true);
    EventDispatch::Dispatch(kId, 7);
    EventDispatch::Dispatch<float>(kId, 0.7f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"b:true", "a:int7", "c:float7"}));
}

TEST(EventDispatch, DispatchWithoutReceiversDoesNothingButIsTraced)
{
    DispatchFixture f;
    std::vector<int> traced;
    EventDispatch::SetTraceHook([&](int id) { traced.push_back(id); });
    EventDispatch::Dispatch(EventConst::UpGameStatus, GameStatus::Play);
    EventDispatch::RegisterReceiver(kId, &f.a, &Listener::OnInt);
    EventDispatch::Dispatch(kId, 1);
    // The untyped form passes through the same trace hook as the typed one.
    EventDispatch::Dispatch(kId, std::any(2), typeid(int));
    EXPECT_EQ(traced, (std::vector<int>{EventConst::UpGameStatus, kId, kId}));
    // Dispatching to an id without receivers leaves neither a list nor a type behind.
    EXPECT_EQ(f.d.ReceiverCount(EventConst::UpGameStatus), 0u);
    EXPECT_FALSE(EventDispatch::GetType(EventConst::UpGameStatus).has_value());
}

TEST(EventDispatch, ReceiverAddedDuringDispatchIsCalledInTheSamePass)
{
    DispatchFixture f;
    int late = 0;
    // The payload type is spelled out because it cannot be deduced from a lambda; the address of
    // f.a only serves as the identity of the registration.
    EventDispatch::RegisterReceiver<int>(kId, &f.a,
                                         [&](const int&)
                                         {
                                             f.log.push_back("first");
                                             // Added while the pass is running, this receiver
                                             // lands behind the current position and is still
                                             // reached, making late 1. In the second pass the same
                                             // identity is refused, so late becomes 2; a duplicate
                                             // would have made it 3.
                                             EventDispatch::RegisterReceiver<int>(
                                                 kId, &f.b, [&](const int&) { ++late; });
                                         });
    EventDispatch::Dispatch(kId, 0);
    EXPECT_EQ(late, 1);
    EventDispatch::Dispatch(kId, 0); // registered once: the second attempt is refused
    EXPECT_EQ(late, 2);
}

TEST(EventDispatch, RemovalDuringDispatchShiftsTheLiveList)
{
    struct Case
    {
        const char* name;
        const char* remover; ///< the receiver that removes
        const char* removed;
        std::vector<std::string> called;
    };
    // The receivers start at indices 0, 1 and 2. When b at index 1 removes a, c slides down to
    // index 1 while the walk goes on to 2 and ends, so c is missed. When a removes c, the entry is
    // gone before the walk gets there.
    const Case cases[] = {
        {"itself", "a", "a", {"a", "c"}}, // b moved into a's place and is passed over
        {"an earlier one", "b", "a", {"a", "b"}},
        {"a later one", "a", "c", {"a", "b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kt::Harness h;
        std::vector<std::string> called;
        // Only the addresses of these ints are used, as identities, so they need no values.
        int tokens[3];
        auto tokenOf = [&](const char* n) { return &tokens[n[0] - 'a']; };
        // The name is captured by value because the loop variable is gone by the time the
        // receivers run.
        for (const char* n : {"a", "b", "c"})
            EventDispatch::RegisterReceiver<int>(kId, static_cast<const void*>(tokenOf(n)),
                                                 [&, n](const int&)
                                                 {
                                                     called.push_back(n);
                                                     if (std::string(n) == c.remover)
                                                         EventDispatch::UnRegisterReceiver<int>(
                                                             kId, tokenOf(c.removed));
                                                 });
        EventDispatch::Dispatch(kId, 0);
        EXPECT_EQ(called, c.called);
        EXPECT_EQ(EventDispatch::mDispatcher()->ReceiverCount(kId), 2u);
    }
}

TEST(EventDispatch, MissingCallbackIsRefused)
{
    DispatchFixture f;
    Listener* none = nullptr;
    void (*noFunction)(int) = nullptr;
    std::function<void(const int&)> empty;
    // Each kind of missing part is tried in turn: object, method, function, callable and token.
    // The casts give the null pointers a type, so that the intended overload is chosen.
    EXPECT_FALSE(EventDispatch::RegisterReceiver(kId, none, &Listener::OnInt));
    EXPECT_FALSE(EventDispatch::RegisterReceiver(kId, &f.a, static_cast<void (Listener::*)(int)>(nullptr)));
    EXPECT_FALSE(EventDispatch::RegisterReceiver(kId, noFunction));
    EXPECT_FALSE(EventDispatch::RegisterReceiver<int>(kId, &f.a, empty));
    EXPECT_FALSE(
        EventDispatch::RegisterReceiver<int>(kId, static_cast<const void*>(nullptr), [](const int&) {}));
    // A refused registration must not set the id's type either.
    EXPECT_FALSE(EventDispatch::GetType(kId).has_value());
    // Unregistering what was never registered, or from an id without a list, does nothing.
    EventDispatch::UnRegisterReceiver(kId, &f.a, &Listener::OnInt);
    EventDispatch::UnRegisterReceiver<int>(kId + 1, &f.a);
}

namespace
{
// A free function cannot capture a test's variables, so its total lives in the per-instance shared
// store and starts at zero with each new harness.
struct FreeCalls
{
    int sum = 0;
};
void FreeReceiver(int v)
{
    EventDispatchSync::SharedValue<FreeCalls>::sData()->sum += v;
}
int FreeSum()
{
    return EventDispatchSync::SharedValue<FreeCalls>::sData()->sum;
}
} // namespace

TEST(EventDispatch, FreeFunctionsAndTokens)
{
    DispatchFixture f;
    EXPECT_TRUE(EventDispatch::RegisterReceiver(kId, &FreeReceiver));
    EXPECT_FALSE(EventDispatch::RegisterReceiver(kId, &FreeReceiver));
    int token1 = 0, token2 = 0, sum = 0;
    EXPECT_TRUE(EventDispatch::RegisterReceiver<int>(kId, static_cast<const void*>(&token1),
                                                     [&](int v) { sum += v; }));
    // The token alone identifies the registration for this payload type; passing a different
    // lambda does not make it a new one.
    EXPECT_FALSE(EventDispatch::RegisterReceiver<int>(kId, static_cast<const void*>(&token1),
                                                      [&](int v) { sum += v; }));
    EXPECT_TRUE(EventDispatch::RegisterReceiver<int>(kId, static_cast<const void*>(&token2),
                                                     [&](int v) { sum += v; }));
    // A token of another payload type is another registration.
    EXPECT_TRUE(EventDispatch::RegisterReceiver<bool>(kId, static_cast<const void*>(&token1), [](bool) {}));
    // Both int tokens add 3, making sum 6, and the bool receiver under token1 is not called. With
    // token1's int registration and the free function removed, the next dispatch adds 3 once,
    // giving 9, and leaves FreeSum at 3.
    EventDispatch::Dispatch(kId, 3);
    EXPECT_EQ(FreeSum(), 3);
    EXPECT_EQ(sum, 6);
    EventDispatch::UnRegisterReceiver<int>(kId, static_cast<const void*>(&token1));
    EventDispatch::UnRegisterReceiver(kId, &FreeReceiver);
    EventDispatch::Dispatch(kId, 3);
    EXPECT_EQ(FreeSum(), 3);
    EXPECT_EQ(sum, 9);
}

TEST(EventDispatch, UntypedDispatchSkipsMisfitReceiversWithAnError)
{
    DispatchFixture f;
    EventDispatch::RegisterReceiver(kId, &f.a, &Listener::OnInt);
    EventDispatch::RegisterReceiver(kId, &f.b, &Listener::OnBool);
    // Here the payload is held in a std::any and checked against each receiver: the bool one runs,
    // while the int one is skipped with an error and does not end the pass.
    EventDispatch::Dispatch(kId, std::any(true), typeid(bool));
    EXPECT_EQ(f.log, (std::vector<std::string>{"b:true"}));
    EXPECT_EQ(f.h.log().Count("does not fit a receiver of int"), 1u);

    // Clearing the log lets the count and the first record below refer to the next dispatch alone,
    // where the empty payload fits neither receiver and gives two errors.
    f.h.log().Clear();
    EventDispatch::Dispatch(kId, std::any(), typeid(void));
    EXPECT_EQ(f.h.log().Count("payload of type none"), 2u);
    EXPECT_EQ(f.h.log().records()[0].level, ke::LogLevel::Error);
}

TEST(EventDispatch, ComponentsListenWhileActive)
{
    kt::Harness h;
    // The object is active, so adding the component runs OnEnable at once and it receives events
    // without a frame in between.
    auto* l = h.scene().CreateObject("dart")->AddComponent<ActiveListener>();
    EventDispatch::Dispatch(EventConst::FBHit, true);
    EXPECT_EQ(l->calls, 1);
    l->gameObject()->SetActive(false);
    EventDispatch::Dispatch(EventConst::FBHit, true);
    EXPECT_EQ(l->calls, 1);
    EXPECT_FALSE(EventDispatch::GetType(EventConst::FBHit).has_value());
    l->gameObject()->SetActive(true);
    EventDispatch::Dispatch(EventConst::FBHit, true);
    EXPECT_EQ(l->calls, 2);

    // Unregistering from OnDisable while being destroyed still finds the registration.
    h.scene().Destroy(l->gameObject());
    h.RunFrames(1);
    EXPECT_EQ(EventDispatch::mDispatcher()->ReceiverCount(EventConst::FBHit), 0u);
    EXPECT_FALSE(EventDispatch::GetType(EventConst::FBHit).has_value());
}

TEST(EventDispatch, ADestroyedListenerThatNeverUnregisteredIsNotCalled)
{
    kt::Harness h;
    int calls = 0;
    for (int round = 0; round < 3; ++round)
    {
        // Created inactive so that Awake waits until the counter pointer is set; SetActive then
        // runs Awake, which registers.
        ke::GameObject* go = h.scene().CreateObject("enemy", nullptr, false);
        go->AddComponent<ForgetfulListener>()->calls = &calls;
        go->SetActive(true);
        EventDispatch::Dispatch(kId, 1);
        h.scene().Destroy(go);
        EventDispatch::Dispatch(kId, 1); // reads as gone at once
        h.RunFrames(1);
        EventDispatch::Dispatch(kId, 1);
    }
    // Each round dispatches three times but only the first finds a live listener, so three rounds
    // give three calls. The last round's dead entry may remain, since no later registration came
    // to drop it.
    EXPECT_EQ(calls, 3);
    // Dead registrations are dropped as new ones come in; they never pile up.
    EXPECT_LE(EventDispatch::mDispatcher()->ReceiverCount(kId), 1u);
}

TEST(EventDispatch, ClearDuringDispatchIsSafe)
{
    DispatchFixture f;
    int calls = 0;
    EventDispatch::RegisterReceiver<int>(kId, &f.a,
                                         [&](int)
                                         {
                                             ++calls;
                                             EventDispatch::Clear();
                                         });
    EventDispatch::RegisterReceiver<int>(kId, &f.b, [&](int) { ++calls; });
    EventDispatch::Dispatch(kId, 0);
    // The lower bound leaves open whether the second receiver still runs in the pass that was
    // cleared.
    EXPECT_GE(calls, 1);
    EXPECT_FALSE(EventDispatch::GetType(kId).has_value());
    calls = 0;
    EventDispatch::Dispatch(kId, 0);
    EXPECT_EQ(calls, 0);
}

TEST(EventDispatch, ReceiverThatUnregistersItselfKeepsItsCallbackAliveWhileRunning)
{
    DispatchFixture f;
    // The closure copies this pointer and the test then resets its own, leaving the closure as the
    // only owner. If unregistering destroyed the closure in mid-call, the vector would be freed
    // before it is read.
    auto big = std::make_shared<std::vector<int>>(1000, 7);
    int seen = 0;
    EventDispatch::RegisterReceiver<int>(kId, &f.a,
                                         [&, big](int)
                                         {
                                             EventDispatch::UnRegisterReceiver<int>(kId, &f.a);
                                             seen = (*big)[999]; // the closure must still exist here
                                         });
    big.reset();
    EventDispatch::Dispatch(kId, 0);
    EXPECT_EQ(seen, 7);
}

TEST(EventDispatch, SharedValueIsOnePerInstance)
{
    struct Counter
    {
        int n = 0;
    };
    kt::Harness h;
    EventDispatchSync::SharedValue<Counter>::sData()->n = 4;
    EXPECT_EQ(EventDispatchSync::SharedValue<Counter>::sData()->n, 4);
    {
        // The new harness has its own Counter, so it reads 0 and not the 4 stored in the outer
        // one.
        kt::Harness other; // current on this thread for its lifetime
        EXPECT_EQ(EventDispatchSync::SharedValue<Counter>::sData()->n, 0);
    }
}
