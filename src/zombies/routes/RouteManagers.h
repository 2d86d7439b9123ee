#pragma once
// The battle scene's route sets: ceiling crawl routes, flying routes and (in the prison only) troll routes.
// Each is a scene singleton holding the KelRoute components of its object and its active descendants, in
// hierarchy order, sampled once per battle load by the loader; the route index used everywhere is the position
// in that list. The battle controller asks the crawl and flying sets for the route starting nearest a spawn
// point.
//
// GetRoute answers "no route" (null, with a log line) for a negative index, an empty or never-collected set,
// and a route that is unsampled or of no length, so that the zombie given it can leave the battle instead of
// indexing past the list or dividing its progress by zero.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/SingletonMono.h"
#include "zombies/routes/KelRoute.h"

namespace KelProject {

namespace routes {
// The route a set gives for an index (see GetRoute), logging why there is none under the set's name.
KelRoute* RouteAt(const std::vector<dg::Ref<KelRoute>>& routes, std::int32_t index, std::string_view set);
// Index of the route whose first child lies nearest the point, the lower index on a tie; -1 when none is
// nearer than `farthest`.
std::int32_t NearestStart(const std::vector<dg::Ref<KelRoute>>& routes, dg::Vector3 point, float farthest);
// The KelRoutes of the object and its active descendants, each sampled.
std::vector<dg::Ref<KelRoute>> Collect(dg::Component& manager);
} // namespace routes

template <class T>
class RouteSet : public SingletonMono<T> {
public:
    // A route start at or beyond this distance is never chosen.
    static constexpr float kFarthest = 10000.f;

    // Collects and samples the routes.
    void Init() { routes = routes::Collect(*this); }
    // routes[index], or route 0 for an index past the end; null (with a log line) when there is no usable route.
    KelRoute* GetRoute(std::int32_t index) const { return routes::RouteAt(routes, index, T::kSetName); }

    std::vector<dg::Ref<KelRoute>> routes; // filled by Init
};

// What the crawl and the flying sets add: the nearest-start search for a spawn point.
template <class T>
class SpawnRouteSet : public RouteSet<T> {
public:
    std::int32_t findNearestRoot(dg::Vector3 point) const {
        return routes::NearestStart(this->routes, point, RouteSet<T>::kFarthest);
    }
};

class CrawlRouteManager : public SpawnRouteSet<CrawlRouteManager> {
public:
    static constexpr std::string_view kSetName = "CrawlRouteManager";
    static void Describe(dg::Fields& f);
};

class FlyRouteManager : public SpawnRouteSet<FlyRouteManager> {
public:
    static constexpr std::string_view kSetName = "FlyRouteManager";
    static void Describe(dg::Fields& f);
};

// Only the prison's loader collects troll routes; elsewhere the set stays empty and gives no route.
class TrollRouteManager : public RouteSet<TrollRouteManager> {
public:
    static constexpr std::string_view kSetName = "TrollRouteManager";
    static void Describe(dg::Fields& f);
};

} // namespace KelProject
