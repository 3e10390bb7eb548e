#pragma once
// A grid over the ground that knows, for the centre of each square cell, how far it is to the nearest
// obstacle (its clearance, up to a cap), and finds paths over it for round agents of any radius up to that
// cap: A* over the cells with 8 neighbours (never cutting a corner past a blocked cell), then the corners
// pulled tight along lines of sight.
//
// Ground points are world (x, z); the height of a Vec3 is ignored and paths come back at the start's height.
// A cell is free for an agent of radius r when its clearance is at least r; the agent's centre may still come
// up to half a cell's diagonal closer to an obstacle between cell centres, which the radius should allow for.
// Which free cells reach which is worked out once per radius and kept until the next Build, so a goal cut off
// from the start is answered without a search.
//
// Not safe to use from two threads at once: queries share scratch space (the game queries from the main
// thread only).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavGrid {
  public:
    /// Cell size in metres and the clearance cap (the largest agent radius the grid serves).
    struct Settings {
        float cellSize = 0.5f;
        float maxClearance = 4;
    };

    /// Covers the rectangle from `min` to `max` (world x, z) with cells and measures every cell's clearance
    /// to `obstacles`. Outside the rectangle is blocked; so is every cell whose centre lies on none of
    /// `ground`, when any is given (its edge then keeps agents off as an obstacle would). Cost: a few
    /// distance tests for every cell within maxClearance of each obstacle and of the ground's edge.
    void Build(Vec2 min, Vec2 max, const std::vector<NavFootprint>& obstacles, const Settings& settings,
               const std::vector<NavFootprint>& ground = {});
    /// Forgets the cells: every query fails with OutsideArea.
    void Clear();

    /* QUERIES */
    /// A path for `query`'s agent from `from` to `to` (see NavQuery for tolerances).
    NavPath FindPath(const Vec3& from, const Vec3& to, const NavQuery& query) const;
    /// Distance from the centre of the cell under `p` to the nearest obstacle, capped at maxClearance; -1
    /// outside the grid.
    float Clearance(const Vec3& p) const;
    /// True when the cell under `p` is free for an agent of `radius`.
    bool IsFree(const Vec3& p, float radius) const;
    /// True when every cell the segment from `a` to `b` passes over is free for an agent of `radius`.
    bool IsClear(const Vec3& a, const Vec3& b, float radius) const;
    /// `p` itself when its cell is free for `radius`, else the nearest free cell centre within `maxDistance`
    /// (at `p`'s height), or none.
    std::optional<Vec3> NearestFree(const Vec3& p, float radius, float maxDistance) const;
    /// True when an agent of `radius` on free ground at `a` can reach free ground at `b` (both cells free).
    bool Connected(const Vec3& a, const Vec3& b, float radius) const;

    /* SHAPE */
    bool Empty() const { return cells_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    float CellSize() const { return settings_.cellSize; }
    const Settings& GetSettings() const { return settings_; }
    /// World (x, z) of the corner of cell (0, 0).
    Vec2 Origin() const { return origin_; }
    size_t CellCount() const { return cells_.size(); }

  private:
    int CellAt(Vec2 p) const;  // -1 outside
    Vec2 CentreOf(int cell) const;
    float Radius(float radius) const;
    bool Free(int cell, float radius) const { return cell >= 0 && cells_[cell] >= radius; }
    bool ClearLine(Vec2 a, Vec2 b, float radius) const;
    int NearestFreeCell(Vec2 p, float radius, float maxDistance, int component,
                        const std::vector<int32_t>* labels) const;
    const std::vector<int32_t>& Components(float radius) const;
    bool Search(int start, int goal, float radius, std::vector<int>& cells) const;

    Settings settings_;
    Vec2 origin_{0, 0};
    int width_ = 0;
    int height_ = 0;
    std::vector<float> cells_;  // clearance per cell, row after row (z), cells along x

    struct Labels {
        float radius;
        std::vector<int32_t> component;  // -1 for blocked cells
    };
    mutable std::vector<Labels> labels_;  // most recent last; a handful of radii
    // A* scratch, reused by every search; a cell's entries are valid when its stamp is the search's.
    mutable std::vector<float> cost_;
    mutable std::vector<int32_t> from_;
    mutable std::vector<uint32_t> stamp_;
    mutable uint32_t search_ = 0;
};

}  // namespace engine
