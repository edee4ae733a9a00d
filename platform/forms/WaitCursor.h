#pragma once
// The hourglass on the screen for the lifetime of the object; the previous cursor comes back when the
// scope ends, also on an exception.
#include "platform/forms/Forms.h"

class TWaitCursor {
public:
    TWaitCursor() : FSaved(Screen ? Screen->Cursor() : crDefault) {
        if (Screen) Screen->SetCursor(crHourGlass);
    }
    ~TWaitCursor() {
        if (Screen) Screen->SetCursor(FSaved);
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    TCursor FSaved;
};
