#pragma once
// An integer-keyed state machine with a callback per state and a queue of requested switches. Each update
// either applies one queued switch (exit the old state, enter the new one) or, with nothing queued, advances
// the state's timer and runs its update phase.
#include <deque>
#include <functional>
#include <map>

namespace KelProject {

class SimpleStateMachine {
public:
    enum Phase : int { Enter = 0, Update = 1, Exit = 2 };
    using Callback = std::function<void(int state, int phase)>;

    // Registers the callback of a state; a state registered twice keeps its first callback (error line, false).
    bool addState(int s, Callback callback);
    // Queues a switch; it happens in a later update, one switch per update.
    void switchState(int s);
    // Applies one queued switch, or advances the timer by `elapsed` seconds and runs the update phase.
    void update(float elapsed);
    int getCurrentState() const { return state; }
    float getDuration() const { return timer; }

private:
    void Call(int s, int phase);

    int state = -1; // none
    float timer = 0.f;
    std::map<int, Callback> states;
    std::deque<int> queueStates;
};

} // namespace KelProject
