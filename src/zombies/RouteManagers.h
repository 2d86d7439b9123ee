#pragma once
// The battle scene's holes and its crawl, flying and troll routes, collected once the scene is loaded. The routes come
// with the zombie behaviour; for now each collector counts its runs, which is what the loaders are tested on.
namespace KelProject {

class HoleManager {
public:
    static void Init() { ++initCount; }
    static inline int initCount = 0;
};

class CrawlRouteManager {
public:
    static void Init() { ++initCount; }
    static inline int initCount = 0;
};

class FlyRouteManager {
public:
    static void Init() { ++initCount; }
    static inline int initCount = 0;
};

// Only the prison has troll routes.
class TrollRouteManager {
public:
    static void Init() { ++initCount; }
    static inline int initCount = 0;
};

} // namespace KelProject
