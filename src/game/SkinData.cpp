/*
 * Keeps one gun's skin progress and converts it to and from its save text. AddPart raises the
 * counts in PartInfo, and IsEnable compares them with the gun's skin rows in GunTables, so an
 * unlocked skin is worked out on each call and not stored. ToString and Parse must agree on field
 * order and separators.
 */
#include "game/SkinData.h"

#include <utility>

#include "engine/util/Numbers.h"
#include "engine/util/Text.h"
#include "game/GunTables.h"
#include "game/SaveText.h"

namespace KelProject {

SkinData::SkinData(std::int32_t gunid, std::int32_t currentIndex, OrderedMap<std::int32_t, std::int32_t> partInfo)
    : GunID(gunid), CurrentIndex(currentIndex), PartInfo(std::move(partInfo)) {}

void SkinData::Init(std::int32_t gunid, std::int32_t currentIndex, OrderedMap<std::int32_t, std::int32_t> partInfo) {
    GunID = gunid;
    CurrentIndex = currentIndex;
    PartInfo = std::move(partInfo);
}

bool SkinData::IsEnable(std::int32_t skinIndex) const {
    auto gun = GunTables::GunById(GunID);
    if (gun) {
        auto skins = GunTables::SkinsOf(gun->picName);
        const std::int32_t* parts = PartInfo.get(skinIndex);
        // Skin n is row n - 1, hence the range check before indexing. A skin with no part entry
        // stays disabled, whatever its row asks for.
        if (!skins.empty() && skinIndex >= 1 && static_cast<std::size_t>(skinIndex) <= skins.size() && parts)
            return *parts >= skins[static_cast<std::size_t>(skinIndex - 1)]->numOfPart;
    }
    return skinIndex == 0;
}

void SkinData::AddPart(std::int32_t skinIndex, std::int32_t amount) {
    std::int32_t& parts = PartInfo[skinIndex];
    parts = dg::SatAdd(parts, amount);
}

std::string SkinData::ToString() const {
    std::string out = std::to_string(GunID) + ";" + std::to_string(CurrentIndex) + ";";
    for (const auto& [skin, parts] : PartInfo) out += std::to_string(skin) + ":" + std::to_string(parts) + ":";
    return out;
}

SkinData SkinData::Parse(std::string_view text) {
    auto fields = dg::Split(text, ';');
    if (fields.size() < 3) throw SaveFormatError("\"" + std::string(text) + "\" is not a gun skin record");
    SkinData out(SaveText::ToInt32(fields[0]));
    out.CurrentIndex = SaveText::ToInt32(fields[1]);
    auto pieces = dg::Split(fields[2], ':');
    // Takes pieces in pairs and ignores an unpaired last one: "1:0:2:4:" gives 1 -> 0 and 2 -> 4.
    // A repeated skin keeps its last count.
    for (std::size_t i = 0; i + 2 <= pieces.size(); i += 2)
        out.PartInfo.insert_or_assign(SaveText::ToInt32(pieces[i]), SaveText::ToInt32(pieces[i + 1]));
    return out;
}

} // namespace KelProject
