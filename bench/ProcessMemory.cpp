#include "ProcessMemory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace bench {

namespace {

// The parent of a process, from the field after its name in /proc/PID/stat (the name may hold
// spaces and parentheses, so the last ")" ends it); 0 when it has gone.
pid_t parentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line))
    return 0;
  const auto close = line.rfind(')');
  if (close == std::string::npos)
    return 0;
  std::istringstream rest(line.substr(close + 1));
  char state = 0;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

std::string nameOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

}  // namespace

long residentKib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  }
  return 0;
}

WebProcessMemory webProcessesOfThisProcess() {
  std::map<pid_t, pid_t> parents;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = std::stoi(name);
    parents[pid] = parentOf(pid);
  }
  const pid_t self = getpid();
  WebProcessMemory memory;
  for (const auto& [pid, parent] : parents) {
    bool descends = false;
    // Bounded, in case a process ended and its number was taken again during the walk.
    pid_t up = parent;
    for (int depth = 0; depth < 64 && up > 1 && !descends; ++depth) {
      descends = up == self;
      const auto next = parents.find(up);
      up = next != parents.end() ? next->second : 0;
    }
    // The kernel keeps 15 characters of a process's name.
    if (descends && nameOf(pid).rfind("WebKitWebProces", 0) == 0) {
      ++memory.count;
      memory.rssKib += residentKib(pid);
    }
  }
  return memory;
}

}  // namespace bench
