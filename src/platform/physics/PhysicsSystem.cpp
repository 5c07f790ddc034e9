#include "platform/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/WorkerPool.hpp"

namespace engine {

struct PhysicsSystem::World {
    int serial = 0;
    std::unique_ptr<PhysicsWorld> physics;
    std::vector<StaticShape> board;
    std::vector<Collider2D*> colliders;  // by shape user id
    int balls = 0;
};

namespace {
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameShape(const StaticShape& a, const StaticShape& b) {
    if (a.kind != b.kind || a.sensor != b.sensor || !SameBits(a.friction, b.friction) ||
        !SameBits(a.restitution, b.restitution) || a.vertices.size() != b.vertices.size())
        return false;
    if (!SameBits(a.center.x, b.center.x) || !SameBits(a.center.y, b.center.y) ||
        !SameBits(a.radius, b.radius))
        return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (!SameBits(a.vertices[i].x, b.vertices[i].x) ||
            !SameBits(a.vertices[i].y, b.vertices[i].y))
            return false;
    return true;
}
}  // namespace

bool SameBoard(const std::vector<StaticShape>& a, const std::vector<StaticShape>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameShape(a[i], b[i])) return false;
    return true;
}

namespace {
// The shape of `collider` on an object at `origin` with world scale `scale`, written over `shape`
// (whose vertex buffer is kept for reuse).
void WriteWorldShape(const Collider2D& collider, const Vec3& origin, const Vec3& scale,
                     uint32_t userId, StaticShape& shape) {
    const float angle = collider.gameObject().rotation * std::numbers::pi_v<float> / 180.0f;
    // Most of the board is not rotated: its shapes need no sine or cosine.
    const float c = angle == 0.0f ? 1.0f : std::cos(angle),
                s = angle == 0.0f ? 0.0f : std::sin(angle);
    auto toWorld = [&](Vec2 p) {
        const float x = p.x * scale.x, y = p.y * scale.y;
        if (angle == 0.0f) return Vec2f{origin.x + x, origin.y + y};
        return Vec2f{origin.x + (x * c - y * s), origin.y + (x * s + y * c)};
    };
    shape.sensor = collider.isTrigger;
    shape.friction = collider.friction;
    shape.restitution = collider.restitution;
    shape.userId = userId;
    shape.vertices.clear();
    if (collider.shape == Collider2D::Shape::Circle) {
        shape.kind = StaticShape::Kind::Circle;
        shape.center = toWorld(collider.offset);
        shape.radius = collider.radius * std::max(std::abs(scale.x), std::abs(scale.y));
    } else {
        shape.kind = StaticShape::Kind::Polygon;
        shape.center = {};
        shape.radius = 0.0f;
        for (const Vec2& v : collider.vertices) shape.vertices.push_back(toWorld(v));
    }
}
}  // namespace

StaticShape ToWorldShape(const Collider2D& collider, uint32_t userId) {
    const GameObject& object = collider.gameObject();
    StaticShape shape;
    WriteWorldShape(collider, object.Position(), object.LossyScale(), userId, shape);
    return shape;
}

PhysicsSystem::PhysicsSystem(Scene& scene) : scene_(scene) {}
PhysicsSystem::~PhysicsSystem() = default;

namespace {
// Where the scene lists a collider: objects by creation, then components as attached.
std::pair<uint64_t, size_t> PlaceOf(const Collider2D* c, uint64_t serial) {
    const auto& list = c->gameObject().Components();
    size_t index = 0;
    while (index < list.size() && list[index].get() != c) ++index;
    return {serial, index};
}
}  // namespace

void PhysicsSystem::AddCollider(Collider2D& collider) {
    // New objects come last in the scene: only a collider added to an older object needs a sort.
    if (collidersInOrder_ && !colliders_.empty() &&
        PlaceOf(&collider, collider.gameObject().serial_) <
            PlaceOf(colliders_.back(), colliders_.back()->gameObject().serial_))
        collidersInOrder_ = false;
    colliders_.push_back(&collider);
    added_.push_back(&collider);
}

void PhysicsSystem::ForgetComponents(const std::vector<Component*>& sortedDead) {
    // Every dead component is marked destroyed. What goes is mostly recent (balls), and the
    // list is in object order: it is swept from the oldest object that lost a component on.
    uint64_t oldest = UINT64_MAX;
    for (const Component* c : sortedDead) oldest = std::min(oldest, c->gameObject().serial_);
    auto from = colliders_.begin();
    if (collidersInOrder_)
        from = std::lower_bound(
            colliders_.begin(), colliders_.end(), oldest,
            [](const Collider2D* c, uint64_t serial) { return c->gameObject().serial_ < serial; });
    colliders_.erase(std::remove_if(from, colliders_.end(),
                                    [](const Collider2D* c) { return c->IsDestroyed(); }),
                     colliders_.end());
    std::erase_if(added_, [](const Collider2D* c) { return c->IsDestroyed(); });
    // A ball's colliders go with it; any other was board, or may have been.
    for (const Component* c : sortedDead)
        if (c->IsA(&Collider2D::kType) && c->gameObject().bodies_ == 0) listed_ = false;
}

std::vector<StaticShape> PhysicsSystem::CollectBoard(std::vector<Collider2D*>* colliders) const {
    std::vector<StaticShape> board;
    std::vector<Collider2D*> found;
    CollectInto(board, found);
    if (colliders) colliders->insert(colliders->end(), found.begin(), found.end());
    return board;
}

bool PhysicsSystem::IsBoard(const Collider2D& collider) {
    const GameObject& object = collider.gameObject();
    return !object.IsDestroyed() && !collider.IsDestroyed() && object.bodies_ == 0;
}

bool PhysicsSystem::ListStillHolds() const {
    if (!listed_) return false;
    for (const Collider2D* c : added_)
        if (IsBoard(*c)) return false;
    // A ball's colliders stay out of the board until it loses its body (BodyRemoved).
    added_.clear();
    for (const Top& top : tops_)
        if (top.life.expired() || top.object->SubtreeVersion() != top.version) return false;
    return true;
}

void PhysicsSystem::ListBoard() const {
    if (!collidersInOrder_) {
        auto place = [](const Collider2D* c) { return PlaceOf(c, c->gameObject().serial_); };
        std::stable_sort(
            colliders_.begin(), colliders_.end(),
            [&](const Collider2D* a, const Collider2D* b) { return place(a) < place(b); });
        collidersInOrder_ = true;
    }
    boardList_.clear();
    boardObjects_.clear();
    tops_.clear();
    added_.clear();
    for (Collider2D* collider : colliders_) {
        if (!IsBoard(*collider)) continue;  // balls are not board
        const GameObject* top = &collider->gameObject();
        while (top->parent_) top = top->parent_;
        if (std::none_of(tops_.begin(), tops_.end(),
                         [top](const Top& t) { return t.object == top; }))
            tops_.push_back({top, top->LifeToken(), top->SubtreeVersion()});
        if (!collider->alwaysInWorld && !collider->IsActiveAndEnabled()) continue;
        boardList_.push_back(collider);
        boardObjects_.push_back(&collider->gameObject());
    }
    listed_ = true;
    listedAt_ = scene_.HierarchyVersion();
}

uint64_t PhysicsSystem::BoardListVersion() const {
    if (!ListStillHolds()) ListBoard();
    return listedAt_;
}

void PhysicsSystem::CollectInto(std::vector<StaticShape>& board,
                                std::vector<Collider2D*>& colliders) const {
    if (!ListStillHolds()) ListBoard();
    colliders.clear();
    size_t count = 0;
    // Pins come in runs of siblings: their parent's world place and scale are worked out once a
    // run, with the very sums Position and LossyScale do, so every shape is the same to the bit.
    const GameObject* parent = nullptr;
    Vec3 parentOrigin, parentScale;
    // The balls' physics in between has pushed the board out of the cache: ask for all of it at
    // once rather than wait for each piece in turn.
    for (size_t i = 0; i < boardList_.size(); ++i) {
        __builtin_prefetch(boardList_[i]);
        __builtin_prefetch(&boardObjects_[i]->localPosition);
    }
    for (Collider2D* collider : boardList_) {
        const GameObject& object = collider->gameObject();
        Vec3 origin = object.localPosition, scale = object.localScale;
        if (object.parent_) {
            if (object.parent_ != parent) {
                parent = object.parent_;
                parentOrigin = parent->Position();
                parentScale = parent->LossyScale();
            }
            origin = parentOrigin + object.localPosition.Scaled(parentScale);
            scale = object.localScale.Scaled(parentScale);
        }
        if (count == board.size()) board.emplace_back();
        WriteWorldShape(*collider, origin, scale, static_cast<uint32_t>(count), board[count]);
        ++count;
        colliders.push_back(collider);
    }
    board.resize(count);
}

BallSpec PhysicsSystem::SpecOf(const Rigidbody2D& body) {
    BallSpec ball;
    ball.radius = body.radius;
    ball.density = body.density;
    ball.friction = body.friction;
    ball.restitution = body.restitution;
    ball.linearDamping = body.linearDamping;
    ball.angularDamping = body.angularDamping;
    return ball;
}

void PhysicsSystem::Apply(const BallSpec& ball, Rigidbody2D& body) {
    body.radius = ball.radius;
    body.density = ball.density;
    body.friction = ball.friction;
    body.restitution = ball.restitution;
    body.linearDamping = ball.linearDamping;
    body.angularDamping = ball.angularDamping;
}

int PhysicsSystem::BallCount() const {
    int n = 0;
    for (const auto& w : worlds_) n += w->balls;
    return n;
}

void PhysicsSystem::Register(Rigidbody2D& body) {
    if (body.worldSerial != 0) return;
    if (std::find(pending_.begin(), pending_.end(), &body) == pending_.end())
        pending_.push_back(&body);
}

void PhysicsSystem::Unregister(Rigidbody2D& body) {
    std::erase(pending_, &body);
    if (body.worldSerial == 0) return;
    if (World* world = FindWorld(body.worldSerial)) {
        world->physics->RemoveBall(body.handle);
        --world->balls;
    }
    bodies_.erase(body.id);
    body.worldSerial = 0;
}

void PhysicsSystem::ResetMotion(Rigidbody2D& body) {
    if (body.worldSerial == 0) return;
    if (World* world = FindWorld(body.worldSerial)) world->physics->ResetMotion(body.handle);
}

PhysicsSystem::World* PhysicsSystem::FindWorld(int serial) {
    for (auto& w : worlds_)
        if (w->serial == serial) return w.get();
    return nullptr;
}

const std::vector<StaticShape>* PhysicsSystem::BoardOf(const Rigidbody2D& body) const {
    for (const auto& w : worlds_)
        if (body.worldSerial != 0 && w->serial == body.worldSerial) return &w->board;
    return nullptr;
}

const std::vector<Collider2D*>* PhysicsSystem::CollidersOf(const Rigidbody2D& body) const {
    for (const auto& w : worlds_)
        if (body.worldSerial != 0 && w->serial == body.worldSerial) return &w->colliders;
    return nullptr;
}

PhysicsSystem::World& PhysicsSystem::WorldFor(const std::vector<StaticShape>& board,
                                              const std::vector<Collider2D*>& colliders) {
    // Newest matching world with room; a board change or a full world starts a new one.
    for (auto it = worlds_.rbegin(); it != worlds_.rend(); ++it) {
        World& w = **it;
        if (w.balls < maxBallsPerWorld_ && SameBoard(w.board, board)) {
            w.colliders = colliders;  // same shapes; keep the live colliders
            return w;
        }
    }
    auto world = std::make_unique<World>();
    world->serial = nextWorldSerial_++;
    world->physics = std::make_unique<PhysicsWorld>(settings_, board);
    world->board = board;
    world->colliders = colliders;
    worlds_.push_back(std::move(world));
    return *worlds_.back();
}

void PhysicsSystem::PlacePending() {
    if (pending_.empty()) return;
    CollectInto(board_, boardColliders_);
    auto pending = std::move(pending_);
    pending_.clear();
    for (Rigidbody2D* body : pending) {
        GameObject& object = body->gameObject();
        if (object.IsDestroyed() || !body->IsActiveAndEnabled()) continue;
        World& world = WorldFor(board_, boardColliders_);
        const Vec3 p = object.Position();
        body->id = nextBallId_++;
        body->handle = world.physics->AddBall(SpecOf(*body), {p.x, p.y}, body->id);
        body->worldSerial = world.serial;
        body->placedAt = {p.x, p.y};
        body->placedStep = steps_;
        ++world.balls;
        bodies_[body->id] = body;
    }
}

void PhysicsSystem::Step() {
    PlacePending();
    stepped_.clear();
    for (auto& w : worlds_)
        if (w->balls > 0) stepped_.push_back(w.get());
    if (parallelStep_ && stepped_.size() > 1) {
        // Box2D fills its contact tables on first use, without a lock.
        static std::once_flag warm;
        std::call_once(warm, [] { PhysicsWorld::WarmUp(); });
        // Biggest worlds first: the last items handed out are the small ones, so no thread
        // starts a long step when the others are about to finish.
        byCost_ = stepped_;
        std::stable_sort(byCost_.begin(), byCost_.end(),
                         [](const World* a, const World* b) { return a->balls > b->balls; });
        WorkerPool::Shared().Run(byCost_.size(), [this](size_t i) { byCost_[i]->physics->Step(); });
    } else {
        for (World* w : stepped_) w->physics->Step();
    }
    ++steps_;
    // Few worlds, and balls of one world mostly follow each other: the last one found is
    // looked at first.
    const World* last = nullptr;
    // Balls share a parent: its world place and scale are worked out once a run of them (unless
    // a ball above it moves in this very loop).
    const GameObject* parent = nullptr;
    Vec3 parentOrigin, parentScale;
    auto still = [](const GameObject* o) {
        for (; o; o = o->parent_)
            if (o->bodies_ > 0) return false;
        return true;
    };
    bool parentStill = false;
    for (auto& [id, body] : bodies_) {
        if (!last || last->serial != body->worldSerial) {
            last = nullptr;
            for (const World* w : stepped_)
                if (w->serial == body->worldSerial) last = w;
            if (!last) continue;
        }
        const PhysicsWorld& world = *last->physics;
        const Vec2f p = world.Position(body->handle);
        GameObject& object = body->gameObject();
        if (object.parent_ && object.parent_ != parent) {
            parent = object.parent_;
            parentStill = still(parent);
            if (parentStill) {
                parentOrigin = parent->Position();
                parentScale = parent->LossyScale();
            }
        }
        if (object.parent_ && parentStill) {
            const float z = object.PositionUnder(parentOrigin, parentScale).z;
            object.SetPositionUnder({p.x, p.y, z}, parentOrigin, parentScale);
        } else {
            object.SetPosition({p.x, p.y, object.Position().z});
        }
        object.rotation = world.Angle(body->handle) * 180.0f / std::numbers::pi_v<float>;
        const Vec2f v = world.Velocity(body->handle);
        body->velocity = {v.x, v.y};
    }
    // Callbacks may remove balls and worlds' ball counts; walk the worlds by serial.
    std::vector<int> serials;
    for (auto& w : worlds_) serials.push_back(w->serial);
    for (int serial : serials)
        if (World* w = FindWorld(serial)) Deliver(*w);
    // Drop emptied worlds, keeping the newest for the next ball.
    for (size_t i = 0; i + 1 < worlds_.size();) {
        if (worlds_[i]->balls == 0)
            worlds_.erase(worlds_.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

void PhysicsSystem::Deliver(World& world) {
    // Handlers only remove balls and queue new ones; neither touches this step's events.
    const std::vector<ContactEvent>& events = world.physics->Events();
    for (const ContactEvent& e : events) {
        auto it = bodies_.find(e.ballId);
        if (it == bodies_.end() || e.otherId >= world.colliders.size()) continue;
        Rigidbody2D* body = it->second;
        GameObject& ball = body->gameObject();
        Collider2D* other = world.colliders[e.otherId];
        if (ball.IsDestroyed() || !ball.ActiveInHierarchy()) continue;
        if (!other || other->IsDestroyed() || !other->gameObject().ActiveInHierarchy()) continue;
        GameObject& otherObject = other->gameObject();
        Collider2D* ballCollider = ball.GetComponent<Collider2D>();
        // The components as they are now: one added by a callback hears of the next contact.
        // Only types that have the callback are asked (most of a ball's and a pin's have none).
        const uint8_t kind = e.sensor ? Component::kTrigger : Component::kCollision;
        auto each = [this, kind](GameObject& o, auto&& call) {
            std::vector<Component*>& list = called_;
            list.clear();
            for (auto& c : o.Components())
                if (c->callbacks_ & kind) list.push_back(c.get());
            for (Component* c : list)
                if (!c->IsDestroyed() && c->Enabled()) call(*c);
        };
        if (e.sensor) {
            each(otherObject, [&](Component& c) {
                if (ballCollider) c.OnTriggerEnter2D(*ballCollider);
            });
            each(ball, [&](Component& c) { c.OnTriggerEnter2D(*other); });
        } else {
            each(ball, [&](Component& c) { c.OnCollisionEnter2D({&otherObject, other}); });
            each(otherObject, [&](Component& c) { c.OnCollisionEnter2D({&ball, ballCollider}); });
        }
    }
}

}  // namespace engine
