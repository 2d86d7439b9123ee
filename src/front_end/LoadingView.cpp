/*
 * Animates the loading view and picks one control hint each time it is enabled. OnEnable arms
 * checkHint, and the first Update that finds a hand controller spends it on updateHint, which
 * chooses by battle progress and sceneId and shows the result through PlayHint. Whoever shows the
 * view must therefore set sceneId before that Update.
 */
#include "front_end/LoadingView.h"

#include "battle/MapZombieGenerator.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "front_end/VRTextMesh.h"
#include "game/KelSystem.h"

namespace KelProject {

void LoadingView::Describe(dg::Fields& f) {
    f.Field("image",           &LoadingView::image);
    f.Field("text",            &LoadingView::text);
    f.Field("stringForAnims",  &LoadingView::stringForAnims);
    f.Field("handHint",        &LoadingView::handHint);
    f.Field("hintForGun",      &LoadingView::hintForGun);
    f.Field("hintForRotate",   &LoadingView::hintForRotate);
    f.Field("hintForRecenter", &LoadingView::hintForRecenter);
}

DG_REGISTER_COMPONENT(LoadingView);

namespace {

// At 60 frames a second this is 3 degrees a frame, a full turn in two seconds.
constexpr float kImageTurn = -180.f; // degrees a second of game time, about the image's own z axis
constexpr std::int32_t kFirstBaseLocation = 4;
constexpr std::int32_t kRotateZone = 3;
constexpr std::int32_t kRotateZoneYoung = 3; // finished locations up to which the rotate hint is offered

bool HandController() { return KelSystem::instance && KelSystem::instance->hasHandController; }

// Accepts null, so optional scene references need no check at the call; it switches the
// component's whole object.
void SetActive(dg::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

} // namespace

void LoadingView::Start() {
    // The hand model draws over the view.
    if (dg::Animation* hand = handHint.get())
        for (dg::Renderer* r : hand->gameObject()->GetComponentsInChildren<dg::Renderer>(true)) r->sortingOrder = 2;
}

void LoadingView::OnEnable() {
    checkHint = true;
    SetActive(image.get(), true);
}

void LoadingView::OnDisable() {
    SetActive(image.get(), false);
    SetActive(handHint.get(), false);
    SetActive(text.get(), false);
}

void LoadingView::Update() {
    const bool hand = HandController();
    // Acts only when the model's state differs from the controller's, so a controller connected or
    // lost during the load shows or hides model and label together. Without a model the label is
    // not touched here.
    if (dg::Animation* hint = handHint.get(); hint && hint->gameObject()->activeSelf() != hand) {
        SetActive(text.get(), hand);
        hint->gameObject()->SetActive(hand);
    }
    if (dg::Transform* spin = image.get()) spin->Rotate(dg::Vector3{0.f, 0.f, kImageTurn * dg::Time::deltaTime()});
    // While no controller is present checkHint stays set, so one that connects late still gets its
    // hint.
    if (hand && checkHint) {
        checkHint = false;
        updateHint();
    }
}

void LoadingView::updateHint() {
    KelSystem* system = KelSystem::instance.get();
    if (!system || !system->hasHandController) return;
    // This test comes first and wins over the scene: until location 4 has a value above zero, the
    // gun hint is shown for any load.
    if (system->userData->getBattleValue(kFirstBaseLocation) <= 0) {
        PlayHint(0, hintForGun);
        return;
    }
    // Without the map's timetable the third zone cannot be judged young: the rotate hint is not offered.
    bool young = false;
    if (MapZombieGenerator* map = MapZombieGenerator::instance.get()) {
        const std::int32_t finished = map->countZoneFinished(kRotateZone);
        const MapZombieLocation* bridge = map->getZone(kRotateZone).bridge.get();
        // A missing bridge location gives -1, which fails the test below. With 2 locations
        // finished and a bridge value of 0 the zone is young; with 4 finished, or no bridge, it is
        // not.
        const std::int32_t bridgeValue = bridge ? system->userData->getBattleValue(bridge->id) : -1;
        young = finished <= kRotateZoneYoung && bridgeValue >= 0;
    }
    if (young && (sceneId == SceneID::Splash || sceneId == SceneID::Map)) PlayHint(1, hintForRotate);
    else PlayHint(2, hintForRecenter);
}

void LoadingView::PlayHint(std::size_t clip, const std::string& hint) {
    if (dg::Animation* hand = handHint.get()) {
        hand->gameObject()->SetActive(true);
        // A scene may list fewer clips: the model then shows without moving.
        if (clip < stringForAnims.size()) hand->Play(stringForAnims[clip]);
    }
    VRTextMesh* label = text.get();
    if (!label) return;
    label->gameObject()->SetActive(true);
    // The label's own mesh reference is preferred, with a text mesh on the same object as the
    // fallback; with neither, the text is left unset.
    dg::TextMesh* mesh = label->textMesh ? label->textMesh.get() : label->gameObject()->GetComponent<dg::TextMesh>();
    if (mesh) mesh->text = hint;
}

} // namespace KelProject
