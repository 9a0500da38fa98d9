// In the address-sanitizer build only: the GL driver libraries stay loaded until the process
// ends. Mesa unloads its driver when the last context goes, and the leak check at exit then finds
// the driver's own never-freed state with no library left to name it, so the suppressions in
// cmake/lsan-display-libraries.supp (which name the display libraries) could not match it.
// Loading each one once more with RTLD_NODELETE keeps it mapped; nothing else changes.
#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

struct DriverPin {
  DriverPin() {
    for (const char* library : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0",
                                "libglapi.so.0", "libEGL.so.1", "libEGL_mesa.so.0"})
      dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    // Mesa opens its drivers by full path from this folder; the same path finds the same library.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator("/usr/lib/x86_64-linux-gnu/dri", ec)) {
      std::string name = entry.path().filename().string();
      if (name == "swrast_dri.so" || name == "kms_swrast_dri.so")
        dlopen(entry.path().c_str(), RTLD_LAZY | RTLD_NODELETE);
    }
  }
};

const DriverPin pin;

}  // namespace

#endif
