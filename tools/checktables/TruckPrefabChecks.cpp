/*
 * Checks the truck table against the prefab files and the stamp that the generator leaves beside
 * them, and reports disagreements to the CheckReport instead of stopping at the first.
 * CheckTruckPrefabs gathers the loaded rows by level, runs CheckTruck on each and compares
 * neighbouring levels. It then hands the same list to CheckLists, where a row's place in the list
 * matters, and ends with CheckStamp, which works on raw file bytes and their hashes. The tables
 * must be loaded first, because the rows come from TruckLevelDataTemplate::Tem and not from the
 * content path.
 */
#include "tools/checktables/TruckPrefabChecks.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/config/TruckLevelDataTemplate.h"

namespace tables {
namespace {

namespace fs = std::filesystem;
using engine::Json;
using game::TruckLevelDataTemplate;

// The trailing slash matters, since file and resource names are appended to this directly.
constexpr const char* Folder = "Entities/Prefabs/Truck/";
constexpr const char* Generator = "tools/gen-truck-prefabs";
constexpr const char* StampFile = "generated.txt";
constexpr const char* Rerun = " (rerun tools/gen-truck-prefabs)";
// The least speed gain, as a share, that makes a level without a new seat worth buying.
constexpr float MinSpeedGain = 0.1f;

// Reads in binary mode so that the hashed bytes are exactly those on disk, without line-end
// translation. A file that can't be opened gives nullopt, while an empty one gives an empty
// string.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// FNV-1a, 64 bits: the generator writes the same hash of the same bytes.
std::string Fnv1a64(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Each byte is XORed in before the multiplication, which wraps modulo 2^64. The bytes are
    // taken as unsigned char because a negative char would be sign-extended and flip the upper
    // bits of the hash.
    for (const unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    // Room for sixteen hex digits and the terminator. Zero padding fixes the width, so a hash of
    // 0x1a reads 000000000000001a; CheckStamp compares hashes as text.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

// `resource` is relative to the content folder and carries no extension:
// Entities/Prefabs/Truck/PlayerTruck is read from PlayerTruck.prefab.json in that folder.
std::optional<Json> LoadPrefab(const fs::path& content, const std::string& resource) {
    const std::optional<std::string> text = ReadFile(content / (resource + ".prefab.json"));
    if (!text) return std::nullopt;
    return engine::ParseJson(*text);
}

// The fields of the first component of `type` in `node` or its own children (nested prefab instances are not
// entered: they are other files).
const Json* FindComponent(const Json& node, const std::string& type, const Json** holder = nullptr) {
    // The result points into `node`, so the parsed prefab has to outlive it. Null means that no
    // such component was found.
    if (!node.is_object()) return nullptr;
    if (const auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const Json& c : *comps) {
            if (c.is_object() && c.value("type", "") == type) {
                if (holder != nullptr) *holder = &node;
                // A component without fields still counts as found: the caller gets an empty
                // object, and its value() defaults apply. The object is static so that the pointer
                // stays valid after the return.
                static const Json none = Json::object();
                const auto fields = c.find("fields");
                return fields != c.end() ? &*fields : &none;
            }
        }
    }
    // Children are searched depth first, and only after the node's own components, so the first
    // match in that order wins.
    if (const auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
        for (const Json& k : *kids) {
            if (const Json* found = FindComponent(k, type, holder)) return found;
        }
    }
    return nullptr;
}

// Whether the object path `path` ("Seats/Seat0") names a child of `node`.
bool Resolves(const Json& node, const std::string& path) {
    // Walks down one name per level: for "Seats/Seat0" it looks for Seats among the children of
    // `node`, then for Seat0 among the children of Seats. A name that is not found at its level
    // ends the walk with false.
    const Json* at = &node;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        const Json* next = nullptr;
        if (const auto kids = at->find("children"); kids != at->end() && kids->is_array()) {
            for (const Json& k : *kids) {
                if (k.is_object() && k.value("name", "") == part) next = &k;
            }
        }
        if (next == nullptr) return false;
        at = next;
    }
    return true;
}

void CheckTruck(CheckReport& report, const fs::path& content, const TruckLevelDataTemplate& row) {
    const std::string& key = row.key;
    const std::optional<Json> prefab = LoadPrefab(content, row.perfab);
    if (!prefab) {
        report.Error(TruckLevelDataTemplate::TableName, key,
                     "no readable prefab '" + row.perfab + "' under content/" + Rerun);
        return;
    }
    // Set to the node that carries TruckTrailer, which may lie below the prefab's root; the seat
    // anchor paths are resolved from there.
    const Json* trailerNode = nullptr;
    const Json* trailer = FindComponent(*prefab, "TruckTrailer", &trailerNode);
    const Json* head = FindComponent(*prefab, "TruckHead");
    if (trailer == nullptr || head == nullptr) {
        report.Error(TruckLevelDataTemplate::TableName, key,
                     row.perfab + " has no TruckHead and TruckTrailer" + std::string(Rerun));
        return;
    }
    // A trailer that doesn't set MaxCapacity counts as one seat, so it agrees only with a row
    // whose capacity is 1.
    const int seats = trailer->value("MaxCapacity", 1);
    if (seats != row.capacity) {
        report.Error(TruckLevelDataTemplate::TableName, key,
                     row.perfab + " seats " + std::to_string(seats) + " cars, the table " +
                         std::to_string(row.capacity) + Rerun);
    }
    // A missing list, or one that is not an array, counts as zero anchors. Seats and anchors are
    // compared with the table separately, so one truck can earn both messages.
    const auto stops = trailer->find("mStopPointList");
    const size_t anchors = stops != trailer->end() && stops->is_array() ? stops->size() : 0;
    if (anchors != static_cast<size_t>(row.capacity)) {
        report.Error(TruckLevelDataTemplate::TableName, key,
                     row.perfab + " has " + std::to_string(anchors) + " seat anchors for " +
                         std::to_string(row.capacity) + " seats" + Rerun);
    } else {
        for (const Json& stop : *stops) {
            if (!stop.is_string() || !Resolves(*trailerNode, stop.get<std::string>())) {
                report.Error(TruckLevelDataTemplate::TableName, key,
                             row.perfab + ": seat anchor " + stop.dump() + " is no child of the trailer");
            }
        }
    }
    // An absent speed becomes null, which is not a number and is reported as "no set speed". Small
    // differences are allowed for rounding: against a table speed of 5.5, 5.50005 passes and 5.501
    // does not.
    const Json speed = head->value("speed", Json());
    if (!speed.is_number() || std::abs(speed.get<double>() - row.speed) > 1e-4) {
        report.Error(TruckLevelDataTemplate::TableName, key,
                     row.perfab + " drives at " + (speed.is_number() ? speed.dump() : "no set speed") +
                         ", the table " + Json(row.speed).dump() + Rerun);
    }
}

// The player's truck swaps the table's trucks by level, and the shop display has one truck per level.
void CheckLists(CheckReport& report, const fs::path& content,
                const std::vector<TruckLevelDataTemplate::Ptr>& rows) {
    const std::string player = std::string(Folder) + "PlayerTruck";
    if (const std::optional<Json> prefab = LoadPrefab(content, player)) {
        const Json* control = FindComponent(*prefab, "TruckControl");
        const Json trucks = control ? control->value("allTrucks", Json::array()) : Json::array();
        const Json kids = prefab->value("children", Json::array());
        // The size test comes first so that trucks[i] in the loop stays within the array. The loop
        // ends at the first mismatch, and one message covers the whole list.
        bool same = trucks.is_array() && trucks.size() == rows.size() && kids.is_array();
        for (size_t i = 0; same && i < rows.size(); ++i) {
            // allTrucks[i] names a child that is an instance of row i's prefab.
            bool found = false;
            for (const Json& k : kids) {
                // Name and prefab must match on the same child; a child with the right name that
                // instantiates another level's prefab does not count.
                found = found || (k.is_object() && trucks[i].is_string() &&
                                  k.value("name", "") == trucks[i].get<std::string>() &&
                                  k.value("prefab", "") == rows[i]->perfab);
            }
            same = found;
        }
        if (!same) {
            report.Error(
                TruckLevelDataTemplate::TableName, "",
                player + ": TruckControl.allTrucks must be the table's trucks in level order" + Rerun);
        }
    } else {
        report.Error(TruckLevelDataTemplate::TableName, "", "no readable prefab '" + player + "'" + Rerun);
    }
    const std::string display = std::string(Folder) + "TruckShopDisplay";
    const std::optional<Json> shop = LoadPrefab(content, display);
    // A missing prefab or component leaves an empty list, which fails the count below whenever the
    // table has rows.
    const Json* control = shop ? FindComponent(*shop, "TruckShopControl") : nullptr;
    const Json trucks = control ? control->value("allTrucks", Json::array()) : Json::array();
    if (!trucks.is_array() || trucks.size() != rows.size()) {
        report.Error(TruckLevelDataTemplate::TableName, "",
                     display + ": TruckShopControl.allTrucks must hold one truck per table level" + Rerun);
    }
}

// generated.txt: "source <hash of the generator and the table>", then "<file> <hash>" per file written.
void CheckStamp(CheckReport& report, const fs::path& content) {
    const fs::path folder = content / Folder;
    const std::optional<std::string> stamp = ReadFile(folder / StampFile);
    if (!stamp) {
        report.Error(
            TruckLevelDataTemplate::TableName, "",
            std::string("no ") + Folder + StampFile + ": the truck prefabs were not generated" + Rerun);
        return;
    }
    std::map<std::string, std::string> hashes;
    std::stringstream lines(*stamp);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first space: "source 00ab" stores 00ab under source. A line without a
        // space is skipped, and a repeated name keeps its last hash.
        const size_t space = line.find(' ');
        if (space != std::string::npos) hashes[line.substr(0, space)] = line.substr(space + 1);
    }

    // The generator sits beside the content folder in the repository; a content folder elsewhere has none.
    const std::optional<std::string> script = ReadFile(content / ".." / Generator);
    const std::optional<std::string> table = ReadFile(content / "Tables/src" / "TruckLevelDataTemplate.tsv");
    // The script's bytes come first and the table's follow; the order is part of the hash. If
    // either file can't be read, the comparison is skipped. A stamp without a source line gives an
    // empty string here, which never equals a 16-digit hash, so the prefabs are reported as out of
    // date.
    if (script && table && hashes["source"] != Fnv1a64(*script + *table)) {
        report.Error(TruckLevelDataTemplate::TableName, "",
                     std::string("the truck prefabs are out of date: ") + Generator +
                         " or Tables/src/TruckLevelDataTemplate.tsv changed since they were written" + Rerun);
    }
    // This entry, which the lookup above may itself have created, names no file; left in, it would
    // be reported as missing by the last loop.
    hashes.erase("source");

    std::set<std::string> present;
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty range instead of an
    // exception.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // The suffix is 12 characters long, so the size test demands a name in front of it.
        if (name.size() > 12 && name.ends_with(".prefab.json")) present.insert(name);
    }
    // From disk to stamp: finds files the stamp does not list and files whose bytes no longer give
    // the stamped hash.
    for (const std::string& name : present) {
        const auto it = hashes.find(name);
        if (it == hashes.end()) {
            report.Error(TruckLevelDataTemplate::TableName, "",
                         std::string(Folder) + name + " was not written by " + Generator + Rerun);
        } else if (const std::optional<std::string> text = ReadFile(folder / name);
                   !text || Fnv1a64(*text) != it->second) {
            report.Error(TruckLevelDataTemplate::TableName, "",
                         std::string(Folder) + name + " differs from what " + Generator +
                             " wrote: edit the script, not its output" + Rerun);
        }
    }
    // From stamp to disk: finds files that were written once but are gone now.
    for (const auto& [name, hash] : hashes) {
        if (!present.count(name))
            report.Error(TruckLevelDataTemplate::TableName, "",
                         std::string(Folder) + name + " is missing" + Rerun);
    }
}

}  // namespace

void CheckTruckPrefabs(CheckReport& report, const fs::path& content) {
    // The rows in level order; a gap in the levels is reported with the table's own checks.
    std::vector<TruckLevelDataTemplate::Ptr> rows;
    // Starts at 1 and stops at the first level without a row, so rows[i] holds level i + 1.
    // CheckLists relies on that order.
    for (int level = 1; TruckLevelDataTemplate::Ptr row = TruckLevelDataTemplate::Tem(level); ++level)
        rows.push_back(row);
    for (size_t i = 0; i < rows.size(); ++i) {
        CheckTruck(report, content, *rows[i]);
        // A level the player pays for shows it: a seat more, or a clearly faster truck.
        if (i > 0 && rows[i]->capacity <= rows[i - 1]->capacity &&
            rows[i]->speed < rows[i - 1]->speed * (1 + MinSpeedGain)) {
            // For example, after a level with capacity 2 and speed 5, a next level also with
            // capacity 2 is reported at speed 5.4 and accepted at 5.6.
            report.Error(TruckLevelDataTemplate::TableName, rows[i]->key,
                         "adds neither a seat nor a tenth more speed to level " + rows[i - 1]->key);
        }
    }
    CheckLists(report, content, rows);
    CheckStamp(report, content);
}

}  // namespace tables
