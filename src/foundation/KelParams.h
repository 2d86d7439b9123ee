#pragma once
// Holders of values read from small configuration tables by id. Every value is 0 (texts empty) until its
// LoadParam runs; only the ad-network keys are loaded in this game, the three parameter tables never are.
#include <cstdint>
#include <string>

namespace KelProject {

class ConfigKey;
class ConfigParam;

enum class ZombieBuffParamID : std::int32_t { AttackDistance = 1, Cooldown = 2, SpeedUp = 3, TimeEffective = 4 };
enum class ZombieBoss1ParamsID : std::int32_t { MovingTime = 1, IdleTime = 2 };
// The difficult ids repeat the normal ones (7 to 9), so both sets read the same rows.
enum class VelocityParamID : std::int32_t {
    Fast = 1,
    Normal = 2,
    Slow = 3,
    Rate_Easy_Fast = 4,
    Rate_Easy_Normal = 5,
    Rate_Easy_Slow = 6,
    Rate_Normal_Fast = 7,
    Rate_Normal_Normal = 8,
    Rate_Normal_Slow = 9,
    Rate_Difficult_Fast = 7,
    Rate_Difficult_Normal = 8,
    Rate_Difficult_Slow = 9,
};
enum class TapjoyKeyID : std::int32_t { APP_ID_ANDROID = 1, SECRET_ID_ANDROID = 2, APP_ID_IOS = 3, SECRET_ID_IOS = 4 };

struct ZombieBuffParam {
    static inline float BUFF_TIME_LENGTH = 0; // read from the Cooldown id
    static inline float TIME_EFFECTIVE = 0;
    static inline float SPEED_UP = 0;
    // Fills the holder from configZombieBuff; ids the table lacks read 0 with an error line.
    static void LoadParam(const ConfigParam* table);
};

struct ZombieBoss1Param {
    static inline float MOVING_TIME = 0;
    static inline float IDLE_TIME = 0;
    static void LoadParam(const ConfigParam* table);
};

struct VelocityParam {
    static inline float FAST = 0;
    static inline float NORMAL = 0;
    static inline float SLOW = 0;
    static inline float RATE_EASY_FAST = 0;
    static inline float RATE_EASY_NORMAL = 0;
    static inline float RATE_EASY_SLOW = 0;
    static inline float RATE_NORMAL_FAST = 0;
    static inline float RATE_NORMAL_NORMAL = 0;
    static inline float RATE_NORMAL_SLOW = 0;
    static inline float RATE_DIFFICULT_FAST = 0;
    static inline float RATE_DIFFICULT_NORMAL = 0;
    static inline float RATE_DIFFICULT_SLOW = 0;
    static void LoadParam(const ConfigParam* table);
};

// The advert-network application ids and secrets per platform. They come from the key table file only; the
// shipped file holds ids and no secret.
struct TapjoyKey {
    static inline std::string APP_ID_ANDROID;
    static inline std::string SECRET_ID_ANDROID;
    static inline std::string APP_ID_IOS;
    static inline std::string SECRET_ID_IOS;
    // Fills the four texts from the key table. A missing id reads "" with an error line; a table without its index
    // raises, which ConfigManager::Init logs under the name "TapjoyKey" before it goes on (it skips a key table
    // that did not load at all, whose own failure is already logged).
    static void LoadParam(const ConfigKey* table);
};

} // namespace KelProject
