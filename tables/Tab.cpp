/*
 * Models a text table whose rows and headers are strings cut into cells by a separator, each cell
 * optionally opened by a two-character '%' code. Row text comes from event handlers, loses the
 * columns hidden by the column mask in GetLine, and is turned into cells on a canvas by PaintRow.
 * Attached views are told of header, format and row changes after the column count and header
 * width have been refreshed. Undo steps sit in two lists, each running its newest step and handing
 * an opposite step to the other. While loading, the format setters only store their value and
 * Loaded does the counting.
 */
#include "tables/Tab.h"

#include "objects/tools/ColorHelpers.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "platform/core/Collation.h"
#include "platform/core/Reflection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WaitCursor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

using namespace TabUndo;

namespace {

// The dialog is a function static, built on first use, so it can be set from another unit's static
// initialiser. It starts empty, and EditFormat and EditCompareKey test it before calling.
TTabFormatDialog& FormatDialog() {
    static TTabFormatDialog D;
    return D;
}

TTabPrintPreview& PrintPreviewHook() {
    static TTabPrintPreview P;
    return P;
}


// Bit N of the mask stands for column N: mask 5 shows columns 0 and 2 and hides column 1. Columns
// outside 0 to 63 have no bit and count as shown.
bool MaskShows(Int64 Mask, Integer Col) {
    if (Col < 0 || Col >= 64) return true;
    return (Mask & (Int64(1) << Col)) > 0;
}

// The dash is added only when Title has visible text, so a blank title leaves the message without
// a separator in front of it.
String Caption(const String& Title, Integer MsgId) {
    String S = Title;
    if (!Trim(Title).isEmpty()) S += QStringLiteral(" - ");
    return S + LoadMessageText(MsgId, {});
}

// Holds the one hatch bitmap shared by GetHatchBitmap, which fills it on demand, and
// FreeHatchBitmap, which empties it.
std::unique_ptr<TBitmap>& HatchBitmap() {
    static std::unique_ptr<TBitmap> B;
    return B;
}

}  // namespace

void SetTabFormatDialog(TTabFormatDialog Dialog) { FormatDialog() = std::move(Dialog); }
void SetTabPrintPreview(TTabPrintPreview Preview) { PrintPreviewHook() = std::move(Preview); }

// Lightens the system highlight colour by a fixed amount per channel, capped at 255: a highlight
// of (0, 120, 215) becomes (172, 255, 255) before it is matched to the screen. It is worked out on
// each call, so a changed system colour is picked up.
TColor TabSelectionTint() {
    const COLORREF H = GetSysColor(COLOR_HIGHLIGHT);
    return TColor(NearestScreenColor(TColor(RGB(std::min(255, GetRValue(H) + 172), std::min(255, GetGValue(H) + 153),
                                                std::min(255, GetBValue(H) + 104)))));
}

// Rests on constants alone, so it is matched to the screen once and kept for the life of the
// program.
TColor TabFillTint() {
    static const TColor Tint = TColor(NearestScreenColor(TColor(RGB(170, 240, 170))));
    return Tint;
}

// ---- Row format helpers ----

Integer CellCodeLength(const String& S, Integer Pos) {
    // Looks only at the two characters at Pos, so Pos must be the start of a cell; a '%' further
    // inside is plain text. "%R12" gives 2, "% 12" gives 0, and a '%' that ends the string gives
    // 0.
    if (Pos < 0 || Pos + 1 >= S.length()) return 0;
    return S[Pos] == QLatin1Char('%') && S[Pos + 1] != QLatin1Char(' ') ? 2 : 0;
}

// A blank means "no code". It cannot be mistaken for a real one, because CellCodeLength refuses
// '%' followed by a space.
QChar CellCode(const String& S, Integer Pos) {
    return CellCodeLength(S, Pos) ? S[Pos + 1] : QLatin1Char(' ');
}

namespace {
// QString::toUpper of each character below Limit, NotOne where it is not one character ("ß", "ŉ").
struct TUpperTable {
    // NotOne is a noncharacter in Unicode, so no real upper-case letter can equal it.
    static constexpr char16_t Limit = 0x250, NotOne = 0xFFFF;
    char16_t Map[Limit];
    TUpperTable() {
        for (char16_t C = 0; C < Limit; ++C) {
            const String U = String(QChar(C)).toUpper();
            Map[C] = U.size() == 1 ? U[0].unicode() : NotOne;
        }
    }
};
}  // namespace

// QString::toUpper looks every character up in the Unicode tables; upper-casing each written cell that
// way was a fifth of a replace-all.
void CellUpperCase(const String& S, String& Out) {
    // Works in two passes: the first looks for a character that changes, the second writes from
    // there on. A character outside the table, or one whose upper case is not a single character,
    // sends the whole string to QString::toUpper, even halfway through the second pass. S is read
    // again at that point, so Out must not be the same string as S.
    static const TUpperTable Table;
    const char16_t* P = reinterpret_cast<const char16_t*>(S.constData());
    const qsizetype N = S.size();
    qsizetype I = 0;
    for (; I < N; ++I) {
        const char16_t C = P[I];
        if (C >= TUpperTable::Limit || Table.Map[C] == TUpperTable::NotOne) {
            Out = S.toUpper();
            return;
        }
        if (Table.Map[C] != C) break;
    }
    // Nothing to change: the assignment shares S's buffer instead of copying the characters.
    if (I == N) {
        Out = S;
        return;
    }
    // A shared buffer would be copied by resize or data() only to be overwritten, so it is let go
    // first. A buffer that Out holds alone is kept and reused, which pays when one Out serves many
    // cells.
    if (!Out.isDetached()) Out = String();
    Out.resize(N);
    char16_t* O = reinterpret_cast<char16_t*>(Out.data());
    std::copy(P, P + I, O);
    for (; I < N; ++I) {
        const char16_t C = P[I];
        if (C >= TUpperTable::Limit || Table.Map[C] == TUpperTable::NotOne) {
            Out = S.toUpper();
            return;
        }
        O[I] = Table.Map[C];
    }
}

String CellUpperCase(const String& S) {
    String R;
    CellUpperCase(S, R);
    return R;
}

// A digit code picks the entry at its own index, so '3' gives 161. Other characters, including
// those below '0' where D is negative, give 0.
Byte CellCodeCharset(QChar Code) {
    static const Byte Sets[10] = {0, 1, 2, 161, 162, 186, 204, 238, 255, 0};
    const int D = Code.unicode() - '0';
    return D >= 0 && D <= 9 ? Sets[D] : 0;
}

// The two tests are independent, so a disabled cell being printed gets both bits, 0x404. Style
// bits not tested here are dropped.
Integer CellStyleToDrawFlags(Word Style) {
    Integer R = 0;
    if (Style & pfPrinting) R |= 0x400;
    if (Style & (pfDisabled | pfCodeD)) R |= 4;
    return R;
}

// The bitmap stays owned here and the pointer is good only until FreeHatchBitmap. The colours are
// fixed when it is built; after FreeHatchBitmap the next call builds it anew.
TBitmap* GetHatchBitmap() {
    auto& B = HatchBitmap();
    if (!B) {
        // Diagonal lines, one pixel in four.
        B = std::make_unique<TBitmap>();
        // The pattern repeats every 4 pixels both ways, so an 8 by 8 tile joins its neighbours
        // without a break in the diagonals.
        B->SetSize(8, 8);
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 0; X < 8; ++X) B->Canvas()->SetPixels(X, Y, (X + Y) % 4 == 0 ? clBtnShadow : clWindow);
    }
    return B.get();
}

void FreeHatchBitmap() { HatchBitmap().reset(); }

// ---- TUndoItem, TTabUndo ----

IMPLEMENT_CLASS(TUndoItem, TCustomUndoItem)
IMPLEMENT_CLASS(TTabUndo, TCustomUndoRedo)

TUndoItem* TUndoItem::CreateOpposite(TTabView*) { return nullptr; }
// The base step does nothing and has no opposite; Run then puts nothing into the other list.
void TUndoItem::Execute(TTabView*) {}

TTabUndo::TTabUndo(TCustomTabData* Data) : TCustomUndoRedo(Data), TableData(Data) {}

TTabUndo::~TTabUndo() { Clear(); }

// Takes ownership of Step on every path, so the caller must not touch it afterwards. False comes
// back only when the step cannot be undone and the user declines to go on; the caller should then
// leave the edit undone. A null step, or one offered while a step is running, counts as success.
bool TTabUndo::AddUndo(TUndoItem* Step) {
    if (!Step) return true;
    // While Run executes a step, the writes it makes may offer steps of their own; recording them
    // would mix them with the opposite step that Run adds itself.
    if (DrawingList || Executing) {
        delete Step;
        return true;
    }
    if (!Step->Valid && AskYesNoCancelFmt(45004, {}) != IDYES) {
        delete Step;
        return false;
    }
    // A new edit ends the redo history, whose steps were made for the table as it stood before
    // this edit.
    if (TableData) TableData->ClearRedo();
    return Append(Step);
}

// Steps lie oldest first: room is made by freeing index 0, and Run takes the last one. Unlike
// AddUndo it neither asks nor clears the redo list, which is why Run uses it for opposite steps.
bool TTabUndo::Append(TUndoItem* Step) {
    while (Count() >= MaxDepth) AtFree(0);
    if (Step->Valid) {
        Insert(Step);
    } else {
        // What came before can no longer be restored.
        delete Step;
        Clear();
    }
    return true;
}

// Meant to be called on the undo list itself, with the opposite step going to the redo list; Redo
// is the mirror image, called on the redo list and feeding the undo list.
void TTabUndo::Undo() { Run(TableData ? TableData->RedoList() : nullptr); }

void TTabUndo::Redo() { Run(TableData ? TableData->UndoList() : nullptr); }

// Takes the newest step out of this list, runs it on the active view and stores its opposite in
// Other. Other may be null, in which case the step runs without leaving a way back. Exceptions are
// caught here and shown as a message, so Executing is reset whatever happens.
void TTabUndo::Run(TTabUndo* Other) {
    if (Count() == 0) return;
    // When one list serves as both, an opposite step put into it would be the next one to run, so
    // the two would swap for ever; no opposite is kept then.
    if (Other == this) Other = nullptr;
    Executing = true;
    TWaitCursor Wait;
    std::unique_ptr<TUndoItem> Opposite;
    std::unique_ptr<TUndoItem> Step;
    auto* Newest = static_cast<TUndoItem*>(At(Count() - 1));
    String Failure;
    try {
        TTabView* View = TableData ? TableData->GetActiveTab() : nullptr;
        // The opposite has to be made before Execute, while the table still holds what the step is
        // about to replace.
        if (View && Other) Opposite.reset(Newest->CreateOpposite(View));
        // Out of the list before it runs: a step that changes the table's format clears the list, which
        // must not free the step while it runs.
        AtDelete(Count() - 1);
        Step.reset(Newest);
        if (View) {
            // An open editor is closed without storing its text, which could otherwise overwrite
            // what the step restores.
            View->ViewCloseEditor(false);
            const bool OtherWas = Other ? Other->Executing : false;
            // Makes AddUndo on the other list drop steps offered during Execute. The earlier value
            // is put back afterwards, on the exception path too, rather than plain False, since
            // the other list may itself be in the middle of a run.
            if (Other) Other->Executing = true;
            try {
                Step->Execute(View);
            } catch (...) {
                if (Other) Other->Executing = OtherWas;
                throw;
            }
            if (Other) Other->Executing = OtherWas;
        }
        Step.reset();
        if (Opposite) {
            TUndoItem* O = Opposite.release();
            // The other list is itself running a step, so it must not gain one now.
            if (Other->Executing) {
                delete O;
            } else if (O->Valid || AskYesNoCancelFmt(45004, {}) == IDYES) {
                // Append and not AddUndo: AddUndo would clear the redo list, which during an undo
                // is the list being filled and during a redo holds the steps still to be redone.
                Other->Append(O);
            } else {
                delete O;
            }
        }
    } catch (const Exception& E) {
        Failure = E.Message();
    } catch (const std::exception& E) {
        Failure = QString::fromUtf8(E.what());
    } catch (...) {
        Failure = QStringLiteral("?");
    }
    Executing = false;
    // The message waits until Executing is off again, so the list is back in its normal state
    // while the box is open.
    if (!Failure.isEmpty()) {
        // Only the failed step goes (it would fail again); the steps before it and the other list still
        // restore their own cells, so they stay. The user hears why nothing (or not all) was undone.
        const Integer I = IndexOf(Newest);
        // The step is still listed if CreateOpposite threw, before AtDelete took it out. If
        // Execute threw, Step already owns it and frees it on return.
        if (I >= 0) AtFree(I);
        ShowErrorText(Failure);
    }
}

// ---- TCustomTabData ----

IMPLEMENT_CLASS(TCustomTabData, TLinesDataSource)

BEGIN_CLASS(TTabData, TCustomTabData)
    PROPERTY("UndoEnabled", &TTabData::UndoEnabled, &TTabData::SetUndoEnabled) DEFAULT(true)
    PROPERTY("RedoEnabled", &TTabData::RedoEnabled, &TTabData::SetRedoEnabled) DEFAULT(false)
    PROPERTY("HeaderLines", &TTabData::HeaderLines, &TTabData::SetHeaderLines)
    PROPERTY("ColFormatTitles", &TTabData::ColFormatTitles, &TTabData::SetColFormatTitles)
    PROPERTY("ColSortTitles", &TTabData::ColSortTitles, &TTabData::SetColSortTitles)
    PROPERTY("ColHints", &TTabData::ColHints, &TTabData::SetColHints)
    PROPERTY("FormatColTitlesSource", &TTabData::FormatColTitlesSource, &TTabData::FormatColTitlesSource)
        DEFAULT(cts_None)
    PROPERTY("SortColTitlesSource", &TTabData::SortColTitlesSource, &TTabData::SortColTitlesSource) DEFAULT(cts_None)
    PROPERTY("HintColTitlesSource", &TTabData::HintColTitlesSource, &TTabData::HintColTitlesSource) DEFAULT(cts_None)
    PROPERTY("TabTitle", &TTabData::TabTitle, &TTabData::SetTabTitle)
    PROPERTY("FirstLineOnly", &TTabData::FirstLineOnly, &TTabData::SetFirstLineOnly) DEFAULT(false)
    PROPERTY("RowMask", &TTabData::RowMask, &TTabData::SetRowMask) DEFAULT(TabAllRows)
    PROPERTY("ColMask", &TTabData::ColMask, &TTabData::SetColMask) DEFAULT(AllColumnsMask)
    PROPERTY("FormatEnabled", &TTabData::FormatEnabled, &TTabData::FormatEnabled) DEFAULT(false)
    PROPERTY("SortEnabled", &TTabData::SortEnabled, &TTabData::SortEnabled) DEFAULT(false)
    EVENT("OnGetCount", &TTabData::OnGetCount)
    EVENT("OnGetLine", &TTabData::OnGetLine)
    EVENT("OnGetSearchLine", &TTabData::OnGetSearchLine)
    EVENT("OnGetCellEditText", &TTabData::OnGetCellEditText)
    EVENT("OnGetCellEditOptions", &TTabData::OnGetCellEditOptions)
    EVENT("OnOwnerDrawCell", &TTabData::OnOwnerDrawCell)
    EVENT("OnInsRow", &TTabData::OnInsRow)
    EVENT("OnDelRow", &TTabData::OnDelRow)
    EVENT("OnHelp", &TTabData::OnHelp)
    EVENT("OnMultiLine", &TTabData::OnMultiLine)
    EVENT("OnCellPullDown", &TTabData::OnCellPullDown)
    EVENT("OnCheckCell", &TTabData::OnCheckCell)
    EVENT("OnChangeCell", &TTabData::OnChangeCell)
    EVENT("OnGetHint", &TTabData::OnGetHint)
    EVENT("OnCellEnter", &TTabData::OnCellEnter)
    EVENT("OnGetObject", &TTabData::OnGetObject)
    EVENT("OnPutObject", &TTabData::OnPutObject)
    EVENT("OnGetMinPrnLines", &TTabData::OnGetMinPrnLines)
    EVENT("OnGetRowPrnLinesNo", &TTabData::OnGetRowPrnLinesNo)
    EVENT("OnFormatEdit", &TTabData::OnFormatEdit)
    EVENT("OnFormatChange", &TTabData::OnFormatChange)
    EVENT("OnChangeCellText", &TTabData::OnChangeCellText)
END_CLASS

TCustomTabData::TCustomTabData(TComponent* AOwner)
    : TLinesDataSource(AOwner),
      FHeaderLines(new TStringList),
      FColFormatTitles(new TStringList),
      FColSortTitles(new TStringList),
      FColHints(new TStringList) {
    // Only the undo list is made at the start, in line with the defaults of UndoEnabled and
    // RedoEnabled. The redo list comes with SetRedoEnabled or SetRedoList.
    FUndoList = new TTabUndo(this);
    // Lines edited in place count as setting HeaderLines.
    FHeaderLines->OnChange = [this](TObject*) {
        if (!IsLoading() && !IsDestroying()) HeaderChanged();
    };
}

// Each DetachView removes the last view from FViews, which is what ends the loop, and tells the
// view to forget this object.
TCustomTabData::~TCustomTabData() {
    FreeOwnedList(FUndoList);
    FreeOwnedList(FRedoList);
    while (!FViews.empty()) DetachView(FViews.back());
    // Cut off first, so that deleting the list cannot call HeaderChanged on an object being
    // destroyed.
    FHeaderLines->OnChange = nullptr;
    delete FHeaderLines;
    delete FColFormatTitles;
    delete FColSortTitles;
    delete FColHints;
}

// SetColMask, SetRowMask and SetFirstLineOnly skip their follow-up work while loading, so the
// counts are made once here, when the header is known.
void TCustomTabData::Loaded() {
    inherited::Loaded();
    CountColumns();
    MeasureHeader();
}

void TCustomTabData::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Runs over a copy, because DetachView erases from FViews.
    for (TTabView* V : std::vector<TTabView*>(FViews))
        if (V->ViewComponent() == AComponent) DetachView(V);
}

// A null or already attached view is ignored, so a view gets each broadcast once. FreeNotification
// makes a dying component reach Notification, which detaches its view before the pointer goes
// stale.
void TCustomTabData::AttachView(TTabView* View) {
    if (!View || std::find(FViews.begin(), FViews.end(), View) != FViews.end()) return;
    FViews.push_back(View);
    if (TComponent* C = View->ViewComponent()) C->FreeNotification(this);
}

void TCustomTabData::DetachView(TTabView* View) {
    auto It = std::find(FViews.begin(), FViews.end(), View);
    if (It == FViews.end()) return;
    // Removed from the list before TabDataDropped runs, so a view that calls DetachView again from
    // there finds itself gone and returns at once.
    FViews.erase(It);
    if (TComponent* C = View->ViewComponent()) C->RemoveFreeNotification(this);
    View->TabDataDropped(this);
}

// ---- header and columns ----

Integer TCustomTabData::GetHeaderCount() { return FHeaderLines->Count(); }

void TCustomTabData::GetHeaderText(Integer Index, String& S) {
    S = Index >= 0 && Index < FHeaderLines->Count() ? FHeaderLines->Strings(Index) : String();
}

void TCustomTabData::GetHeaderLine(Integer Index, String& S) {
    const Integer N = GetHeaderCount();
    if (N <= 0) {
        S = QStringLiteral(" ");
        return;
    }
    Index = std::clamp(Index, 0, N - 1);
    String H;
    GetHeaderText(Index, H);
    ApplyColMask(H, S);
}

// Counts over the unmasked first header line, so hidden columns are included. Two separators make
// three columns, and an empty header still counts as one.
void TCustomTabData::CountHeaderColumns() {
    String H;
    GetHeaderText(0, H);
    FColCount = Integer(H.count(FSeparator)) + 1;
}

void TCustomTabData::CountColumns() { CountHeaderColumns(); }

// Width in characters of the shown header without its codes. With '|' as separator, "%HAb|Cd" is 7
// characters long and measures 5; the separator counts, since it takes a column when painted.
void TCustomTabData::MeasureHeader() {
    String S;
    GetHeaderLine(0, S);
    Integer W = Integer(S.length());
    // Each turn looks at one cell start. P becomes -1 after the last cell, or reaches the length
    // when the line ends in a separator.
    for (Integer P = 0; P >= 0 && P < S.length();) {
        W -= CellCodeLength(S, P);
        const Integer Sep = Integer(S.indexOf(FSeparator, P));
        P = Sep < 0 ? -1 : Sep + 1;
    }
    FHeaderWidth = W;
}

bool TCustomTabData::IsColumnShown(Integer Col) const { return ShowsAllColumns() || MaskShows(FColMask, Col); }

// Cuts the hidden columns out of Line by the cell widths of the first header line, not by Line's
// own separators, so rows must be laid out like the header. With '|' as separator, header
// "AA|BB|CC" and mask 5, "11|22|33" becomes "11|33". A line shorter than the header is harmless:
// remove and truncate accept positions past the end.
void TCustomTabData::ApplyColMask(const String& Line, String& Result) {
    Result = Line;
    if (ShowsAllColumns() || GetHeaderCount() <= 0) return;
    String H;
    // The raw header is needed here: GetHeaderLine would call this method again.
    GetHeaderText(0, H);
    // HP walks the header and P the shrinking result; P stands still when a column is removed,
    // since the next one moves up into its place.
    Integer HP = 0, P = 0;
    bool Kept = false;
    for (Integer I = 0;; ++I) {
        const Integer Hp = CellCodeLength(H, HP);
        const Integer Sep = Integer(H.indexOf(FSeparator, HP));
        if (Sep < 0) {
            // The last cell has no separator after it, so hiding it must also take the one before
            // it, hence P - 1. With mask 3 the example line ends as "11|22". If no column was kept
            // there is no such separator.
            if (!MaskShows(FColMask, I)) Result.truncate(std::max(0, Kept ? P - 1 : P));
            return;
        }
        const Integer W = Sep + 1 - HP;
        // Codes may differ between header and row, so the header's code is taken off the width and
        // the row's own added: a 3-wide header column over "%R22|" gives 3 + 2 - 0 = 5.
        const Integer Step = W + CellCodeLength(Result, P) - Hp;
        if (MaskShows(FColMask, I)) {
            P += Step;
            Kept = true;
        } else {
            Result.remove(P, Step);
        }
        HP = Sep + 1;
    }
}

// Maps a column as counted on screen to its number in the data. Each hidden column met moves the
// result, and with it the end of the loop, one further: with mask 5, view column 1 meets hidden
// column 1 and becomes 2. Negative columns come back unchanged.
Integer TCustomTabData::ViewToDataCol(Integer Col) {
    Col = std::min(Col, 255);
    if (ShowsAllColumns()) return Col;
    Integer R = Col;
    for (Integer D = 0; D <= R && D < 256; ++D)
        if (!MaskShows(FColMask, D)) ++R;
    return R;
}

// Takes off the hidden columns up to and including Col: with mask 5, data column 2 becomes 1. A
// hidden column yields the shown one before it, or -1 if there is none, so check IsColumnShown
// first where that matters.
Integer TCustomTabData::DataToViewCol(Integer Col) {
    if (ShowsAllColumns()) return Col;
    Integer R = Col;
    for (Integer D = 0; D <= Col && D < 256; ++D)
        if (!MaskShows(FColMask, D)) --R;
    return R;
}

// ---- rows ----

void TCustomTabData::GetRowText(Integer Row, String& S) {
    // Cleared first so that text left from an earlier row cannot pass for this one; GetLine takes
    // an empty result as a blank row.
    S.clear();
    OnGetLine(this, Row, S);
}

void TCustomTabData::GetLine(Integer Row, String& S) {
    String Raw;
    GetRowText(Row, Raw);
    if (!Raw.isEmpty()) {
        ApplyColMask(Raw, S);
        return;
    }
    // Blank cells of the header's widths. The code characters go rather than turn into blanks, so that
    // the cells stay as wide as the header's.
    String H;
    // This header line is already masked, so the blank row needs no ApplyColMask. A masked header
    // "%HAb|C" gives two blanks, the separator and one blank.
    GetHeaderLine(0, H);
    S.clear();
    for (Integer P = 0; P < H.length();) {
        P += CellCodeLength(H, P);
        Integer Sep = Integer(H.indexOf(FSeparator, P));
        const Integer End = Sep < 0 ? Integer(H.length()) : Sep;
        S += String(End - P, QLatin1Char(' '));
        if (Sep < 0) break;
        S += FSeparator;
        P = Sep + 1;
    }
}

// The handler's text is used as it comes, without the column mask; without a handler the search
// sees the line as shown.
void TCustomTabData::GetSearchLine(Integer Row, String& S) {
    if (OnGetSearchLine) {
        S.clear();
        OnGetSearchLine(this, Row, S);
    } else {
        GetLine(Row, S);
    }
}

// Without a handler rows cannot be inserted. With one, the insertion counts as done unless the
// handler sets IsOk to False; DeleteRow follows the same rule.
bool TCustomTabData::InsertRow(Integer Row) {
    if (!OnInsRow) return false;
    bool IsOk = true;
    OnInsRow(this, Row, IsOk);
    return IsOk;
}

bool TCustomTabData::DeleteRow(Integer Row) {
    if (!OnDelRow) return false;
    bool IsOk = true;
    OnDelRow(this, Row, IsOk);
    return IsOk;
}

bool TCustomTabData::CheckCell(Integer Row, Integer Col, const String& CellUPCASE, const String& Cell) {
    bool IsOk = true;
    OnCheckCell(this, Row, Col, CellUPCASE, Cell, IsOk);
    return IsOk;
}

TCustomQVField* TCustomTabData::GetField(Integer, Integer) { return nullptr; }

bool TCustomTabData::LinkRow(Integer) { return false; }

void TCustomTabData::GetCellEditText(Integer Row, Integer Col, String& EditText) {
    OnGetCellEditText(this, Row, Col, EditText);
}

void TCustomTabData::GetCellEditOptions(Integer Row, Integer Col, Integer& MaxLen, Word& Style, TBtnStyle& BtnStyle,
                                        void*& Params) {
    OnGetCellEditOptions(this, Row, Col, MaxLen, Style, BtnStyle, Params);
}

// Takes the column as shown and hands the data column to the events. False means CheckCell refused
// the text, and OnChangeCell is not called then.
bool TCustomTabData::ChangeCell(Integer Row, Integer ViewCol, const String& CellUPCASE, const String& Cell) {
    const Integer Col = ViewToDataCol(ViewCol);
    // The text before the write only tells OnChangeCell whether the cell changed.
    String Old;
    if (OnChangeCell) GetCellEditText(Row, Col, Old);
    // The new text is read back right after this call, so OnCheckCell must have stored the value
    // by the time it returns for a change to be noticed.
    const bool Ok = CheckCell(Row, Col, CellUPCASE, Cell);
    if (Ok && OnChangeCell) {
        String New;
        GetCellEditText(Row, Col, New);
        // Compared trimmed, so a change in padding alone does not count as a change.
        if (Trim(New) != Trim(Old)) OnChangeCell(this, Row, Col, Old, CellUPCASE, Cell);
        InvalidateCells(Col, Row, Col, Row, true);
    }
    return Ok;
}

// ---- titles, hints, help ----

TStrings* TCustomTabData::TitleList(TColTitlesSource Source) const {
    // Null for a source without a list; TitleOf turns that, like a column past the end of the
    // list, into an empty title.
    switch (Source) {
        case cts_UseFormatTitles: return FColFormatTitles;
        case cts_UseSortTitles: return FColSortTitles;
        case cts_UseHints: return FColHints;
        default: return nullptr;
    }
}

namespace {
void TitleOf(TStrings* List, Integer Col, String& S) {
    S = List && Col >= 0 && Col < List->Count() ? List->Strings(Col) : String();
}
}  // namespace

void TCustomTabData::GetHintTitle(Integer Col, String& S) { TitleOf(TitleList(HintColTitlesSource), Col, S); }
void TCustomTabData::GetFormatTitle(Integer Col, String& S) { TitleOf(TitleList(FormatColTitlesSource), Col, S); }
void TCustomTabData::GetSortTitle(Integer Col, String& S) { TitleOf(TitleList(SortColTitlesSource), Col, S); }

// The column's title comes first, Default stands in when there is none, and OnGetHint has the last
// word on either. The row is brought into range, or is -1 when the table is empty.
void TCustomTabData::GetHint(Integer Row, Integer ViewCol, String& Hint, const String& Default) {
    const Integer N = GetCount();
    Row = N <= 0 ? -1 : std::clamp(Row, 0, N - 1);
    const Integer Col = ViewToDataCol(ViewCol);
    GetHintTitle(Col, Hint);
    if (Hint.isEmpty()) Hint = Default;
    OnGetHint(this, Row, Col, Hint);
}

// Without an editor there is no text for OnHelp to work on, so the default help is asked for
// instead. A negative row or column does nothing.
void TCustomTabData::DoHelp(TTabCellEditor* Editor, Integer Row, Integer Col, const String&, const String& DefaultHelp,
                            TSetTextMode& SetTextMode, bool& ShowDefault) {
    if (Row < 0 || Col < 0) return;
    if (!Editor) {
        ShowDefault = true;
        return;
    }
    if (!OnHelp) return;
    RunHelpEvent(Editor, Row, Col, DefaultHelp, SetTextMode, ShowDefault);
}

// Uses Editor and OnHelp without testing them; DoHelp makes sure of both before it calls.
void TCustomTabData::RunHelpEvent(TTabCellEditor* Editor, Integer Row, Integer Col, const String& DefaultHelp,
                                  TSetTextMode& SetTextMode, bool& ShowDefault) {
    const String Given = Trim(Editor->EditorText());
    String Cell = Given;
    OnHelp(Editor->EditorObject(), Row, Col, Cell, SetTextMode, DefaultHelp, ShowDefault);
    // Text the handler left as it was stays as typed (padding included): writing it back made the cell typed.
    if (Cell != Given) Editor->SetEditorText(Cell, stmReplace);
}

void TCustomTabData::DoCellPullDown(TTabCellEditor* Editor, Integer Row, Integer Col, Integer X, Integer Y, Integer W,
                                    Integer H, const String& Text) {
    if (!OnCellPullDown) return;
    bool ShowDefault = true;
    OnCellPullDown(Editor ? Editor->EditorObject() : nullptr, Row, Col, X, Y, W, H, Trim(Text), ShowDefault);
}

// True means the handler has painted the cell and PaintRow must not draw the text. DefaulDraw
// starts as False, so a handler that wants the normal text must set it. DrawBorder is passed
// through, letting the handler suppress the cell's lines.
bool TCustomTabData::DoOwnerDrawCell(TCanvas* Canvas, Integer Row, bool& DrawBorder, Word Style, const TRect& Rect,
                                     Integer dX2Char, Integer Col) {
    if (!OnOwnerDrawCell) return false;
    bool DefaulDraw = false;
    OnOwnerDrawCell(this, Canvas, Row, Col, dX2Char, Rect, Style, DrawBorder, DefaulDraw);
    return !DefaulDraw;
}

// A row beyond the end is reported as the last one, and an empty table reports nothing.
void TCustomTabData::DoCellEnter(Integer Row, Integer ViewCol) {
    if (!OnCellEnter) return;
    const Integer N = GetCount();
    if (N <= 0) return;
    OnCellEnter(this, std::min(Row, N - 1), ViewToDataCol(ViewCol));
}

// ---- format ----

void TCustomTabData::SetHeaderLines(TStrings* Value) { FHeaderLines->Assign(Value); }

// A mask that would hide all the header's columns is refused with a message and the old one stays.
void TCustomTabData::SetColMask(Int64 Value) {
    if (Value == FColMask) return;
    if (IsLoading()) {
        // The header may come later in the resource; Loaded counts the columns.
        FColMask = Value;
        return;
    }
    CountHeaderColumns();
    bool Any = FColCount == 0;
    for (Integer I = 0; I < FColCount && !Any; ++I) Any = MaskShows(Value, I);
    if (!Any) {
        ShowError(20094);
        return;
    }
    FColMask = Value;
    // The text being typed is dropped: FColMask is already the new one, so storing it now would
    // translate its column through the wrong mask.
    CloseEditors(false);
    FormatChanged(2);
    DataChanged();
}

void TCustomTabData::SetRowMask(Integer Value) {
    if (Value == FRowMask) return;
    FRowMask = Value;
    if (IsLoading()) return;
    FormatChanged(1);
    HeaderChanged();
}

void TCustomTabData::SetFirstLineOnly(bool Value) {
    if (Value == FFirstLineOnly) return;
    FFirstLineOnly = Value;
    if (IsLoading()) return;
    // Here the text can be stored, since the column mask, which maps the edited column, has not
    // changed.
    CloseEditors(true);
    FormatChanged(3);
    HeaderChanged();
}

// ChangeType tells the owner which part changed: 1 for RowMask, 2 for ColMask, 3 for
// FirstLineOnly. The fields must already hold their new values, since they are passed on from
// here.
void TCustomTabData::FormatChanged(Byte ChangeType) {
    ClearUndo();
    OnFormatChange(this, FFirstLineOnly, FRowMask, FColMask, ChangeType);
}

void TCustomTabData::EditFormat() {
    CloseEditors(false);
    CountColumns();
    if (OnFormatEdit) {
        // The handler works on copies, and the setters then act only on values that really differ.
        // A handler replaces the built-in dialog entirely.
        bool First = FFirstLineOnly;
        Integer Rows = FRowMask;
        Int64 Cols = FColMask;
        OnFormatEdit(this, First, Rows, Cols);
        SetFirstLineOnly(First);
        SetRowMask(Rows);
        SetColMask(Cols);
        return;
    }
    if (!FormatDialog()) return;
    TTabFormatRequest R;
    R.Caption = Caption(FTabTitle, 10254);
    R.FirstLineOnly = FFirstLineOnly;
    R.ColMask = FColMask;
    for (Integer I = 0; I < FColCount; ++I) {
        String T;
        GetFormatTitle(I, T);
        // Blank titles are added too, so that a title's index stays equal to its column number and
        // so to its bit in ColMask.
        R.Titles << T;
    }
    if (!FormatDialog()(this, R)) return;
    SetColMask(R.ColMask);
    SetFirstLineOnly(R.FirstLineOnly);
}

// Negative keys count as 0. Open editors are stored first, while their row numbers still fit the
// present order, and the undo steps go before the inherited setter brings in the new one.
void TCustomTabData::SetCompareKey(Integer Value) {
    Value = std::max(Value, 0);
    if (Value == CompareKey()) return;
    CloseEditors(true);
    EndRowHistory();
    inherited::SetCompareKey(Value);
}

void TCustomTabData::EndRowHistory() {
    // The steps name their rows by number: once the owner has put its rows in another order they would
    // write into other rows.
    if (!OnCompareKeyChange) return;
    ClearUndo();
    ClearRedo();
}

// Appends bytes whose plain unsigned comparison gives the sort order. False, with nothing
// appended, means there is no handler or it supplied no key.
bool TCustomTabData::AppendSortKey(void* Item, QByteArray& SortKey) {
    if (!OnGetSortKey) return false;
    TTabSortKey Key;
    OnGetSortKey(this, Item, CompareKey(), Key);
    switch (Key.Kind) {
    case skText:
    case skTextCase:
        AppendAnsiSortKey(Key.Text, Key.Kind == skText, SortKey);
        return true;
    case skNumber: {
        // The bits of a double in the order of its value: the sign bit set for positives, every bit
        // flipped for negatives; -0 is 0 and one NaN stands for all.
        uint64_t Bits = ~uint64_t(0);
        if (!std::isnan(Key.Number)) {
            // For example, 1.0 has the bits 3FF0000000000000 and becomes BFF0000000000000, while
            // -1.0 goes from BFF0000000000000 to 400FFFFFFFFFFFFF and so sorts below it. NaN keeps
            // all bits set and comes after infinity.
            const uint64_t Value = std::bit_cast<uint64_t>(Key.Number == 0 ? 0.0 : Key.Number);
            Bits = Value >> 63 ? ~Value : Value | uint64_t(1) << 63;
        }
        // The highest byte goes first, since a byte-wise comparison is decided by the first
        // difference.
        for (int Shift = 56; Shift >= 0; Shift -= 8) SortKey.append(char(Bits >> Shift));
        return true;
    }
    case skNone: break;
    }
    return false;
}

// SetCompareKey returns early for an unchanged key, so sorting again by the same key has to clear
// the history and call the handler here.
void TCustomTabData::SortAgain(Integer Value) {
    Value = std::max(Value, 0);
    if (Value != CompareKey()) {
        SetCompareKey(Value);
        return;
    }
    CloseEditors(true);
    TWaitCursor Wait;
    EndRowHistory();
    if (OnCompareKeyChange) OnCompareKeyChange(this, Value);
}

void TCustomTabData::EditCompareKey() {
    CountColumns();
    if (OnCompareKeyEdit) {
        inherited::EditCompareKey();
        return;
    }
    if (!FormatDialog()) return;
    TTabFormatRequest R;
    R.SortMode = true;
    R.Caption = Caption(FTabTitle, 10255);
    R.CompareKey = CompareKey();
    for (Integer I = 0; I < FColCount; ++I) {
        String T;
        GetSortTitle(I, T);
        // Columns without a sort title are left out, so unlike in EditFormat an index in Titles
        // need not be the column number.
        if (!Trim(T).isEmpty()) R.Titles << T;
    }
    if (FormatDialog()(this, R)) SetCompareKey(R.CompareKey);
}

void TCustomTabData::LoadFormat(const String& Name, Byte Store) {
    const String Section = QStringLiteral("TabFormat\\") + Name;
    // Each read is given the current value as its default, so a missing setting changes nothing.
    // Going through the setters keeps their checks and notices to the views.
    SetCompareKey(ReadSettingInt(Section, QStringLiteral("CompareKey"), Store, CompareKey()));
    SetFirstLineOnly(ReadSettingBool(Section, QStringLiteral("FirstLineOnly"), Store, FFirstLineOnly));
    SetRowMask(ReadSettingInt(Section, QStringLiteral("RowMask"), Store, FRowMask));
    // A stored mask that cannot be read or applied is passed over without a box.
    try {
        TMessagesEnabledScope Quiet(false);
        SetColMask(ReadSettingInt64(Section, QStringLiteral("ColMask"), Store, FColMask));
    } catch (const Exception&) {
    }
}

void TCustomTabData::PrintPreview(bool ShowHeader, const String& ConfigName) {
    if (PrintPreviewHook()) PrintPreviewHook()(this, ShowHeader, ConfigName);
}

// ---- undo lists ----

void TCustomTabData::FreeOwnedList(TTabUndo*& List) {
    // A list may be lent by another owner, so only one that names this object as Owner is deleted.
    // The pointer is cleared in both cases.
    if (List && List->Owner == this) delete List;
    List = nullptr;
}

// Setting the list already in use must return early, or it would be freed and then stored. Whether
// the new list is freed later depends on its Owner, not on who set it.
void TCustomTabData::SetUndoList(TTabUndo* List) {
    if (List == FUndoList) return;
    FreeOwnedList(FUndoList);
    FUndoList = List;
}

void TCustomTabData::SetRedoList(TTabUndo* List) {
    if (List == FRedoList) return;
    FreeOwnedList(FRedoList);
    FRedoList = List;
}

// Enabling keeps a list that is already there, lent or owned; disabling lets go of either but
// deletes only an owned one.
void TCustomTabData::SetUndoEnabled(bool Value) {
    if (Value && !FUndoList) FUndoList = new TTabUndo(this);
    if (!Value) FreeOwnedList(FUndoList);
}

void TCustomTabData::SetRedoEnabled(bool Value) {
    if (Value && !FRedoList) FRedoList = new TTabUndo(this);
    if (!Value) FreeOwnedList(FRedoList);
}

// A lent list is left alone: emptying it is up to its owner.
void TCustomTabData::ClearUndo() {
    if (FUndoList && FUndoList->Owner == this) FUndoList->Clear();
}

void TCustomTabData::ClearRedo() {
    if (FRedoList && FRedoList->Owner == this) FRedoList->Clear();
}

// ---- views ----

TTabView* TCustomTabData::GetActiveTab() {
    // Picks the view an undo step should act on: first the one with the focus in itself or its
    // editor, then one with an open editor, then the topmost of those large enough, the leftmost
    // on a tie. Failing all that it is the first attached view, or null if there is none.
    for (TTabView* V : FViews)
        if (V->ViewFocused() || V->EditorFocused()) return V;
    for (TTabView* V : FViews)
        if (V->EditorOpen()) return V;
    TTabView* Best = nullptr;
    TRect BestRect;
    const Integer Header = GetHeaderCount();
    for (TTabView* V : FViews) {
        const TRect R = V->ViewScreenRect();
        // A view must be wider than 10 characters and taller than the header plus two rows to
        // count as usable on screen.
        if (R.Width() <= 10 * V->ViewCharWidth() || R.Height() <= (Header + 2) * V->ViewRowHeight()) continue;
        if (!Best || R.Top < BestRect.Top || (R.Top == BestRect.Top && R.Left < BestRect.Left)) {
            Best = V;
            BestRect = R;
        }
    }
    if (Best) return Best;
    return FViews.empty() ? nullptr : FViews.front();
}

void TCustomTabData::RepaintViews() {
    ForEachView([](TTabView* V) { V->ViewRepaint(); });
}

void TCustomTabData::InvalidateCells(Integer Col1, Integer Row1, Integer Col2, Integer Row2, bool Erase) {
    ForEachView([&](TTabView* V) { V->ViewInvalidateCells(Col1, Row1, Col2, Row2, Erase); });
}

// The counts are refreshed before the views hear of it, so they read the new values. The undo
// lists stay, as a header change by itself does not move rows.
void TCustomTabData::HeaderChanged() {
    CountColumns();
    MeasureHeader();
    ForEachView([](TTabView* V) { V->ViewHeaderChanged(); });
}

// For changes that may replace or move rows: undo steps name rows by number, so both lists are
// emptied.
void TCustomTabData::DataChanged() {
    CountColumns();
    MeasureHeader();
    ForEachView([](TTabView* V) { V->ViewDataChanged(); });
    ClearUndo();
    ClearRedo();
}

void TCustomTabData::RowCountChanged() {
    MeasureHeader();
    ForEachView([](TTabView* V) { V->ViewRowCountChanged(); });
}

// Post decides whether typed text is stored or dropped. Messages are switched off for the
// duration, so a refused value does not stop the caller with a box.
void TCustomTabData::CloseEditors(bool Post) {
    TMessagesEnabledScope Quiet(false);
    ForEachView([&](TTabView* V) {
        if (V->EditorOpen()) V->ViewCloseEditor(Post);
    });
}

void TCustomTabData::RowInserted(TPoint Cell, bool ShowEditor) {
    ForEachView([&](TTabView* V) { V->ViewRowInserted(Cell, ShowEditor); });
}

void TCustomTabData::RowDeleted(TPoint Cell, bool ShowEditor) {
    ForEachView([&](TTabView* V) { V->ViewRowDeleted(Cell, ShowEditor); });
}

void TCustomTabData::CollapseSelections() {
    ForEachView([](TTabView* V) { V->ViewCollapseSelection(); });
}

void TCustomTabData::SelectRow(Integer Row) {
    if (Row < 0) return;
    ForEachView([&](TTabView* V) { V->ViewSelectRow(Row); });
}

// ---- painting ----

void TCustomTabData::PaintRow(Integer Row, TCanvas* Canvas, Word Flags, const TRect& Rect, TCellPaintInfo& Info) {
    // Paints one line cell by cell from left to right until the text or the room runs out. On
    // screen the caller supplies Info.Text starting at column Info.FirstCell; when printing, the
    // whole line is fetched here. Font and pen colours and the brush stay changed afterwards; only
    // the charset is put back.
    TFont* Font = Canvas->Font();
    const Byte SavedCharset = Font->Charset();
    const bool Printing = Flags & pfPrinting;
    const bool Header = Flags & pfHeader;
    Integer Limit = Rect.Right;
    if (Printing || FViews.empty()) {
        String S;
        Header ? GetHeaderLine(Row, S) : GetLine(Row, S);
        Info.Text = S;
        Info.Code = QLatin1Char(' ');
        // Effectively no right edge: all cells of the line are painted, whatever the width of
        // Rect.
        Limit = 32767;
    }
    const String Text = Info.Text;
    if (Text.isEmpty()) return;
    const Integer X0 = Info.CharWidth / 2;
    const Integer Y0 = (Rect.Bottom + 1 - Rect.Top - Info.TextHeight) / 2;
    // If the text does not open with a code, the first cell uses Info.Code, which lets the caller
    // pass a code that its text no longer contains.
    QChar Code = CellCodeLength(Text, 0) ? Text[1] : Info.Code;
    Integer Index = Printing ? -1 : Info.FirstCell - 1;
    Integer Left = Rect.Left;
    const Integer Len = Integer(Text.length());
    const TTabViewSelection Sel = Info.View ? Info.View->PaintSelection() : TTabViewSelection();
    bool DrawBorder = true;
    for (Integer Pos = 0;;) {
        Info.Code = Code;
        Integer Sep = Integer(Text.indexOf(FSeparator, Pos));
        const Integer End = Sep < 0 ? Len : Sep;
        Integer Hashes = 0;
        // A '#' followed by another character in the same cell takes no room of its own. The
        // follower is skipped, so "##" counts once, and a '#' at the end of the cell is ordinary
        // text.
        for (Integer I = Pos; I < End; ++I)
            if (Text[I] == QLatin1Char('#') && I + 1 < End) {
                ++Hashes;
                ++I;
            }
        ++Index;
        // Code may have come from Info.Code, so the text is checked before two characters are
        // skipped. The test of Code goes first because Pos equals the length after a trailing
        // separator; Code is blank then and Text[Pos] is not read.
        const Integer CodeLen = Code != QLatin1Char(' ') && Text[Pos] == QLatin1Char('%') ? 2 : 0;
        // The 1 is the separator's column, given to the last cell too. "%R12" takes 4 + 1 - 2 = 3
        // character widths, and "#ab" takes 3 + 1 - 1 = 3.
        const Integer Right = Left + (End - Pos + 1 - CodeLen - Hashes) * Info.CharWidth;
        TRect Cell(Left, Rect.Top, Right, Rect.Bottom);
        // The separator's column is painted as a space.
        String CellText = Text.mid(Pos + CodeLen, End - Pos - CodeLen);
        if (Sep >= 0) CellText += QLatin1Char(' ');
        const Integer X = Left + X0, Y = Rect.Top + Y0;
        TBrush* Brush = Canvas->Brush();
        TPen* Pen = Canvas->Pen();
        // Colours and style are set afresh for each cell, so nothing carries over from the cell
        // before.
        Brush->SetBitmap(nullptr);
        Brush->SetStyle(bsSolid);
        if (Printing) {
            Brush->SetColor(clWhite);
            Font->SetColor(clBlack);
            Pen->SetColor(Header ? clBtnShadow : Info.FontColor);
            // A '-' cell prints empty, without its text or the hatch used on screen.
            if (Code != QLatin1Char('-')) {
                if (!DoOwnerDrawCell(Canvas, Row, DrawBorder, Flags, Cell, Info.CharWidth / 2, ViewToDataCol(Index))) {
                    TRect Clip = Cell;
                    ExtTextOutCells(Canvas, X, Y, Integer(CellText.length()), CellText, Clip,
                                    Hashes ? ETO_OPAQUE | ETO_CLIPPED : ETO_CLIPPED, Info.CharWidth);
                }
            }
            Pen->SetColor(clBlack);
            // On paper 'N' drops all lines and 'B' the bottom one. The top line is drawn only for
            // 'C', 'H', header cells or pfTopBorder; elsewhere the bottom line of the row above
            // does that job.
            if (DrawBorder && Code != QLatin1Char('N')) {
                if (Code != QLatin1Char('B')) {
                    Canvas->MoveTo(Left, Rect.Bottom);
                    Canvas->LineTo(Right, Rect.Bottom);
                }
                if (Code == QLatin1Char('C') || Code == QLatin1Char('H') || Header || (Flags & pfTopBorder)) {
                    Canvas->MoveTo(Left, Rect.Top);
                    Canvas->LineTo(Right, Rect.Top);
                }
                Canvas->MoveTo(Left, Rect.Top);
                Canvas->LineTo(Left, Rect.Bottom);
                Canvas->MoveTo(Right, Rect.Bottom);
                Canvas->LineTo(Right, Rect.Top);
            }
        } else {
            // Flags lives on from cell to cell, so pfCodeD is set or cleared for each one; pfCodeG
            // is removed again after the text is drawn.
            Flags = Code == QLatin1Char('D') ? Flags | pfCodeD : Flags & ~pfCodeD;
            Font->SetColor(Info.FontColor);
            if (Header) {
                Brush->SetColor(Info.HeaderColor);
            } else if (Code == QLatin1Char('H')) {
                Brush->SetColor(TColor(RGB(255, 255, 0)));
            } else if (Code == QLatin1Char('E')) {
                Brush->SetColor(clRed);
                Font->SetColor(clWhite);
            } else {
                Brush->SetColor(Info.Color);
            }
            // Lines in the button face colour would vanish on a background of that same colour, so
            // the darker shadow is used there.
            if (Header || ColorToRGB(Info.Color) == ColorToRGB(clBtnFace))
                Pen->SetColor(clBtnShadow);
            else
                Pen->SetColor(clBtnFace);
            // A digit code changes the charset for its own cell only; the next cell without one
            // goes back to the saved charset.
            const bool CharsetCode = Code >= QLatin1Char('0') && Code <= QLatin1Char('9');
            Font->SetCharset(CharsetCode ? CellCodeCharset(Code) : SavedCharset);
            if (Code == QLatin1Char('R')) Font->SetColor(clRed);
            else if (Code == QLatin1Char('G')) {
                Font->SetColor(clGreen);
                Flags |= pfCodeG;
            } else if (Code == QLatin1Char('X')) Font->SetColor(clBlue);
            else if (Code == QLatin1Char('P')) Font->SetColor(clPurple);
            if (Code == QLatin1Char('-')) {
                Brush->SetColor(Info.Color);
                Brush->SetBitmap(GetHatchBitmap());
                Canvas->FillRect(Cell);
                Brush->SetBitmap(nullptr);
            } else {
                Flags &= ~pfSelected;
                // Only a selection of more than one cell is tinted here. During a fill drag just
                // the source row qualifies, and it takes the fill tint instead of the selection
                // tint.
                if (!Header && Sel.Shown && (!Sel.FillDrag || Row == Sel.FillSourceRow)) {
                    const bool Larger = Sel.Cells.Left != Sel.Cells.Right || Sel.Cells.Top != Sel.Cells.Bottom;
                    const bool Inside = Index >= Sel.Cells.Left && Index <= Sel.Cells.Right && Row >= Sel.Cells.Top &&
                                        Row <= Sel.Cells.Bottom;
                    if (Larger && Inside) {
                        Brush->SetColor(Sel.FillDrag && Row == Sel.FillSourceRow ? Info.View->FillTint()
                                                                                  : Info.View->SelectionTint());
                        Flags |= pfSelected;
                    }
                }
                Canvas->FillRect(Cell);
                if (!DoOwnerDrawCell(Canvas, Row, DrawBorder, Flags, Cell, Info.CharWidth / 2, ViewToDataCol(Index))) {
                    // One pixel short on the right, where the grid line at Right - 1 is drawn.
                    TRect Clip(Left, Rect.Top, Right - 1, Rect.Bottom);
                    ExtTextOutCells(Canvas, X, Y, Integer(CellText.length()), CellText, Clip, ETO_OPAQUE | ETO_CLIPPED,
                                    Info.CharWidth);
                }
            }
            Flags &= ~pfCodeG;
            if (DrawBorder && Code != QLatin1Char('N')) {
                auto Line = [Canvas](Integer X1, Integer Y1, Integer X2, Integer Y2) {
                    Canvas->MoveTo(X1, Y1);
                    Canvas->LineTo(X2, Y2);
                };
                // Rect.Bottom belongs to the row, as the height used for Y0 shows, so Rect.Top - 1
                // is the bottom line of the row above. 'E' and 'H' cells redraw it as their own
                // top line.
                if (Code == QLatin1Char('E') || Code == QLatin1Char('H')) Line(Left, Rect.Top - 1, Right, Rect.Top - 1);
                if (Code == QLatin1Char('C')) {
                    if (Row == 0) {
                        // The left side of a 'C' cell lies on the right line of the cell before
                        // it. In row 0 the box does not reach above Rect.Top.
                        Line(Left - 1, Rect.Top, Left - 1, Rect.Bottom);
                    } else {
                        Line(Left - 1, Rect.Top - 1, Left - 1, Rect.Bottom);
                        Line(Left, Rect.Top - 1, Right, Rect.Top - 1);
                    }
                }
                if (Code != QLatin1Char('B')) Line(Left, Rect.Bottom, Right, Rect.Bottom);
                Line(Right - 1, Rect.Bottom, Right - 1, Rect.Top - 1);
                // Drawn over the plain grid lines: shadow on the right and highlight on the left
                // give the raised look.
                if (Flags & pfRaised) {
                    Pen->SetColor(clBtnShadow);
                    Line(Right - 1, Rect.Bottom, Right - 1, Rect.Top - 1);
                    Pen->SetColor(clBtnHighlight);
                    Line(Left, Rect.Top, Left, Rect.Bottom);
                } else if (Header) {
                    Pen->SetColor(clBtnHighlight);
                    Line(Left, Rect.Top, Left, Rect.Bottom);
                    if (Row == 0) Line(Left, Rect.Top, Right - 1, Rect.Top);
                }
            }
        }
        Left = Right;
        // A cell that starts inside the limit is painted whole, even if it ends beyond it.
        if (Left >= Limit || Sep < 0) break;
        Pos = Sep + 1;
        Code = CellCode(Text, Pos);
        // The owner-draw handler may have switched the lines off for the cell just painted; that
        // must not carry over to the next.
        DrawBorder = true;
    }
    Font->SetCharset(SavedCharset);
}
