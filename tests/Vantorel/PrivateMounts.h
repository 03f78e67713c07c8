#pragma once

#include <sched.h>
#include <sys/mount.h>

// Moves the process into a mount namespace of its own, so the mounts a test makes never reach
// the machine's table. Called first thing in main(), while the process has one thread; false
// without the permission, and then tests that mount skip.
inline bool privateMounts() {
    static const bool made = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}
