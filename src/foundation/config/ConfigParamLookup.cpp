// The lookups of the parameter, key and random-scene tables.
#include "engine/core/Log.h"
#include "foundation/config/ConfigKey.h"
#include "foundation/config/ConfigOBRandomScene.h"
#include "foundation/config/ConfigParam.h"

namespace KelProject {

// A missing id gives nullopt rather than a number, so the caller can tell it from a stored value
// of 0.
std::optional<float> ConfigParam::GetValue(std::int32_t paramId) const {
    auto row = FindRecordByIndex<std::int32_t>("paramId", paramId);
    if (!row) {
        dg::Debug::LogError("ConfigParam: no parameter with id " + std::to_string(paramId));
        return std::nullopt;
    }
    return row->value;
}

// The id is 8 bits wide, so a wider number is cut to its low byte before the search: 257 would
// look up 1.
std::optional<std::string> ConfigKey::GetValue(std::uint8_t paramId) const {
    auto row = FindRecordByIndex<std::uint8_t>("paramId", paramId);
    if (!row) {
        dg::Debug::LogError("ConfigKey: no key with id " + std::to_string(paramId));
        return std::nullopt;
    }
    return row->key;
}

// Not const, because each draw advances the table's own generator.
std::string ConfigOBRandomScene::GetRandomName() {
    if (records().empty()) {
        dg::Debug::LogError("ConfigOBRandomScene: no scene name to draw, the table is empty");
        return std::string();
    }
    // The draw is a position in the table, not a tt value: with 3 rows it must be 0, 1 or 2.
    return records()[static_cast<std::size_t>(ran.Next(static_cast<std::int32_t>(count())))]->name;
}

} // namespace KelProject
