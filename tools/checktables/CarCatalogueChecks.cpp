/*
 * Compares the class lists of cars held in a prefab file under the content root with the rows of
 * CarTemplate, in both directions. The first pass turns each listed path into a model name and
 * checks that model's row and class. The names it gathers serve the second pass, which looks for
 * table rows that no list holds. CarTemplate has to be loaded beforehand, since both passes read
 * it.
 */
#include "tools/checktables/CarCatalogueChecks.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/data/Json.h"
#include "game/cars/PreparedCarControl.h"
#include "game/config/CarTemplate.h"

namespace tables {

namespace {

constexpr const char* Catalogue = "Entities/Prefabs/CarLot/PreparedCarControl.prefab.json";

}  // namespace

void CheckCarCatalogue(CheckReport& report, const std::filesystem::path& content) {
    const std::filesystem::path file = content / Catalogue;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<engine::Json> parsed = engine::ParseJson(text.str());
    const engine::Json doc = parsed ? *parsed : engine::Json();
    const engine::Json* fields = nullptr;
    // `doc` is const, so [] cannot add a missing key; each contains test has to come before the
    // access it guards.
    if (doc.is_object() && doc.contains("components") && doc["components"].is_array()) {
        for (const engine::Json& c : doc["components"]) {
            if (c.is_object() && c.value("type", "") == "PreparedCarControl" && c.contains("fields"))
                fields = &c["fields"];
        }
    }
    if (fields == nullptr || !fields->is_object()) {
        report.Error("catalogue", Catalogue, "no PreparedCarControl with fields");
        return;
    }
    std::map<std::string, int> listed;
    for (int c = 0; c <= 5; ++c) {
        const std::string list = "mClass" + std::to_string(c) + "Cars";
        // A missing list is no error in itself: its cars stay out of `listed` and are reported one
        // by one in the last loop.
        if (!fields->contains(list) || !(*fields)[list].is_array()) continue;
        for (const engine::Json& entry : (*fields)[list]) {
            if (!entry.is_string()) {
                report.Error("catalogue", list, "an entry that is not a prefab path");
                continue;
            }
            const std::string model = game::PreparedCarControl::ModelOfPath(entry.get<std::string>());
            if (model == game::PreparedCarControl::FactoryBody) {
                report.Error(
                    "catalogue", model,
                    list + " lists the factory's body; it is no catalogue car (the game leaves it out)");
                continue;
            }
            // One map serves all six lists, so a class-2 car listed under both 2 and 3 is reported
            // as listed twice and also as a class-2 car in the wrong list.
            if (!listed.emplace(model, c).second) report.Error("catalogue", model, "listed twice");
            const auto row = game::CarTemplate::Tem(model);
            if (!row) {
                report.Error("catalogue", model, list + " lists a model without a CarTemplate row");
            } else if (row->classno != c) {
                report.Error("catalogue", model,
                             list + " lists a class-" + std::to_string(row->classno) + " car");
            }
        }
    }
    for (const auto& row : game::CarTemplate::Lis()) {
        if (row->key != game::PreparedCarControl::FactoryBody && !listed.count(row->key))
            report.Error("catalogue", row->key, "a CarTemplate car the catalogue does not list");
    }
}

}  // namespace tables
