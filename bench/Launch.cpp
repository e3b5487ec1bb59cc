// Starts a contender of the start-up comparison: writes the wall-clock time in milliseconds
// (the clock the demo site stamps its beacons with) to a file, then becomes the program. It
// first leads a new session, so that the program and the web processes it starts form one
// process group that the benchmark ends together.
//
//   bench-launch START_FILE PROGRAM [ARGUMENT...]

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s START_FILE PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  // Already leading a group (started from an interactive shell) is fine: then it is ours.
  setsid();

  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr || std::fprintf(out, "%lld\n", ms) < 0 || std::fclose(out) != 0) {
    std::fprintf(stderr, "bench-launch: cannot write %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  execvp(argv[2], argv + 2);
  std::fprintf(stderr, "bench-launch: cannot start %s: %s\n", argv[2], std::strerror(errno));
  return 127;
}
