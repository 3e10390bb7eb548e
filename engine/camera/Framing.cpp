#include "engine/camera/Framing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace engine::framing {

namespace {

using D3 = glm::dvec3;

constexpr double DegToRad = 0.017453292519943295;
// Degrees the view tilts at a time while it looks for a pitch that keeps to the ground; once one does, the
// degrees between it and the last that did not are tried one by one.
constexpr float CoarsePitchStep = 5;
constexpr float PitchStep = 1;
// Rounds of the ternary search along each of the view's two slide axes: (2/3)^24 of the room is left.
constexpr int SearchRounds = 24;
// World units shown past the ground rectangle that still count as none (float rounding).
constexpr double OnGroundTolerance = 1e-2;
// What a screen corner that looks at the sky costs: more than any distance past the ground's edge.
constexpr double SkyCost = 1e9;

float Clean(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

Vec3 Clean(const Vec3& v) {
    return {Clean(v.x, 0), Clean(v.y, 0), Clean(v.z, 0)};
}

struct Axes {
    Quat rotation;
    D3 right, up, forward;
};

Axes AxesOf(float pitch, float yaw) {
    const Quat q = math::Euler(Vec3(pitch, yaw, 0));
    return {q, D3(q * Vec3(1, 0, 0)), D3(q * Vec3(0, 1, 0)), D3(q * Vec3(0, 0, 1))};
}

// The screen's half extents as tangents: tanX across, tanY up and down.
struct Tangents {
    double x, y;
};

Tangents TangentsOf(float fieldOfView, float aspect) {
    const double y = std::tan(fieldOfView * 0.5 * DegToRad);
    return {y * aspect, y};
}

// How far the ground seen from `p` reaches past the rectangle, summed over the screen's four corners (the
// seen ground is the convex hull of the corners' points, so it lies inside once they do); SkyCost per corner
// that looks level or up.
double Overflow(const D3& p, const Axes& axes, Tangents full, const FramingRequest& r) {
    double cost = 0;
    for (const double sx : {-1.0, 1.0}) {
        for (const double sy : {-1.0, 1.0}) {
            const D3 d = axes.forward + sx * full.x * axes.right + sy * full.y * axes.up;
            const double t = d.y < -1e-9 ? (r.groundHeight - p.y) / d.y : -1;
            if (!(t > 0)) {
                cost += SkyCost;
                continue;
            }
            const D3 hit = p + t * d;
            cost += std::max(0.0, r.groundMin.x - hit.x) + std::max(0.0, hit.x - r.groundMax.x);
            cost += std::max(0.0, r.groundMin.y - hit.z) + std::max(0.0, hit.z - r.groundMax.y);
        }
    }
    return cost;
}

// The argument of a convex function's minimum over lo..hi.
double MinimiseConvex(double lo, double hi, const std::function<double(double)>& f) {
    for (int i = 0; i < SearchRounds && hi - lo > 1e-9; ++i) {
        const double a = lo + (hi - lo) / 3;
        const double b = hi - (hi - lo) / 3;
        if (f(a) <= f(b)) {
            hi = b;
        } else {
            lo = a;
        }
    }
    return (lo + hi) / 2;
}

struct Candidate {
    FramedView view;
    double overflow = 0;
};

// The view at one pitch. In the camera's axes (x right, y up, z forward) a box corner c is on screen from a
// camera at (cx, cy, cz) when |c.x - cx| <= tx (c.z - cz), and likewise for y: for each axis the corners give
// a band cx - tx cz >= A, cx + tx cz <= B, so the camera can stand no nearer than cz = (B - A) / (2 tx), and
// behind that it may slide between A + tx cz and B - tx cz.
Candidate FrameAt(float pitch, const FramingRequest& r, Tangents fit, Tangents full, bool ground) {
    const Axes axes = AxesOf(pitch, r.yaw);
    const D3 lo(glm::min(r.boundsMin, r.boundsMax));
    const D3 hi(glm::max(r.boundsMin, r.boundsMax));
    double a = -std::numeric_limits<double>::infinity(), b = std::numeric_limits<double>::infinity();
    double c = a, d = b;
    for (int i = 0; i < 8; ++i) {
        const D3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const double x = glm::dot(corner, axes.right), y = glm::dot(corner, axes.up),
                     z = glm::dot(corner, axes.forward);
        a = std::max(a, x - fit.x * z);
        b = std::min(b, x + fit.x * z);
        c = std::max(c, y - fit.y * z);
        d = std::min(d, y + fit.y * z);
    }
    const double centreDepth = glm::dot((lo + hi) * 0.5, axes.forward);
    const double cz = std::min({(b - a) / (2 * fit.x), (d - c) / (2 * fit.y), centreDepth - r.minDistance});
    // Rounding can cross a band that is tight: its middle then.
    const double xLo = a + fit.x * cz, xHi = std::max(xLo, b - fit.x * cz);
    const double yLo = c + fit.y * cz, yHi = std::max(yLo, d - fit.y * cz);
    const double xMid = (xLo + xHi) / 2, yMid = (yLo + yHi) / 2;
    const auto at = [&](double cx, double cy) { return cx * axes.right + cy * axes.up + cz * axes.forward; };

    double cx = xMid, cy = yMid;
    double overflow = 0;
    if (ground) {
        // Convex in (cx, cy): each corner's ground point moves linearly with the camera. The small pull to
        // the middle picks the most centred of the views that keep to the ground.
        const double span = std::max({xHi - xLo, yHi - yLo, 1.0});
        const double pull = 1e-6 / (span * span);
        const auto cost = [&](double x, double y) {
            return Overflow(at(x, y), axes, full, r) +
                   pull * ((x - xMid) * (x - xMid) + (y - yMid) * (y - yMid));
        };
        const auto bestX = [&](double y) {
            return MinimiseConvex(xLo, xHi, [&](double x) { return cost(x, y); });
        };
        cy = MinimiseConvex(yLo, yHi, [&](double y) { return cost(bestX(y), y); });
        cx = bestX(cy);
        overflow = Overflow(at(cx, cy), axes, full, r);
    }
    Candidate out;
    out.view.position = Vec3(at(cx, cy));
    out.view.rotation = axes.rotation;
    out.view.pitch = pitch;
    out.view.onGround = ground && overflow <= OnGroundTolerance;
    out.overflow = overflow;
    return out;
}

}  // namespace

float HalfHorizontalFov(float fieldOfView, float aspect) {
    const float fov = std::clamp(Clean(fieldOfView, 60), 1.0f, 179.0f);
    const float a = std::isfinite(aspect) && aspect > 1e-4f ? aspect : 1.0f;
    return static_cast<float>(std::atan(std::tan(fov * 0.5 * DegToRad) * a) / DegToRad);
}

float SphereDistance(float radius, float fieldOfView, float aspect, float share) {
    const float fov = std::clamp(Clean(fieldOfView, 60), 1.0f, 179.0f);
    const float half = std::min(fov * 0.5f, HalfHorizontalFov(fov, aspect));
    const float s = std::clamp(Clean(share, 1), 0.05f, 1.0f);
    const float r = std::isfinite(radius) && radius > 0 ? radius : 0.0f;
    return r / (std::sin(half * static_cast<float>(DegToRad)) * s);
}

FramedView FrameBounds(const FramingRequest& request) {
    FramingRequest r = request;
    r.boundsMin = Clean(r.boundsMin);
    r.boundsMax = Clean(r.boundsMax);
    r.fieldOfView = std::clamp(Clean(r.fieldOfView, 60), 1.0f, 179.0f);
    r.aspect = std::isfinite(r.aspect) && r.aspect > 1e-4f ? r.aspect : 1.0f;
    r.margin = std::clamp(Clean(r.margin, 0), 0.0f, 0.9f);
    r.minDistance = std::max(0.0f, Clean(r.minDistance, 0));
    r.pitch = std::clamp(Clean(r.pitch, 45), -89.0f, 90.0f);
    r.yaw = Clean(r.yaw, 0);
    r.maxPitch = std::clamp(Clean(r.maxPitch, 90), r.pitch, 90.0f);
    r.groundHeight = Clean(r.groundHeight, 0);

    const Tangents full = TangentsOf(r.fieldOfView, r.aspect);
    const auto fitFor = [&](float margin) { return Tangents{full.x * (1 - margin), full.y * (1 - margin)}; };
    const bool ground = r.keepGround && r.groundMin.x < r.groundMax.x && r.groundMin.y < r.groundMax.y;
    if (!ground) return FrameAt(r.pitch, r, fitFor(r.margin), full, false).view;

    // The least tilt that keeps to the ground, with as much of the margin as can be kept; failing every one,
    // the view that shows least past it.
    Candidate best;
    bool any = false;
    for (const float margin : {r.margin, r.margin * 0.5f, 0.0f}) {
        const Tangents fit = fitFor(margin);
        float below = r.pitch - PitchStep;  // the last pitch known not to keep to the ground
        for (float pitch = r.pitch;; pitch = std::min(pitch + CoarsePitchStep, r.maxPitch)) {
            const Candidate c = FrameAt(pitch, r, fit, full, true);
            if (c.view.onGround) {
                for (float p = below + PitchStep; p < pitch; p += PitchStep) {
                    const Candidate finer = FrameAt(p, r, fit, full, true);
                    if (finer.view.onGround) return finer.view;
                }
                return c.view;
            }
            if (!any || c.overflow < best.overflow) best = c;
            any = true;
            below = pitch;
            if (pitch >= r.maxPitch) break;
        }
        if (margin <= 0) break;
    }
    return best.view;
}

bool GroundPoint(const Vec3& position, const Quat& rotation, float fieldOfView, float aspect, Vec2 screen,
                 float height, Vec3& out) {
    const Tangents t = TangentsOf(std::clamp(Clean(fieldOfView, 60), 1.0f, 179.0f),
                                  std::isfinite(aspect) && aspect > 1e-4f ? aspect : 1.0f);
    const D3 d = D3(rotation * Vec3(0, 0, 1)) + screen.x * t.x * D3(rotation * Vec3(1, 0, 0)) +
                 screen.y * t.y * D3(rotation * Vec3(0, 1, 0));
    if (!(d.y < -1e-9)) return false;
    const double k = (height - position.y) / d.y;
    if (!(k > 0)) return false;
    out = Vec3(D3(position) + k * d);
    return true;
}

}  // namespace engine::framing
