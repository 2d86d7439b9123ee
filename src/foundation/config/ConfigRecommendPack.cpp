/*
 * Binds the columns of the offer packs, covering price, labels and layout, and indexes the loaded
 * rows by their row key.
 */
#include "foundation/config/ConfigRecommendPack.h"

namespace KelProject {

// ConfigPromoPack shares this layout through its record alias, so a column added or renamed here
// must suit both tables.
void RecommendPackRecord::Describe(VorFramework::RecordLayout<RecommendPackRecord>& r) {
    r.Field("index",           &RecommendPackRecord::index);
    // Names the offer this row describes and is separate from the row key, so finding a pack by
    // offer id cannot go through the "index" index.
    r.Field("promoType",       &RecommendPackRecord::promoType);
    r.Field("posX",            &RecommendPackRecord::posX);
    r.Field("posY",            &RecommendPackRecord::posY);
    r.Field("sizeX",           &RecommendPackRecord::sizeX);
    r.Field("sizeY",           &RecommendPackRecord::sizeY);
    r.Field("purchaseId",      &RecommendPackRecord::purchaseId);
    r.Field("name",            &RecommendPackRecord::name);
    r.Field("balanceUserType", &RecommendPackRecord::balanceUserType);
    r.Field("price",           &RecommendPackRecord::price);
    // Bound to a string, unlike the numeric price above, so it holds text and cannot be used in
    // arithmetic without parsing.
    r.Field("fakePrice",       &RecommendPackRecord::fakePrice);
    r.Field("fPosX",           &RecommendPackRecord::fPosX);
    r.Field("fPosY",           &RecommendPackRecord::fPosY);
    r.Field("fColor",          &RecommendPackRecord::fColor);
    r.Field("fSize",           &RecommendPackRecord::fSize);
    r.Field("hasArrow",        &RecommendPackRecord::hasArrow);
    r.Field("aPosX",           &RecommendPackRecord::aPosX);
    r.Field("aPosY",           &RecommendPackRecord::aPosY);
    r.Field("aScale",          &RecommendPackRecord::aScale);
    r.Field("label1",          &RecommendPackRecord::label1);
    r.Field("posX1",           &RecommendPackRecord::posX1);
    r.Field("posY1",           &RecommendPackRecord::posY1);
    r.Field("color1",          &RecommendPackRecord::color1);
    r.Field("size1",           &RecommendPackRecord::size1);
    r.Field("label2",          &RecommendPackRecord::label2);
    r.Field("posX2",           &RecommendPackRecord::posX2);
    r.Field("posY2",           &RecommendPackRecord::posY2);
    r.Field("color2",          &RecommendPackRecord::color2);
    r.Field("size2",           &RecommendPackRecord::size2);
}

void ConfigRecommendPack::OnDataLoaded() {
    // The one-byte key matches the field's type and leaves room for 256 distinct rows, 0 to 255.
    RebuildIndexField<std::uint8_t>("index");
}

} // namespace KelProject
