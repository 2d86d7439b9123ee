/*
 * Maps a bone part to its slash-separated path from the skeleton's root node. The table is filled
 * once, each row by adding node names to an earlier row, and lookups hand out references into it.
 * The enum value is the row index, so the enum and the table size have to change together.
 */
#include "battle/ZombieBone.h"

#include <array>
#include <cstddef>

namespace KelProject {

namespace {

// One row for each assignment below; the index is not checked while filling, so a part with a
// value of 36 or more would write past the array.
constexpr std::size_t kRows = 36;

// Built on the first lookup and kept for the run. Rows are composed from their parent rows, so a renamed joint
// only needs changing once.
const std::array<std::string, kRows>& Table() {
    static const std::array<std::string, kRows> table = [] {
        std::array<std::string, kRows> t;
        auto at = [&t](BonePartName p) -> std::string& { return t[static_cast<std::size_t>(p)]; };
        using B = BonePartName;
        // Parents must be assigned before their children, since a child copies the parent's text
        // at that moment. Head, for example, needs the rows from Root to StockCenter filled, or
        // its path would lack its beginning.
        at(B::Root) = "Bip001";
        at(B::Pelvis) = at(B::Root) + "/Bip001 Pelvis";
        at(B::AbdominalLowCenter) = at(B::Pelvis) + "/Bip001 Spine";
        at(B::AbdominalCenter) = at(B::AbdominalLowCenter) + "/Bip001 Spine1";
        at(B::BackCenter) = at(B::AbdominalCenter) + "/Bip001 Spine2";
        at(B::StockCenter) = at(B::BackCenter) + "/Bip001 Neck";
        at(B::Head) = at(B::StockCenter) + "/Bip001 Head";
        at(B::HeadTop) = at(B::Head) + "/Bip001 HeadNub";
        // The clavicle has no row of its own, so this step adds two nodes at once.
        at(B::UpperArmRight) = at(B::StockCenter) + "/Bip001 R Clavicle/Bip001 R UpperArm";
        at(B::UpperArmLeft) = at(B::StockCenter) + "/Bip001 L Clavicle/Bip001 L UpperArm";
        at(B::ForeArmRight) = at(B::UpperArmRight) + "/Bip001 R Forearm";
        at(B::ForeArmLeft) = at(B::UpperArmLeft) + "/Bip001 L Forearm";
        at(B::RightHand) = at(B::ForeArmRight) + "/Bip001 R Hand";
        at(B::LeftHand) = at(B::ForeArmLeft) + "/Bip001 L Hand";
        // Finger0 is likewise passed through without a row; the thumb's first row is Finger01.
        at(B::FingerthumbRightHand) = at(B::RightHand) + "/Bip001 R Finger0/Bip001 R Finger01";
        at(B::FingerthumbLeftHand) = at(B::LeftHand) + "/Bip001 L Finger0/Bip001 L Finger01";
        at(B::FingerthumbCenterRightHand) = at(B::FingerthumbRightHand) + "/Bip001 R Finger02";
        at(B::FingerthumbCenterLeftHand) = at(B::FingerthumbLeftHand) + "/Bip001 L Finger02";
        at(B::FingerthumbTopRightHand) = at(B::FingerthumbCenterRightHand) + "/Bip001 R Finger0Nub";
        at(B::FingerthumbTopLeftHand) = at(B::FingerthumbCenterLeftHand) + "/Bip001 L Finger0Nub";
        at(B::PalmRightHand) = at(B::RightHand) + "/Bip001 R Finger1";
        at(B::PalmLeftHand) = at(B::LeftHand) + "/Bip001 L Finger1";
        at(B::PalmCenterRightHand) = at(B::PalmRightHand) + "/Bip001 R Finger11";
        at(B::PalmCenterLeftHand) = at(B::PalmLeftHand) + "/Bip001 L Finger11";
        at(B::PalmTopRightHand) = at(B::PalmCenterRightHand) + "/Bip001 R Finger12";
        at(B::PalmTopLeftHand) = at(B::PalmCenterLeftHand) + "/Bip001 L Finger12";
        // The thighs hang below the first spine node, not below the pelvis.
        at(B::ThighRight) = at(B::AbdominalLowCenter) + "/Bip001 R Thigh";
        at(B::ThighLeft) = at(B::AbdominalLowCenter) + "/Bip001 L Thigh";
        at(B::KneeRight) = at(B::ThighRight) + "/Bip001 R Calf";
        at(B::KneeLeft) = at(B::ThighLeft) + "/Bip001 L Calf";
        at(B::AnkleRight) = at(B::KneeRight) + "/Bip001 R Foot";
        at(B::AnkleLeft) = at(B::KneeLeft) + "/Bip001 L Foot";
        at(B::ToeRight) = at(B::AnkleRight) + "/Bip001 R Toe0";
        at(B::ToeLeft) = at(B::AnkleLeft) + "/Bip001 L Toe0";
        at(B::ToeTopRight) = at(B::ToeRight) + "/Bip001 R Toe0Nub";
        at(B::ToeTopLeft) = at(B::ToeLeft) + "/Bip001 L Toe0Nub";
        return t;
    }();
    return table;
}

} // namespace

const std::string& ZombieBone::GetNameByBonePartName(BonePartName part) {
    // A static empty string, so the returned reference stays valid after the call.
    static const std::string none;
    // A signed type lets the range check catch negative values, which would become huge indices as
    // size_t.
    const auto i = static_cast<std::int64_t>(part);
    if (i < 0 || i >= static_cast<std::int64_t>(kRows)) return none;
    return Table()[static_cast<std::size_t>(i)];
}

} // namespace KelProject
