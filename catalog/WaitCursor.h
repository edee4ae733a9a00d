#pragma once
// The hourglass while a catalogue loads, resolves its links or fills a list.
#include "platform/forms/WaitCursor.h"

using TCatWaitCursor = TWaitCursor;
