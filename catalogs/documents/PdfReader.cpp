/*
 * Shows one page scaled to the control's width and turns keys, wheel steps and clicks into changes
 * of FPage and FScrollTop. Paint works out the page's place from these two and takes the picture
 * from Rendered, which keeps the last one. FPage is 0 while no document is open, and the input
 * handlers then leave the view alone. ScrollBy keeps the offset in range but does not repaint, so
 * its callers invalidate.
 */
#include "PdfReader.h"

#include "DocViewer.h"

#include "platform/system/Shell.h"

#include <QRegularExpression>

#include <algorithm>

BEGIN_CLASS(TPDF, TCustomControl)
END_CLASS

BEGIN_MESSAGE_MAP(TPDF, TCustomControl)
    MESSAGE_HANDLER(WM_MOUSEWHEEL, WMMouseWheel)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
END_MESSAGE_MAP

TPDF::TPDF(TComponent* AOwner) : TCustomControl(AOwner), FBitmap(std::make_unique<TBitmap>()) {
    SetColor(clAppWorkSpace);
    SetTabStop(true);
    SetWidth(200);
    SetHeight(200);
}

TPDF::~TPDF() = default;

bool TPDF::LoadFile(const String& FileName) {
    FImage = QImage();
    // The kept image is known only by page and width; without this reset, page 1 of a new file
    // could show the old file's picture.
    FImagePage = 0;
    FScrollTop = 0;
    FPage = 0;
    const bool Ok = !FileName.isEmpty() && FDoc.Open(FileName);
    // An empty name never reaches Open, so the old document is closed here.
    if (!Ok) FDoc.Close();
    if (Ok) FPage = 1;
    Invalidate();
    return Ok;
}

void TPDF::setCurrentPage(Integer Page) {
    // Also keeps std::clamp from getting an upper bound of 0 below its lower bound of 1.
    if (PageCount() == 0) return;
    GoToPage(std::clamp(Page, 1, PageCount()), false);
}

void TPDF::setNamedDest(const String& Name) {
    if (const Integer Page = FDoc.DestinationPage(Name); Page > 0) GoToPage(Page, false);
}

void TPDF::setView(const String& Mode) {
    // Only the fitted width exists here; the number after it is the top in points.
    static const QRegularExpression FitH(QStringLiteral("^\\s*FitH\\s*(?:,\\s*(-?\\d+(?:\\.\\d+)?))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch M = FitH.match(Mode);
    if (!M.hasMatch() || PageCount() == 0) return;
    const double Top = M.captured(1).isEmpty() ? 0 : M.captured(1).toDouble();
    const QSizeF Size = FDoc.PageSize(FPage);
    // Pixels per point: a page 600 points wide shown 900 pixels wide gives 1.5, so "FitH,100"
    // scrolls to pixel 150.
    const double Scale = Size.width() > 0 ? double(PageRect().Width()) / Size.width() : 0;
    // ScrollBy is relative, so it has to start from the top.
    FScrollTop = 0;
    ScrollBy(Integer(Top * Scale));
    Invalidate();
}

String TPDF::PageText() const {
    if (FPage < 1) return String();
    return QStringLiteral("Strona %1 z %2").arg(FPage).arg(PageCount());
}

TRect TPDF::PageRect() {
    if (FPage < 1) return TRect();
    const Integer W = std::max(1, ClientWidth() - 2 * Margin);
    // Top turns negative once the page is scrolled by more than the margin.
    return TRect(Margin, Margin - FScrollTop, Margin + W, Margin - FScrollTop + PageHeight());
}

Integer TPDF::PageHeight() {
    const QSizeF Size = FDoc.PageSize(FPage);
    if (Size.width() <= 0) return 0;
    const Integer W = std::max(1, ClientWidth() - 2 * Margin);
    // Keeps the page's proportions, rounded to the nearest pixel: 595 x 842 points at a width of
    // 192 gives 272.
    return Integer(W * Size.height() / Size.width() + 0.5);
}

const QImage& TPDF::Rendered() {
    const Integer W = std::max(1, ClientWidth() - 2 * Margin);
    if (FImagePage != FPage || FImageWidth != W) {
        const QSizeF Size = FDoc.PageSize(FPage);
        // A page is measured in 72nds of an inch, so 612 points across 1224 pixels needs 144 dpi.
        // A failed render is kept as well and is not tried again until the page or width changes.
        const double Dpi = Size.width() > 0 ? 72.0 * W / Size.width() : 72.0;
        FImage = FDoc.RenderPage(FPage, Dpi);
        FImagePage = FPage;
        FImageWidth = W;
    }
    return FImage;
}

void TPDF::ScrollBy(Integer Pixels) {
    // The page may scroll until its bottom margin meets the strip.
    const Integer View = std::max(0, ClientHeight() - StripHeight - 2 * Margin);
    // With a client height of 200, View is 200 - 20 - 8 = 172; a page 272 high then scrolls by at
    // most 100, and a page that fits does not scroll.
    const Integer Limit = std::max(0, PageHeight() - View);
    FScrollTop = std::clamp(FScrollTop + Pixels, 0, Limit);
}

void TPDF::GoToPage(Integer Page, bool AtBottom) {
    FPage = Page;
    FScrollTop = 0;
    // The page height is never less than the scroll limit, so the clamp stops exactly at the
    // bottom.
    if (AtBottom) ScrollBy(PageHeight());
    Invalidate();
}

void TPDF::Paint() {
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(Client);
    if (FPage >= 1) {
        const TRect R = PageRect();
        const QImage& Image = Rendered();
        if (!Image.isNull()) {
            FBitmap->SetImage(Image);
            C->Draw(R.Left, R.Top, FBitmap.get());
        } else {
            // A page that cannot be rendered still shows as blank paper of the right size.
            C->Brush()->SetColor(clWhite);
            C->FillRect(R);
        }
    }
    // The strip with the page number.
    const TRect Strip(0, Client.Bottom - StripHeight, Client.Right, Client.Bottom);
    C->Brush()->SetColor(clBtnFace);
    // Painted after the page, so that it covers whatever part of the page reaches below the view.
    C->FillRect(Strip);
    const String Text = PageText();
    if (!Text.isEmpty()) {
        C->Font()->SetColor(clBtnText);
        C->TextOut(Strip.Left + Margin, Strip.Top + (StripHeight - C->TextHeight(Text)) / 2, Text);
    }
}

void TPDF::Resize() {
    inherited::Resize();
    // A new size changes the page height and the scroll limit; a step of 0 brings the old offset
    // back into range.
    ScrollBy(0);
    Invalidate();
}

void TPDF::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (CanFocus()) SetFocus();
    if (Button != mbLeft || FPage < 1) return;
    const TRect R = PageRect();
    // The size test also prevents a division by zero below.
    if (R.Width() <= 0 || R.Height() <= 0 || X < R.Left || X >= R.Right || Y < R.Top || Y >= R.Bottom) return;
    // Link areas are fractions of the page, so a click 96 pixels into a page 192 wide becomes 0.5.
    // Where areas overlap, the first match wins.
    const QPointF At(double(X - R.Left) / R.Width(), double(Y - R.Top) / R.Height());
    for (const TPdfLink& Link : FDoc.Links(FPage)) {
        if (!Link.Area.contains(At)) continue;
        if (Link.Page > 0) {
            GoToPage(Link.Page, false);
            return;
        }
        // A document's links follow the rule of the document entries: web and mail addresses, and
        // documents inside the documentation folders, never a program.
        const String Target = LinkShellTarget(Link.Url);
        if (Target.isEmpty()) ShowRefusedDocument(Link.Url);
        else ShellExecute(Handle(), String(), Target, String(), String(), SW_SHOWNORMAL);
        return;
    }
}

void TPDF::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    if (FPage < 1) return;
    const Integer Line = 40;
    switch (Key) {
        case VK_NEXT: if (FPage < PageCount()) GoToPage(FPage + 1, false); break;
        case VK_PRIOR: if (FPage > 1) GoToPage(FPage - 1, false); break;
        case VK_HOME: GoToPage(1, false); break;
        case VK_END: GoToPage(PageCount(), false); break;
        case VK_DOWN: ScrollBy(Line); Invalidate(); break;
        case VK_UP: ScrollBy(-Line); Invalidate(); break;
        default: return;
    }
    // Marks the key as handled, even when there was no further page to turn to; other keys leave
    // through default unchanged.
    Key = 0;
}

void TPDF::WMMouseWheel(TMessage& M) {
    M.Result = 0;
    if (FPage < 1) return;
    const Integer Delta = GET_WHEEL_DELTA_WPARAM(M.WParam);
    // One notch is 120, so a notch towards the user (-120) scrolls down 48 pixels. Multiplying
    // first keeps finer steps: -30 gives 12.
    const Integer Step = -Delta * 48 / 120;
    // The page turns only if this step could not move it, so a step that reaches the edge stops
    // there and the next one turns.
    const Integer Before = FScrollTop;
    ScrollBy(Step);
    // At the end of a page the wheel goes on to the next one.
    if (FScrollTop == Before && Step > 0 && FPage < PageCount()) GoToPage(FPage + 1, false);
    else if (FScrollTop == Before && Step < 0 && FPage > 1) GoToPage(FPage - 1, true);
    Invalidate();
}

// Without this a dialog would use the arrow keys to move the focus, and KeyDown would not get them
// for scrolling.
void TPDF::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTARROWS; }
