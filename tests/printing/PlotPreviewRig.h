#pragma once
// A plot preview of Size on Form over a drawing of one plan (the test boxes of the drawing tests), its
// sheet window painted whole on demand: for the preview tests and the preview's benchmark.
#include "drawing/DrawTestSupport.h"
#include "platform/forms/Forms.h"
#include "printing/PlotPreview.h"
#include "printing/Plotting.h"

struct TPlotPreviewRig {
    TPlotPreviewRig(TForm* Form, int Width, int Height) {
        P = new TPlotPrev(Form);
        P->SetParent(Form);
        P->SetBounds(0, 0, Width, Height);
        Form->Show();
        Application->ProcessMessages();
        Job.SetPictureLayOut(&L);
        Pic.BaseLayer->AddObject(new TTestShape(0, 0, 1500, 1200));
        Job.AddPicture(&Pic);
        P->SetPlotData(&Job);
        S = P->SheetWindow();
    }
    ~TPlotPreviewRig() {
        P->SetPlotData(nullptr);
        Job.ClearPictures();
    }
    // Laid out anew and painted, as after a change of the layout.
    void Paint() {
        Job.NeedsLayout = true;
        S->Invalidate();
        S->Update();
        Application->ProcessMessages();
        S->Update();
    }
    TPlotPrev* P = nullptr;
    TPictureLayOut L{nullptr};
    TVectPicturesPlotData Job{nullptr};
    TVectPicture Pic;
    TPlotPrev0* S = nullptr;
};
