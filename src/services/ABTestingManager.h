#pragma once
// The player's A/B-test groups, held by the profile. Init readies the manager once; the groups (stored, drawn
// locally when offline, or asked of the server) come with the online services.
namespace KelProject {

class ABTestingManager {
public:
    // Readies the groups; offline (forceOffline, or no internet) they are drawn locally.
    void Init(bool forceOffline);

    bool isInit = false; // Init has run
};

} // namespace KelProject
