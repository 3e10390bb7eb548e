#pragma once
// A Catmull-Rom curve through a list of points, measured so that it can be walked at constant speed.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class CatmullRomPath {
  public:
    /// Rebuilds the curve through `points` (consecutive duplicates are dropped). An open path runs from the
    /// first point to the last; a closed one comes back to the first. Reuses the memory of the previous
    /// build.
    void Build(const std::vector<Vec3>& points, bool closed, SplineKind kind);
    /// Forgets the points (keeping the memory for the next build).
    void Clear();

    /// Length of the curve in world units (0 with fewer than two distinct points).
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    /// Number of points the curve passes through (after dropping duplicates).
    size_t PointCount() const { return points_.size(); }
    /// Point `i` (0 <= i < PointCount()).
    const Vec3& Point(size_t i) const { return points_[i]; }
    /// True when the curve comes back to its first point.
    bool Closed() const { return closed_; }
    /// Number of curve pieces: one between each pair of neighbouring points (and last to first when closed).
    size_t SegmentCount() const;

    /// Point on segment `segment` at curve parameter `u` (0..1, clamped); exactly the segment's points at 0
    /// and 1.
    Vec3 Evaluate(size_t segment, float u) const;
    /// Point `distance` along the curve from its start: clamped to the ends, or wrapped round when closed.
    Vec3 PointAtDistance(float distance) const;
    /// Distance along the curve at which it passes point `i`.
    float DistanceAtPoint(size_t i) const;

    /// Samples per segment of the length table; the walk is linear in curve parameter between samples.
    static constexpr int SamplesPerSegment = 32;

  private:
    const Vec3& Wrapped(size_t i) const { return points_[i % points_.size()]; }

    std::vector<Vec3> points_;
    std::vector<float>
        cumulative_;  // distance at each sample, SegmentCount() * SamplesPerSegment + 1 entries
    bool closed_ = false;
    float alpha_ = 0.5f;
};

}  // namespace engine
