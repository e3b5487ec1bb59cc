/*
 * Holds the one flag all controllers share to mark the first view load.
 */
#include "webshell/FirstLoad.h"

bool isFirstLoad = true;
