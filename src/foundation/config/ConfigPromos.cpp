/*
 * Binds the columns of the pack item rows and builds one index for each of the three tables once
 * its rows are loaded. Offer and pack rows get no Describe here, because their record types are
 * aliases of RecommendRecord and RecommendPackRecord, so a column changed there changes these
 * tables too.
 */
#include "foundation/config/ConfigPromos.h"

namespace KelProject {

// Pairs each column name with the member that receives it. This is a narrower row than
// RecommendPackItemRecord: it has no exDimW, exDimH, desScale, desRot, desAlign or event columns.
void PromoPackItemRecord_::Describe(VorFramework::RecordLayout<PromoPackItemRecord_>& r) {
    r.Field("index",        &PromoPackItemRecord_::index);
    r.Field("packID",       &PromoPackItemRecord_::packID);
    r.Field("item",         &PromoPackItemRecord_::item);
    r.Field("type",         &PromoPackItemRecord_::type);
    r.Field("icon",         &PromoPackItemRecord_::icon);
    r.Field("amount",       &PromoPackItemRecord_::amount);
    r.Field("totalGold",    &PromoPackItemRecord_::totalGold);
    r.Field("scale",        &PromoPackItemRecord_::scale);
    r.Field("posX",         &PromoPackItemRecord_::posX);
    r.Field("posY",         &PromoPackItemRecord_::posY);
    r.Field("label1",       &PromoPackItemRecord_::label1);
    r.Field("posX1",        &PromoPackItemRecord_::posX1);
    r.Field("posY1",        &PromoPackItemRecord_::posY1);
    r.Field("color1",       &PromoPackItemRecord_::color1);
    r.Field("size1",        &PromoPackItemRecord_::size1);
    // The three depth columns are the ones here that pass a third argument, 0, which equals their
    // member initialisers.
    r.Field("depth1",       &PromoPackItemRecord_::depth1,  0);
    r.Field("label2",       &PromoPackItemRecord_::label2);
    r.Field("posX2",        &PromoPackItemRecord_::posX2);
    r.Field("posY2",        &PromoPackItemRecord_::posY2);
    r.Field("color2",       &PromoPackItemRecord_::color2);
    r.Field("size2",        &PromoPackItemRecord_::size2);
    r.Field("depth2",       &PromoPackItemRecord_::depth2,  0);
    r.Field("hasExclusive", &PromoPackItemRecord_::hasExclusive);
    r.Field("exImage",      &PromoPackItemRecord_::exImage);
    r.Field("exScale",      &PromoPackItemRecord_::exScale);
    r.Field("exPosX",       &PromoPackItemRecord_::exPosX);
    r.Field("exPosY",       &PromoPackItemRecord_::exPosY);
    r.Field("exDepth",      &PromoPackItemRecord_::exDepth, 0);
    r.Field("labelDes",     &PromoPackItemRecord_::labelDes);
    r.Field("desPosX",      &PromoPackItemRecord_::desPosX);
    r.Field("desPosY",      &PromoPackItemRecord_::desPosY);
    r.Field("desColor",     &PromoPackItemRecord_::desColor);
    r.Field("desSize",      &PromoPackItemRecord_::desSize);
    r.Field("desArrowPosX", &PromoPackItemRecord_::desArrowPosX);
    r.Field("desArrowPosY", &PromoPackItemRecord_::desArrowPosY);
}

// Keyed by the 32-bit offer id, as the aliased RecommendRecord declares it.
void ConfigPromos::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("id");
}

// The key is the row's own one-byte index, not promoType, so it can tell at most 256 rows apart.
void ConfigPromoPack::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("index");
}

void ConfigPromoPackItem::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("index");
}

} // namespace KelProject
