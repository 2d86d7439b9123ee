#pragma once
// Checks of the zombie animation graphs: every table loads, and each graph holds together.
namespace DeadgazeTools {

// Every graph with tables: each transition's states exist, each state's clip exists, the graph has its "Idle"
// clip, and the variables declare the float "Speed". Returns the problems found (load errors are logged).
int CheckAnimationGraphs();

} // namespace DeadgazeTools
