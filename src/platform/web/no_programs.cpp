// A page starts no programs: the C library of the browser build declares
// posix_spawnp without having it, so here it refuses every launch, and what
// would start a program (a link opener) says it could not.

#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
