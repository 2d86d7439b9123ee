#pragma once
// Sanitized builds only: keeps the GL driver's libraries loaded to the end of the process, so that the leak
// checker can tell their lifetime allocations (which it is told to ignore) from ours. A no-op otherwise.
namespace dg {
void KeepDriverLoaded();
} // namespace dg
