#pragma once
// The battle scene's spawn holes, sorted once per battle load into downward and upward holes (hierarchy order;
// holes of kind None are left out). A hole is drawn at random from one list by KelSystem's generator.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "foundation/SingletonMono.h"
#include "zombies/routes/KelHole.h"

namespace KelProject {

class HoleManager : public SingletonMono<HoleManager> {
public:
    static void Describe(dg::Fields& f);

    // Empties both lists and fills them from the KelHoles under this object.
    void Init();
    // A random hole of that list; null, with a log line, when the list is empty.
    KelHole* getHoleDown() const;
    KelHole* getHoleUp() const;

    std::vector<dg::Ref<KelHole>> holesDown;
    std::vector<dg::Ref<KelHole>> holesUp;
};

} // namespace KelProject
