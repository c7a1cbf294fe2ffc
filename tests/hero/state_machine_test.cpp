// The generic state machine: registration, the same-state rule, unknown ids, removal and reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/state_machine.h"
#include "framework/xdebug.h"
#include "support/harness.h"

using ZevBasic::XDebug;
using ZevBasic::Common::StateBase;
using ZevBasic::Common::StateMachine;

namespace
{

/// Writes "enter <id> <t>", "update <id>", "end <id>" and whether it was current while entering.
class Probe : public StateBase<int>
{
public:
    Probe(int id, std::vector<std::string>& log) : StateBase(id), log_(log) {}
    void OnEnter(int t) override
    {
        // Machine is filled in by AddState, so a Probe must be registered before it is entered.
        // The word "current" in the log means the machine had already switched CurState when it
        // called OnEnter.
        log_.push_back("enter " + std::to_string(Id) + " " + std::to_string(t) +
                       (Machine->CurState() == this ? " current" : " not current"));
    }
    void OnUpdate() override { log_.push_back("update " + std::to_string(Id)); }
    void OnEnd() override { log_.push_back("end " + std::to_string(Id)); }

private:
    std::vector<std::string>& log_;
};

class StateMachineTest : public ::testing::Test
{
protected:
    StateMachineTest()
    {
        for (int id : {1, 2, 3}) m.AddState(std::make_unique<Probe>(id, log));
    }
    kt::Harness h;
    // Declared before m, since members are destroyed in reverse order: the probes owned by m hold
    // a reference to this log and must go first.
    std::vector<std::string> log;
    StateMachine<int> m;
};

TEST_F(StateMachineTest, StartsWithoutStateAndEntersWithTheFreeInteger)
{
    EXPECT_EQ(m.CurState(), nullptr);
    // Without a state the id reads as 0, which is none of the registered ids 1 to 3.
    EXPECT_EQ(m.StateId(), 0);
    m.OnUpdate(); // nothing to step
    m.GoState(2, 7);
    m.OnUpdate();
    // The integer is left out here and reaches OnEnter as 0; state 2 gets its OnEnd before state 3
    // is entered.
    m.GoState(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter 2 7 current", "update 2", "end 2", "enter 3 0 current"}));
    EXPECT_EQ(m.StateId(), 3);
}

TEST_F(StateMachineTest, GoingToTheCurrentStateDoesNothing)
{
    m.GoState(1);
    log.clear();
    m.GoState(1, 5);
    EXPECT_TRUE(log.empty());
}

TEST_F(StateMachineTest, AnUnknownIdIsLoggedAndChangesNothing)
{
    XDebug::SetActiveMask(1);
    m.GoState(1);
    log.clear();
    m.GoState(9);
    // An empty log also rules out "end 1": the current state must not be closed for a target that
    // does not exist.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(m.StateId(), 1);
    EXPECT_TRUE(h.log().Contains("StateMachine no state:9"));
}

TEST_F(StateMachineTest, ASecondStateOfAnIdIsDroppedAndLoggedOnlyOnTheSysChannel)
{
    auto* first = m.stateDic.at(2).get();
    // This duplicate is dropped silently under the mask in force; once kSysChannel is active, a
    // second attempt leaves its message.
    m.AddState(std::make_unique<Probe>(2, log));
    EXPECT_EQ(m.stateDic.at(2).get(), first);
    EXPECT_FALSE(h.log().Contains("StateMachine Contains State:"));
    XDebug::SetActiveMask(ZevBasic::Common::kSysChannel);
    m.AddState(std::make_unique<Probe>(2, log));
    EXPECT_TRUE(h.log().Contains("StateMachine Contains State:2"));
    m.AddState(nullptr); // ignored
    EXPECT_EQ(m.stateDic.size(), 3u);
    EXPECT_EQ(first->Machine, &m);
}

TEST_F(StateMachineTest, RemovingTheCurrentStateLeavesNoneWithoutEnd)
{
    m.GoState(2);
    log.clear();
    m.RemoveState(2);
    EXPECT_EQ(m.CurState(), nullptr);
    m.RemoveState(5); // not registered: nothing
    m.GoState(1);
    // Like RemoveState, ResetState drops the current state without OnEnd, so the final log holds
    // the entry of state 1 and nothing more.
    m.ResetState();
    EXPECT_EQ(m.CurState(), nullptr);
    m.Clear();
    EXPECT_TRUE(m.stateDic.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1 0 current"}));
}

TEST(StateMachineKeys, StringAndEnumIdsWork)
{
    kt::Harness h;
    enum class E
    {
        Zero,
        One
    };
    StateMachine<E> e;
    e.AddState(std::make_unique<StateBase<E>>(E::One));
    // With no state entered the id is the enumerator of value 0, although no state was registered
    // under it.
    EXPECT_EQ(e.StateId(), E::Zero);
    e.GoState(E::One);
    EXPECT_EQ(e.StateId(), E::One);
    StateMachine<std::string> s;
    s.AddState(std::make_unique<StateBase<std::string>>("walk"));
    s.GoState("walk");
    EXPECT_EQ(s.StateId(), "walk");
    ZevBasic::XDebug::SetActiveMask(1);
    s.GoState("fly");
    EXPECT_TRUE(h.log().Contains("StateMachine no state:fly"));
}

} // namespace
