/*
 * Builds the navigation grid from the colliders in the runtime and keeps it in step with them.
 * Each query goes through Grid, which calls Refresh; that syncs physics transforms if they sync
 * automatically, compares the layout version with the one last built, and rebuilds only when
 * needed. Rebuild flattens every solid collider that isn't moved by dynamics into a footprint,
 * sorts it by height into ground or obstacle, and hands both lists to the grid. The first query
 * after a change therefore pays for the rebuild.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The convex hull of `points` (Andrew's monotone chain), counter-clockwise.
std::vector<Vec2> NavHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // An upright box projects its top and bottom corners onto the same four points; duplicates go
    // before the count below decides whether there is a hull to make.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    const auto turn = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vec2 p : points) {
        // Drops the last point while it doesn't make a left turn, which removes points lying on a
        // straight edge as well.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // Walks back for the upper chain; `lower` stops it from popping points of the finished lower
    // chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the last entry is cut.
    hull.resize(k - 1);
    return hull;
}

// What a collider covers, as physics builds it: the shape at the collider's pose, sized by the absolute
// lossy scale. `low` and `high` get its vertical extent.
NavFootprint NavFootprintOf(const Collider& c, float& low, float& high) {
    const ColliderShape shape = c.Shape();
    const Transform& t = c.transform();
    const Vec3 scale = glm::abs(t.LossyScale());
    const Vec3 centre = t.TransformPoint(shape.center);
    const Quat rotation = t.Rotation();
    NavFootprint f;
    switch (shape.kind) {
        case ColliderShapeKind::Box: {
            const Vec3 half = 0.5f * glm::abs(shape.size) * scale;
            std::vector<Vec2> corners;
            corners.reserve(8);
            low = high = centre.y;
            for (int i = 0; i < 8; ++i) {
                // The three bits of i choose the signs: i = 5 is +x, -y, +z. All eight corners are
                // needed because a tilted box can have any of them on its outline.
                const Vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                 (i & 4) ? half.z : -half.z);
                const Vec3 p = centre + rotation * local;
                low = std::min(low, p.y);
                high = std::max(high, p.y);
                corners.emplace_back(p.x, p.z);
            }
            f.kind = NavFootprint::Kind::Polygon;
            f.points = NavHull(std::move(corners));
            break;
        }
        case ColliderShapeKind::Sphere: {
            f.kind = NavFootprint::Kind::Circle;
            f.radius = std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z});
            f.points = {Vec2(centre.x, centre.z)};
            low = centre.y - f.radius;
            high = centre.y + f.radius;
            break;
        }
        case ColliderShapeKind::Capsule: {
            const int axis = shape.direction >= 0 && shape.direction <= 2 ? shape.direction : 1;
            f.kind = NavFootprint::Kind::Capsule;
            // The radius takes the larger scale of the two axes across the capsule. `half` is the
            // centre's distance to each end of the inner segment: height 2 and radius 0.5 at scale
            // 1 give 1 - 0.5 = 0.5. A height below the diameter gives 0, leaving a sphere.
            f.radius = std::abs(shape.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float half = std::max(std::abs(shape.height) * scale[axis] * 0.5f - f.radius, 0.0f);
            Vec3 dir(0, 0, 0);
            dir[axis] = 1;
            const Vec3 offset = rotation * dir * half;
            const Vec3 a = centre + offset;
            const Vec3 b = centre - offset;
            f.points = {Vec2(a.x, a.z), Vec2(b.x, b.z)};
            low = std::min(a.y, b.y) - f.radius;
            high = std::max(a.y, b.y) + f.radius;
            break;
        }
    }
    return f;
}

}  // namespace

NavSystem::NavSystem(Runtime& runtime) : runtime_(runtime) {}

// Creates the system on first use; returns null only when there is no current runtime to hold it
// or when AddSystem gives null.
NavSystem* NavSystem::ForCurrentRuntime() {
    Runtime* rt = Runtime::Current();
    if (rt == nullptr) return nullptr;
    if (auto* s = rt->GetSystem<NavSystem>()) return s;
    return rt->AddSystem<NavSystem>(*rt);
}

uint64_t NavSystem::LayoutVersion() const {
    const PhysicsSystem* physics = runtime_.GetSystem<PhysicsSystem>();
    return physics != nullptr ? physics->StaticLayoutVersion() : 0;
}

bool NavSystem::Refresh() {
    // Moves of static colliders reach the layout version at a sync; queries see them at once, as physics
    // queries do.
    if (PhysicsSystem* physics = runtime_.GetSystem<PhysicsSystem>();
        physics && physics->AutoSyncTransforms())
        physics->SyncTransforms();
    if (built_ && !dirty_ && LayoutVersion() == builtVersion_) return false;
    Rebuild();
    return true;
}

void NavSystem::Rebuild() {
    builtVersion_ = LayoutVersion();
    // Set even if the grid ends up empty, so a scene without colliders isn't gathered again on
    // every query.
    built_ = true;
    dirty_ = false;
    ++builds_;
    std::vector<NavFootprint> obstacles;
    std::vector<NavFootprint> ground;
    // Starting inverted lets the first collider set both bounds; if none does, `hi` stays below
    // `lo` and the grid is cleared further down.
    Vec2 lo(std::numeric_limits<float>::infinity());
    Vec2 hi(-std::numeric_limits<float>::infinity());
    for (const Collider* c : runtime_.FindObjectsOfType<Collider>()) {
        if (!c->InWorld() || c->isTrigger || c->IsDestroying()) continue;
        // Bodies moved by dynamics are left out; kinematic ones count like colliders without a
        // body.
        if (const Rigidbody* body = c->attachedRigidbody(); body != nullptr && !body->isKinematic) continue;
        float low = 0;
        float high = 0;
        NavFootprint f = NavFootprintOf(*c, low, high);
        if (f.points.empty() || !std::isfinite(low) || !std::isfinite(high)) continue;
        bool finite = true;
        for (const Vec2 p : f.points) {
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
            lo = glm::min(lo, p - Vec2(f.radius));
            hi = glm::max(hi, p + Vec2(f.radius));
        }
        if (!finite) {
            Log::Warning("nav: collider on '" + c->gameObject().Name() + "' has no finite pose; left out");
            continue;
        }
        // Heights are compared in world y. With a stepHeight of 0.3 and a headroom of 2, a slab
        // topping out at 0.2 is ground, a wall from 0 to 3 is an obstacle, and a beam starting at
        // 2.5 is neither, as agents pass beneath it.
        if (high <= settings.stepHeight) {
            ground.push_back(std::move(f));
        } else if (low < settings.headroom) {
            obstacles.push_back(std::move(f));
        }
    }
    obstacles_ = obstacles.size();
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) {
        grid_.Clear();
        return;
    }
    // Room round the outermost colliders for an agent to pass them.
    const Vec2 margin(settings.maxClearance + settings.cellSize);
    grid_.Build(lo - margin, hi + margin, obstacles, {settings.cellSize, settings.maxClearance}, ground);
}

const NavGrid& NavSystem::Grid() {
    // Refreshing here keeps the query methods below from reading an outdated grid; a reference
    // kept by a caller is not refreshed until the next call.
    Refresh();
    return grid_;
}

NavPath NavSystem::FindPath(const Vec3& from, const Vec3& to, const NavQuery& query) {
    return Grid().FindPath(from, to, query);
}

std::optional<Vec3> NavSystem::NearestFree(const Vec3& p, float radius, float maxDistance) {
    return Grid().NearestFree(p, radius, maxDistance);
}

bool NavSystem::IsFree(const Vec3& p, float radius) {
    return Grid().IsFree(p, radius);
}

bool NavSystem::IsClear(const Vec3& a, const Vec3& b, float radius) {
    return Grid().IsClear(a, b, radius);
}

}  // namespace engine
