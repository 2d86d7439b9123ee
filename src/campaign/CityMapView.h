#pragma once
// The city table of the map screen: one model per location of the current city, coloured each frame by its
// battle state, the card of the highlighted location, the notices of the map menu, the automatic selection,
// and what each arrival on the map does (the firework over a three-skull win, the next gun's location after a
// bridge, expired cooldowns, the walked-through check). It lives under the map menu's object for the whole run.
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "foundation/ManualSingletonMono.h"

namespace dg {
class Collider;
class MaterialPropertyBlock;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
} // namespace dg

namespace KelProject {

class GunModelInfoView;
class MapInfoView;
class MapZombieGenerator;
class MapZombieLocation;
namespace EventBus {
class GameEvent;
}

// One location's model on the table (a plain object owned by the city map view).
class LocationModelView {
public:
    explicit LocationModelView(MapZombieLocation* location);

    void setHighLight(bool on);
    // The model's colour by the location's state (locked, open, won, three skulls, cooling, highlighted).
    void Update();
    void updateView() {}

    dg::Ref<MapZombieLocation> loc;
    dg::Ref<dg::Collider> cacheCol;
    dg::Ref<dg::MeshRenderer> cacheRenderer;
    std::shared_ptr<dg::MaterialPropertyBlock> materialBlock;
    dg::Ref<dg::ParticleSystem> smoke;
    bool isAllStar = false;
    bool isHighLight = false;
    dg::Color lastColor{0.f, 0.f, 0.f, 0.f};
};

class CityMapView : public ManualSingletonMono<CityMapView> {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Registers the model of a location (the child of `city` named like the location's object). A location of
    // a city that is not shown is left out.
    void updateModel(MapZombieLocation& location);
    // Builds the models again from the shown city's locations (at start, and when the city changes); the
    // locations and this view may start in either order.
    void RegisterCurrentCity();
    std::shared_ptr<LocationModelView> getModel(const std::string& name) const;
    dg::Vector3 getTopPosition(const LocationModelView& view) const;
    void showInfo(const LocationModelView* view);
    void OnGameEvent(EventBus::GameEvent& e);
    // After a game reset: the items are built again from the new profile, and the profile counts as synced.
    void ReInitItemsOnMap();
    void initItemsOnMap();
    void checkEndScene();
    void updateInfoView();
    void UpdateAutoSelectLocation();
    void UpdateNotify();
    void updateColors() {}
    void updateGunOnMapPos() {}
    std::int32_t CountLocComplete3Skulls() const;
    std::int32_t CountLocComplete() const;
    std::int32_t CountLocUnlock() const;
    bool isEndGame() const;
    GunModelInfoView* getGunViewById(std::int32_t id) const;
    // A random comparison result (-1 or 0) for shuffling the particle lists of the map's effects.
    static std::int32_t ShuffleFunc(std::int32_t a, std::int32_t b);

    // ---- scene settings ----
    dg::Ref<dg::Transform> gunIcons;
    float rotateSpeed = 30.f;
    dg::Ref<MapInfoView> mapInfoView;
    dg::Ref<dg::Transform> city;
    dg::Ref<dg::Transform> hint1;
    dg::Ref<dg::TextMesh> finishedLevelReach;
    dg::Color lockedEmission{0.25f, 0.25f, 0.25f, 1.f};
    dg::Color openColor{1.f, 1.f, 1.f, 1.f};
    dg::Color finishedEmission{1.f, 0.8f, 0.2f, 1.f};
    dg::Color highlightEmission{0.4f, 1.f, 0.4f, 1.f};
    dg::Color kooldownNormal{0.3f, 0.5f, 1.f, 1.f};
    dg::Ref<dg::GameObject> fixTrashWhenStart;

    // ---- state ----
    std::map<std::int32_t, dg::Ref<GunModelInfoView>> dictGuns;
    // By location object name, with the registration order kept alongside.
    std::map<std::string, std::shared_ptr<LocationModelView>> locationModels;
    std::vector<std::shared_ptr<LocationModelView>> modelOrder;
    dg::Ref<MapZombieGenerator> registeredCity; // the city timetable whose locations the models show
    bool itemOnMapInited = false; // the location items are built
    dg::Vector3 originalScale{1.f, 1.f, 1.f};
    float delayAutoCheckLocation = 0.5f;
    static constexpr float SCALE_RATIO = 0.5f;
};

// The card over the highlighted location: its name (with the cooldown while it cools) and three skulls.
class MapInfoView : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void Update() override;

    static constexpr std::int32_t FLAG_NAME = 1;
    static constexpr std::int32_t FLAG_STARS = 2;
    static constexpr const char* NAME_WITH_COOLDOWN = "{0} ({1})";

    void setLocation(MapZombieLocation* location);
    void updateView(std::int32_t flags);
    void RefeshNameLocation();

    // ---- scene settings ----
    dg::Ref<dg::TextMesh> mapName;
    std::vector<dg::Ref<dg::MeshRenderer>> stars; // three skulls, each with at least three materials
    dg::Ref<dg::Transform> pivot;
    std::vector<dg::Color> cAlbedo;
    std::vector<dg::Color> cEmis;

    // ---- state ----
    dg::Ref<MapZombieLocation> location;
    std::int32_t locationId = INT32_MIN;
};

} // namespace KelProject
