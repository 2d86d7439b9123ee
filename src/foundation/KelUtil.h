#pragma once
// The game's shared helpers: the device id, texts, number and time formats, codes, easing and vector helpers,
// resource paths, and string, list and JSON helpers.
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace dg {
class Font;
class GameObject;
class TextMesh;
class Transform;
class Collider;
struct RaycastHit;
template <class T> class Ref;
} // namespace dg

namespace KelProject {

enum class EffectID : std::int32_t;
class FastCollider;
struct BulletHit;

class KelUtil {
public:
    // A short pseudo-unique id for this device, from the clock and a random number, made at most once a run.
    // The profile copies it on creation; from then on the id lives in the save.
    class UDID {
    public:
        // The id of this run, made on first use.
        static const std::string& deviceUniqueID();
        static void computeDeviceUniqueID();
        // A new id: a 32-bit hash of the milliseconds since 2014-01-01 (local), then the reversed tail of the
        // random text part, in base 36.
        static std::string GenUserID();
        // "-" + seconds since 1970-01-01 08:00 UTC + "-" + a random number below 10^9, both in upper-case
        // hexadecimal; written to the debug log.
        static std::string GetUniqueID();
        // The first Ethernet interface's hardware address in base 62; empty when there is none.
        static std::string GetMacAddress();
        static std::string GetPlatform() { return ""; }

        // The pure steps of the two ids, for tests. Seconds are 64-bit: 32 bits run out in 2038.
        static std::string FormatUniqueID(std::int64_t seconds, std::int32_t random);
        static std::string BuildUserID(std::int64_t milliseconds, std::string_view uniqueId);
    };

    // Hexadecimal text to bytes, two digits a byte; an odd count reads as if led by a "0". Other characters
    // count as 0.
    static std::vector<std::uint8_t> HexToBytes(std::string_view hex);
    // Bytes as one big-endian number in base 36 ("0-9a-z") or base 62 ("0-9A-Za-z"); each leading zero byte
    // gives one "0", so different byte strings never share a text.
    static std::string ToBase36(std::span<const std::uint8_t> bytes);
    static std::string ToBase62(std::span<const std::uint8_t> bytes);

    // ---- texts (KelUtilText.cpp) ------------------------------------------------------------------------------
    // Resource string id in the column of the player's language; English until the player has pressed play and
    // for None and US; an empty cell gives "". "E:" + id when the id is missing.
    static std::string GetString(std::int32_t id);
    // The English text of resource string id, or "E:" + id.
    static std::string GetLogString(std::int32_t id);
    // A fixed English interface text through the static localisation table (loading every table first when that
    // one is not loaded yet); the text unchanged when it cannot be loaded.
    static std::string GetString(std::string_view text);
    // GetString(id) with "{0}", "{1}" ... replaced literally by the parameters; any other brace stays as it is.
    static std::string ParseString(std::int32_t id, const std::vector<std::string>& params);
    static std::string FillPlaceholders(std::string_view format, const std::vector<std::string>& params);
    // An achievement's name: "" for an unknown achievement; the name alone for a non-looping achievement that
    // is the only one of its type; otherwise the name + " " + (skull + the profile's loops of the achievement).
    static std::string GetNameAchievement(std::int32_t idName, std::int32_t achievementId, std::int32_t skull);
    static std::string getMissionDifficulty(std::int32_t id); // "Easy" 1, "Medium" 2, "Hard" otherwise
    static std::string GetFBTrackingItemGroup(std::int32_t itemID);
    static std::string GetFBTrackingItemName(std::int32_t itemID, std::string_view name, std::int32_t amount);
    // The interface manager's Thai font for the language TH, its main font otherwise; null without the manager.
    static std::shared_ptr<dg::Font> GetCurFontByLang();

    // ---- numbers and codes (KelUtilFormat.cpp) ------------------------------------------------------------
    // With thousands separators below 100000 ("99,999"); from there thousands, truncated, + "K" ("1,234K").
    static std::string GetStringFormatNum(std::int64_t v);
    // Below 1000 as it is; then thousands with one truncated decimal ("1.2 k"); from 10000 whole thousands with
    // separators ("1,234 k").
    static std::string GetStringDamage(std::int32_t n);
    // Cash cut to its two leading digits (1999 -> 1900); below 10 and negative values unchanged.
    static std::int64_t RoundCashForTarget(std::int64_t cash);
    // The gun's upgrade level in the profile's inventory; 0 (the level of a new gun) when not owned.
    static std::int32_t GetLevelItem(std::int32_t idItem);
    // Country or language code (exact case) to a language name and to the table-text language.
    static std::string GetNameCountryByCode(std::string_view code);
    static Country_Use_Lang GetLangCountryByCode(std::string_view code);

    // ---- time (KelUtilFormat.cpp); ticks are 100 ns units -------------------------------------------------
    // "mm:ss" below an hour, "hh:mm:ss" from one (hours as many digits as needed); "00:00" for s <= 0.
    static std::string TimeToStringOp(std::int64_t s);
    // "mm : ss" below an hour, "hh : mm : ss" from one (whole hours, not hours of the day); "00 : 00 : 00" for
    // s <= 0. The int64 form reads ticks.
    static std::string TimeToString(std::int32_t s);
    static std::string TimeToString(std::int64_t ticks);
    // "hh : mm : ss" below a day, "Nd hh:mm:ss" from one; "00 : 00 : 00" for t <= 0.
    static std::string TimeToStringFull(std::int64_t ticks);
    // "dd : hh : mm : ss"; "00 : 00 : 00 : 00" for t <= 0.
    static std::string TimeToDayString(std::int64_t ticks);
    // Whole units of the local clock since 2011-01-01 00:00 local time.
    static std::int64_t GetNumberOfSecondsFromMilestone();
    static std::int64_t GetNumberOfMinutesFromMilestone();
    static std::int64_t GetNumberOfMiliSecondsFromMilestone();
    // Whole seconds of the local clock since 0001-01-01; the flag does nothing.
    static std::int64_t GetCurrentTimeSec(bool flag = false);
    static std::int64_t GetStickTime(); // the local clock in ticks
    // (current year - 2011) x 365.24 + dayOfYear, truncated; without argument today's day of the year.
    static std::int32_t GetNumberOfDayFromMilestone(std::int32_t dayOfYear);
    static std::int32_t GetNumberOfDayFromMilestone();

    // ---- easing and vectors (KelUtilMath.cpp) -------------------------------------------------------------
    static float SineEaseIn(float p);
    static float SineEaseOut(float p);
    static float easeInExpo(float p);
    // c x (1 - 2^(-10 t / d)) + b; the end value b + c for a zero duration.
    static float easeOutExpo(float t, float b, float c, float d);
    static float easeInCubic(float p);
    static float lowPass(float oldValue, float newValue, float alpha);
    static void lowPassVector3(dg::Vector3 input, dg::Vector3& output, float alpha);
    // v scaled to the length size; zero when v is no longer than 1e-5.
    static dg::Vector3 SetVectorLength(dg::Vector3 v, float size);
    // Where the line meets the plane; false (and a zero point) when the line runs parallel to it. The step along
    // the line is measured in lengths of lineVec but applied as a plain length, so the point is exact only for a
    // unit lineVec: callers pass unit directions.
    static bool LinePlaneIntersection(dg::Vector3& point, dg::Vector3 linePoint, dg::Vector3 lineVec,
                                      dg::Vector3 planeNormal, dg::Vector3 planePoint);
    // The unit direction from target to obj, flat (y = 0) or in 3D; zero within 1e-5.
    static dg::Vector3 FaceDirection(dg::Vector3 objPosition, dg::Vector3 targetPosition);
    static dg::Vector3 LookDirection(dg::Vector3 objPosition, dg::Vector3 targetPosition);
    // Turn obj's forward to those directions, at once or a clamped step t of the way (not normalised).
    static void FaceObjectTo(dg::Transform& obj, const dg::Transform& target);
    static void LookAtObject(dg::Transform& obj, const dg::Transform& target);
    static void LerpFaceObjectTo(dg::Transform& obj, const dg::Transform& target, float t);
    static void LerpLookAtObject(dg::Transform& obj, const dg::Transform& target, float t);
    // A zombie speed of the velocity parameters, drawn with KelSystem's generator by difficulty (1 easy, 2 and 3
    // normal, others no fast or normal share).
    static float GetMovingTimeZombie(std::int32_t difficulty);

    // ---- scene and resources (KelUtilMath.cpp) ------------------------------------------------------------
    // Zombie equipment templates by id: 1 and 2 hats, 3 and 4 shields; index 0 is no equipment.
    static constexpr std::array<std::string_view, 5> EquipResources = {
        "", "ZC_HatHalf_0002_Mesh", "ZC_HatHalf_0000_Mesh", "Zombie@Zombie_0002_IdleShield_0001",
        "Zombie@Zombie_0001_IdleShield_0001"};
    static std::string GetEquipmentSourcePath(std::int32_t equipId); // "" for other ids
    static std::string GetPathEffByID(EffectID effectID);           // "" when the effect table lacks it
    static int GetKelLayer(const dg::GameObject& obj);               // a KelLayer number
    static void SetLayerTree(dg::Transform& transform, int layer);   // the object and every descendant
    static void SetAlphaForTextMesh(dg::TextMesh& text, float alpha);
    // "#RRGGBB" or "0xRRGGBB" to a colour whose channels stay 0 to 255 (not divided by 255), alpha 1. Text that
    // is not hexadecimal gives black with an error line.
    static dg::Color HexToColor(std::string_view hex);
    // A shared scratch array of 10 ints.
    static std::array<std::int32_t, 10>& GetTempIntArray();

    // ---- strings, lists and JSON (KelUtilStrings.cpp) -----------------------------------------------------
    // Each item followed by ";"; "" for a missing or empty list.
    static std::string List2String(const std::vector<std::string>* list);
    static std::vector<std::string> String2List(std::string_view text); // the non-empty pieces between ";"
    // A copy; nullopt for a missing or empty list.
    static std::optional<std::vector<std::string>> ConvertListStringToArray(const std::vector<std::string>* list);
    static std::string StringReplace(std::string_view text); // every double quote removed
    static std::string ToStringJNode(const nlohmann::json& node); // the node's JSON text without double quotes
    // The social-network profile picture query of an id, with the parts that are given.
    static std::string GetPictureURL(std::string_view id, std::optional<std::int32_t> width = std::nullopt,
                                     std::optional<std::int32_t> height = std::nullopt,
                                     std::optional<std::string> type = std::nullopt);
    // The text under "url" inside "data"; nullopt when there is none.
    static std::optional<std::string> DeserializePictureURLObject(const nlohmann::json& obj);
    // The avatar id of a picture address: the last path segment before any "?" without its final 6 characters;
    // "unknown" without a "/"; nullopt, with an error line, when that segment is shorter than 6 characters.
    static std::optional<std::string> ParseUniqueIdFromAvatarUrlFB(std::string_view url);

    // ---- Hit queries (battle; src/battle/KelUtilHit.cpp) ------------------------------------------------------
    // A shot is resolved in two stages: the physics engine finds candidate colliders, then each zombie answers
    // with its exact capsule shapes. The queries share static scratch lists: main thread only, not re-entrant.
    // Most queries start their segment this far behind the given start, so a shape touching the start is found.
    static constexpr float CollideMissingFixed = 0.1f;
    // Candidates of a shot: every collider on the zombie, equipment, ground, roof and breakable-object layers
    // along the segment (a sphere cast for radius > 0), nearest first. True when there is one.
    static bool GetZombieColForGun(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius,
                                   std::vector<dg::RaycastHit>& raycastHits);
    // The same on the zombie and equipment layers only.
    static bool GetZombieOnlyColForGun(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius,
                                       std::vector<dg::RaycastHit>& raycastHits);
    // Resolves the candidates into hits ordered by distance, up to penetrateLimit counted hits; a bullet that does
    // not pierce armour stops at its first ground hit (and inside a zombie at its armour). True when one counted.
    static bool GetZombiePartColForGun(dg::Vector3 fromPoint, dg::Vector3 toPoint,
                                       const std::vector<dg::RaycastHit>& raycastHits, float radius,
                                       std::int32_t penetrateLimit, bool isArmorPiercing,
                                       std::vector<BulletHit>& bulletHits);
    // Inserts a hit behind every entry that is not farther (equal distances keep their arrival order).
    static void AddBulletHit(const BulletHit& hit, std::vector<BulletHit>& list);
    // Appends every given shape the segment touches (from the unmoved start; swept for radius > 0) and its
    // point, once per shape; the lists are not emptied first. True when behitFastCollider is not empty.
    static bool GetColForGun(dg::Vector3 lineStart, dg::Vector3 lineEnd,
                             const std::vector<dg::Ref<FastCollider>>& fastColliders, float radius,
                             std::vector<dg::Vector3>& intersectPt,
                             std::vector<dg::Ref<FastCollider>>& behitFastCollider);
    // The touched shape whose hit point is nearest to currentPos (the first of equally near ones).
    static bool GetFirstColForSkill(dg::Vector3 currentPos, dg::Vector3 lineStart, dg::Vector3 lineEnd,
                                    const std::vector<dg::Ref<FastCollider>>& fastColliders, float radius,
                                    dg::Vector3& intersectPt, dg::Ref<FastCollider>& behitFastCollider);
    // The same with the thin test.
    static bool GetFirstCollider(dg::Vector3 currentPos, dg::Vector3 lineStart, dg::Vector3 lineEnd,
                                 const std::vector<dg::Ref<FastCollider>>& fastColliders, dg::Vector3& intersectPt,
                                 dg::Ref<FastCollider>& behitFastCollider);
    // Up to countBullet different touched shapes, drawn at random among those whose capsule point lies within
    // angle degrees of the segment's direction. True when one was picked.
    static bool GetColForShotGun(dg::Vector3 lineStart, dg::Vector3 lineEnd,
                                 const std::vector<dg::Ref<FastCollider>>& fastColliders, float radius,
                                 std::vector<dg::Vector3>& intersectPt,
                                 std::vector<dg::Ref<FastCollider>>& behitFastCollider, float angle,
                                 std::int32_t countBullet);
    // A unit vector perpendicular to n (zero for a zero n).
    static dg::Vector3 GetOrthogonalVector(dg::Vector3 n);
    // Test variants kept with the queries: every touched shape or collider, unsorted and without duplicate checks.
    static bool SimulateGetColForGun(dg::Vector3 lineStart, dg::Vector3 lineEnd,
                                     const std::vector<dg::Ref<FastCollider>>& fastColliders, float radius,
                                     std::vector<dg::Vector3>& intersectPt,
                                     std::vector<dg::Ref<FastCollider>>& behitFastCollider);
    static bool SimulateGetZombieColForGun(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius,
                                           std::vector<dg::Vector3>& hitPoints,
                                           std::vector<dg::Ref<dg::Collider>>& hitColliders);
    static bool SimulateGetZombiePartColForGun(dg::Vector3 fromPoint, dg::Vector3 toPoint,
                                               const std::vector<dg::RaycastHit>& raycastHits, float radius,
                                               std::vector<dg::Vector3>& intersectPt,
                                               std::vector<dg::Ref<FastCollider>>& behitFastCollider);
};

} // namespace KelProject
