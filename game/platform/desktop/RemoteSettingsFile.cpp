/*
 * Turns a small JSON document into two lookup tables and a flag, and back into text. Load reads
 * the file in the data folder and hands its text to Parse; when there is no file it writes ToJson
 * of a default object, so the text it leaves behind has the shape Parse expects. Each failure
 * inside Load ends in the defaults from the constructor, so its callers get a usable object either
 * way. Lookups return an empty optional for an absent key, which keeps "absent" apart from
 * "false".
 */
#include "game/platform/desktop/RemoteSettingsFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace game {

RemoteSettingsFile::RemoteSettingsFile() {
    values_ = {{"Test0727", "A"}, {"NoTouchInter", "0"}};
    settings_ = {{"EnableBanner", false}, {"CanIapByRemote", true}, {"CanAdsByRemote", true}};
}

std::optional<RemoteSettingsFile> RemoteSettingsFile::Parse(const std::string& text, std::string* error) {
    std::string why;
    const auto json = engine::ParseJson(text, &why);
    // Returning nullopt from here lets each check below fail in one line, and a caller that passed
    // no error pointer is allowed.
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (!json) return fail(why);
    if (!json->is_object()) return fail("not a JSON object");
    RemoteSettingsFile file;
    // The constructor has just filled in the defaults. Clearing them means a parsed file holds
    // only the keys it lists: one that leaves out "EnableBanner" gives no setting for it, not the
    // default false.
    file.values_.clear();
    file.settings_.clear();
    if (auto it = json->find("values"); it != json->end()) {
        if (!it->is_object()) return fail("\"values\" is not an object");
        for (const auto& [key, value] : it->items()) {
            if (value.is_string()) {
                file.values_[key] = value.get<std::string>();
            } else if (value.is_number()) {
                // A number is kept as its JSON text, so a tester may write 0 without quotes.
                file.values_[key] = engine::DumpJson(value);
            } else {
                engine::Log::Warning(std::string(FileName) + ": value \"" + key + "\" is not text; ignored");
            }
        }
    }
    if (auto it = json->find("settings"); it != json->end()) {
        if (!it->is_object()) return fail("\"settings\" is not an object");
        for (const auto& [key, value] : it->items()) {
            if (value.is_boolean()) {
                file.settings_[key] = value.get<bool>();
            } else {
                engine::Log::Warning(std::string(FileName) + ": setting \"" + key +
                                     "\" is not true or false; ignored");
            }
        }
    }
    // A missing or non-boolean flag leaves the initial false, without a warning.
    if (auto it = json->find("timeBasedGame"); it != json->end() && it->is_boolean()) {
        file.timeBasedGame_ = it->get<bool>();
    }
    return file;
}

std::string RemoteSettingsFile::ToJson() const {
    engine::Json doc = engine::Json::object();
    doc["values"] = engine::Json::object();
    for (const auto& [key, value] : values_)
        doc["values"][key] = value;
    doc["settings"] = engine::Json::object();
    for (const auto& [key, value] : settings_)
        doc["settings"][key] = value;
    doc["timeBasedGame"] = timeBasedGame_;
    // With the replace handler, invalid UTF-8 in a value is written as a replacement character;
    // the strict default would throw.
    return doc.dump(2, ' ', false, engine::Json::error_handler_t::replace) + "\n";
}

RemoteSettingsFile RemoteSettingsFile::Load(const std::string& dataDir) {
    if (dataDir.empty()) return RemoteSettingsFile();
    namespace fs = std::filesystem;
    const fs::path path = fs::path(dataDir) / FileName;
    std::error_code ec;
    // The error_code overloads do not throw. The code itself is not examined, since a folder that
    // could not be made shows up as a failed stream below.
    if (!fs::exists(path, ec)) {
        RemoteSettingsFile defaults;
        fs::create_directories(dataDir, ec);
        std::ofstream out(path, std::ios::binary);
        out << defaults.ToJson();
        if (!out) engine::Log::Warning("cannot write " + path.string() + "; the defaults are used");
        return defaults;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (auto file = Parse(text.str(), &why)) return *file;
    engine::Log::Warning(path.string() + " is not a settings file (" + why + "); the defaults are used");
    return RemoteSettingsFile();
}

std::optional<std::string> RemoteSettingsFile::Value(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<bool> RemoteSettingsFile::Setting(const std::string& key) const {
    auto it = settings_.find(key);
    return it == settings_.end() ? std::nullopt : std::optional<bool>(it->second);
}

}  // namespace game
