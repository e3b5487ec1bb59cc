#pragma once

namespace platform::desktop::GtkStartup {

// Starts GTK once, with the desktop's style sheet. Without a display the program cannot show
// anything: it says so on standard error and ends with status 1.
void ensureInitialized();

}  // namespace platform::desktop::GtkStartup
