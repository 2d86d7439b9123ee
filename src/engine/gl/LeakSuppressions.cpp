// The system libraries under SDL and the GL driver (D-Bus, X11, Mesa) keep allocations for the life of the
// process on purpose; the leak checker of sanitized builds is told to leave those alone. Our own leaks are
// still reported.
#include "engine/gl/LeakSuppressions.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libX11-xcb.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libEGL\n"
           "leak:libgbm\n"
           "leak:libwayland\n"
           "leak:libdrm\n"
           "leak:libSDL2\n";
}

namespace dg {

void KeepDriverLoaded() {
    // The GL driver is unloaded at exit, before the leak check runs; its allocations would then be reported
    // from an unknown module that no suppression can name. Pinning it keeps its name on them.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            static const char* const pinned[] = {"/dri/", "libgallium", "libLLVM", "libGLX_mesa", "libEGL",
                                                 "libgbm", "libwayland", "libdrm"};
            bool pin = false;
            for (const char* p : pinned) pin = pin || (name && std::strstr(name, p));
            if (pin) {
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace dg
#else
namespace dg {
void KeepDriverLoaded() {}
} // namespace dg
#endif
