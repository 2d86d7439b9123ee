// The location card of the city map: the name line (with the time left while the location cools down) and the
// three skulls of its results.
#include "battle/MapZombieLocation.h"
#include "campaign/CityMapView.h"
#include "campaign/VRMapMenuController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/KelUtil.h"
#include "game/KelSystem.h"

namespace KelProject {

void MapInfoView::Describe(dg::Fields& f) {
    f.Field("mapName", &MapInfoView::mapName);
    f.Field("stars", &MapInfoView::stars);
    f.Field("pivot", &MapInfoView::pivot);
    f.Field("cAlbedo", &MapInfoView::cAlbedo);
    f.Field("cEmis", &MapInfoView::cEmis);
}
DG_REGISTER_COMPONENT(MapInfoView);

namespace {

// Used for both the colour and the emission of a skull that is not earned.
const dg::Color kSkullOff(0.2f, 0.2f, 0.2f, 1.f);

// White stands in when the scene lists fewer colours than the skull needs.
dg::Color Entry(const std::vector<dg::Color>& list, std::size_t i) { return i < list.size() ? list[i] : dg::Color::white(); }

// Calls SetActive only on a real change, so Update can use it each frame.
void SetShown(dg::GameObject* obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

} // namespace

// Shares the scene's skull colours through KelSystem's statics, then draws the card, which hides
// itself if no location is set yet.
void MapInfoView::Start() {
    KelSystem::cAlbedo = cAlbedo;
    KelSystem::cEmis = cEmis;
    updateView(FLAG_NAME | FLAG_STARS);
}

// Null hides the card. Clearing locationId makes Update write the name even if the same location
// is set again.
void MapInfoView::setLocation(MapZombieLocation* l) {
    locationId = INT32_MIN;
    location = l;
    updateView(FLAG_NAME | FLAG_STARS);
}

// Drops the remembered id, so the next Update that finds no cooldown looks the name up again.
void MapInfoView::RefeshNameLocation() { locationId = INT32_MIN; }

// FLAG_NAME is not tested here: the name text is written by Update. Without FLAG_STARS the call
// only shows the card and places its pivot.
void MapInfoView::updateView(std::int32_t flags) {
    const MapZombieLocation* l = location.get();
    if (!l) {
        SetShown(gameObject(), false);
        return;
    }
    SetShown(gameObject(), true);
    if (pivot) pivot->set_localPosition({0.f, 3.f, 0.f});
    if (!(flags & FLAG_STARS)) return;
    const KelSystem* system = KelSystem::instance.get();
    const std::int32_t v = system ? system->userData->getBattleValue(l->id) : -1;
    for (std::size_t i = 0; i < 3 && i < stars.size(); ++i) {
        dg::MeshRenderer* skull = stars[i].get();
        if (!skull) continue;
        if (v <= 0 || l->isEndless()) {
            SetShown(skull->gameObject(), false);
            continue;
        }
        // Skull i follows bit i of the battle value: 5 is binary 101, so the first and third show
        // and the second is hidden.
        const bool earned = (v >> i) & 1;
        std::vector<dg::Material*> materials = skull->materials();
        if (earned) {
            // Only the first and third materials are coloured; the size tests let a skull with
            // fewer materials pass.
            if (materials.size() > 0) {
                materials[0]->SetColor("_Color", Entry(cAlbedo, 0));
                materials[0]->SetColor("_EmissionColor", Entry(cEmis, 0));
            }
            if (materials.size() > 2) materials[2]->SetColor("_Color", Entry(cAlbedo, 2));
        } else {
            if (materials.size() > 0) {
                materials[0]->SetColor("_Color", kSkullOff);
                materials[0]->SetColor("_EmissionColor", kSkullOff);
            }
            if (materials.size() > 2) materials[2]->SetColor("_Color", dg::Color(0.f, 0.f, 0.f, 0.f));
        }
        SetShown(skull->gameObject(), earned);
    }
}

void MapInfoView::Update() {
    dg::TextMesh* name = mapName.get();
    const MapZombieLocation* l = location.get();
    if (!name || !name->gameObject()->activeInHierarchy() || !l) return;
    const VRMapMenuController* menu = VRMapMenuController::instance();
    if (menu && menu->cityIsLock) {
        if (pivot) SetShown(pivot->gameObject(), false);
        return;
    }
    if (pivot) SetShown(pivot->gameObject(), true);
    const KelSystem* system = KelSystem::instance.get();
    if (!system) return;
    // The base location is treated as never cooling down.
    const std::int64_t c = l->isBase() ? 0 : system->userData->getBattleCoolDown(l->id);
    if (c <= 0) {
        // locationId remembers whose plain name is shown, so the lookup runs once per location and
        // not every frame.
        if (locationId != l->id) {
            name->text = system->GetLevelNameLoc(l->levelName);
            locationId = l->id;
        }
        // Undoes the half transparency left by a cooldown.
        KelUtil::SetAlphaForTextMesh(*name, 1.f);
        return;
    }
    // Rewritten each frame because the remaining time changes.
    name->text = system->GetLevelNameLoc(l->levelName) + " (" + KelUtil::TimeToStringOp(c) + ")";
    // The plain name is written again once the cooldown is over.
    locationId = INT32_MIN;
    KelUtil::SetAlphaForTextMesh(*name, 0.5f);
}

} // namespace KelProject
