#pragma once
// A box answered as it would be without a given sink: by the sink that was current before it, else by
// the installed handler, else with its default button. Unrecorded by the given sink. For a sink that
// takes the boxes of one piece of work only and leaves the others (a dialog that work opens) to whoever
// answered them before.
#include "platform/system/MessageBox.h"

int AnswerPastSink(const TMessageBoxTestSink* Sink, const TMessageBoxRequest& Box);
