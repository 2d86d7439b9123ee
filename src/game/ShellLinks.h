#pragma once
// What the game shell and its loaders ask of subsystems that are not built yet: the progression managers, the
// advert and country services, the A/B test, the skull count, the settings detection, the battle's environment
// objects and wall colliders, and the gun shop. Each owner installs its link when it starts and clears it when it
// is destroyed; an empty link means "that object does not exist", and the shell then skips the call, as it skips
// every call into a manager the scene does not hold. A link must capture a dg::Ref to its owner, never a raw
// pointer.
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace KelProject {

struct ShellLinks {
    // The progression managers' start on the first entry to the map, in this order: KelAchievementManager.Init,
    // QuestManager.Init, DailyQuestManager.Init(false), EventQuestManager.Init(false).
    static inline std::function<void()> startProgression;
    // DailyQuestManager.StartGameTime (real seconds) while that manager exists.
    static inline std::function<std::optional<float>()> dailyQuestStartGameTime;
    // AdsController.InitSdk, started at creation when the device is online.
    static inline std::function<void()> initAdsSdk;
    // AutoDetectCountry.StartGetCountryCode.
    static inline std::function<void()> startCountryLookup;
    // The profile's A/B-test manager: made when missing and initialised unless it already is.
    static inline std::function<void(bool forceOffline)> initABTesting;
    // KelEnvironment.DespawnAll: the battle's environment objects go when the map is entered.
    static inline std::function<void()> despawnEnvironment;
    // GunCraftController.CallOnActionShowBatle: the map shows its battle view when the last panel closed.
    static inline std::function<void()> showBattleView;
    // FastColliderWallGroup.InitMe: the battle scene's wall colliders.
    static inline std::function<void()> initWallGroup;
    // The advertising id of the OS; empty link: none.
    static inline std::function<std::string()> advertisingId;
    // Whether the device reports internet reachability; empty link: offline.
    static inline std::function<bool()> internetReachable;
    // Opens a link (mail, store page) through the OS.
    static inline std::function<void(const std::string&)> openUrl;

    static bool Online() { return internetReachable && internetReachable(); }
    // Calls a link that may be empty.
    template <class F, class... A>
    static void Call(const F& link, A&&... args) {
        if (link) link(std::forward<A>(args)...);
    }
    // Forgets every link (a game reset, tests).
    static void Clear() {
        startProgression = nullptr;
        dailyQuestStartGameTime = nullptr;
        initAdsSdk = nullptr;
        startCountryLookup = nullptr;
        initABTesting = nullptr;
        despawnEnvironment = nullptr;
        showBattleView = nullptr;
        initWallGroup = nullptr;
        advertisingId = nullptr;
        internetReachable = nullptr;
        openUrl = nullptr;
    }
};

} // namespace KelProject
