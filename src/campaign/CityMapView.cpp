#include "campaign/CityMapView.h"

#include "battle/MapZombieLocation.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/KelSystem.h"

namespace KelProject {

void CityMapView::Describe(dg::Fields& f) {
    f.Field("gunIcons", &CityMapView::gunIcons);
    f.Field("rotateSpeed", &CityMapView::rotateSpeed);
    f.Field("mapInfoView", &CityMapView::mapInfoView);
    f.Field("city", &CityMapView::city);
    f.Field("hint1", &CityMapView::hint1);
    f.Field("finishedLevelReach", &CityMapView::finishedLevelReach);
    f.Field("lockedEmission", &CityMapView::lockedEmission);
    f.Field("openColor", &CityMapView::openColor);
    f.Field("finishedEmission", &CityMapView::finishedEmission);
    f.Field("highlightEmission", &CityMapView::highlightEmission);
    f.Field("kooldownNormal", &CityMapView::kooldownNormal);
    f.Field("fixTrashWhenStart", &CityMapView::fixTrashWhenStart);
}
DG_REGISTER_COMPONENT(CityMapView);

void CityMapView::Awake() { ManualSingletonMono::Awake(); }
void CityMapView::Start() {}
void CityMapView::OnEnable() { delayAutoCheckLocation = 0.5f; }
void CityMapView::Update() {}

void CityMapView::ReInitItemsOnMap() {
    itemOnMapInited = false;
    KelSystem::isDataSync = true;
}

void MapInfoView::Describe(dg::Fields& f) {
    f.Field("mapName", &MapInfoView::mapName);
    f.Field("stars", &MapInfoView::stars);
    f.Field("pivot", &MapInfoView::pivot);
    f.Field("cAlbedo", &MapInfoView::cAlbedo);
    f.Field("cEmis", &MapInfoView::cEmis);
}
DG_REGISTER_COMPONENT(MapInfoView);

void MapInfoView::Start() {}
void MapInfoView::Update() {}

} // namespace KelProject
