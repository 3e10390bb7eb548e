/*
 * Computes local positions for a two-level layout: ApplyOffset steps through the marked rows, and
 * CellX turns a cell's index into its x.
 */
#include "game/parts/Group.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/parts/Cell.h"
#include "game/parts/Line.h"

namespace game {

namespace {

// Looks at direct children only and keeps their order, which gives rows and cells their index.
template <typename Marker>
std::vector<engine::GameObject*> MarkedChildren(const engine::GameObject& parent) {
    std::vector<engine::GameObject*> out;
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        engine::GameObject* child = parent.Child(i);
        if (child->GetComponent<Marker>() != nullptr) out.push_back(child);
    }
    return out;
}

}  // namespace

// With offsetX 0.5, five cells get 0, 0.5, -0.5, 1 and -1, and four get 0.25, -0.25, 0.75 and
// -0.75. Child order therefore runs outwards from the centre, not from left to right.
float Group::CellX(int index, int count, float offsetX) {
    if (index <= 0 && count % 2 == 1) return 0;
    if (count % 2 == 1) {
        const int k = (index + 1) / 2;
        return (index % 2 == 1 ? 1.0f : -1.0f) * static_cast<float>(k) * offsetX;
    }
    const int k = index / 2;
    return (index % 2 == 0 ? 1.0f : -1.0f) * (static_cast<float>(k) + 0.5f) * offsetX;
}

void Group::ApplyOffset() {
    const std::vector<engine::GameObject*> lines = MarkedChildren<Line>(gameObject());
    for (size_t n = 0; n < lines.size(); ++n) {
        engine::Transform& row = lines[n]->transform();
        engine::Vec3 p = row.LocalPosition();
        // The first row sits at 0; with offsetZ 0.5 the third (n = 2) gets -1.
        p.z = -offsetZ * static_cast<float>(n);
        row.SetLocalPosition(p);

        const std::vector<engine::GameObject*> cells = MarkedChildren<Cell>(*lines[n]);
        const int count = static_cast<int>(cells.size());
        for (int i = 0; i < count; ++i) {
            engine::Transform& cell = cells[static_cast<size_t>(i)]->transform();
            engine::Vec3 c = cell.LocalPosition();
            c.x = CellX(i, count, offsetX);
            cell.SetLocalPosition(c);
        }
    }
}

void Group::Reflect(engine::TypeBuilder<Group>& type) {
    type.Field("offsetX", &Group::offsetX).Field("offsetZ", &Group::offsetZ);
}

}  // namespace game
