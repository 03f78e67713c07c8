#include "VolumeCapacity.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/auxv.h>

namespace {
// The application's library, in libexec/vantorel beside the folder of this executable. Found from
// the path it was started by rather than /proc/self/exe, which may not be mounted.
std::string programLibrary() {
    const auto started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    char resolved[PATH_MAX];
    if (!started || !::realpath(started, resolved))
        return VANTOREL_PROGRAM_LIBRARY;
    std::string path = resolved;
    path.erase(path.rfind('/') + 1);
    return path + "../" VANTOREL_PROGRAM_FOLDER "/" VANTOREL_PROGRAM_LIBRARY;
}
} // namespace

// The program's entry. The storage reader runs this executable with "--startup-capacity" twice a
// minute while the panel is open. Answering that before the application and its ninety shared
// libraries are loaded and relocated makes the probe cost about 1.6 ms of processor time instead
// of 35; everything else runs in the application's library.
int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], VolumeCapacity::startupArgument) == 0)
        return VolumeCapacity::printStartupCapacity();
    const std::string library = programLibrary();
    void* program = ::dlopen(library.c_str(), RTLD_NOW);
    const auto entry =
        program ? reinterpret_cast<int (*)(int, char**)>(::dlsym(program, "vantorelProgramMain"))
                : nullptr;
    if (!entry) {
        std::fprintf(stderr, "vantorel: cannot load the application: %s\n", ::dlerror());
        return 1;
    }
    return entry(argc, argv);
}
