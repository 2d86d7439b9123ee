/*
 * Copies configuration rows into static fields, one lookup by paramId for each field. Two small
 * helpers do the lookups: a missing row logs an error and yields 0 or an empty text, so the load
 * carries on with the next field. A null parameter table yields 0 without a log line, while the
 * key holder throws before its first lookup. Loading again overwrites every field it covers, so a
 * failed lookup also replaces a value read earlier.
 */
#include "foundation/KelParams.h"

#include "engine/core/Log.h"
#include "foundation/config/ConfigKey.h"
#include "foundation/config/ConfigParam.h"

namespace KelProject {

namespace {

float ParamValue(const ConfigParam* table, const char* holder, int id) {
    if (!table) return 0;
    auto record = table->FindRecordByIndex<std::int32_t>("paramId", id);
    if (!record) {
        dg::Debug::LogError(std::string(holder) + ": the parameter table has no id " + std::to_string(id));
        return 0;
    }
    return record->value;
}

// Has no null check of its own: TapjoyKey::LoadParam rejects a null table first. The index is
// searched with an 8-bit key, so ids must stay within 0 to 255; 257 would look up row 1.
std::string KeyValue(const ConfigKey* table, int id) {
    auto record = table->FindRecordByIndex<std::uint8_t>("paramId", static_cast<std::uint8_t>(id));
    if (!record) {
        dg::Debug::LogError("TapjoyKey: Config/TapjoyKey has no key with id " + std::to_string(id));
        return std::string();
    }
    return record->key;
}

} // namespace

void ZombieBuffParam::LoadParam(const ConfigParam* table) {
    BUFF_TIME_LENGTH = ParamValue(table, "ZombieBuffParam", static_cast<int>(ZombieBuffParamID::Cooldown));
    TIME_EFFECTIVE = ParamValue(table, "ZombieBuffParam", static_cast<int>(ZombieBuffParamID::TimeEffective));
    SPEED_UP = ParamValue(table, "ZombieBuffParam", static_cast<int>(ZombieBuffParamID::SpeedUp));
}

void ZombieBoss1Param::LoadParam(const ConfigParam* table) {
    MOVING_TIME = ParamValue(table, "ZombieBoss1Param", static_cast<int>(ZombieBoss1ParamsID::MovingTime));
    IDLE_TIME = ParamValue(table, "ZombieBoss1Param", static_cast<int>(ZombieBoss1ParamsID::IdleTime));
}

void VelocityParam::LoadParam(const ConfigParam* table) {
    // The order must follow the ids 1 to 9, since position alone ties a field to its row: id 4
    // fills targets[3], RATE_EASY_FAST.
    float* targets[] = {&FAST, &NORMAL, &SLOW, &RATE_EASY_FAST, &RATE_EASY_NORMAL, &RATE_EASY_SLOW,
                        &RATE_NORMAL_FAST, &RATE_NORMAL_NORMAL, &RATE_NORMAL_SLOW};
    for (int id = 1; id <= 9; ++id) *targets[id - 1] = ParamValue(table, "VelocityParam", id);
    // These look up rows 7 to 9 a second time, so a missing row 7 is logged twice.
    RATE_DIFFICULT_FAST = ParamValue(table, "VelocityParam", static_cast<int>(VelocityParamID::Rate_Difficult_Fast));
    RATE_DIFFICULT_NORMAL = ParamValue(table, "VelocityParam", static_cast<int>(VelocityParamID::Rate_Difficult_Normal));
    RATE_DIFFICULT_SLOW = ParamValue(table, "VelocityParam", static_cast<int>(VelocityParamID::Rate_Difficult_Slow));
}

void TapjoyKey::LoadParam(const ConfigKey* table) {
    if (!table) throw VorFramework::InvalidOperationException("the key table was never created");
    APP_ID_ANDROID = KeyValue(table, static_cast<int>(TapjoyKeyID::APP_ID_ANDROID));
    SECRET_ID_ANDROID = KeyValue(table, static_cast<int>(TapjoyKeyID::SECRET_ID_ANDROID));
    APP_ID_IOS = KeyValue(table, static_cast<int>(TapjoyKeyID::APP_ID_IOS));
    SECRET_ID_IOS = KeyValue(table, static_cast<int>(TapjoyKeyID::SECRET_ID_IOS));
}

} // namespace KelProject
