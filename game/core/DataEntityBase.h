#pragma once
// Base of the records the game keeps as JSON text in the preference store, each under its own `id`.

#include <string>

#include "engine/data/JsonRecord.h"

namespace game {

/// A stored record. Derived records add their fields after `id` and list them all with GH_RECORD; the stored
/// text is one JSON object without white space, fields in declaration order, base first.
class DataEntityBase {
  public:
    virtual ~DataEntityBase() = default;

    /// The record as stored.
    virtual std::string ToJsonText() const;
    /// Stores the record under `id` and commits the store. A record without an id is not stored: the warning
    /// "SaveData Parameter Error empty id" is logged.
    void SaveData() const;
    /// Stores the record under `id` without committing: the frame's one commit carries it, together with
    /// whatever else the frame wrote. Records that hand something to each other in one frame (a car leaving
    /// one place for another) are written this way, so that no commit ever holds one side of the hand-over
    /// without the other. The same warning as SaveData for a record without an id.
    void Store() const;

    /// The preference key the record lives under (a storage's or parking lot's name).
    std::string id;
};
GH_RECORD(DataEntityBase, id);

}  // namespace game
