/*
 * Holds the look-ups the route sets share. Collect builds a set's list and samples its routes,
 * NearestStart turns a point into an index in that list, and RouteAt turns an index into a route.
 * An index fits only the list it was found in, and the -1 of a failed search comes back from
 * RouteAt as null.
 */
#include "zombies/routes/RouteManagers.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace KelProject {

void CrawlRouteManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(CrawlRouteManager);

void FlyRouteManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(FlyRouteManager);

void TrollRouteManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(TrollRouteManager);

namespace routes {

KelRoute* RouteAt(const std::vector<dg::Ref<KelRoute>>& routes, std::int32_t index, std::string_view set) {
    const std::string name(set);
    if (index < 0) {
        dg::Debug::LogWarning(name + ": no route for index " + std::to_string(index));
        return nullptr;
    }
    if (routes.empty()) {
        dg::Debug::LogWarning(name + ": no route for index " + std::to_string(index) + ", the set holds none");
        return nullptr;
    }
    // In a set of three, index 2 gives route 2, while index 5 falls back to route 0 instead of
    // failing.
    const auto at = static_cast<std::size_t>(index) < routes.size() ? static_cast<std::size_t>(index) : 0;
    KelRoute* route = routes[at].get();
    if (!route) {
        dg::Debug::LogWarning(name + ": route " + std::to_string(at) + " is gone");
        return nullptr;
    }
    if (!route->IsUsable()) {
        dg::Debug::LogWarning(name + ": route " + std::to_string(at) + " (\"" + route->gameObject()->name() +
                              "\") is " + (route->isValid() ? "of zero length" : "not sampled") + "; no route");
        return nullptr;
    }
    return route;
}

std::int32_t NearestStart(const std::vector<dg::Ref<KelRoute>>& routes, dg::Vector3 point, float farthest) {
    // Starting from the limit lets one strict comparison apply both the range and the tie rule:
    // starts at distances 12, 7 and 7 give index 1.
    float best = farthest;
    std::int32_t result = -1;
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const KelRoute* route = routes[i].get();
        const auto start = route ? route->StartPosition() : std::nullopt;
        // A skipped route still takes up its index, so results keep matching the list RouteAt
        // reads.
        if (!start) continue;
        const float d = dg::Vector3::Distance(point, *start);
        if (d < best) {
            best = d;
            result = static_cast<std::int32_t>(i);
        }
    }
    return result;
}

std::vector<dg::Ref<KelRoute>> Collect(dg::Component& manager) {
    std::vector<dg::Ref<KelRoute>> out;
    for (KelRoute* r : manager.GetComponentsInChildren<KelRoute>(false)) {
        // RouteAt turns down an unsampled route and does not sample it itself, so it has to happen
        // here.
        r->CalculateSegments();
        out.emplace_back(r);
    }
    return out;
}

} // namespace routes
} // namespace KelProject
