// Shared pieces of the standard control windows.
#include "platform/controls/NativeSupport.h"

namespace Native {

// Gives the control windows their common services: class registration, messages to the parent,
// colours, fonts, text measuring and the handling of '&' marks. Both NotifyParent forms and
// ControlColor turn to the parent only for a WS_CHILD window, because GetParent can also return
// the owner of a popup. RegisterControlClass leaves a class name alone when it is already
// registered, so a repeated call changes nothing. A TMeasureDC keeps one font selected for as long
// as it lives, and its measuring methods read from that.
void RegisterControlClass(const QString& Name, UINT ClassStyle, const WNDPROC& Proc, int CursorId) {
    WNDCLASSEX Existing;
    if (GetClassInfoEx(nullptr, Name, &Existing)) return;
    WNDCLASSEX C;
    C.lpszClassName = Name;
    C.style = ClassStyle;
    C.lpfnWndProc = Proc;
    C.hCursor = LoadCursor(nullptr, CursorId);
    RegisterClassEx(&C);
}

void NotifyParent(HWND W, UINT Code) {
    HWND P = GetParent(W);
    if (!P || !(Style(W) & WS_CHILD)) return;
    SendMessage(P, WM_COMMAND, MAKEWPARAM(int(GetWindowLongPtr(W, GWLP_ID)), int(Code)), reinterpret_cast<LPARAM>(W));
}

LRESULT NotifyParent(HWND W, NMHDR* Header, int Code) {
    Header->hwndFrom = W;
    Header->idFrom = UINT_PTR(GetWindowLongPtr(W, GWLP_ID));
    Header->code = Code;
    HWND P = GetParent(W);
    if (!P || !(Style(W) & WS_CHILD)) return 0;
    return SendMessage(P, WM_NOTIFY, WPARAM(Header->idFrom), reinterpret_cast<LPARAM>(Header));
}

HBRUSH ControlColor(HWND W, HDC Dc, UINT Msg, int DefaultBack, int DefaultText) {
    SetTextColor(Dc, GetSysColor(DefaultText));
    SetBkColor(Dc, GetSysColor(DefaultBack));
    HWND P = GetParent(W);
    if (P && (Style(W) & WS_CHILD)) {
        LRESULT R = SendMessage(P, Msg, reinterpret_cast<WPARAM>(Dc), reinterpret_cast<LPARAM>(W));
        if (R && IsGdiObject(reinterpret_cast<const void*>(R))) return reinterpret_cast<HBRUSH>(R);
        // The parent may have set its own colours on the DC without returning a usable brush, so
        // both go back to the pair that matches the default brush.
        SetTextColor(Dc, GetSysColor(DefaultText));
        SetBkColor(Dc, GetSysColor(DefaultBack));
    }
    return GetSysColorBrush(DefaultBack);
}

HFONT DefaultFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HFONT FontOf(const TBaseData* D) { return D && D->Font && IsGdiObject(D->Font) ? D->Font : DefaultFont(); }

TMeasureDC::TMeasureDC(HFONT Font) {
    FDc = CreateCompatibleDC(nullptr);
    FOld = SelectObject(FDc, reinterpret_cast<HGDIOBJ>(Font ? Font : DefaultFont()));
}

TMeasureDC::~TMeasureDC() {
    // The old font goes back in first, so that the measured font is no longer selected anywhere
    // when its owner deletes it.
    SelectObject(FDc, FOld);
    DeleteDC(FDc);
}

int TMeasureDC::Width(const QString& Text) const {
    if (Text.isEmpty()) return 0;
    TSize S;
    GetTextExtentPoint32(FDc, Text, &S);
    return S.cx;
}

int TMeasureDC::LineHeight() const {
    TEXTMETRIC TM;
    GetTextMetrics(FDc, &TM);
    return TM.tmHeight;
}

int TMeasureDC::AveCharWidth() const {
    TEXTMETRIC TM;
    GetTextMetrics(FDc, &TM);
    return TM.tmAveCharWidth;
}

void FillSys(HDC Dc, const TRect& R, int Color) { FillRect(Dc, &R, GetSysColorBrush(Color)); }

QChar AcceleratorOf(const QString& Caption) {
    // Stops one short of the end, so a lone '&' there marks nothing. "A&&B &Copy" skips the pair
    // and gives 'c'.
    for (int I = 0; I + 1 < Caption.length(); ++I) {
        if (Caption[I] != QLatin1Char('&')) continue;
        if (Caption[I + 1] == QLatin1Char('&')) {
            ++I;
            continue;
        }
        return Caption[I + 1].toLower();
    }
    return QChar();
}

bool IsAccel(QChar Key, const QString& Caption) {
    QChar A = AcceleratorOf(Caption);
    return !A.isNull() && A == Key.toLower();
}

QString StripPrefix(const QString& S) {
    QString R;
    for (int I = 0; I < S.length(); ++I) {
        if (S[I] == QLatin1Char('&')) {
            // "Save && E&xit" becomes "Save & Exit": the pair leaves one mark and the single one
            // is dropped.
            if (I + 1 < S.length() && S[I + 1] == QLatin1Char('&')) R += QLatin1Char('&'), ++I;
            continue;
        }
        R += S[I];
    }
    return R;
}

}  // namespace Native

void RegisterStandardControlClasses() {
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterButtonClass();
    RegisterScrollBarClass();
    RegisterTreeViewClass();
    RegisterTabControlClass();
    RegisterProgressClass();
    RegisterStatusBarClass();
}
