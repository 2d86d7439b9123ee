/*
 * Binds the columns that describe the contents of each offer pack and indexes the loaded rows by
 * their own key. Items point to their pack through packID, which is not indexed here, so
 * collecting a pack's items takes a pass over the rows.
 */
#include "foundation/config/ConfigRecommendPackItem.h"

namespace KelProject {

// Holds the columns of PromoPackItemRecord_ plus nine more: exDimW, exDimH, desScale, the three
// desRot angles, desAlign, hasEventLabel and eventName. The two layouts are separate code, so a
// change to a common column has to be made in both.
void RecommendPackItemRecord::Describe(VorFramework::RecordLayout<RecommendPackItemRecord>& r) {
    r.Field("index",         &RecommendPackItemRecord::index);
    // Counts rows of the pack table from 0 and is not that table's index value: packID 2 means the
    // third row, whatever its key. Reordering the pack rows therefore reassigns the items.
    r.Field("packID",        &RecommendPackItemRecord::packID);
    r.Field("item",          &RecommendPackItemRecord::item);
    r.Field("type",          &RecommendPackItemRecord::type);
    r.Field("icon",          &RecommendPackItemRecord::icon);
    r.Field("amount",        &RecommendPackItemRecord::amount);
    r.Field("totalGold",     &RecommendPackItemRecord::totalGold);
    r.Field("scale",         &RecommendPackItemRecord::scale);
    r.Field("posX",          &RecommendPackItemRecord::posX);
    r.Field("posY",          &RecommendPackItemRecord::posY);
    r.Field("label1",        &RecommendPackItemRecord::label1);
    r.Field("posX1",         &RecommendPackItemRecord::posX1);
    r.Field("posY1",         &RecommendPackItemRecord::posY1);
    r.Field("color1",        &RecommendPackItemRecord::color1);
    r.Field("size1",         &RecommendPackItemRecord::size1);
    // Only the three depth columns and eventName pass a third argument, and each equals what the
    // member starts with.
    r.Field("depth1",        &RecommendPackItemRecord::depth1,    0);
    r.Field("label2",        &RecommendPackItemRecord::label2);
    r.Field("posX2",         &RecommendPackItemRecord::posX2);
    r.Field("posY2",         &RecommendPackItemRecord::posY2);
    r.Field("color2",        &RecommendPackItemRecord::color2);
    r.Field("size2",         &RecommendPackItemRecord::size2);
    r.Field("depth2",        &RecommendPackItemRecord::depth2,    0);
    r.Field("hasExclusive",  &RecommendPackItemRecord::hasExclusive);
    r.Field("exImage",       &RecommendPackItemRecord::exImage);
    r.Field("exScale",       &RecommendPackItemRecord::exScale);
    r.Field("exPosX",        &RecommendPackItemRecord::exPosX);
    r.Field("exPosY",        &RecommendPackItemRecord::exPosY);
    r.Field("exDimW",        &RecommendPackItemRecord::exDimW);
    r.Field("exDimH",        &RecommendPackItemRecord::exDimH);
    r.Field("exDepth",       &RecommendPackItemRecord::exDepth,   0);
    r.Field("labelDes",      &RecommendPackItemRecord::labelDes);
    r.Field("desScale",      &RecommendPackItemRecord::desScale);
    r.Field("desPosX",       &RecommendPackItemRecord::desPosX);
    r.Field("desPosY",       &RecommendPackItemRecord::desPosY);
    r.Field("desRotX",       &RecommendPackItemRecord::desRotX);
    r.Field("desRotY",       &RecommendPackItemRecord::desRotY);
    r.Field("desRotZ",       &RecommendPackItemRecord::desRotZ);
    r.Field("desAlign",      &RecommendPackItemRecord::desAlign);
    r.Field("desColor",      &RecommendPackItemRecord::desColor);
    r.Field("desSize",       &RecommendPackItemRecord::desSize);
    r.Field("desArrowPosX",  &RecommendPackItemRecord::desArrowPosX);
    r.Field("desArrowPosY",  &RecommendPackItemRecord::desArrowPosY);
    r.Field("hasEventLabel", &RecommendPackItemRecord::hasEventLabel);
    r.Field("eventName",     &RecommendPackItemRecord::eventName, "");
}

void ConfigRecommendPackItem::OnDataLoaded() {
    // Indexes the item's own key, so a lookup by this index gives an item row and not a pack.
    RebuildIndexField<std::uint8_t>("index");
}

} // namespace KelProject
