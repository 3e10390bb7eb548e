/*
 * Turns circle, capsule and polygon footprints into a clearance value per cell and answers reach
 * and path queries from those values. Build starts every cell at the cap and from there only
 * lowers it, first for the edge of the ground and then for obstacles. Queries map a world point to
 * a cell index, clamp the agent's radius and compare it with that cell's clearance. FindPath
 * settles both ends on free cells, lets the component labels rule out an unreachable goal, runs
 * Search and straightens its cells with ClearLine. Labels and search scratch are indexed by cell,
 * so they live and die with one Build.
 */
#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Beyond this many cells a grid grows its cells instead (some 64 MB of clearance and search scratch).
constexpr double NavMaxCells = 4'000'000;
constexpr float NavSqrt2 = 1.41421356f;
// Radii whose reach is kept at once; agents come in a few sizes.
constexpr size_t NavKeptRadii = 4;

// Projects `p` onto the line through `a` and `b` and clamps the parameter to the segment. When
// both ends coincide, as for an upright capsule seen from above, t stays 0 and the result is the
// distance to `a`, without a division by zero.
float NavSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float NavCross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Distance from `p` to the footprint's area; 0 inside.
float NavDistance(Vec2 p, const NavFootprint& f) {
    const auto& pts = f.points;
    if (pts.empty()) return std::numeric_limits<float>::infinity();
    switch (f.kind) {
        case NavFootprint::Kind::Circle:
            return std::max(glm::length(p - pts[0]) - f.radius, 0.0f);
        case NavFootprint::Kind::Capsule:
            return std::max(NavSegmentDistance(p, pts[0], pts.size() > 1 ? pts[1] : pts[0]) - f.radius, 0.0f);
        case NavFootprint::Kind::Polygon:
            break;
    }
    if (pts.size() == 1) return glm::length(p - pts[0]);
    // Tracks which sides of the edges `p` falls on, so either winding order works. For the square
    // (0,0)..(2,2), the point (1,1) is left of all four edges and gives 0; (3,1) is left of the
    // bottom edge but right of the right one, so the nearest edge distance, 1, is returned.
    bool anyLeft = false;
    bool anyRight = false;
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i];
        const Vec2 b = pts[(i + 1) % pts.size()];
        const float side = NavCross(b - a, p - a);
        anyLeft = anyLeft || side > 0;
        anyRight = anyRight || side < 0;
        nearest = std::min(nearest, NavSegmentDistance(p, a, b));
    }
    // On one side of every edge of a convex polygon: inside.
    return anyLeft && anyRight ? nearest : 0.0f;
}

// Whether `p` lies on the footprint: the distance test without the distances, for the ground's many cells.
bool NavInside(Vec2 p, const NavFootprint& f) {
    const auto& pts = f.points;
    // Only a polygon of three or more points gains from the shortcut; the other shapes go through
    // NavDistance, where 0 means inside.
    if (f.kind != NavFootprint::Kind::Polygon || pts.size() < 3) return NavDistance(p, f) == 0;
    bool anyLeft = false;
    bool anyRight = false;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i];
        const float side = NavCross(pts[(i + 1) % pts.size()] - a, p - a);
        anyLeft = anyLeft || side > 0;
        anyRight = anyRight || side < 0;
    }
    return !(anyLeft && anyRight);
}

// Build casts coordinates derived from these values to int cell indices, which is undefined for
// NaN or infinity, so a footprint has to pass here before its bounds are used.
bool NavFiniteFootprint(const NavFootprint& f) {
    if (!std::isfinite(f.radius) || f.radius < 0) return false;
    return std::all_of(f.points.begin(), f.points.end(),
                       [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

/* [SECTION] Building */

void NavGrid::Build(Vec2 min, Vec2 max, const std::vector<NavFootprint>& obstacles, const Settings& settings,
                    const std::vector<NavFootprint>& ground) {
    // Clearing first means that the early return below for a bad rectangle leaves an empty grid,
    // not the cells of the previous Build.
    Clear();
    settings_ = settings;
    // The comparison is negated so that NaN fails it as well; a bad cell size falls back to 0.5.
    if (!(settings_.cellSize > 0) || !std::isfinite(settings_.cellSize)) settings_.cellSize = 0.5f;
    if (!(settings_.maxClearance >= 0) || !std::isfinite(settings_.maxClearance)) settings_.maxClearance = 0;
    if (!(max.x > min.x) || !(max.y > min.y) || !std::isfinite(min.x) || !std::isfinite(min.y) ||
        !std::isfinite(max.x) || !std::isfinite(max.y))
        return;
    const double area = static_cast<double>(max.x - min.x) * static_cast<double>(max.y - min.y);
    // Growing the cell keeps the whole rectangle covered at a bounded cost. For example 4000 x
    // 4000 m at 0.5 m would need 64 million cells; sqrt(16,000,000 / 4,000,000) gives cells of 2 m
    // and a 2000 x 2000 grid.
    if (area / (static_cast<double>(settings_.cellSize) * settings_.cellSize) > NavMaxCells) {
        const float grown = static_cast<float>(std::sqrt(area / NavMaxCells));
        Log::Warning("nav: " + std::to_string(max.x - min.x) + " x " + std::to_string(max.y - min.y) +
                     " m of ground is too much for cells of " + std::to_string(settings_.cellSize) +
                     " m; using " + std::to_string(grown) + " m");
        settings_.cellSize = grown;
    }
    const float cell = settings_.cellSize;
    origin_ = min;
    // Rounds up so the last column and row still cover `max`: 10.2 m at 0.5 m gives 21 cells,
    // reaching 10.5 m. The floor of 1 keeps the width usable as a divisor.
    width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell)));
    height_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cell)));
    const float cap = settings_.maxClearance;
    // Starting at the cap lets the later passes work by minimum alone, so overlapping footprints
    // combine in any order and a cell far from everything reads as the cap.
    cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), cap);

    // Lowers the clearance of every cell whose centre lies within `reach` of the box `lo`..`hi` to
    // `distance(centre)`.
    const auto stamp = [&](Vec2 lo, Vec2 hi, float reach, const auto& distance) {
        // The range is clipped to the grid, and a box wholly outside it gives an empty loop. It
        // may take in cells slightly beyond `reach`; since callers pass the cap as reach, their
        // distances exceed the cap and the minimum ignores them.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - reach - origin_.x) / cell)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.y - reach - origin_.y) / cell)));
        const int x1 = std::min(width_ - 1, static_cast<int>(std::floor((hi.x + reach - origin_.x) / cell)));
        const int z1 = std::min(height_ - 1, static_cast<int>(std::floor((hi.y + reach - origin_.y) / cell)));
        for (int z = z0; z <= z1; ++z) {
            float* row = &cells_[static_cast<size_t>(z) * static_cast<size_t>(width_)];
            for (int x = x0; x <= x1; ++x) {
                const Vec2 centre(origin_.x + (static_cast<float>(x) + 0.5f) * cell,
                                  origin_.y + (static_cast<float>(z) + 0.5f) * cell);
                row[x] = std::min(row[x], distance(centre));
            }
        }
    };
    // Needs at least one point, which both callers check first. The first point only seeds the
    // box; the loop then widens it by the radius around every point, including that one.
    const auto bounds = [](const NavFootprint& f, Vec2& lo, Vec2& hi) {
        lo = hi = f.points[0];
        for (const Vec2 p : f.points) {
            lo = glm::min(lo, p - Vec2(f.radius));
            hi = glm::max(hi, p + Vec2(f.radius));
        }
    };

    // With no ground given, the whole rectangle counts as ground. If footprints are given but each
    // is skipped as empty or not finite, every cell ends up blocked.
    if (!ground.empty()) {
        std::vector<uint8_t> onGround(cells_.size(), 0);
        for (const NavFootprint& f : ground) {
            if (f.points.empty() || !NavFiniteFootprint(f)) continue;
            Vec2 lo;
            Vec2 hi;
            bounds(f, lo, hi);
            // No reach is added here, unlike in `stamp`: only cells whose centre is on the
            // footprint itself matter.
            const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - origin_.x) / cell)));
            const int z0 = std::max(0, static_cast<int>(std::floor((lo.y - origin_.y) / cell)));
            const int x1 = std::min(width_ - 1, static_cast<int>(std::floor((hi.x - origin_.x) / cell)));
            const int z1 = std::min(height_ - 1, static_cast<int>(std::floor((hi.y - origin_.y) / cell)));
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    const int c = z * width_ + x;
                    if (onGround[c] == 0 && NavInside(CentreOf(c), f)) onGround[c] = 1;
                }
            }
        }
        // Off the ground is blocked, and its edge (the off-ground cells beside ground) pushes agents away
        // like a wall the size of a cell.
        const float half = cell * 0.5f;
        for (int c = 0; c < static_cast<int>(cells_.size()); ++c) {
            if (onGround[c] != 0) continue;
            cells_[c] = 0;
            const int x = c % width_;
            // Off-ground cells surrounded by other off-ground cells are left out, because an edge
            // cell is always nearer to the ground. The column checks on x keep c - 1 and c + 1
            // from wrapping into the neighbouring row.
            const bool edge = (x > 0 && onGround[c - 1]) || (x + 1 < width_ && onGround[c + 1]) ||
                              (c >= width_ && onGround[c - width_]) ||
                              (c + width_ < static_cast<int>(cells_.size()) && onGround[c + width_]);
            if (!edge) continue;
            const Vec2 centre = CentreOf(c);
            stamp(centre - Vec2(half), centre + Vec2(half), cap, [&](Vec2 p) {
                // Distance to the cell's square, 0 inside it. With 0.5 m cells, the ground cell
                // right beside an edge cell gets 0.5 - 0.25 = 0.25 and the next one 0.75.
                const Vec2 d = glm::max(glm::abs(p - centre) - Vec2(half), Vec2(0));
                return glm::length(d);
            });
        }
    }

    for (const NavFootprint& f : obstacles) {
        if (f.points.empty() || !NavFiniteFootprint(f)) continue;
        Vec2 lo;
        Vec2 hi;
        bounds(f, lo, hi);
        stamp(lo, hi, cap, [&f](Vec2 p) { return NavDistance(p, f); });
    }
    cost_.assign(cells_.size(), 0);
    from_.assign(cells_.size(), -1);
    // Stamp 0 marks a cell as untouched: Search raises `search_` before using it, so the first
    // search runs as 1 and matches none of these.
    stamp_.assign(cells_.size(), 0);
    search_ = 0;
}

// The settings and origin keep their values; empty `cells_` is what makes CellAt answer -1, and so
// keeps queries away from the zero width.
void NavGrid::Clear() {
    width_ = 0;
    height_ = 0;
    cells_.clear();
    labels_.clear();
    cost_.clear();
    from_.clear();
    stamp_.clear();
    search_ = 0;
}

/* [SECTION] Cells */

int NavGrid::CellAt(Vec2 p) const {
    if (cells_.empty() || !std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
    // Floor, not a plain cast, because a cast would pull -0.3 up to cell 0. The range is tested
    // while still in floats, so the casts below only see values that fit. With origin 0, 0.5 m
    // cells and a width of 20, the point (1.2, 0.7) is column 2, row 1, index 22.
    const float fx = std::floor((p.x - origin_.x) / settings_.cellSize);
    const float fz = std::floor((p.y - origin_.y) / settings_.cellSize);
    if (fx < 0 || fz < 0 || fx >= static_cast<float>(width_) || fz >= static_cast<float>(height_)) return -1;
    return static_cast<int>(fz) * width_ + static_cast<int>(fx);
}

// Inverse of the row-by-row index; needs a valid cell of a grid that isn't empty, since it divides
// by the width.
Vec2 NavGrid::CentreOf(int cell) const {
    const int x = cell % width_;
    const int z = cell / width_;
    return {origin_.x + (static_cast<float>(x) + 0.5f) * settings_.cellSize,
            origin_.y + (static_cast<float>(z) + 0.5f) * settings_.cellSize};
}

float NavGrid::Radius(float radius) const {
    if (!std::isfinite(radius)) radius = 0;
    // Blocked cells have clearance 0, so a radius of 0 would pass through them; half a cell is the
    // least used. Above the cap the stored clearances say nothing more, so larger agents are
    // treated as the cap. With 0.5 m cells and a cap of 4, 0.1 becomes 0.25 and 6 becomes 4.
    return std::min(std::max(radius, settings_.cellSize * 0.5f), settings_.maxClearance);
}

float NavGrid::Clearance(const Vec3& p) const {
    const int c = CellAt({p.x, p.z});
    return c < 0 ? -1.0f : cells_[c];
}

bool NavGrid::IsFree(const Vec3& p, float radius) const {
    return Free(CellAt({p.x, p.z}), Radius(radius));
}

bool NavGrid::IsClear(const Vec3& a, const Vec3& b, float radius) const {
    return ClearLine({a.x, a.z}, {b.x, b.z}, Radius(radius));
}

bool NavGrid::ClearLine(Vec2 a, Vec2 b, float radius) const {
    int cell = CellAt(a);
    const int end = CellAt(b);
    // Free rejects -1, so from here on both cells are inside the grid and the modulo by the width
    // is valid.
    if (!Free(cell, radius) || !Free(end, radius)) return false;
    // Every cell the segment passes over, in order (a grid walk; at an exact corner both side cells too).
    const float size = settings_.cellSize;
    const Vec2 ga = (a - origin_) / size;
    const Vec2 gb = (b - origin_) / size;
    int x = cell % width_;
    int z = cell / width_;
    const int ex = end % width_;
    const int ez = end / width_;
    const Vec2 d = gb - ga;
    const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
    const int stepZ = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
    constexpr float inf = std::numeric_limits<float>::infinity();
    // tMax is the fraction of the segment at which it crosses the next grid line on that axis, and
    // tDelta the fraction between two such lines. From x = 0.25 to 2.25 in cell units, the
    // crossings come at 0.375 and 0.875. An axis without movement gets infinity and is never
    // stepped.
    float tMaxX = stepX != 0 ? (static_cast<float>(x + (stepX > 0 ? 1 : 0)) - ga.x) / d.x : inf;
    float tMaxZ = stepZ != 0 ? (static_cast<float>(z + (stepZ > 0 ? 1 : 0)) - ga.y) / d.y : inf;
    const float tDeltaX = stepX != 0 ? static_cast<float>(stepX) / d.x : inf;
    const float tDeltaZ = stepZ != 0 ? static_cast<float>(stepZ) / d.y : inf;
    // Checks column and row separately, because an index built from a column out of range would
    // land in the neighbouring row.
    const auto freeAt = [&](int cx, int cz) {
        return cx >= 0 && cz >= 0 && cx < width_ && cz < height_ && Free(cz * width_ + cx, radius);
    };
    // The walk needs at most one step per column and row between the ends; the bound, with two to
    // spare, ends the loop even if rounding makes it miss the end cell.
    for (int guard = std::abs(ex - x) + std::abs(ez - z) + 2; guard > 0; --guard) {
        if (x == ex && z == ez) return true;
        if (tMaxX < tMaxZ) {
            x += stepX;
            tMaxX += tDeltaX;
        } else if (tMaxZ < tMaxX) {
            z += stepZ;
            tMaxZ += tDeltaZ;
        } else {
            if (!freeAt(x + stepX, z) || !freeAt(x, z + stepZ)) return false;
            x += stepX;
            z += stepZ;
            tMaxX += tDeltaX;
            tMaxZ += tDeltaZ;
        }
        if (!freeAt(x, z)) return false;
    }
    // Rounding took the walk past the end cell: the cells walked were free, and so is the end.
    return true;
}

// Scans the square of cells around `p` for the closest free centre. `component` only counts when
// `labels` is given, and those labels must have been made for the same radius. A centre exactly at
// `maxDistance` is accepted.
int NavGrid::NearestFreeCell(Vec2 p, float radius, float maxDistance, int component,
                             const std::vector<int32_t>* labels) const {
    if (cells_.empty() || !(maxDistance >= 0) || !std::isfinite(maxDistance)) return -1;
    const float size = settings_.cellSize;
    const float fx = std::floor((p.x - origin_.x) / size);
    const float fz = std::floor((p.y - origin_.y) / size);
    // No search reaches past the grid's own size.
    const float span = std::min(std::ceil(maxDistance / size) + 1, static_cast<float>(width_ + height_));
    // Far off the grid (or not a number) nothing is near: and no cast of a huge float to an int.
    if (!(fx >= -span) || !(fz >= -span) || !(fx <= static_cast<float>(width_) + span) ||
        !(fz <= static_cast<float>(height_) + span))
        return -1;
    const int reach = static_cast<int>(span);
    const int cx = static_cast<int>(fx);
    const int cz = static_cast<int>(fz);
    int best = -1;
    float bestDistance = maxDistance;
    for (int z = std::max(0, cz - reach); z <= std::min(height_ - 1, cz + reach); ++z) {
        for (int x = std::max(0, cx - reach); x <= std::min(width_ - 1, cx + reach); ++x) {
            const int cell = z * width_ + x;
            if (!Free(cell, radius)) continue;
            if (labels != nullptr && (*labels)[cell] != component) continue;
            const float d = glm::length(CentreOf(cell) - p);
            if (d <= bestDistance) {
                // Ties go to the lower cell index, whatever the scan order.
                if (d == bestDistance && best >= 0 && cell > best) continue;
                best = cell;
                bestDistance = d;
            }
        }
    }
    return best;
}

std::optional<Vec3> NavGrid::NearestFree(const Vec3& p, float radius, float maxDistance) const {
    const float r = Radius(radius);
    // A point on a free cell is returned as it is, not moved to the cell's centre.
    if (Free(CellAt({p.x, p.z}), r)) return p;
    const int cell = NearestFreeCell({p.x, p.z}, r, maxDistance, -1, nullptr);
    if (cell < 0) return std::nullopt;
    const Vec2 c = CentreOf(cell);
    return Vec3(c.x, p.y, c.y);
}

/* [SECTION] Reach */

const std::vector<int32_t>& NavGrid::Components(float radius) const {
    // Radii are matched exactly, which works because callers pass them through Radius first. A hit
    // is rotated to the back, so the front is the least recently used and is the one dropped when
    // the list is full. The returned reference holds only until the next call, which may reorder
    // or erase entries.
    for (auto it = labels_.begin(); it != labels_.end(); ++it) {
        if (it->radius != radius) continue;
        if (it + 1 != labels_.end()) std::rotate(it, it + 1, labels_.end());
        return labels_.back().component;
    }
    if (labels_.size() >= NavKeptRadii) labels_.erase(labels_.begin());
    Labels& added = labels_.emplace_back(Labels{radius, std::vector<int32_t>(cells_.size(), -1)});
    std::vector<int32_t>& label = added.component;
    // Four neighbours are enough: a search never cuts a corner, so a diagonal step always has a free
    // orthogonal way round.
    std::vector<int> stack;
    int32_t next = 0;
    for (int seed = 0; seed < static_cast<int>(cells_.size()); ++seed) {
        if (label[seed] >= 0 || !Free(seed, radius)) continue;
        // Cells are labelled when pushed, not when popped, so each enters the stack once. The
        // explicit stack avoids recursion that could go millions of cells deep.
        label[seed] = next;
        stack.push_back(seed);
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const int x = c % width_;
            const int neighbours[4] = {x > 0 ? c - 1 : -1, x + 1 < width_ ? c + 1 : -1,
                                       c >= width_ ? c - width_ : -1,
                                       c + width_ < static_cast<int>(cells_.size()) ? c + width_ : -1};
            for (const int n : neighbours) {
                if (n < 0 || label[n] >= 0 || !Free(n, radius)) continue;
                label[n] = next;
                stack.push_back(n);
            }
        }
        ++next;
    }
    return label;
}

bool NavGrid::Connected(const Vec3& a, const Vec3& b, float radius) const {
    const float r = Radius(radius);
    const int ca = CellAt({a.x, a.z});
    const int cb = CellAt({b.x, b.z});
    // This check must come before the labels are compared: two blocked cells both carry -1 and
    // would look connected.
    if (!Free(ca, r) || !Free(cb, r)) return false;
    const std::vector<int32_t>& labels = Components(r);
    return labels[ca] == labels[cb];
}

/* [SECTION] Paths */

NavPath NavGrid::FindPath(const Vec3& from, const Vec3& to, const NavQuery& query) const {
    NavPath path;
    const Vec2 from2(from.x, from.z);
    const Vec2 to2(to.x, to.z);
    const int fromCell = CellAt(from2);
    const int toCell = CellAt(to2);
    // The tolerances don't apply to points off the grid; they only move an end that lies on a
    // blocked or unreachable cell.
    if (fromCell < 0 || toCell < 0) {
        path.failure = NavFailure::OutsideArea;
        return path;
    }
    const float r = Radius(query.agentRadius);
    // A negative start tolerance stands for the agent's clamped radius.
    const float startTolerance = query.startTolerance < 0 ? r : query.startTolerance;
    const float goalTolerance = std::max(query.goalTolerance, 0.0f);

    Vec2 start = from2;
    int startCell = fromCell;
    if (!Free(startCell, r)) {
        startCell = NearestFreeCell(from2, r, startTolerance, -1, nullptr);
        if (startCell < 0) {
            path.failure = NavFailure::StartBlocked;
            return path;
        }
        start = CentreOf(startCell);
    }
    // This reference stays valid for the rest of the function because neither NearestFreeCell nor
    // Search calls Components.
    const std::vector<int32_t>& labels = Components(r);
    const int32_t component = labels[startCell];

    Vec2 goal = to2;
    int goalCell = toCell;
    // A free goal in another component is moved too, to the nearest cell the start can reach
    // within the tolerance.
    if (!Free(goalCell, r) || labels[goalCell] != component) {
        goalCell = NearestFreeCell(to2, r, goalTolerance, component, &labels);
        if (goalCell < 0) {
            // Tells the two failures apart by searching again without the component filter: free
            // ground that can't be reached is NoRoute, no free ground at all is GoalBlocked.
            const bool freeNearby =
                Free(toCell, r) || NearestFreeCell(to2, r, goalTolerance, -1, nullptr) >= 0;
            path.failure = freeNearby ? NavFailure::NoRoute : NavFailure::GoalBlocked;
            return path;
        }
        goal = CentreOf(goalCell);
    }

    std::vector<Vec2> corners{start};
    if (startCell != goalCell) {
        std::vector<int> cells;
        if (!Search(startCell, goalCell, r, cells)) {
            path.failure = NavFailure::NoRoute;
            return path;
        }
        // The cells between the two ends, then the exact goal; pulled tight from the start.
        std::vector<Vec2> route;
        route.reserve(cells.size() + 1);
        // The first and last cells are skipped because `start` and `goal` stand in for them with
        // their exact positions.
        for (size_t i = 1; i + 1 < cells.size(); ++i)
            route.push_back(CentreOf(cells[i]));
        route.push_back(goal);
        size_t at = 0;
        Vec2 anchor = start;
        while (at < route.size()) {
            // The next route point is taken without a line test, which guarantees progress; the
            // search only joins cells whose connecting line stays on free cells. If the anchor
            // sees points 0 to 2 but not 3, point 2 becomes a corner and the walk resumes from it
            // at 3.
            size_t reach = at;
            while (reach + 1 < route.size() && ClearLine(anchor, route[reach + 1], r))
                ++reach;
            anchor = route[reach];
            corners.push_back(anchor);
            at = reach + 1;
        }
    } else {
        corners.push_back(goal);
    }
    path.points.reserve(corners.size());
    for (const Vec2 c : corners)
        path.points.emplace_back(c.x, from.y, c.y);
    return path;
}

bool NavGrid::Search(int start, int goal, float radius, std::vector<int>& cells) const {
    // Raising the number makes all older scratch entries stale without clearing them. When the
    // counter wraps to 0, old stamps could match again, so they are wiped and counting restarts at
    // 1.
    if (++search_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        search_ = 1;
    }
    const float size = settings_.cellSize;
    const int gx = goal % width_;
    const int gz = goal / width_;
    // Length of the shortest 8-way route if nothing were blocked, so it doesn't overestimate and
    // the first arrival at the goal is the cheapest. For 5 columns and 2 rows at 0.5 m: (5 + 0.414
    // * 2) * 0.5, about 2.91.
    const auto estimate = [&](int cell) {
        const float dx = static_cast<float>(std::abs(cell % width_ - gx));
        const float dz = static_cast<float>(std::abs(cell / width_ - gz));
        return (std::max(dx, dz) + (NavSqrt2 - 1) * std::min(dx, dz)) * size;
    };
    struct Open {
        float f;
        float g;
        int cell;
        // With std::greater the smallest f comes out first; on equal f the larger g wins, which
        // favours cells further along the way.
        bool operator>(const Open& o) const { return f > o.f || (f == o.f && g < o.g); }
    };
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    stamp_[start] = search_;
    cost_[start] = 0;
    from_[start] = -1;
    open.push({estimate(start), 0, start});
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        // A cheaper way to a cell queues it again instead of updating its old entry, so outdated
        // entries are dropped here.
        if (top.g > cost_[top.cell]) continue;  // reached more cheaply since it was queued
        if (top.cell == goal) {
            cells.clear();
            // The start's predecessor is -1, which ends the walk back.
            for (int c = goal; c >= 0; c = from_[c])
                cells.push_back(c);
            std::reverse(cells.begin(), cells.end());
            return true;
        }
        const int x = top.cell % width_;
        const int z = top.cell / width_;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const int nx = x + dx;
                const int nz = z + dz;
                if (nx < 0 || nz < 0 || nx >= width_ || nz >= height_) continue;
                const int n = nz * width_ + nx;
                if (!Free(n, radius)) continue;
                // A diagonal step needs both cells beside it: never squeeze past a blocked corner.
                if (dx != 0 && dz != 0 && (!Free(z * width_ + nx, radius) || !Free(nz * width_ + x, radius)))
                    continue;
                const float g = top.g + (dx != 0 && dz != 0 ? NavSqrt2 * size : size);
                // The stored cost means something only if this search wrote it, so the stamp is
                // tested first.
                if (stamp_[n] == search_ && g >= cost_[n]) continue;
                stamp_[n] = search_;
                cost_[n] = g;
                from_[n] = top.cell;
                open.push({g + estimate(n), g, n});
            }
        }
    }
    return false;
}

}  // namespace engine
