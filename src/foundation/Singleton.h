#pragma once
// Base of the plain-object managers (the configuration manager, the zombie model catalogues): one T, made on
// first use with its parameterless constructor, living for the whole run.
namespace KelProject {

template <class T>
class Singleton {
public:
    static T& instance() {
        static T singleton;
        return singleton;
    }

protected:
    Singleton() = default;
};

} // namespace KelProject
