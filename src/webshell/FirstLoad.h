#pragma once

// True until the first web-view controller's view has loaded; only that controller hides
// its navigation bar.
extern bool isFirstLoad;
