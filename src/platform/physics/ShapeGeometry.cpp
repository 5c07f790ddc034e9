/*
 * Checks board shapes and measures gaps with Box2D's own shape types and distance routine, so
 * results include its polygon skin. Gap and DistanceToPoint share one path, the latter by treating
 * the point as a circle of radius 0.
 */
#include "platform/physics/ShapeGeometry.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

// The returned proxy points into `circle` or `polygon`, so the caller must keep both alive for as
// long as it uses the proxy.
b2DistanceProxy ProxyOf(const StaticShape& shape, b2CircleShape& circle, b2PolygonShape& polygon) {
    b2DistanceProxy proxy;
    if (shape.kind == StaticShape::Kind::Circle) {
        circle.m_p.Set(shape.center.x, shape.center.y);
        circle.m_radius = shape.radius;
        proxy.Set(&circle, 0);
    } else {
        std::vector<b2Vec2> points;
        for (const Vec2f& v : shape.vertices) points.emplace_back(v.x, v.y);
        polygon.Set(points.data(), static_cast<int32>(points.size()));
        proxy.Set(&polygon, 0);
    }
    return proxy;
}

float Distance(const b2DistanceProxy& a, const b2DistanceProxy& b) {
    b2DistanceInput input;
    input.proxyA = a;
    input.proxyB = b;
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    // Subtracts both radii: circles of radius 0.1 with centres 0.5 apart give 0.3.
    input.useRadii = true;
    b2SimplexCache cache;
    // A count of 0 makes b2Distance start afresh instead of reading the unset cache.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

}  // namespace

bool ShapeGeometry::IsConvexPolygon(const std::vector<Vec2f>& v) {
    const size_t n = v.size();
    if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    for (size_t i = 0; i < n; ++i) {
        const Vec2f& a = v[i];
        const Vec2f& b = v[(i + 1) % n];
        const Vec2f& c = v[(i + 2) % n];
        const float dx = b.x - a.x, dy = b.y - a.y;
        if (dx * dx + dy * dy < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop)) return false;
        // Positive for a left turn at b: (0,0), (1,0), (1,1) gives 1. Three points in a line give
        // 0 and are refused.
        const float cross = dx * (c.y - b.y) - dy * (c.x - b.x);
        if (cross <= 0.0f) return false;
    }
    return true;
}

std::string ShapeGeometry::Problem(const StaticShape& shape) {
    if (shape.kind == StaticShape::Kind::Circle) {
        // The negated form also refuses a NaN radius.
        if (!(shape.radius > 0.0f))
            return fmt::format("circle radius {} is not positive", shape.radius);
        return {};
    }
    if (!IsConvexPolygon(shape.vertices)) {
        return fmt::format("polygon of {} vertices is not convex and counter-clockwise",
                           shape.vertices.size());
    }
    return {};
}

float ShapeGeometry::Gap(const StaticShape& a, const StaticShape& b) {
    b2CircleShape circleA, circleB;
    b2PolygonShape polygonA, polygonB;
    const b2DistanceProxy proxyA = ProxyOf(a, circleA, polygonA);
    const b2DistanceProxy proxyB = ProxyOf(b, circleB, polygonB);
    return Distance(proxyA, proxyB);
}

float ShapeGeometry::DistanceToPoint(const StaticShape& shape, Vec2f point) {
    StaticShape dot;
    dot.kind = StaticShape::Kind::Circle;
    dot.center = point;
    dot.radius = 0.0f;
    return Gap(shape, dot);
}

}  // namespace engine
