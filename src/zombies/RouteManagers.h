#pragma once
// The battle scene's holes and its crawl, flying and troll routes, collected once the scene is loaded.
// The crawl and flying route sets are scene singletons holding their routes in hierarchy order; the battle
// controller asks them for the route that starts nearest a zombie's spawn point. Holes and troll routes come
// with the zombie kinds that use them; for now their collectors count their runs, which the loaders are tested on.
#include <cstdint>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/SingletonMono.h"
#include "zombies/KelRoute.h"

namespace KelProject {

class HoleManager {
public:
    static void Init() { ++initCount; }
    static inline int initCount = 0;
};

// What the crawl and the flying route sets share: the routes and the nearest-start search.
template <class T>
class RouteSet : public SingletonMono<T> {
public:
    // A route start at or beyond this distance is never chosen.
    static constexpr float kFarthest = 10000.f;

    // Collects the KelRoute components of this object and its active descendants, in hierarchy order.
    void Init() {
        routes.clear();
        for (KelRoute* r : this->template GetComponentsInChildren<KelRoute>(false)) routes.emplace_back(r);
    }
    // Index of the route whose start lies nearest the point (the lower index on a tie); -1 when no start is
    // nearer than kFarthest.
    std::int32_t findNearestRoot(dg::Vector3 point) const {
        float best = kFarthest;
        std::int32_t result = -1;
        for (std::size_t i = 0; i < routes.size(); ++i) {
            const KelRoute* route = routes[i].get();
            auto start = route ? route->StartPosition() : std::nullopt;
            if (!start) continue;
            const float d = dg::Vector3::Distance(point, *start);
            if (d < best) {
                best = d;
                result = static_cast<std::int32_t>(i);
            }
        }
        return result;
    }
    // routes[index], or route 0 for an index past the end; null for a negative index or an empty set.
    KelRoute* GetRoute(std::int32_t index) const {
        if (index < 0 || routes.empty()) return nullptr;
        const auto at = static_cast<std::size_t>(index) < routes.size() ? static_cast<std::size_t>(index) : 0;
        return routes[at].get();
    }

    std::vector<dg::Ref<KelRoute>> routes; // filled by Init
};

class CrawlRouteManager : public RouteSet<CrawlRouteManager> {
public:
    static void Describe(dg::Fields& f);
};

class FlyRouteManager : public RouteSet<FlyRouteManager> {
public:
    static void Describe(dg::Fields& f);
};

// Only the prison has troll routes.
class TrollRouteManager {
public:
    static void Init() { ++initCount; }
    static inline int initCount = 0;
};

} // namespace KelProject
