#pragma once
// Small shared types of the navigation service: obstacle footprints on the ground, path queries and their
// answers. The ground is the x-z plane: a Vec2 (x, y) here is the world point (x, ?, y). Units: metres.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The shape an obstacle covers on the ground.
struct NavFootprint {
    enum class Kind { Polygon, Circle, Capsule };
    Kind kind = Kind::Polygon;
    /// Polygon: the corners of a convex polygon, in either winding. Circle: its centre. Capsule: the two ends
    /// of its axis.
    std::vector<Vec2> points;
    /// Circle and capsule: the radius around the centre or the axis.
    float radius = 0;
};

/// Why a path query found no path.
enum class NavFailure {
    None,
    /// The start or the goal lies outside the ground the grid covers.
    OutsideArea,
    /// The start lies within the agent's radius of an obstacle, with no free ground within the tolerance.
    StartBlocked,
    /// The goal lies inside an obstacle (or within the agent's radius of one) with no free ground within the
    /// tolerance.
    GoalBlocked,
    /// The goal's free ground is cut off from the start's: fenced in, or behind gaps narrower than the agent.
    NoRoute,
};

/// A short phrase for a failure, for messages ("the goal is fenced off from the start").
const char* Describe(NavFailure failure);

/// What a path query asks for.
struct NavQuery {
    /// Clearance the agent needs around its centre; paths keep at least this far from every obstacle. Below
    /// half a cell it counts as half a cell.
    float agentRadius = 0.5f;
    /// A goal that is not on free ground is taken to the nearest free point within this distance (that the
    /// start can reach); 0 insists on the goal itself.
    float goalTolerance = 0;
    /// The same for the start (an agent pressed against a wall stands within its own radius of it); below 0
    /// it is the agent's radius.
    float startTolerance = -1;
};

/// The answer to a path query.
struct NavPath {
    NavFailure failure = NavFailure::None;
    /// On success the corners of the path from the start to the goal (either moved onto free ground when the
    /// query allowed it), at the height of the query's start; at least two points. Empty on failure.
    std::vector<Vec3> points;

    bool ok() const { return failure == NavFailure::None; }
    /// Length of the path on the ground; 0 on failure.
    float Length() const;
};

}  // namespace engine
