/*
 * Runs dynamic balls against a fixed set of static shapes in a Box2D world and turns Box2D's
 * contact callbacks into a sorted event list. The constructor builds the board, AddBall puts a
 * body in a slot and returns a handle, and later calls turn that handle back into a body through
 * Impl::BodyOf. A ball's fixture carries its slot index while a board fixture carries the caller's
 * id, and BeginContact relies on that split. Step clears the events, lets Box2D fill them and
 * sorts them, so they must be read before the next Step.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "platform/Log.hpp"
#include "platform/physics/ShapeGeometry.hpp"

namespace engine {
namespace {

// Balls only meet the board: with no ball-ball contacts every ball is its own solver island,
// which is what keeps a replay identical however many other balls are in flight.
constexpr uint16 kBoardCategory = 0x0001;
// Box2D lets two fixtures meet only if each one's mask contains the other's category. Two balls
// fail this: mask 0x0001 & category 0x0002 is 0.
constexpr uint16 kBallCategory = 0x0002;

// A reusable place for one ball. `body` is null while the place is free, and `generation` counts
// removals: handle {3, 0} stops matching once the ball in slot 3 is removed and the slot moves to
// generation 1.
struct BallSlot {
    b2Body* body = nullptr;
    uint32_t ballId = 0;
    uint32_t generation = 0;
};

}  // namespace

// The world keeps a raw pointer to this object as its contact listener. Because it lives on the
// heap, moving a PhysicsWorld moves only the owning pointer and the listener's address stays
// valid.
struct PhysicsWorld::Impl : public b2ContactListener {
    PhysicsSettings settings;
    std::unique_ptr<b2World> world;
    std::vector<BallSlot> balls;
    std::vector<uint32_t> freeSlots;
    std::vector<ContactEvent> events;
    int ballCount = 0;
    int shapeCount = 0;

    // Events are only collected here; the game destroys balls in its handlers, which Box2D
    // forbids while it steps.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        const bool aBall = a->GetBody()->GetType() == b2_dynamicBody;
        const bool bBall = b->GetBody()->GetType() == b2_dynamicBody;
        if (aBall == bBall) return;
        b2Fixture* ball = aBall ? a : b;
        b2Fixture* other = aBall ? b : a;
        // For a ball this is an index into `balls`, not the caller's id, which is looked up in the
        // slot.
        const auto slot = static_cast<uint32_t>(ball->GetUserData().pointer);
        events.push_back({balls[slot].ballId, static_cast<uint32_t>(other->GetUserData().pointer),
                          other->IsSensor()});
    }

    b2Body* BodyOf(BallHandle handle) const {
        // Also turns away a default handle, whose index is UINT32_MAX, before the slot is read.
        if (handle.index >= balls.size()) return nullptr;
        const BallSlot& slot = balls[handle.index];
        return slot.generation == handle.generation ? slot.body : nullptr;
    }

    void AddStatic(const StaticShape& shape) {
        b2BodyDef bodyDef;
        bodyDef.type = b2_staticBody;
        // The body stays at the origin without rotation, so the fixture's local coordinates are
        // world coordinates.
        b2Body* body = world->CreateBody(&bodyDef);
        b2FixtureDef fixtureDef;
        fixtureDef.friction = shape.friction;
        fixtureDef.restitution = shape.restitution;
        fixtureDef.isSensor = shape.sensor;
        fixtureDef.filter.categoryBits = kBoardCategory;
        fixtureDef.filter.maskBits = kBallCategory;
        fixtureDef.userData.pointer = shape.userId;
        // Both shapes are declared outside the branches because fixtureDef.shape points at one of
        // them until CreateFixture clones it.
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (shape.kind == StaticShape::Kind::Circle) {
            circle.m_p.Set(shape.center.x, shape.center.y);
            circle.m_radius = shape.radius;
            fixtureDef.shape = &circle;
        } else {
            std::vector<b2Vec2> points;
            points.reserve(shape.vertices.size());
            for (const Vec2f& v : shape.vertices) points.emplace_back(v.x, v.y);
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            fixtureDef.shape = &polygon;
        }
        body->CreateFixture(&fixtureDef);
        ++shapeCount;
    }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings, const std::vector<StaticShape>& board)
    : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    // Written as a negated comparison so that a NaN step is caught too. One bad value replaces all
    // three: a step of 0.01 with 0 position iterations becomes 1/50 with 8/3. Gravity is kept as
    // given.
    if (!(settings.step > 0.0f) || settings.velocityIterations < 1 ||
        settings.positionIterations < 1) {
        Log::Error(
            fmt::format("Physics step {} s with {}/{} iterations is unusable, using 1/50 s "
                        "with 8/3",
                        settings.step, settings.velocityIterations, settings.positionIterations));
        impl_->settings.step = 1.0f / 50.0f;
        impl_->settings.velocityIterations = 8;
        impl_->settings.positionIterations = 3;
    }
    impl_->world = std::make_unique<b2World>(b2Vec2(settings.gravity.x, settings.gravity.y));
    impl_->world->SetContactListener(impl_.get());
    impl_->world->SetSubStepping(false);
    // Continuous collision keeps a fast ball from passing through a thin static shape between two
    // steps.
    impl_->world->SetContinuousPhysics(true);
    impl_->world->SetWarmStarting(true);
    impl_->world->SetAllowSleeping(true);
    for (const StaticShape& shape : board) {
        // Checked before Box2D sees the shape, since b2PolygonShape::Set asserts on vertex lists
        // it can't use. A skipped shape doesn't count in ShapeCount().
        const std::string problem = ShapeGeometry::Problem(shape);
        if (!problem.empty()) {
            Log::Error(fmt::format("Board shape {} left out: {}", shape.userId, problem));
            continue;
        }
        impl_->AddStatic(shape);
    }
}

PhysicsWorld::~PhysicsWorld() = default;
// A moved-from world has a null impl_, which the other methods dereference, so it may only be
// assigned to or destroyed.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

void PhysicsWorld::WarmUp() {
    // One circle-circle and one circle-polygon contact make Box2D fill its contact tables.
    StaticShape pin;
    pin.kind = StaticShape::Kind::Circle;
    pin.radius = 0.1f;
    StaticShape floor;
    floor.kind = StaticShape::Kind::Polygon;
    floor.vertices = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, -0.5f}, {-1.0f, -0.5f}};
    PhysicsWorld world(PhysicsSettings{}, {pin, floor});
    BallSpec ball;
    // Both balls must overlap their targets for the contacts to arise in a single step. This one
    // is about 0.158 from the pin's centre, under the radii's sum of 0.2; the next has its centre
    // 0.05 above the floor's top, under its radius of 0.1.
    world.AddBall(ball, {0.05f, 0.15f}, 0);
    world.AddBall(ball, {0.5f, -0.45f}, 1);
    world.Step();
}

BallHandle PhysicsWorld::AddBall(const BallSpec& ball, Vec2f position, uint32_t ballId) {
    uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(impl_->balls.size());
        impl_->balls.emplace_back();
    }
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position.Set(position.x, position.y);
    bodyDef.angle = 0.0f;
    bodyDef.linearDamping = ball.linearDamping;
    bodyDef.angularDamping = ball.angularDamping;
    // A ball balanced on a pin should tip over in the end, not fall asleep up there.
    bodyDef.allowSleep = false;
    b2Body* body = impl_->world->CreateBody(&bodyDef);

    b2CircleShape circle;
    circle.m_radius = ball.radius;
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &circle;
    fixtureDef.density = ball.density;
    fixtureDef.friction = ball.friction;
    fixtureDef.restitution = ball.restitution;
    fixtureDef.filter.categoryBits = kBallCategory;
    fixtureDef.filter.maskBits = kBoardCategory;
    // The slot index rather than ballId, so BeginContact finds the right slot even if two balls
    // share an id.
    fixtureDef.userData.pointer = index;
    body->CreateFixture(&fixtureDef);

    BallSlot& slot = impl_->balls[index];
    slot.body = body;
    slot.ballId = ballId;
    ++impl_->ballCount;
    // A reused slot needs no new generation here, as RemoveBall already raised it.
    return {index, slot.generation};
}

// A second call with the same handle finds no body and returns early, so a slot can't enter
// freeSlots twice and be given to two balls.
void PhysicsWorld::RemoveBall(BallHandle ball) {
    b2Body* body = impl_->BodyOf(ball);
    if (body == nullptr) return;
    impl_->world->DestroyBody(body);
    BallSlot& slot = impl_->balls[ball.index];
    slot.body = nullptr;
    ++slot.generation;
    impl_->freeSlots.push_back(ball.index);
    --impl_->ballCount;
}

bool PhysicsWorld::Contains(BallHandle ball) const { return impl_->BodyOf(ball) != nullptr; }

void PhysicsWorld::Step() {
    impl_->events.clear();
    impl_->world->Step(impl_->settings.step, impl_->settings.velocityIterations,
                       impl_->settings.positionIterations);
    // Box2D reports contacts in the order of its internal lists, which other balls can change.
    std::stable_sort(impl_->events.begin(), impl_->events.end(),
                     [](const ContactEvent& a, const ContactEvent& b) {
                         // false sorts before true, which puts solid contacts ahead of sensors
                         // when both ids are equal.
                         return std::tie(a.ballId, a.otherId, a.sensor) <
                                std::tie(b.ballId, b.otherId, b.sensor);
                     });
}

const std::vector<ContactEvent>& PhysicsWorld::Events() const { return impl_->events; }

// (0, 0) is also a real position, so only Contains can tell a stale handle from a ball at the
// origin.
Vec2f PhysicsWorld::Position(BallHandle ball) const {
    const b2Body* body = impl_->BodyOf(ball);
    if (body == nullptr) return {};
    const b2Vec2& p = body->GetPosition();
    return {p.x, p.y};
}

float PhysicsWorld::Angle(BallHandle ball) const {
    const b2Body* body = impl_->BodyOf(ball);
    return body == nullptr ? 0.0f : body->GetAngle();
}

Vec2f PhysicsWorld::Velocity(BallHandle ball) const {
    const b2Body* body = impl_->BodyOf(ball);
    if (body == nullptr) return {};
    const b2Vec2& v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void PhysicsWorld::ResetMotion(BallHandle ball) {
    b2Body* body = impl_->BodyOf(ball);
    if (body == nullptr) return;
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->SetAngularVelocity(0.0f);
    // Moving a body touches the broadphase: only do it when there is a rotation to undo.
    if (body->GetAngle() != 0.0f) body->SetTransform(body->GetPosition(), 0.0f);
}

int PhysicsWorld::BallCount() const { return impl_->ballCount; }
int PhysicsWorld::ShapeCount() const { return impl_->shapeCount; }
const PhysicsSettings& PhysicsWorld::Settings() const { return impl_->settings; }

}  // namespace engine
