/*
 * Maps the zombie table's columns to record fields and completes the rows after loading. The base
 * calls OnDataLoaded once the text is read; it indexes the rows by zombieId and has each row turn
 * its scale text into a vector. Index and table share the same records, so GetZombieRecord returns
 * rows with localScale already filled in.
 */
#include "foundation/config/ConfigZombie.h"

#include <string_view>
#include <vector>

#include "engine/util/Text.h"

namespace KelProject {

void ZombieRecord::Describe(VorFramework::RecordLayout<ZombieRecord>& r) {
    r.Field("zombieId",        &ZombieRecord::zombieId);
    r.Field("zombieType",      &ZombieRecord::zombieType);
    r.Field("name",            &ZombieRecord::name);
    r.Field("totalHP",         &ZombieRecord::totalHP);
    r.Field("headHP",          &ZombieRecord::headHP);
    r.Field("bodyHP",          &ZombieRecord::bodyHP);
    r.Field("lArmHP",          &ZombieRecord::lArmHP);
    r.Field("rArmHP",          &ZombieRecord::rArmHP);
    r.Field("lLegHP",          &ZombieRecord::lLegHP);
    r.Field("rLegHP",          &ZombieRecord::rLegHP);
    r.Field("damage",          &ZombieRecord::damage);
    r.Field("attackSpeed",     &ZombieRecord::attackSpeed);
    r.Field("hatId",           &ZombieRecord::hatId);
    r.Field("shieldId",        &ZombieRecord::shieldId);
    r.Field("strLocalScale",   &ZombieRecord::strLocalScale);
    r.Field("giftPercent",     &ZombieRecord::giftPercent);
    r.Field("endurance",       &ZombieRecord::endurance);
    r.Field("armor",           &ZombieRecord::armor);
    r.Field("speedRegenArmor", &ZombieRecord::speedRegenArmor);
    r.Field("rightAimBoss",    &ZombieRecord::rightAimBoss);
}

void ZombieRecord::ParseData() {
    std::vector<std::string_view> parts;
    // The parts are views into strLocalScale, which stays unchanged while they are in use. Empty
    // text still yields one empty part, and "1;2" yields two, so both leave at the size check
    // below.
    std::string_view rest = strLocalScale;
    while (true) {
        std::size_t semicolon = rest.find(';');
        parts.push_back(rest.substr(0, semicolon));
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    if (parts.size() < 3) return;
    float xyz[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (VorFramework::detail::ParseFloatCell(parts[i], xyz[i]) != VorFramework::detail::CellError::None)
            throw VorFramework::ConfigFormatException("zombie " + std::to_string(zombieId) + ": strLocalScale part '" +
                                                      dg::Printable(parts[i], 40) + "' is not a number");
    // Assigned only after all three parts have parsed, so a bad number throws with localScale
    // untouched. Parts past the third are ignored.
    localScale = dg::Vector3(xyz[0], xyz[1], xyz[2]);
}

void ConfigZombie::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("zombieId");
    // One unreadable scale ends the whole load with an exception, which names the zombie by its
    // id.
    for (const auto& record : records()) record->ParseData();
}

} // namespace KelProject
