#pragma once
// The base of the per-scene loaders: a fixed number of steps that LoadingManager runs one a frame. A step
// table lives in each loader's Update; the base only records the step.
#include <cstdint>

namespace KelProject {

class LoadingManager;

class Loading {
public:
    explicit Loading(LoadingManager& manager) : manager(manager) {}
    virtual ~Loading() = default;
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

    std::int32_t currentStep() const { return currentStep_; }
    void set_currentStep(std::int32_t step) { currentStep_ = step; }
    std::int32_t numberLoadingSteps() const { return numberLoadingSteps_; }
    void set_numberLoadingSteps(std::int32_t steps) { numberLoadingSteps_ = steps; }

    // Runs one step of the table; every override records the step first.
    virtual void Update(std::int32_t step) { currentStep_ = step; }
    // The manager lets go of the loader (its load ended or a new request replaced it): drop subscriptions now.
    virtual void Discard() {}
    // Battle loaders hold their last step and raise the once-only battle end; the manager asks this.
    virtual bool isBattleLoading() const { return false; }

protected:
    LoadingManager& manager;

private:
    std::int32_t currentStep_ = 0;
    std::int32_t numberLoadingSteps_ = 100;
};

} // namespace KelProject
