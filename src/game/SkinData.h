#pragma once
// A gun's skin progress: the skin in use and the parts collected toward each skin.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/OrderedMap.h"

namespace KelProject {

class SkinData {
public:
    std::int32_t GunID = 0;
    std::int32_t CurrentIndex = 0;                 // 0: the default look; n >= 1: the gun's n-th skin row
    OrderedMap<std::int32_t, std::int32_t> PartInfo; // skin index (from 1) -> parts collected

    SkinData() = default;
    explicit SkinData(std::int32_t gunid) : GunID(gunid) {}
    SkinData(std::int32_t gunid, std::int32_t currentIndex, OrderedMap<std::int32_t, std::int32_t> partInfo);
    void Init(std::int32_t gunid, std::int32_t currentIndex, OrderedMap<std::int32_t, std::int32_t> partInfo);

    // Skin 0 always; skin n when the gun has an n-th skin row and the parts collected reach its numOfPart.
    bool IsEnable(std::int32_t skinIndex) const;
    // Adds parts toward a skin (an absent entry counts as 0); saturates rather than wrapping.
    void AddPart(std::int32_t skinIndex, std::int32_t amount);

    // Text form: GunID ";" CurrentIndex ";" then key ":" value ":" per part entry ("3;0;1:0:2:4:").
    std::string ToString() const;
    // The inverse of ToString; throws SaveFormatError for text that does not read.
    static SkinData Parse(std::string_view text);

    bool operator==(const SkinData&) const = default;
};

} // namespace KelProject
