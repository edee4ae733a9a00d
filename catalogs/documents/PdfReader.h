#pragma once
// The reader control of the document viewer: one PDF document shown a page at a time, fitted to the
// control's width, with the page number in a strip along the bottom. It takes the four calls the viewer
// makes (LoadFile, setCurrentPage, setNamedDest, setView). The wheel and the arrow keys scroll, Page Up
// and Page Down turn pages, and a click on a link goes to its page (an outside address goes to the shell).
#include "PdfDocument.h"

#include "platform/forms/Controls.h"
#include "platform/graphics/Graphics.h"

#include <memory>

class TPDF : public TCustomControl {
    DECLARE_CLASS(TPDF, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TPDF(TComponent* AOwner);
    ~TPDF() override;

    // Opens FileName at its first page (an empty name closes the document). False when the file cannot
    // be read: the control then shows no document.
    bool LoadFile(const String& FileName);
    // Clamped to the document's pages; a document with no pages ignores it.
    void setCurrentPage(Integer Page);
    // The page of the named destination; an unknown name leaves the page.
    void setNamedDest(const String& Name);
    // "FitH,<top>": the page fitted to the width, scrolled to <top> points from the top of the page.
    void setView(const String& Mode);

    const TPdfDocument& Document() const { return FDoc; }
    Integer CurrentPage() const { return FPage; }
    Integer PageCount() const { return FDoc.PageCount(); }
    // Pixels of the page scrolled above the control's top.
    Integer ScrollTop() const { return FScrollTop; }
    // "Strona 3 z 40", what the bottom strip shows; empty without a document.
    String PageText() const;
    // Where the page is painted in the control, in client pixels (empty without a document).
    TRect PageRect();

    static constexpr Integer StripHeight = 20;
    static constexpr Integer Margin = 4;

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMMouseWheel(TMessage& M);
    void WMGetDlgCode(TMessage& M);

private:
    // Height in pixels of the current page at the current width.
    Integer PageHeight();
    void ScrollBy(Integer Pixels);
    void GoToPage(Integer Page, bool AtBottom);
    const QImage& Rendered();

    TPdfDocument FDoc;
    Integer FPage = 0;
    Integer FScrollTop = 0;
    QImage FImage;
    Integer FImagePage = 0;
    Integer FImageWidth = 0;
    std::unique_ptr<TBitmap> FBitmap;
};
