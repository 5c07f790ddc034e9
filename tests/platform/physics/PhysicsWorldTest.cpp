/*
 * Checks engine::PhysicsWorld in two stages. Small hand-made boards cover contact events, sensors,
 * ball handles, moving a world and bad input, with numbers that can be worked out by hand. The
 * board loaded from board.json then shows that a ball's path depends on its start and not on its
 * company: Flights drops the same balls alone, in a crowd and into a used world, and their
 * Landings are compared bit by bit. GoldenHash condenses sampled flights into one number, held
 * against recorded values and across threads. Throughout, balls are added, Step() is called, and
 * Events() then describes that one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/physics/BoardData.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "support/AssetFile.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::BallHandle;
using engine::BallSpec;
using engine::BoardData;
using engine::BoardPart;
using engine::ContactEvent;
using engine::PhysicsSettings;
using engine::PhysicsWorld;
using engine::StaticShape;
using engine::Vec2f;
using testing_support::AssetFile;

// Corners run counter-clockwise as long as x0 < x1 and y0 < y1. The order matters:
// BadShapesAreLoggedAndLeftOut shows that a clockwise polygon is left out of the world.
StaticShape Box(float x0, float y0, float x1, float y1, uint32_t id, bool sensor = false) {
    StaticShape s;
    s.kind = StaticShape::Kind::Polygon;
    s.vertices = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    s.sensor = sensor;
    s.restitution = 0.3f;
    s.userId = id;
    return s;
}

// The radius must be above zero, or the world leaves the shape out.
StaticShape Circle(float x, float y, float r, uint32_t id) {
    StaticShape s;
    s.kind = StaticShape::Kind::Circle;
    s.center = {x, y};
    s.radius = r;
    s.restitution = 0.5f;
    s.userId = id;
    return s;
}

// These come back as ContactEvent::otherId, so they must differ for a test to tell which shape was
// touched.
constexpr uint32_t kFloor = 10, kPin = 20, kLine = 30;

// A floor, a pin off to the side and a sensor strip across the fall line.
class SmallWorldTest : public ::testing::Test {
protected:
    // The sensor strip is appended last, so the floor and the pin keep their places in the list
    // with or without it.
    std::vector<StaticShape> Board(bool withLine) const {
        std::vector<StaticShape> board = {Box(-2.0f, -1.0f, 2.0f, 0.0f, kFloor),
                                          Circle(1.5f, 1.0f, 0.1f, kPin)};
        // The strip is only 0.02 thick, yet a ball dropped from y = 2 cannot skip it: there it
        // moves about 0.08 per step, while its centre overlaps the strip anywhere from 0.9 to
        // 1.12.
        if (withLine) board.push_back(Box(-2.0f, 1.0f, 2.0f, 1.02f, kLine, true));
        return board;
    }
    PhysicsSettings settings;
    // The first value is the radius, 0.1: from y = 2 the ball meets the floor after falling 1.9,
    // and at rest its centre is at y = 0.1.
    BallSpec ball{0.1f, 1.0f, 0.2f, 0.3f, 0.0f, 0.0f};
};

// Returns a copy of everything reported in the first step that touches otherId, including contacts
// with other shapes, and leaves the world at that step. Steps count from 1. If maxSteps pass
// without a touch, the result is empty and stepOut keeps its old value.
std::vector<ContactEvent> StepUntilEvent(PhysicsWorld& world, uint32_t otherId, int maxSteps,
                                         int* stepOut = nullptr) {
    for (int step = 1; step <= maxSteps; ++step) {
        world.Step();
        for (const ContactEvent& e : world.Events()) {
            if (e.otherId == otherId) {
                if (stepOut) *stepOut = step;
                return world.Events();
            }
        }
    }
    return {};
}

TEST_F(SmallWorldTest, BallOverTheFloorReportsOneBeginContactWithIt) {
    PhysicsWorld world(settings, Board(false));
    EXPECT_EQ(world.ShapeCount(), 2);
    world.AddBall(ball, {0.0f, 2.0f}, 7);
    int landingStep = 0;
    const auto events = StepUntilEvent(world, kFloor, 200, &landingStep);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (ContactEvent{7, kFloor, false}));
    // Falling 1.9 units at 9.81 takes about 0.62 s, 31 steps.
    EXPECT_NEAR(landingStep, 31, 2);
    // Each bounce back onto the floor begins a new contact; resting on it reports nothing.
    for (int i = 0; i < 150; ++i) world.Step();
    // The 150 steps before this let the bounces die out unchecked. A floor event from here on
    // would mean that a lasting contact is being reported again, or that the ball never settled.
    for (int i = 0; i < 50; ++i) {
        world.Step();
        for (const auto& e : world.Events()) EXPECT_NE(e.otherId, kFloor);
    }
}

// Runs two worlds in lockstep that differ only in the strip. The 60 steps take in the fall through
// the strip, the landing near step 31 and the bounce after it, so a deflection at any of these
// points would show.
TEST_F(SmallWorldTest, SensorReportsEnterAndNeverDeflects) {
    PhysicsWorld plain(settings, Board(false));
    PhysicsWorld lined(settings, Board(true));
    const BallHandle a = plain.AddBall(ball, {0.3f, 2.0f}, 1);
    const BallHandle b = lined.AddBall(ball, {0.3f, 2.0f}, 1);
    int entered = 0;
    for (int step = 0; step < 60; ++step) {
        plain.Step();
        lined.Step();
        for (const auto& e : lined.Events()) {
            if (e.otherId == kLine) {
                EXPECT_TRUE(e.sensor);
                ++entered;
            }
        }
        // Comparing bits is stricter than comparing floats, which would let 0.0 pass for -0.0. The
        // assert stops at the first step where the two paths part.
        ASSERT_EQ(std::bit_cast<uint32_t>(plain.Position(a).x),
                  std::bit_cast<uint32_t>(lined.Position(b).x));
        ASSERT_EQ(std::bit_cast<uint32_t>(plain.Position(a).y),
                  std::bit_cast<uint32_t>(lined.Position(b).y));
    }
    // Staying inside the strip for several steps counts once, and the bounce off the floor must
    // not carry the ball back up into it.
    EXPECT_EQ(entered, 1);
}

TEST_F(SmallWorldTest, BallsPassThroughEachOther) {
    PhysicsWorld world(settings, Board(false));
    const BallHandle a = world.AddBall(ball, {0.0f, 2.0f}, 1);
    const BallHandle b = world.AddBall(ball, {0.0f, 2.0f}, 2);
    const BallHandle c = world.AddBall(ball, {0.05f, 2.3f}, 3);  // overlaps a and b
    for (int step = 0; step < 100; ++step) {
        world.Step();
        for (const auto& e : world.Events()) EXPECT_EQ(e.otherId, kFloor);
    }
    // Both balls had the same start, so exact equality is expected: any push between them would
    // have to separate them.
    EXPECT_EQ(world.Position(a).x, world.Position(b).x);
    EXPECT_EQ(world.Position(a).y, world.Position(b).y);
    // c comes down 0.05 beside a and b, well within one ball's width of 0.2, so solid balls would
    // have shoved each other aside or stacked up.
    EXPECT_EQ(world.Position(a).x, 0.0f);           // never pushed sideways by c
    EXPECT_NEAR(world.Position(c).y, 0.1f, 0.02f);  // c rests on the floor, not on a
}

TEST_F(SmallWorldTest, EventsOfOneStepAreSortedByBallThenShape) {
    // Two sensors both overlap the balls from the start: each ball enters both in step 1.
    std::vector<StaticShape> board = {Box(-2.0f, 1.5f, 2.0f, 2.5f, 41, true),
                                      Box(-2.0f, 1.8f, 2.0f, 2.2f, 40, true)};
    PhysicsWorld world(settings, board);
    // Ball 9 is added before ball 3 and shape 41 is listed before shape 40, so reporting in the
    // order of creation could not give the expected list.
    world.AddBall(ball, {0.5f, 2.0f}, 9);
    world.AddBall(ball, {-0.5f, 2.0f}, 3);
    world.Step();
    const std::vector<ContactEvent> expected = {
        {3, 40, true}, {3, 41, true}, {9, 40, true}, {9, 41, true}};
    EXPECT_EQ(world.Events(), expected);
    // The balls have hardly moved and still overlap both sensors, but only entering is reported,
    // so the second step has no events.
    world.Step();
    EXPECT_TRUE(world.Events().empty());
}

TEST_F(SmallWorldTest, BallTouchingTwoSolidsInOneStepReportsBoth) {
    // The ball falls centred onto a gap narrower than itself between two blocks.
    std::vector<StaticShape> board = {Box(-1.0f, 0.0f, -0.05f, 0.5f, 51),
                                      Box(0.05f, 0.0f, 1.0f, 0.5f, 52)};
    PhysicsWorld world(settings, board);
    // The gap is 0.1 wide and the ball 0.2, and everything is symmetrical about x = 0, so both
    // corners are met in the same step. StepUntilEvent() waits for block 51 only but returns the
    // whole step, which is how block 52 gets into the comparison.
    world.AddBall(ball, {0.0f, 1.5f}, 1);
    const auto events = StepUntilEvent(world, 51, 100);
    const std::vector<ContactEvent> expected = {{1, 51, false}, {1, 52, false}};
    EXPECT_EQ(events, expected);
}

TEST_F(SmallWorldTest, RemovedBallsLeaveAndStaleHandlesStayDead) {
    PhysicsWorld world(settings, Board(false));
    const BallHandle a = world.AddBall(ball, {0.0f, 2.0f}, 1);
    world.Step();
    world.RemoveBall(a);
    EXPECT_FALSE(world.Contains(a));
    EXPECT_EQ(world.BallCount(), 0);
    // The new ball takes the same index, so the index alone cannot tell the two handles apart;
    // Contains() must still answer false for the old one.
    const BallHandle b = world.AddBall(ball, {1.0f, 2.0f}, 2);  // reuses a's place
    EXPECT_EQ(b.index, a.index);
    EXPECT_FALSE(world.Contains(a));
    world.RemoveBall(a);  // stale: must not remove b
    EXPECT_TRUE(world.Contains(b));
    EXPECT_EQ(world.BallCount(), 1);
    // A stale handle reads as 0 and not as the ball now in its place, which is at x = 1.
    EXPECT_EQ(world.Position(a).x, 0.0f);
    EXPECT_EQ(world.Position(b).x, 1.0f);
    world.RemoveBall(BallHandle{});  // never added
    EXPECT_EQ(world.BallCount(), 1);
}

TEST_F(SmallWorldTest, ResetMotionStopsAndStraightensTheBall) {
    // A slope sets the ball rolling and spinning.
    PhysicsWorld slope(settings, {[] {
                           StaticShape s;
                           s.kind = StaticShape::Kind::Polygon;
                           s.vertices = {{-2.0f, 0.0f}, {2.0f, -1.0f}, {-2.0f, 1.0f}};
                           s.friction = 0.8f;
                           return s;
                       }()});
    // At x = -1.5 the slope's surface is at y = 0.75, so the ball drops about 0.34, touches down
    // after some 13 steps and has the rest of the 40 to roll.
    const BallHandle rolling = slope.AddBall(ball, {-1.5f, 1.2f}, 1);
    for (int i = 0; i < 40; ++i) slope.Step();
    // Without this the checks below could pass on a ball that never turned.
    ASSERT_NE(slope.Angle(rolling), 0.0f);
    slope.ResetMotion(rolling);
    EXPECT_EQ(slope.Velocity(rolling).x, 0.0f);
    EXPECT_EQ(slope.Velocity(rolling).y, 0.0f);
    EXPECT_EQ(slope.Angle(rolling), 0.0f);
}

TEST_F(SmallWorldTest, BadShapesAreLoggedAndLeftOut) {
    testing_support::LogCapture log;
    StaticShape line = Box(0.0f, 0.0f, 1.0f, 1.0f, 61);
    // Two corners are left, too few for a polygon.
    line.vertices.resize(2);
    StaticShape clockwise = Box(0.0f, 0.0f, 1.0f, 1.0f, 62);
    // Swapping the second and fourth corners keeps the same square but reverses its winding.
    std::swap(clockwise.vertices[1], clockwise.vertices[3]);
    StaticShape dot = Circle(0.0f, 0.0f, 0.0f, 63);
    // The good circle comes last, to show that a rejected shape does not stop those after it from
    // being added.
    PhysicsWorld world(settings, {line, clockwise, dot, Circle(0.0f, 0.0f, 0.1f, 64)});
    EXPECT_EQ(world.ShapeCount(), 1);
    // One message for each rejected shape and none for the good one.
    EXPECT_EQ(log.entries.size(), 3u);
    EXPECT_TRUE(log.Contains("Board shape 61 left out"));
    EXPECT_TRUE(log.Contains("Board shape 62 left out"));
    EXPECT_TRUE(log.Contains("Board shape 63 left out"));
}

TEST_F(SmallWorldTest, UnusableStepIsLoggedAndReplacedByTheFixedStep) {
    testing_support::LogCapture log;
    PhysicsSettings bad;
    bad.step = 0.0f;
    PhysicsWorld world(bad, Board(false));
    EXPECT_EQ(log.entries.size(), 1u);
    // Settings() reports what the world really uses, so the replacement shows here and not in the
    // struct that was passed in.
    EXPECT_EQ(world.Settings().step, 1.0f / 50.0f);
    EXPECT_EQ(world.Settings().velocityIterations, 8);
    EXPECT_EQ(world.Settings().positionIterations, 3);
}

TEST_F(SmallWorldTest, WorldsMoveWithTheirBalls) {
    PhysicsWorld first(settings, Board(false));
    const BallHandle a = first.AddBall(ball, {0.0f, 2.0f}, 5);
    PhysicsWorld moved = std::move(first);
    const auto events = StepUntilEvent(moved, kFloor, 200);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].ballId, 5u);
    // A handle given out before the move must work on the world that took over the balls.
    EXPECT_TRUE(moved.Contains(a));
}

// --- The real board: replays must not depend on what else is in the world. -----------------

const BoardData& Board() {
    // Loaded on the first call and shared by every later one; C++ guarantees a single
    // initialisation even when several threads arrive together.
    static const BoardData board = *BoardData::Load(AssetFile("board/board.json"));
    return board;
}

// The slot, the step and the ball's last position before the landing step, to the bit. (In the
// landing step itself the ball can touch its slot and a divider at once, and Box2D may solve the
// two in either order; the game removes the ball then, so only what came before must match.)
struct Landing {
    // Stays -1 for a ball that runs out of time before it reaches a slot.
    int slot = -1;
    int steps = 0;  ///< steps from the ball's own start to its landing step
    uint32_t xBits = 0, yBits = 0, angleBits = 0;
    bool operator==(const Landing&) const = default;
};

// Lets gtest print readable values when two landings differ.
std::ostream& operator<<(std::ostream& out, const Landing& l) {
    return out << "slot " << l.slot << " after " << l.steps << " steps at bits " << l.xBits << ","
               << l.yBits << "," << l.angleBits;
}

constexpr int kMaxSteps = 1000;  // 20 s

// The fixed seed gives the same starts for every slot count.
std::vector<float> TestStarts(int count) {
    std::vector<float> starts;
    starts.reserve(count);
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> x(Board().spawn.xMin, Board().spawn.xMax);
    for (int i = 0; i < count; ++i) starts.push_back(x(random));
    return starts;
}

// Runs one world: `noise` balls spawned at random steps and removed on landing, and the test
// balls, each added at its own step. Returns the test balls' landings.
class Flights {
public:
    Flights(int slots) : world_(Board().physics, Board().StaticShapesFor(slots)) {}

    // Run() numbers test balls in the order of their launch, so results line up with the AddTest()
    // calls only if atStep never decreases from one call to the next.
    void AddTest(float x, int atStep) { plans_.push_back({x, atStep, true}); }
    void AddNoise(int count, int firstStep, int lastStep, uint32_t seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> x(Board().spawn.xMin, Board().spawn.xMax);
        std::uniform_int_distribution<int> step(firstStep, lastStep);
        for (int i = 0; i < count; ++i) plans_.push_back({x(random), step(random), false});
    }
    // Steps until every ball has landed or run out of time; noise balls still up are removed.
    std::vector<Landing> Run() {
        std::vector<Landing> landings;
        std::vector<std::optional<Flight>> flying(plans_.size());
        size_t testCount = 0;
        for (const Plan& p : plans_) testCount += p.test;
        landings.resize(testCount);
        for (int step = 0;; ++step) {
            bool pending = false;
            for (size_t i = 0; i < plans_.size(); ++i) {
                if (plans_[i].step == step) {
                    // Read before AddBall(), so the ball itself is not counted among the others.
                    if (plans_[i].test) fewestOthers_ = std::min(fewestOthers_, world_.BallCount());
                    flying[i] = Flight{world_.AddBall(Board().ball, {plans_[i].x, Board().spawn.y},
                                                      static_cast<uint32_t>(i)),
                                       step,
                                       nextTest_,
                                       {}};
                    if (plans_[i].test) ++nextTest_;
                }
                if (plans_[i].step > step) pending = true;
            }
            // An empty world is not enough to stop, since balls planned for a later step may still
            // be waiting.
            if (!pending && world_.BallCount() == 0) break;
            for (auto& f : flying) {
                // Taken before Step(), because a Landing holds the pose from just before the
                // landing step.
                if (f) f->before = {world_.Position(f->handle), world_.Angle(f->handle)};
            }
            world_.Step();
            for (const ContactEvent& e : world_.Events()) {
                // AddBall() was given the plan's index as the ball's id, so the id leads straight
                // back to its flight.
                auto& f = flying[e.ballId];
                // Pins and dividers are passed over. An empty flight means that an earlier event
                // of this same step already landed the ball, so the first slot reported counts.
                if (!f || BoardData::PartOf(e.otherId) != BoardPart::Slot) continue;
                if (plans_[e.ballId].test) {
                    const Vec2f p = f->before.position;
                    // The launch step counts as one: a ball launched at 150 that lands in round
                    // 249 took 249 + 1 - 150 = 100 steps.
                    landings[f->testIndex] = {BoardData::IndexOf(e.otherId), step + 1 - f->start,
                                              std::bit_cast<uint32_t>(p.x),
                                              std::bit_cast<uint32_t>(p.y),
                                              std::bit_cast<uint32_t>(f->before.angle)};
                }
                world_.RemoveBall(f->handle);
                f.reset();
            }
            for (size_t i = 0; i < flying.size(); ++i) {
                // A ball launched at 150 is taken out after round 1149, its 1000th step. This also
                // guarantees that the loop ends, even if a ball gets stuck.
                if (flying[i] && step + 1 - flying[i]->start >= kMaxSteps) {
                    world_.RemoveBall(flying[i]->handle);
                    flying[i].reset();
                }
            }
        }
        // The next Run() counts from step 0 again, so old plans must not be launched twice.
        plans_.clear();
        return landings;
    }
    int FewestOthersAtTestStart() const { return fewestOthers_; }

private:
    struct Plan {
        float x;
        int step;
        bool test;
    };
    struct Pose {
        Vec2f position;
        float angle = 0.0f;
    };
    struct Flight {
        BallHandle handle;
        int start;
        size_t testIndex;
        Pose before;
    };
    PhysicsWorld world_;
    std::vector<Plan> plans_;
    // Not reset by Run(), so only one Run() of an object may hold test balls; runs with noise
    // alone leave it at 0.
    size_t nextTest_ = 0;
    // Starts huge so that the first test ball's count replaces it.
    int fewestOthers_ = 1 << 30;
};

class RealBoardTest : public ::testing::TestWithParam<int> {};

TEST_P(RealBoardTest, LandingsMatchBitForBitAloneInACrowdAndAfterChurn) {
    const int slots = GetParam();
    const std::vector<float> starts = TestStarts(50);

    std::vector<Landing> alone;
    for (float x : starts) {
        Flights one(slots);
        one.AddTest(x, 0);
        alone.push_back(one.Run()[0]);
        // Two flights that both timed out would compare equal, so each reference flight must
        // really reach a slot.
        ASSERT_GE(alone.back().slot, 0) << "start " << x << " never landed";
    }

    // About 1,200 balls over 10 s keep 200 or more in flight while the test balls fall.
    Flights crowd(slots);
    crowd.AddNoise(1200, 0, 500, 11);
    // Launches go from step 150 to 150 + 6 * 49 = 444, inside the noise window of 0 to 500.
    for (size_t i = 0; i < starts.size(); ++i)
        crowd.AddTest(starts[i], 150 + 6 * static_cast<int>(i));
    const std::vector<Landing> crowded = crowd.Run();
    // Makes sure the crowd was really there; a thin one would prove little.
    EXPECT_GE(crowd.FewestOthersAtTestStart(), 200);

    Flights churn(slots);
    // Noise alone first, so that the test balls enter a world where 300 balls have already come
    // and gone.
    churn.AddNoise(300, 0, 150, 12);
    churn.Run();
    for (float x : starts) churn.AddTest(x, 0);  // plans restart at step 0 of a fresh run
    const std::vector<Landing> after = churn.Run();

    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(crowded[i], alone[i]) << "start " << starts[i] << " in a crowd";
        EXPECT_EQ(after[i], alone[i]) << "start " << starts[i] << " after churn";
    }
}

// A ball let go in a slot's channel, under the pins, lands in that slot and nowhere else.
TEST_P(RealBoardTest, BallInAChannelLandsInItsSlot) {
    const int slots = GetParam();
    const BoardData& board = Board();
    PhysicsWorld world(board.physics, board.StaticShapesFor(slots));
    const float y = board.SlotRowY(slots) + 0.3f;
    for (int i = 0; i < slots; ++i) {
        // The ball's id is its slot number, which lets the final check compare landed[i] with i.
        // The 0.03 keeps it off the exact centre.
        world.AddBall(board.ball, {BoardData::SlotX(slots, i, board.xSpace) + 0.03f, y},
                      static_cast<uint32_t>(i));
    }
    std::vector<int> landed(slots, -1);
    for (int step = 0; step < 100; ++step) {
        world.Step();
        for (const ContactEvent& e : world.Events()) {
            // Balls stay in the world after landing, so only the first slot touched is kept.
            if (BoardData::PartOf(e.otherId) == BoardPart::Slot && landed[e.ballId] < 0) {
                landed[e.ballId] = BoardData::IndexOf(e.otherId);
            }
        }
    }
    for (int i = 0; i < slots; ++i) EXPECT_EQ(landed[i], i);
}

INSTANTIATE_TEST_SUITE_P(SlotCounts, RealBoardTest, ::testing::Values(9, 12, 15));

// Guards recorded tables against silent changes of geometry, Box2D or compiler flags. If this
// fails on purpose (a new board), record the tables again and put the new hash here.
uint64_t GoldenHash(int slots) {
    uint64_t hash = 1469598103934665603ull;
    // Folds in a value byte by byte, lowest first. The shifts fix that order on any machine, and
    // changing it, the start value or the multiplier would invalidate the recorded hashes.
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (v >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    const BoardData& board = Board();
    // The 24 starts are spread evenly with both ends included: k = 0 gives xMin and k = 23 gives
    // xMax. Each ball gets a fresh world.
    for (int k = 0; k < 24; ++k) {
        const float x = board.spawn.xMin +
                        (board.spawn.xMax - board.spawn.xMin) * static_cast<float>(k) / 23.0f;
        PhysicsWorld world(board.physics, board.StaticShapesFor(slots));
        const BallHandle ball = world.AddBall(board.ball, {x, board.spawn.y}, 0);
        int landed = -1, step = 0;
        while (landed < 0 && step < kMaxSteps) {
            const Vec2f before = world.Position(ball);
            world.Step();
            ++step;
            for (const auto& e : world.Events()) {
                if (BoardData::PartOf(e.otherId) == BoardPart::Slot)
                    landed = BoardData::IndexOf(e.otherId);
            }
            // Samples every tenth step and the landing step: a landing in step 137 mixes in steps
            // 10, 20 and so on to 130, then 137.
            if (step % 10 == 0 || landed >= 0) {
                mix(std::bit_cast<uint32_t>(before.x));
                mix(std::bit_cast<uint32_t>(before.y));
            }
        }
        // A ball that never lands still counts, as -1 with 1000 steps.
        mix(static_cast<uint32_t>(landed));
        mix(static_cast<uint32_t>(step));
    }
    return hash;
}

TEST(GoldenHashTest, BoardsReplayAsRecorded) {
    EXPECT_EQ(GoldenHash(9), 1489960009096178363ull) << "9-slot board changed";
    EXPECT_EQ(GoldenHash(15), 11716371536103193408ull) << "15-slot board changed";
}

// The recorder runs one world per thread; each thread must get what the main thread gets.
TEST(ThreadedWorldsTest, OneWorldPerThreadGivesTheSameLandings) {
    PhysicsWorld::WarmUp();
    PhysicsWorld::WarmUp();  // harmless when repeated
    // Computed before any thread starts, which also means the shared board is already loaded when
    // they run.
    const uint64_t expected = GoldenHash(12);
    std::vector<uint64_t> results(4, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        // Each thread writes only its own element of a vector that is never resized, and the
        // results are read after every join, so no lock is needed.
        threads.emplace_back([&results, i] { results[i] = GoldenHash(12); });
    }
    for (auto& t : threads) t.join();
    for (uint64_t r : results) EXPECT_EQ(r, expected);
}

}  // namespace
