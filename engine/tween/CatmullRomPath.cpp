/*
 * Builds a Catmull-Rom curve and walks it by distance. Build() filters the points, then samples
 * the curve through Evaluate() into a table of running chord lengths. PointAtDistance() searches
 * that table for the sample interval holding a distance and refines the parameter inside it, again
 * through Evaluate(). The points, the table and the closed flag belong together, so a change to
 * the points needs a new Build().
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float DuplicateDistance = 1e-5f;
// Knot spacing never reaches zero, or the pyramid below would divide by it.
constexpr float MinKnotStep = 1e-4f;

// Knot spacing is the distance raised to alpha: points 4 units apart are 2 knots apart at alpha
// 0.5, and 1 apart at alpha 0 whatever their distance.
float KnotStep(const Vec3& a, const Vec3& b, float alpha) {
    if (alpha == 0) return 1;
    return std::max(std::pow(glm::length(b - a), alpha), MinKnotStep);
}
}  // namespace

void CatmullRomPath::Clear() {
    points_.clear();
    cumulative_.clear();
}

void CatmullRomPath::Build(const std::vector<Vec3>& points, bool closed, SplineKind kind) {
    Clear();
    closed_ = closed;
    alpha_ = kind == SplineKind::Uniform ? 0.0f : 0.5f;
    for (const Vec3& p : points) {
        // Compared with the last point kept, not the last one given, so a run of tiny steps is
        // dropped until it has moved far enough.
        if (!points_.empty() && glm::length(p - points_.back()) < DuplicateDistance) continue;
        points_.push_back(p);
    }
    // A closed path given with its first point repeated at the end would otherwise get a closing
    // segment of no length.
    if (closed_ && points_.size() > 2 && glm::length(points_.back() - points_.front()) < DuplicateDistance) {
        points_.pop_back();
    }
    const size_t segments = SegmentCount();
    if (segments == 0) return;
    // One entry for the start plus 32 per segment: three open points make 2 segments and 65
    // entries, and entry 32 is the distance at point 1.
    cumulative_.reserve(segments * SamplesPerSegment + 1);
    cumulative_.push_back(0);
    float total = 0;
    for (size_t s = 0; s < segments; ++s) {
        Vec3 prev = Evaluate(s, 0);
        for (int k = 1; k <= SamplesPerSegment; ++k) {
            const Vec3 p = Evaluate(s, static_cast<float>(k) / SamplesPerSegment);
            total += glm::length(p - prev);
            cumulative_.push_back(total);
            prev = p;
        }
    }
}

size_t CatmullRomPath::SegmentCount() const {
    if (points_.size() < 2) return 0;
    return closed_ ? points_.size() : points_.size() - 1;
}

Vec3 CatmullRomPath::Evaluate(size_t segment, float u) const {
    if (points_.empty()) return Vec3(0);
    if (points_.size() == 1) return points_[0];
    const size_t n = points_.size();
    // At least two points are left here, so SegmentCount() is at least 1 and the subtraction
    // cannot wrap.
    segment = std::min(segment, SegmentCount() - 1);
    const Vec3& p1 = points_[segment];
    const Vec3& p2 = Wrapped(segment + 1);
    // Written negated so that NaN also lands on the segment's start. Returning the stored points
    // at both ends keeps the joints free of rounding.
    if (!(u > 0)) return p1;
    if (u >= 1) return p2;
    // Open ends get a mirrored neighbour so that the curve leaves and arrives along the end segments.
    const Vec3 p0 = segment > 0 ? points_[segment - 1] : (closed_ ? points_[n - 1] : 2.0f * p1 - p2);
    const Vec3 p3 =
        segment + 2 < n ? points_[segment + 2] : (closed_ ? Wrapped(segment + 2) : 2.0f * p2 - p1);

    // Repeated linear interpolation over the knots: four points give three, then two, then one.
    // Only the stretch from t1 to t2 is walked, where the curve runs from p1 to p2.
    const float t0 = 0;
    const float t1 = t0 + KnotStep(p0, p1, alpha_);
    const float t2 = t1 + KnotStep(p1, p2, alpha_);
    const float t3 = t2 + KnotStep(p2, p3, alpha_);
    const float t = t1 + (t2 - t1) * u;
    const Vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const Vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const Vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const Vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const Vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

Vec3 CatmullRomPath::PointAtDistance(float distance) const {
    if (points_.empty()) return Vec3(0);
    const float length = Length();
    if (!(length > 0)) return points_[0];
    if (closed_) {
        // On a loop of length 10, a distance of -3 stays -3 after fmod and becomes 7. Exactly 10
        // is left alone and ends on the first point through the last segment.
        if (distance < 0 || distance > length) {
            distance = std::fmod(distance, length);
            if (distance < 0) distance += length;
        }
    } else {
        distance = std::clamp(distance, 0.0f, length);
    }
    // Finds the last sample at or before the distance, capped so that sample k + 1 exists. With k
    // = 40 the segment is 1 and u lies between 8/32 and 9/32.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t k = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
    k = std::min(k, cumulative_.size() - 2);
    const size_t segment = k / SamplesPerSegment;
    const float uLow = static_cast<float>(k % SamplesPerSegment) / SamplesPerSegment;
    const float uHigh = static_cast<float>(k % SamplesPerSegment + 1) / SamplesPerSegment;
    const float span = cumulative_[k + 1] - cumulative_[k];
    const float want = distance - cumulative_[k];
    if (!(span > 0) || want >= span) return Evaluate(segment, uHigh);
    if (want <= 0) return Evaluate(segment, uLow);
    // The curve's speed can change a lot within one sample near a sharp turn, so a straight share of the
    // parameter would run unevenly there: find the parameter whose chord from the sample is `want` instead
    // (regula falsi, bracketed by the two samples).
    const Vec3 base = Evaluate(segment, uLow);
    float lo = uLow, hi = uHigh;
    // Signed errors at the two brackets. The returns above leave want strictly between 0 and span,
    // so missLo is negative and missHi positive; the updates keep those signs, and the division
    // below never meets zero.
    float missLo = -want, missHi = span - want;
    float u = uLow + (uHigh - uLow) * (want / span);
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float miss = glm::length(Evaluate(segment, u) - base) - want;
        if (std::abs(miss) <= 1e-6f * span) break;
        if (miss < 0) {
            lo = u;
            missLo = miss;
        } else {
            hi = u;
            missHi = miss;
        }
        u = lo + (hi - lo) * (-missLo / (missHi - missLo));
    }
    return Evaluate(segment, u);
}

float CatmullRomPath::DistanceAtPoint(size_t i) const {
    // Point i sits at table entry i * 32. On a closed path i = PointCount() gives the full length,
    // and larger values are held there.
    if (cumulative_.empty()) return 0;
    return cumulative_[std::min(i * SamplesPerSegment, cumulative_.size() - 1)];
}

}  // namespace engine
