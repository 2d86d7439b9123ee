#pragma once
// The persistent VR root of the splash scene: the head rig (`viewer`, which carries the main camera), the
// pointer rig (`controller`, which carries the pointer), the device settings that choose head or hand
// pointing, the loading view shown during loads, and one mission-timetable object per city, of which the
// current city's copy is active. The rigs stand far away while a scene loads and come back at the rig height
// of the map or of the battles when it has loaded.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "front_end/VRInput.h"

namespace dg {
class TextMesh;
}

namespace KelProject {

class LoadingView;
class MapZombieGenerator;
class OvrRaycastSystem;
namespace EventBus {
class GameEvent;
}

class VRController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Makes `city` the current city: its timetable object active (all others off with `forceLoad`) and the
    // instance of MapZombieGenerator. A city without a timetable template falls back to city 0.
    void OnChangeCity(std::int32_t city, bool forceLoad);
    // The cities the map can show: one timetable template each.
    std::int32_t CityCount() const { return static_cast<std::int32_t>(generatorPrefabs.size()); }
    // The number of locations over every city's timetable object.
    std::int32_t GetTotalLevel() const;
    void OnGameEvent(EventBus::GameEvent& e);
    // Asks the VR runtime for the "cardboard" device (loaded a frame later); stereo stays as it is.
    dg::Routine SwitchToVR();

    static inline dg::Ref<VRController> instance;

    // GetTotalLevel of the VR root; none without one.
    static std::optional<std::int32_t> TotalLevels();

    dg::Ref<dg::Transform> viewer;     // the head rig
    dg::Ref<dg::Transform> controller; // the pointer rig
    dg::Ref<OvrRaycastSystem> raycast; // the pointer
    VRInput::InputType InputType = VRInput::InputType::AR;
    dg::Ref<LoadingView> loadingView;
    std::map<std::int32_t, dg::Ref<MapZombieGenerator>> dicMapZombieGenerator; // city → its timetable object
    std::vector<std::string> generatorPrefabs; // one timetable template per city, by city index
    bool alwayFire = false;     // the in-battle menu sets it while auto fire is off; the fire logic reads it
    float camHeightMap = 0.3f;  // rig height on the map, metres
    float camHeightInGame = 0.3f;
    bool forceUseHead = false;
    bool useButtonWithHand = false;
    bool isCardboard = false;
    dg::Ref<dg::TextMesh> fpsText; // optional frame-time read-out
    dg::Ref<dg::GameObject> ObjRada; // optional radar, shown outside the map
    float fpsTimer = 0.f;       // smoothed frame time, seconds
    std::int32_t testCity = 0;  // developer switch: the city to switch to when `test` is set
    bool test = false;

private:
    MapZombieGenerator* MakeGenerator(std::int32_t city);
    void PlaceRigs(dg::Vector3 local);
};

} // namespace KelProject
