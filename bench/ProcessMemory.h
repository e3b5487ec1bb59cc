#pragma once

// Resident memory of this process and of the web processes it started, read from /proc.

#include <sys/types.h>

namespace bench {

struct WebProcessMemory {
  int count = 0;
  long rssKib = 0;
};

// The resident size (VmRSS) of a process in KiB; 0 when it has gone.
long residentKib(pid_t pid);

// The WebKitWebProcess descendants of this process (WebKit starts them through bwrap, so
// they are grandchildren or further), counted and with their resident sizes summed.
WebProcessMemory webProcessesOfThisProcess();

}  // namespace bench
