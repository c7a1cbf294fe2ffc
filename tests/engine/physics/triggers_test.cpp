// The trigger pass: enter/stay/exit for every pair of body types, once per pair.
#include <box2d/box2d.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace kt
{
namespace
{

using ke::Vec2;

// Exercises trigger events by overlapping colliders, stepping the world and comparing what
// Recorder components logged, in order. Objects come from the PhysicsTest helpers, changes are
// made through the engine's own setters, and Steps(n) runs the physics that turns them into
// events. A Recorder hears only what happens after it is attached, so it is added before the steps
// whose events matter. Expected lists usually go through Changes(), which drops the stays, so they
// don't depend on how many steps an overlap lasts. Parameterized fixtures repeat one scenario over
// body types, over ways to disturb a resting trigger, and over pairs that creep past each other.
class TriggerTest : public PhysicsTest
{
};

// Box2D makes no contact between two bodies when neither is dynamic, so these events can't come
// from its contact callbacks; the engine has to find the overlap itself.
TEST_F(TriggerTest, SensorOnKinematicBodyMeetsKinematicBody)
{
    ke::GameObject* sensor = Box("Sensor", {-3, 0}, {1, 1}, Body::Kinematic, true);
    ke::GameObject* mover = Box("Mover", {3, 0}, {1, 1}, Body::Kinematic);
    auto* rs = sensor->AddComponent<Recorder>();
    auto* rm = mover->AddComponent<Recorder>();
    sensor->GetComponent<ke::Rigidbody2D>()->SetVelocity({5, 0});
    mover->GetComponent<ke::Rigidbody2D>()->SetVelocity({-5, 0});

    Steps(100); // they meet around step 50 and pass through each other
    EXPECT_EQ(rs->Changes(), (std::vector<std::string>{"TriggerEnter:Mover", "TriggerExit:Mover"}));
    EXPECT_EQ(rm->Changes(), (std::vector<std::string>{"TriggerEnter:Sensor", "TriggerExit:Sensor"}));
    EXPECT_GT(rs->Count("TriggerStay"), 0u);
    // Equal counts show that a step which reports a stay to one side reports it to the other as
    // well.
    EXPECT_EQ(rs->Count("TriggerStay"), rm->Count("TriggerStay"));
    EXPECT_EQ(rs->Count("Collision"), 0u);
}

TEST_F(TriggerTest, TwoTriggersReportOncePerSide)
{
    ke::GameObject* a = Box("A", {0, 0}, {1, 1}, Body::Kinematic, true);
    // Centres 0.5 apart with unit boxes leave an overlap 0.5 wide, so the pair exists from the
    // first step.
    ke::GameObject* b = Box("B", {0.5f, 0}, {1, 1}, Body::Dynamic, true);
    // B is dynamic and, being a trigger, is held up by nothing; without gravity it stays where it
    // was put.
    b->GetComponent<ke::Rigidbody2D>()->SetGravityScale(0);
    auto* ra = a->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Recorder>();
    Steps(3);
    EXPECT_EQ(ra->Of("TriggerEnter"), std::vector<std::string>{"TriggerEnter:B"});
    EXPECT_EQ(rb->Of("TriggerEnter"), std::vector<std::string>{"TriggerEnter:A"});
    EXPECT_EQ(ra->Count("TriggerStay"), 2u); // one per later step, not one per trigger
    // Placed 5 units away, B no longer overlaps A, and a single step must be enough to tell both
    // sides.
    b->transform()->SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(ra->Of("TriggerExit"), std::vector<std::string>{"TriggerExit:B"});
    EXPECT_EQ(rb->Of("TriggerExit"), std::vector<std::string>{"TriggerExit:A"});
}

// Every pair of body types reports, except two static sides.
struct BodyPair
{
    // Body::None stands for a collider without a Rigidbody2D, which counts as static just as
    // Body::Static does.
    Body trigger, other;
};

class TriggerBodyTypes : public PhysicsTest, public ::testing::WithParamInterface<BodyPair>
{
};

// The boxes overlap by 0.4 from the start (0.6 between centres, unit size), so whether an enter
// arrives depends on the body types alone.
TEST_P(TriggerBodyTypes, ReportUnlessBothStatic)
{
    const BodyPair p = GetParam();
    ke::GameObject* t = Box("Trigger", {0, 0}, {1, 1}, p.trigger, true);
    ke::GameObject* o = Box("Other", {0.6f, 0}, {1, 1}, p.other);
    // A Body::None object has no Rigidbody2D, hence the null check. Gravity is off so a dynamic
    // side doesn't drift during the steps.
    for (auto* go : {t, o})
        if (auto* rb = go->GetComponent<ke::Rigidbody2D>()) rb->SetGravityScale(0);
    auto* rt = t->AddComponent<Recorder>();
    auto* ro = o->AddComponent<Recorder>();
    // The second step would expose an enter that is repeated where a stay belongs; the count below
    // must remain 1.
    Steps(2);
    // True for 4 of the 16 pairs: None or Static on one side with None or Static on the other.
    const bool bothStatic = (p.trigger == Body::None || p.trigger == Body::Static) &&
                            (p.other == Body::None || p.other == Body::Static);
    EXPECT_EQ(rt->Count("TriggerEnter"), bothStatic ? 0u : 1u);
    EXPECT_EQ(ro->Count("TriggerEnter"), bothStatic ? 0u : 1u);
    EXPECT_EQ(rt->Count("Collision") + ro->Count("Collision"), 0u);
}

// Gives all 16 ordered pairs. Order matters because the first body carries the trigger, so {None,
// Dynamic} and {Dynamic, None} are different cases.
std::vector<BodyPair> AllPairs()
{
    std::vector<BodyPair> out;
    for (Body a : {Body::None, Body::Dynamic, Body::Kinematic, Body::Static})
        for (Body b : {Body::None, Body::Dynamic, Body::Kinematic, Body::Static}) out.push_back({a, b});
    return out;
}

// The suffix becomes part of the test name, for example "None_Dynamic". GoogleTest needs it unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllBodyTypes, TriggerBodyTypes, ::testing::ValuesIn(AllPairs()),
                         [](const ::testing::TestParamInfo<BodyPair>& i)
                         { return std::string(Name(i.param.trigger)) + "_" + Name(i.param.other); });

// The boxes overlap by 0.5 from the start, so the silence comes from both sides being static and
// not from distance.
TEST_F(TriggerTest, StaticPairTouchingAtLoadStaysSilentUntilOneMoves)
{
    ke::GameObject* a = Box("A", {0, 0}, {1, 1}, Body::None, true);
    ke::GameObject* b = Box("B", {0.5f, 0}, {1, 1}, Body::Static);
    auto* ra = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Steps(3);
    EXPECT_TRUE(ra->events.empty());
    // A static body made kinematic is no longer static: the pair begins.
    b->GetComponent<ke::Rigidbody2D>()->SetBodyType(ke::RigidbodyType2D::Kinematic);
    // Nothing has moved: the change of body type alone must make the pass look at this pair again.
    Steps(1);
    EXPECT_EQ(ra->Changes(), std::vector<std::string>{"TriggerEnter:B"});
}

TEST_F(TriggerTest, ReEnablingAColliderReportsEnterAgain)
{
    ke::GameObject* t = Box("T", {0, 0}, {1, 1}, Body::Kinematic, true);
    ke::GameObject* o = Box("O", {0.2f, 0}, {1, 1}, Body::Kinematic);
    auto* rt = t->AddComponent<Recorder>();
    Steps(2);
    // Disabling ends the pair although the boxes still overlap. The exit names "O" and not "null"
    // because the collider still exists.
    o->GetComponent<ke::BoxCollider2D>()->SetEnabled(false);
    Steps(2);
    // The object is back in the same place, yet this counts as a new pair: an enter is expected,
    // not a resumed stay.
    o->GetComponent<ke::BoxCollider2D>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(rt->Changes(), (std::vector<std::string>{"TriggerEnter:O", "TriggerExit:O", "TriggerEnter:O"}));
}

// Switching the type ends the running pair and starts it again, so one step after the switch the
// log already holds both the exit and the second enter.
TEST_F(TriggerTest, BodyTypeSwitchReportsEnterAgain)
{
    ke::GameObject* t = Box("T", {0, 0}, {1, 1}, Body::Kinematic, true);
    ke::GameObject* o = Box("O", {0.2f, 0}, {1, 1}, Body::Kinematic);
    auto* rt = t->AddComponent<Recorder>();
    Steps(2);
    o->GetComponent<ke::Rigidbody2D>()->SetBodyType(ke::RigidbodyType2D::Dynamic);
    // Gravity matters only now that the body is dynamic; turning it off keeps O in the overlap.
    o->GetComponent<ke::Rigidbody2D>()->SetGravityScale(0);
    Steps(1);
    EXPECT_EQ(rt->Changes(), (std::vector<std::string>{"TriggerEnter:O", "TriggerExit:O", "TriggerEnter:O"}));
}

// One pair of colliders changes between the two kinds of event without either object being
// destroyed or moved away, and each switch must close the old kind and open the new one.
TEST_F(TriggerTest, ToggledTriggerSwitchesBetweenTriggerAndCollisionEvents)
{
    Ground();
    // The ground's top is at y = 0 (centre -0.5, height 1) and the box's bottom is too (centre
    // 0.5, height 1), so the box starts out resting on it.
    ke::GameObject* box = Box("Box", {0, 0.5f}, {1, 1}, Body::Dynamic);
    auto* r = box->AddComponent<Recorder>();
    Steps(5);
    ASSERT_EQ(r->Changes(), std::vector<std::string>{"CollisionEnter:Ground"});
    box->GetComponent<ke::BoxCollider2D>()->SetTrigger(true);
    // As a trigger the box is no longer held up by the ground. Without gravity and with its
    // velocity cleared it stays in touch instead of sinking through.
    box->GetComponent<ke::Rigidbody2D>()->SetGravityScale(0);
    box->GetComponent<ke::Rigidbody2D>()->SetVelocity({});
    Steps(2);
    EXPECT_EQ(r->Changes(), (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground",
                                                      "TriggerEnter:Ground"}));
    box->GetComponent<ke::BoxCollider2D>()->SetTrigger(false);
    Steps(2);
    // The collision event comes first in both switches: CollisionExit before TriggerEnter on the
    // way in, CollisionEnter before TriggerExit on the way back. For a moment the log therefore
    // has both kinds open.
    EXPECT_EQ(r->Changes(), (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground",
                                                      "TriggerEnter:Ground", "CollisionEnter:Ground",
                                                      "TriggerExit:Ground"}));
}

TEST_F(TriggerTest, LayerMatrixAppliesToTriggers)
{
    ke::GameObject* t = Box("T", {0, 0}, {1, 1}, Body::Kinematic, true);
    ke::GameObject* o = Box("O", {0.2f, 0}, {1, 1}, Body::Kinematic);
    t->SetLayer(8);
    o->SetLayer(9);
    // Set before the first step, so the overlapping pair, 0.2 between centres, never begins.
    world().IgnoreLayerCollision(8, 9);
    auto* rt = t->AddComponent<Recorder>();
    Steps(2);
    EXPECT_TRUE(rt->events.empty());
    // Passing false lets the layers meet again. Neither box has moved, so the enter must follow
    // from the changed matrix alone.
    world().IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(rt->Changes(), std::vector<std::string>{"TriggerEnter:O"});
    // Moving an object to another layer takes effect at the next step.
    world().IgnoreLayerCollision(8, 10);
    o->SetLayer(10);
    Steps(1);
    EXPECT_EQ(rt->Changes(), (std::vector<std::string>{"TriggerEnter:O", "TriggerExit:O"}));
}

// A trigger that nothing has touched for a while is left out of the pass until something near it
// changes; every kind of change must still be noticed.
struct QuietChange
{
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Body other;
    Vec2 at; ///< where the other object starts (the trigger is a unit box at the origin)
    // `before` may be null and runs ahead of the first step, for setups that must keep an
    // overlapping pair silent. `change` is required and runs once the trigger has gone quiet.
    std::function<void(ke::GameObject*trigger, ke::GameObject*other, ke::PhysicsWorld&world)> before, change;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const QuietChange& c, std::ostream* os)
{
    *os << c.name;
}

class QuietTrigger : public PhysicsTest, public ::testing::WithParamInterface<QuietChange>
{
};

// The trigger has no body, so it is static and does nothing by itself; only the change made after
// the quiet period can bring the pair about.
TEST_P(QuietTrigger, NoticesTheChange)
{
    const QuietChange& c = GetParam();
    ke::GameObject* t = Box("T", {0, 0}, {1, 1}, Body::None, true);
    ke::GameObject* o = Box("O", c.at, {1, 1}, c.other);
    if (auto* rb = o->GetComponent<ke::Rigidbody2D>()) rb->SetGravityScale(0);
    if (c.before) c.before(t, o, world());
    auto* rt = t->AddComponent<Recorder>();
    // At 0.02 s a step this is 0.8 s, past the 0.5 s of rest after which Box2D lets a body sleep.
    Steps(40); // long enough for a body at rest to fall asleep
    // An event this early would mean the pair had already begun, and the enter checked below would
    // prove nothing about the change.
    ASSERT_TRUE(rt->events.empty());
    c.change(t, o, world());
    Steps(2);
    EXPECT_EQ(rt->Changes(), std::vector<std::string>{"TriggerEnter:O"});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, QuietTrigger,
    ::testing::Values(QuietChange{"SleepingBodyPushedIn",
                                  Body::Dynamic,
                                  {3, 0},
                                  nullptr,
                                  [](auto*, ke::GameObject* o, auto&) {
                                      // To touch the trigger the box must get from x = 3 to about
                                      // x = 1 within the two steps that follow, so a gentle push
                                      // would arrive too late.
                                      o->GetComponent<ke::Rigidbody2D>()->SetVelocity({-125, 0});
                                  }},
                      QuietChange{"KinematicBodyPlacedOnIt",
                                  Body::Kinematic,
                                  {3, 0},
                                  nullptr,
                                  [](auto*, ke::GameObject* o, auto&) {
                                      // A kinematic body put in place by its transform has no
                                      // velocity that could give the move away; it lands with an
                                      // overlap of 0.5.
                                      o->transform()->SetPosition({0.5f, 0, 0});
                                  }},
                      QuietChange{"TriggerPlacedOnASleepingBody",
                                  Body::Dynamic,
                                  {3, 0},
                                  nullptr,
                                  [](ke::GameObject* trigger, auto*, auto&) {
                                      // Here the trigger moves and the sleeping body does nothing:
                                      // at 2.5 against 3 the unit boxes overlap by 0.5.
                                      trigger->transform()->SetPosition({2.5f, 0, 0});
                                  }},
                      QuietChange{"ColliderGrowsIntoIt",
                                  Body::Kinematic,
                                  {1.5f, 0},
                                  nullptr,
                                  [](auto*, ke::GameObject* o, auto&) {
                                      // The centre stays at 1.5 while the width goes from 1 to 3,
                                      // so the left edge moves from 1 to 0, inside the trigger's
                                      // right edge at 0.5.
                                      o->GetComponent<ke::BoxCollider2D>()->SetSize({3, 1});
                                  }},
                      QuietChange{"OtherMovesToAMetLayer",
                                  Body::Kinematic,
                                  {0.3f, 0},
                                  [](ke::GameObject* trigger, ke::GameObject* o, ke::PhysicsWorld& w)
                                  {
                                      trigger->SetLayer(8);
                                      o->SetLayer(10);
                                      // The boxes overlap by 0.7 from the start; only this rule
                                      // keeps them silent. The change then moves O to layer 9,
                                      // which layer 8 does meet.
                                      w.IgnoreLayerCollision(8, 10);
                                  },
                                  [](auto*, ke::GameObject* o, auto&) { o->SetLayer(9); }},
                      QuietChange{"BodySimulatedAgain",
                                  Body::Kinematic,
                                  {0.3f, 0},
                                  [](auto*, ke::GameObject* o, auto&)
                                  { o->GetComponent<ke::Rigidbody2D>()->SetSimulated(false); },
                                  [](auto*, ke::GameObject* o, auto&)
                                  { o->GetComponent<ke::Rigidbody2D>()->SetSimulated(true); }}),
    [](const ::testing::TestParamInfo<QuietChange>& i) { return std::string(i.param.name); });

// Moves of shapes that no trigger can meet are not recorded; a shape that moved unrecorded and then
// becomes a trigger must still watch the place it is now.
TEST_F(TriggerTest, ShapeMovedWhileNoTriggerCouldMeetItWatchesItsNewPlaceAsATrigger)
{
    ke::GameObject* a = Box("A", {0, 0}, {1, 1}, Body::None);
    a->SetLayer(8);
    world().IgnoreLayerCollision(8, 8); // its own changes matter to no trigger, even when it is one
    ke::GameObject* far =
        Box("Far", {-20, 0}, {1, 1}, Body::Kinematic, true); // meets it: its box is recorded
    Steps(1);
    // With Far inactive no trigger is left that could meet A, so the move to x = 5 below is one
    // that goes unrecorded.
    far->SetActive(false);
    Steps(1);
    a->transform()->SetPosition({5, 0, 0});
    Steps(1);
    // A becomes a trigger after its move. If it went on watching the origin, B's arrival at 5.5
    // would go unnoticed.
    a->GetComponent<ke::BoxCollider2D>()->SetTrigger(true);
    auto* ra = a->AddComponent<Recorder>();
    ke::GameObject* b = Box("B", {8, 0}, {1, 1}, Body::Kinematic);
    // B waits at x = 8, three units from A, while the trigger goes quiet; the assert below
    // confirms they haven't met yet.
    Steps(40);
    ASSERT_TRUE(ra->events.empty());
    b->transform()->SetPosition({5.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(ra->Changes(), std::vector<std::string>{"TriggerEnter:B"});
}

// A trigger creeping across another object, a little each step, reports enter on the first step their
// shapes overlap and exit on the first step they no longer do, whatever rests or sleeps nearby.
struct Creep
{
    Body trigger, other;
    // False when both sides are static: such a pair reports nothing even while its shapes overlap.
    bool meets;
};

void PrintTo(const Creep& c, std::ostream* os)
{
    *os << Name(c.trigger) << "TriggerPasses" << Name(c.other);
}

class CreepingTrigger : public PhysicsTest, public ::testing::WithParamInterface<Creep>
{
};

// Box2D's own overlap test, run on the real fixtures after each step, decides which event that
// step should have produced. An event that comes a step early or late therefore fails.
TEST_P(CreepingTrigger, ReportsOnTheStepOfTheOverlap)
{
    const Creep& c = GetParam();
    ke::GameObject* t = Box("T", {-1.4f, 0}, {1, 1}, c.trigger, true);
    ke::GameObject* o = Box("O", {0, 0}, {1, 1}, c.other);
    Box("Far", {0, 3}, {1, 1}, Body::None); // a static neighbour inside the area a query looks at
    for (ke::GameObject* go : {t, o})
        if (auto* rb = go->GetComponent<ke::Rigidbody2D>()) rb->SetGravityScale(0);
    auto* rt = t->AddComponent<Recorder>();
    Steps(40); // the other body falls asleep
    ke::Collider2D* tc = t->GetComponent<ke::Collider2D>();
    ke::Collider2D* oc = o->GetComponent<ke::Collider2D>();
    bool overlapping = false;
    for (int i = 0; i < 250; ++i)
    {
        // Worked out from the step number, so rounding doesn't build up. T goes from -1.3887 to
        // 1.425; with unit boxes the overlap lasts from about step 35 to about step 214, so both
        // ends of it are crossed.
        t->transform()->SetPosition({-1.4f + 0.0113f * float(i + 1), 0, 0});
        // Marks where this step's events begin, so they can be compared apart from the earlier
        // ones.
        const size_t before = rt->events.size();
        Steps(1);
        // Fetched after the step, so the check uses the shapes and transforms the step ended with.
        b2Fixture* f = tc->fixtures()[0];
        b2Fixture* g = oc->fixtures()[0];
        const bool now = c.meets && b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0,
                                                  f->GetBody()->GetTransform(), g->GetBody()->GetTransform());
        std::vector<std::string> want;
        // Overlap before and now gives the event: no/yes is enter, yes/yes is stay, yes/no is
        // exit, and no/no leaves the list empty.
        if (now || overlapping)
            want.push_back(!overlapping ? "TriggerEnter:O" : now ? "TriggerStay:O" : "TriggerExit:O");
        overlapping = now;
        ASSERT_EQ(std::vector<std::string>(rt->events.begin() + long(before), rt->events.end()), want)
            << "step " << i;
    }
    // Checks the run as a whole: if the shapes had never overlapped, every step above would have
    // matched an empty list and passed.
    const std::vector<std::string> changes =
        c.meets ? std::vector<std::string>{"TriggerEnter:O", "TriggerExit:O"} : std::vector<std::string>{};
    EXPECT_EQ(rt->Changes(), changes);
}

INSTANTIATE_TEST_SUITE_P(Bodies, CreepingTrigger,
                         ::testing::Values(Creep{Body::None, Body::Dynamic, true},
                                           Creep{Body::None, Body::Kinematic, true},
                                           Creep{Body::None, Body::None, false},
                                           Creep{Body::Kinematic, Body::Dynamic, true},
                                           Creep{Body::Kinematic, Body::None, true}),
                         [](const ::testing::TestParamInfo<Creep>& i)
                         {
                             // Reuses PrintTo so that test names and failure messages agree, for
                             // example "NoneTriggerPassesDynamic".
                             std::ostringstream os;
                             PrintTo(i.param, &os);
                             return os.str();
                         });

// Triggers close together share one walk of the broad phase; each still meets only what its own shape
// overlaps, in the order it would alone.
TEST_F(TriggerTest, ARowOfTriggersEachMeetsOnlyWhatItsShapeOverlaps)
{
    world().SetGravity({0, 0});
    // Between the first two triggers' boxes: inside the row's reach, outside every trigger.
    ke::GameObject* gap = Box("Gap", {0, 0.25f}, {0.04f, 0.04f}, Body::None);
    auto* rg = gap->AddComponent<Recorder>();
    // The y of each box picks its trigger: T3 sits at 0.5 * 3 = 1.5 and T5 at 2.5. The neighbours
    // 0.5 above and below reach only 0.2 and miss it.
    Box("Near3", {0.6f, 1.5f}, {0.1f, 0.1f}, Body::None);
    Box("Far3", {1.2f, 1.5f}, {0.1f, 0.1f}, Body::None);
    Box("Near5", {0.9f, 2.5f}, {0.1f, 0.1f}, Body::None);
    std::vector<Recorder*> row;
    for (int i = 0; i < 8; ++i)
    {
        ke::GameObject* t = Object("T" + std::to_string(i), {0, 0.5f * float(i)});
        // AddBody returns null for Body::None, so the direct call relies on the type being
        // Kinematic.
        AddBody(t, Body::Kinematic)->SetVelocity({1, 0});
        auto* circle = t->AddComponent<ke::CircleCollider2D>();
        // Centres are 0.5 apart and radii 0.2, which leaves 0.1 between neighbours, so the
        // triggers don't report each other.
        circle->SetRadius(0.2f);
        circle->SetTrigger(true);
        row.push_back(t->AddComponent<Recorder>());
    }
    Steps(100); // two units to the right: past every box
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        std::vector<std::string> want;
        // T3 is clear of Near3 at about x = 0.85 (0.65 + 0.2) and reaches Far3 at about 0.95 (1.15
        // - 0.2), so the first exit comes before the second enter.
        if (i == 3)
            want = {"TriggerEnter:Near3", "TriggerExit:Near3", "TriggerEnter:Far3", "TriggerExit:Far3"};
        if (i == 5) want = {"TriggerEnter:Near5", "TriggerExit:Near5"};
        EXPECT_EQ(row[size_t(i)]->Changes(), want);
    }
    // Gap spans y 0.23 to 0.27, while T0 reaches up to 0.2 and T1 down to 0.3. An event here would
    // mean a trigger was matched by the row's shared area and not by its own shape.
    EXPECT_TRUE(rg->events.empty());
}

} // namespace
} // namespace kt
