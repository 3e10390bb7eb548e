#pragma once
// Paths over the ground of a runtime's loaded scenes, for anything that moves on its own: the console's
// drive-to, walking customers, delivery trucks, an autopilot.
//
// The colliders read are the solid ones no dynamic body carries (static colliders and kinematic bodies'),
// in the physics world (enabled, on active objects); triggers never count. One whose top is no higher than
// Settings::stepHeight is ground to move on; one higher that starts below Settings::headroom is an obstacle.
// The grid (NavGrid) covers all of them; where there is ground, whatever lies off it is blocked too.
//
// The grid is built on the first query and built again at the first query after the layout changed: a
// static collider entered or left the world (a scene loaded, a building was built and its body enabled),
// was moved or resized (PhysicsSystem::StaticLayoutVersion), or Invalidate() was called. A rebuild of the
// whole site costs a few milliseconds (bench/SiteBench.cpp, BM_SiteNavRebuild); queries between layout
// changes only search. Moving kinematic bodies are seen where they stood at the last rebuild.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class Runtime;

class NavSystem : public System {
  public:
    /// How the ground is read from the colliders.
    struct Settings {
        /// Cell size of the grid, metres.
        float cellSize = 0.5f;
        /// The largest agent radius served, metres.
        float maxClearance = 4;
        /// A collider whose top is no higher than this is ground to move on, not an obstacle.
        float stepHeight = 0.05f;
        /// A collider whose bottom is at least this high passes over the agents.
        float headroom = 3;
    };

    explicit NavSystem(Runtime& runtime);
    /// The current runtime's navigation, added to it when it has none; nullptr without a runtime.
    static NavSystem* ForCurrentRuntime();

    /* QUERIES (each brings the grid up to date first) */
    /// A path for `query`'s agent from `from` to `to`, or why there is none.
    NavPath FindPath(const Vec3& from, const Vec3& to, const NavQuery& query);
    /// `p` when an agent of `radius` may stand there, else the nearest such point within `maxDistance`.
    std::optional<Vec3> NearestFree(const Vec3& p, float radius, float maxDistance);
    /// True when an agent of `radius` may stand at `p`.
    bool IsFree(const Vec3& p, float radius);
    /// True when an agent of `radius` can move straight from `a` to `b` without coming near an obstacle.
    bool IsClear(const Vec3& a, const Vec3& b, float radius);
    /// The grid as of now.
    const NavGrid& Grid();

    /* KEEPING CURRENT */
    /// The next query builds the grid again (for changes the physics layout version does not show).
    void Invalidate() { dirty_ = true; }
    /// The layout version the grid was last built from; a mover whose path is older may want a new one.
    uint64_t BuiltVersion() const { return builtVersion_; }
    /// The physics layout version now, without rebuilding (see PhysicsSystem::StaticLayoutVersion).
    uint64_t LayoutVersion() const;
    /// Builds the grid now if the layout changed since the last build; true when it built.
    bool Refresh();

    /* SETTINGS AND STATISTICS */
    /// Takes effect at the next rebuild (Invalidate() to force one).
    Settings settings;
    /// Grid builds so far, and the obstacles of the last one.
    uint64_t BuildCount() const { return builds_; }
    size_t ObstacleCount() const { return obstacles_; }

  private:
    void Rebuild();

    Runtime& runtime_;
    NavGrid grid_;
    uint64_t builtVersion_ = 0;
    uint64_t builds_ = 0;
    size_t obstacles_ = 0;
    bool built_ = false;
    bool dirty_ = false;
};

}  // namespace engine
