/*
 * Runs callbacks for numbered states, with requested switches waiting in a queue. switchState only
 * records the request; update performs the exit and enter calls, one switch at a time.
 */
#include "foundation/SimpleStateMachine.h"

#include <string>

#include "engine/core/Log.h"

namespace KelProject {

// The first registration wins; a duplicate is logged and leaves the existing callback in place.
bool SimpleStateMachine::addState(int s, Callback callback) {
    if (states.contains(s)) {
        dg::Debug::LogError("SimpleStateMachine: state " + std::to_string(s) + " is already registered");
        return false;
    }
    states.emplace(s, std::move(callback));
    return true;
}

void SimpleStateMachine::switchState(int s) { queueStates.push_back(s); }

void SimpleStateMachine::Call(int s, int phase) {
    auto it = states.find(s);
    // A state that is unregistered or has an empty callback can still be entered; its phases
    // simply do nothing.
    if (it != states.end() && it->second) it->second(s, phase);
}

void SimpleStateMachine::update(float elapsed) {
    if (!queueStates.empty()) {
        const int next = queueStates.front();
        // Taken off before any callback runs, so a switch requested during Exit or Enter waits for
        // a later update.
        queueStates.pop_front();
        // A negative state stands for none, so there is nothing to leave.
        if (state >= 0) Call(state, Exit);
        state = next;
        timer = 0.f;
        Call(next, Enter);
        // A switching update passes no time on. With 1 and 2 queued, the first call enters 1 and
        // the second leaves it for 2, without an Update phase between them.
        return;
    }
    timer += elapsed;
    Call(state, Update);
}

} // namespace KelProject
