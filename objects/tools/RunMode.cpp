/*
 * Defines the run mode shared by the process, which starts out interactive.
 */
#include "RunMode.h"

Byte RunMode = rmInteractive;
