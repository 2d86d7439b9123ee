// The battle result and the last-hit slow motion, the play counters, the rating and feedback operations, and the
// small queries battle and map views ask.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/OSBridge.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "front_end/LocalizationManager.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {

using dg::PlayerPrefs;

// Game time runs at a fifth of normal speed during the slow motion, so its four real seconds cover
// only about 0.8 seconds of play.
constexpr float kLastHitScale = 0.2f;
constexpr float kLastHitSeconds = 4.f; // real seconds, pauses not counted

// Gives null both without a player and with a player who holds no gun, so callers need a single
// check.
GunController* HeldGun(const dg::Ref<PlayerController>& player) { return player ? player->gun.get() : nullptr; }

// Query-string escaping as the engine's web escaper does it: letters, digits and -_.!*'() stay, a blank becomes
// "+", every other byte %XX.
std::string EscapeUrl(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps isalnum within its allowed range and makes the shift below
    // give 0 to 15. Byte 0xC3, for instance, takes hex[12] and hex[3] and becomes "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::string_view("-_.!*'()").find(static_cast<char>(c)) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// A mail link needs "%20" for a blank, since mail programs may show "+" literally. The swap is
// unambiguous because EscapeUrl has already turned any real plus sign into "%2B", so each "+" left
// stands for a blank.
std::string MailEscape(std::string_view text) {
    std::string escaped = EscapeUrl(text);
    std::string out;
    for (char c : escaped) {
        if (c == '+') out += "%20";
        else out.push_back(c);
    }
    return out;
}

} // namespace

// Only a positive result starts the slow motion and holds the pause button. Zero or a negative
// value is just stored.
void KelSystem::set_BattleResult(std::int32_t value) {
    iBattleResult = value;
    if (value > 0) {
        SetLastHit();
        isHoldPauseButton = true;
    }
}

// Starts only from End, so a second positive result during a running slow motion neither restarts
// it nor notifies the gun again. The time scale is left alone here and changes on the next
// UpdateLastHit.
void KelSystem::SetLastHit() {
    if (skipLastHit || lastHit != eLastHit::End) return;
    lastHit = eLastHit::Start;
    if (GunController* gun = HeldGun(player)) gun->SetLastHit();
}

// Expects one call per frame, because each call in Run adds one frame's time. Start lasts a single
// call, which resets the timer and slows the game, and counting begins with the call after it.
void KelSystem::UpdateLastHit() {
    switch (lastHit) {
    case eLastHit::Start:
        lastHit = eLastHit::Run;
        timeLastHit = 0.f;
        dg::Time::set_timeScale(kLastHitScale);
        break;
    case eLastHit::Run: {
        float scale = dg::Time::timeScale();
        // Paused: the slow motion's own clock stands still too.
        if (scale <= 0.f) break;
        // Dividing by the current scale turns game time back into real time: a 0.02 second frame
        // arrives as 0.004 at scale 0.2, and 0.004 / 0.2 is 0.02 again. The check above also keeps
        // this from dividing by zero.
        timeLastHit += dg::Time::deltaTime() / scale;
        if (timeLastHit >= kLastHitSeconds) {
            timeLastHit = 0.f;
            dg::Time::set_timeScale(1.f);
            lastHit = eLastHit::End;
        }
        break;
    }
    case eLastHit::End: break;
    }
}

float KelSystem::getRemainMapDuration() const { return std::max(0.f, currentMapDuration - mapPlayingTime); }

std::int32_t KelSystem::getClipDamage() const {
    GunController* gun = HeldGun(player);
    return gun ? gun->getClipDamage() : 0;
}

float KelSystem::getCurrentDPS() const {
    GunController* gun = HeldGun(player);
    return gun ? gun->getDPS() : 0.f;
}

// Counts full 24-hour spans, not calendar dates: a first start at 23:00 read at 01:00 the next
// night still gives 0, and 36 hours give 1. The stored start must be in local ticks to match the
// clock read here. An unset start gives 0.
std::int32_t KelSystem::InstallDay() const {
    std::int64_t first = userData->firstStartTime;
    if (first <= 0) return 0;
    std::int64_t now = dg::Clock::Current()->NowLocal().Ticks();
    std::int64_t days = (now - first) / dg::TimeSpan::TicksPerDay;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(days, INT32_MIN, INT32_MAX));
}

// A value of -1 means no rating was given and leaves the earlier one in place, both in memory and
// in the store.
void KelSystem::RatingGame(std::int32_t value) {
    if (value == -1) return;
    ratingValue = value;
    PlayerPrefs::SetInt("ratingValue", value);
    PlayerPrefs::Save();
}

// The stored value wins over the field and refreshes it. The field's own value is returned only
// while the key does not exist.
std::int32_t KelSystem::GetRatingValue() {
    if (PlayerPrefs::HasKey("ratingValue")) ratingValue = PlayerPrefs::GetInt("ratingValue");
    return ratingValue;
}

void KelSystem::SetLocShowedRating(std::int32_t value) {
    locShowedRating = value;
    PlayerPrefs::SetInt("locShowedRating", value);
    PlayerPrefs::Save();
}

std::int32_t KelSystem::GetLocShowedRating() {
    if (PlayerPrefs::HasKey("locShowedRating")) locShowedRating = PlayerPrefs::GetInt("locShowedRating");
    return locShowedRating;
}

// Subject and body are escaped separately, before joining, so a "&" or line break inside them
// cannot be taken for part of the link's own structure.
std::string KelSystem::FeedbackMailLink() const {
    std::string subject = MailEscape("[Vexmoor]Feedback from rating");
    std::string body = MailEscape("We'd love to know how we make Vexmoor better.\n----------------------\nSent from: " +
                                  std::string("Linux desktop") + "\nId: " + userData->udid +
                                  "\nCountry: " + userData->countryCode + "\nLanguage: English\nOS Ver: Linux" +
                                  "\n----------------------\nShare your feedback here...\n\n");
    std::string address = dg::DeploymentSettings::Instance().GetString("supportMail");
    return "mailto:" + address + "?subject=" + subject + "&body=" + body;
}

void KelSystem::f_Public_SendMail() { dg::OSBridge::OpenURL(FeedbackMailLink()); }

std::string KelSystem::GetLevelNameLoc(const std::string& levelName) const {
    static constexpr std::array<std::pair<const char*, const char*>, 8> words = {{
        {"Hospital", "NAME_SCENE_HOSPITAL"},
        {"Prison", "NAME_SCENE_PRISON"},
        {"Subway", "NAME_SCENE_SUBWAY"},
        {"Alley", "NAME_SCENE_ALLEY"},
        {"Slum", "NAME_SCENE_SLUM"},
        {"Bridge", "NAME_SCENE_BRIDGE"},
        {"Lab", "NAME_SCENE_LAB"},
        {"Harbor", "NAME_SCENE_HARBOR"},
    }};
    // Table order decides, not position in the name: the first listed word found anywhere is the
    // only one translated. The match is case-sensitive, and a name with none of the words gives an
    // empty string, not the name itself.
    for (const auto& [word, key] : words) {
        std::string_view w(word);
        if (levelName.find(w) == std::string::npos) continue;
        LocalizationManager* texts = LocalizationManager::instance.get();
        std::string local = texts ? texts->GetLocalizedValue(key) : std::string(word);
        std::string out;
        // The search runs over the original name and resumes after each match, so a translation
        // that contains the word is not replaced again. For "Lab Lab" the matches are at 0 and 4,
        // and the blank between them is copied through.
        std::size_t from = 0;
        for (std::size_t at; (at = levelName.find(w, from)) != std::string::npos; from = at + w.size())
            out.append(levelName, from, at - from).append(local);
        out.append(levelName, from, std::string::npos);
        return out;
    }
    return "";
}

// Normal draws a new time between 1 and 2 seconds on each call, so a caller needing one steady
// value must keep it. Types not listed get 0.
float KelSystem::TimePlayZombieAppear(AppearanceType type) {
    switch (type) {
    case AppearanceType::Normal: return dg::Random::Range(0.f, 1.f) + 1.f;
    case AppearanceType::ClimbUp:
    case AppearanceType::Falldown: return 4.f;
    case AppearanceType::Jump:
    case AppearanceType::CreepOut:
    case AppearanceType::Jump_Window_1:
    case AppearanceType::Jump_Window_2:
    case AppearanceType::Jump_Window_3:
    case AppearanceType::Jump_Window_4:
    case AppearanceType::Jump_Lancan: return 3.5f;
    case AppearanceType::Jump_Tube:
    case AppearanceType::Jump_Container: return 5.f;
    default: return 0.f;
    }
}

// An item missing from the inventory counts as level 1, while a stored 0 is returned as 0.
std::int32_t KelSystem::GetLevelItem(std::int32_t idItem) const {
    auto it = userData->inventory.find(idItem);
    return it == userData->inventory.end() ? 1 : it->second;
}

void KelSystem::CheckUpdateTimePlayingGame() {
    double now = dg::Time::realtimeSinceStartupAsDouble();
    double elapsed = now - realTimeStartPlayingGame;
    // Returning without moving the start lets short spans add up over several calls until a full
    // minute has passed.
    if (elapsed < 60.0) return;
    // Minutes rounded with halves to even, as the counter has always rounded them. The clock is the sum of every
    // frame time so far, so neither it nor the minutes are trusted to fit: both conversions saturate.
    double minutes = std::nearbyint(elapsed / 60.0);
    // 150 seconds are 2.5 minutes and count as 2, while 210 seconds are 3.5 and count as 4. The
    // start then moves to now, so the rounding difference is not carried over.
    playingTimeInMin = std::min<std::int64_t>(dg::SatAdd(playingTimeInMin, dg::FloatToInt64Trunc(minutes)), INT64_MAX / 2);
    realTimeStartPlayingGame = static_cast<float>(std::min(now, static_cast<double>(FLT_MAX)));
}

// Built on first use and shared afterwards, so callers should come through here and not expect the
// pool to exist beforehand.
SpawnPool* KelSystem::ExplorerPool() {
    if (!explorerPool) {
        // An object of its own kept across loads, as the game-state object is: the pool works whether or not
        // this object is active.
        dg::GameObject* holder = dg::GameObject::Create("ExplorerPool");
        dg::DontDestroyOnLoad(holder);
        auto* pool = holder->AddComponent<SpawnPool>();
        pool->poolName = "ExplorerPool";
        explorerPool = dg::Ref<SpawnPool>(pool);
    }
    return explorerPool.get();
}

// Empties the pool but keeps the object for reuse, and does not create one merely to clear it.
void KelSystem::ClearExplorerPool() {
    if (explorerPool) explorerPool->ClearAll();
}

} // namespace KelProject
