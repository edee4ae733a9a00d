#pragma once
// The hourglass on the screen while a catalogue loads, resolves its links or fills a list; the previous
// cursor comes back when the scope ends, also on an exception.
#include "platform/forms/Forms.h"

class TCatWaitCursor {
public:
    TCatWaitCursor() : FSaved(Screen ? Screen->Cursor() : crDefault) {
        if (Screen) Screen->SetCursor(crHourGlass);
    }
    ~TCatWaitCursor() {
        if (Screen) Screen->SetCursor(FSaved);
    }
    TCatWaitCursor(const TCatWaitCursor&) = delete;
    TCatWaitCursor& operator=(const TCatWaitCursor&) = delete;

private:
    TCursor FSaved;
};
