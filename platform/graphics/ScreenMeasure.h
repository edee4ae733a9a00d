#pragma once
// A device context of the screen for measuring text, one per thread and kept: controls that size
// themselves to their text (labels, edits) measure many times while a form is read, and making a DC for
// each measure cost more than the measuring. The scope puts the DC's state back as it found it (as
// SaveDC/RestoreDC would, touching only what changed), so that what a measure selects or sets does not
// reach the next one.
#include "platform/graphics/Gdi.h"

// The metrics GetTextMetrics gives for Font selected on the screen's DC, without selecting it anywhere;
// false for no font.
bool ScreenTextMetrics(HFONT Font, TEXTMETRIC* TM);

class TScreenMeasure {
public:
    TScreenMeasure();
    ~TScreenMeasure();
    TScreenMeasure(const TScreenMeasure&) = delete;
    TScreenMeasure& operator=(const TScreenMeasure&) = delete;
    HDC Dc() const { return FDc; }

private:
    HDC FDc;
};
