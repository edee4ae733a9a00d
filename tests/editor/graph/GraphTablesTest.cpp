// The editor module's object tables: the selection routed into the three lists, the cells of the
// selected objects edited with the drawing's undo, the field limits, the option letters, the layer
// record and the plot record.
#include "editor/graph/DMGraph.h"
#include "editor/graph/GraphTables.h"

#include "catalog/DMActions.h"
#include "catalog/DMSystem.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/Undo.h"
#include "drawing/VectPicture.h"
#include "objects/Collections.h"
#include "objects/tools/Checks.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/MessageBox.h"
#include "printing/Plotting.h"
#include "server/ServerPaths.h"
#include "platform/core/Collation.h"
#include "tables/Tab.h"

#include <gtest/gtest.h>

TGraphObject* NewTextObject(Integer X, Integer Y, const String& Text);

namespace {

// Counts what a table tells its views.
struct TCountingView : TTabView {
    Integer Inserted = 0, Deleted = 0, Refreshed = 0, Selected = -1;
    void TabDataDropped(TCustomTabData*) override {}
    void ViewDataChanged() override { ++Refreshed; }
    void ViewRowInserted(TPoint, bool) override { ++Inserted; }
    void ViewRowDeleted(TPoint, bool) override { ++Deleted; }
    void ViewSelectRow(Integer Row) override { Selected = Row; }
};

struct TModules {
    String SavedCatDir = CatDir;
    TDM_System* System;
    TDM_Actions* Actions;
    TDM_Graph* Graph;
    TModules() {
        CatDir = QStringLiteral("/nonexistent/folder/");
        System = Create<TDM_System>(nullptr);
        Actions = Create<TDM_Actions>(nullptr);
        Graph = Create<TDM_Graph>(nullptr);
    }
    ~TModules() {
        FreeObject(Graph);
        FreeObject(Actions);
        FreeObject(System);
        CatDir = SavedCatDir;
    }
};

// A drawing whose selection goes to the module's tables.
struct TDrawing {
    TVectPicture* Picture = new TVectPicture();
    TLayer* A;
    TDrawing() {
        Picture->EnableUndo(true, true);
        A = Picture->NewLayer(QStringLiteral("A"));
        DM_Graph()->AttachPicture(Picture);
    }
    ~TDrawing() {
        DM_Graph()->ResetTables();
        delete Picture;
    }
    template <class T>
    T* Add(T* O) {
        A->AddObject(O);
        return O;
    }
    TGraphObject* OfKind(Byte Kind) {
        auto* O = Add(new TLineObject(0, 0, 10, 10));
        O->ObjClass = Kind;
        return O;
    }
};

Integer ViewColOf(TDBTabData* T, const char* Field) {
    for (Integer I = 0; I < T->QVDBRecord()->GetFieldCount(); ++I)
        if (T->QVDBRecord()->GetField(I)->Name() == QLatin1String(Field)) return T->DataToViewCol(I);
    return -1;
}

Integer DataColOf(TDBTabData* T, const char* Field) {
    for (Integer I = 0; I < T->QVDBRecord()->GetFieldCount(); ++I)
        if (T->QVDBRecord()->GetField(I)->Name() == QLatin1String(Field)) return I;
    return -1;
}

TEST(GraphTables, SelectionGoesToTheTablesByKind) {
    TModules M;
    struct TCase {
        Byte Kind;
        Integer Texts, Graphics, RefPoints;
    } Cases[] = {{45, 1, 0, 0},  {46, 1, 1, 0}, {47, 1, 1, 0}, {60, 1, 1, 0}, {80, 1, 1, 0}, {87, 1, 1, 0},
                 {5, 0, 1, 0},   {65, 0, 1, 0}, {95, 0, 0, 1}, {97, 0, 0, 1}, {96, 0, 0, 0}, {100, 0, 0, 0},
                 {110, 0, 0, 0}, {150, 0, 0, 0}, {149, 0, 1, 0}};
    for (const TCase& C : Cases) {
        TDrawing D;
        TGraphObject* O = D.OfKind(C.Kind);
        D.Picture->SelectObject(O, false);
        TDM_Graph& G = *M.Graph;
        EXPECT_EQ(G.TextItems->Count(), C.Texts) << int(C.Kind);
        EXPECT_EQ(G.GraphItems->Count(), C.Graphics) << int(C.Kind);
        EXPECT_EQ(G.RefPoints->Count(), C.RefPoints) << int(C.Kind);
        // Deselecting takes it out of every table again.
        D.Picture->DeselectAll();
        EXPECT_EQ(G.TextItems->Count() + G.GraphItems->Count() + G.RefPoints->Count(), 0) << int(C.Kind);
        EXPECT_EQ(G.BatchLevel, 0);
    }
}

TEST(GraphTables, ALabelListsTheElementItBelongsTo) {
    TModules M;
    TDrawing D;
    TGraphObject* Element = D.OfKind(5);
    auto* Label = new TLineObject(20, 20, 30, 30);
    Label->ObjClass = 55;
    Label->Host = Element;
    M.Graph->ObjectSelChange(D.Picture, Label, true);
    ASSERT_EQ(M.Graph->GraphItems->Count(), 1);
    EXPECT_EQ(M.Graph->GraphItems->At(0), Element);
    M.Graph->ObjectSelChange(D.Picture, Label, false);
    EXPECT_EQ(M.Graph->GraphItems->Count(), 0);
    delete Label;
}

TEST(GraphTables, ABatchOfSelectionsRefreshesOnceAtTheEnd) {
    TModules M;
    TDrawing D;
    for (Integer I = 0; I < 200; ++I) D.OfKind(5);
    TCountingView Graphics, Texts;
    M.Graph->TD_GraphItems->AttachView(&Graphics);
    M.Graph->TD_TxtItems->AttachView(&Texts);
    D.Picture->BeginMulSelect();
    for (TObject* O : *D.A->Objects) D.Picture->SelectObject(static_cast<TGraphObject*>(O), false);
    D.Picture->EndMulSelect();
    EXPECT_EQ(M.Graph->GraphItems->Count(), 200);
    // The first change of the batch is announced; the rest come with the one refresh at the end.
    EXPECT_LE(Graphics.Inserted, 1);
    EXPECT_EQ(Graphics.Refreshed, 1);
    // One selection outside a batch: one row inserted, no refresh beyond its own bracket.
    Graphics.Inserted = Graphics.Refreshed = 0;
    TGraphObject* Extra = D.OfKind(5);
    D.Picture->SelectObject(Extra, false);
    EXPECT_EQ(Graphics.Inserted, 1);
    M.Graph->TD_GraphItems->DetachView(&Graphics);
    M.Graph->TD_TxtItems->DetachView(&Texts);
}

TEST(GraphTables, AFramedTextIsOneRowInEachOfTwoTables) {
    TModules M;
    TDrawing D;
    TGraphObject* Framed = D.OfKind(46);
    TCountingView Graphics, Texts;
    M.Graph->TD_GraphItems->AttachView(&Graphics);
    M.Graph->TD_TxtItems->AttachView(&Texts);
    std::vector<Integer> Kinds;
    M.Graph->OnTableKind = [&](TObject*, Integer K) { Kinds.push_back(K); };
    D.Picture->SelectObject(Framed, false);
    EXPECT_EQ(M.Graph->TextItems->Count(), 1);
    EXPECT_EQ(M.Graph->GraphItems->Count(), 1);
    // The graphics table hears of it only through the refresh; the texts table is the one shown.
    EXPECT_EQ(Texts.Inserted, 1);
    EXPECT_EQ(Kinds, (std::vector<Integer>{2, 1}));
    D.Picture->DeselectAll();
    EXPECT_EQ(M.Graph->TextItems->Count() + M.Graph->GraphItems->Count(), 0);
    M.Graph->OnTableKind = nullptr;
    M.Graph->TD_GraphItems->DetachView(&Graphics);
    M.Graph->TD_TxtItems->DetachView(&Texts);
}

TEST(GraphTables, AHighlightedObjectAmongSeveralOnlyMovesTheCursor) {
    TModules M;
    TDrawing D;
    TGraphObject* A = D.OfKind(5);
    TGraphObject* B = D.OfKind(5);
    D.Picture->SelectObject(A, false);
    D.Picture->SelectObject(B, false);
    ASSERT_EQ(M.Graph->GraphItems->Count(), 2);
    TCountingView V;
    M.Graph->TD_GraphItems->AttachView(&V);
    B->PaintMode = pmFoundSelected;
    M.Graph->ObjectSelChange(D.Picture, B, true);
    EXPECT_EQ(M.Graph->GraphItems->Count(), 2);
    EXPECT_EQ(V.Selected, 1);
    EXPECT_EQ(V.Inserted, 0);
    // The batch around it ends without a refresh: only the cursor moved.
    EXPECT_EQ(V.Refreshed, 0);
    M.Graph->TD_GraphItems->DetachView(&V);
}

TEST(GraphTables, EditingACellChangesTheObjectAndUndoGivesItBack) {
    TModules M;
    TDrawing D;
    auto* Line = D.Add(new TLineObject(0, 0, 100, 0));
    D.Picture->SelectObject(Line, false);
    TDBTabData* T = M.Graph->TD_GraphItems;
    ASSERT_EQ(T->GetCount(), 1);
    const Integer Col = ViewColOf(T, "PF_GLayerName");
    D.Picture->NewLayer(QStringLiteral("B"));
    ASSERT_TRUE(T->ChangeCell(0, Col, QStringLiteral("B"), QStringLiteral("B")));
    ASSERT_NE(Line->Layer, nullptr);
    EXPECT_EQ(Line->Layer->GetName(), QStringLiteral("B"));
    ASSERT_TRUE(D.Picture->CanUndo());
    D.Picture->UndoList->Undo();
    EXPECT_EQ(Line->Layer->GetName(), QStringLiteral("A"));
    // Redo puts the typed value back.
    ASSERT_TRUE(D.Picture->CanRedo());
    D.Picture->RedoList->Redo();
    EXPECT_EQ(Line->Layer->GetName(), QStringLiteral("B"));

    // A colour typed into the pen colour column, then undone.
    const Integer Before = Line->GetPenColor();
    const Integer PenCol = ViewColOf(T, "PF_GPenColor");
    TCustomLookUp* Colors = M.Graph->R_GraphItem->FindField(QStringLiteral("PF_GPenColor"))->LookUp();
    const Integer Red = Integer(TColorLookUp::PaletteColor(4));
    ASSERT_NE(Red, Before);
    const String RedCaption = Colors->GetItem(Colors->IndexOfId(Red))->GetCaption();
    ASSERT_TRUE(T->ChangeCell(0, PenCol, AnsiUpperCase(RedCaption), RedCaption)) << RedCaption.toStdString();
    EXPECT_EQ(Line->GetPenColor(), Red);
    D.Picture->UndoList->Undo();
    EXPECT_EQ(Line->GetPenColor(), Before);
}

TEST(GraphTables, TextCellsKeepTheirLimitsAndTheLayerDefaults) {
    TModules M;
    TDrawing D;
    TGraphObject* Text = D.OfKind(45);
    D.Picture->SelectObject(Text, false);
    TDBTabData* T = M.Graph->TD_TxtItems;
    ASSERT_EQ(T->GetCount(), 1);
    // Maximum lengths of the edited cells.
    struct TLimit {
        const char* Field;
        Integer MaxLen;
    } Limits[] = {{"PF_TText", 2048}, {"PF_TFontName", 20}, {"PF_TLayerName", 32}, {"PF_IdStr", 255}};
    for (const TLimit& L : Limits) {
        Integer MaxLen = 0;
        Word Style = 0;
        TBtnStyle Btn = btnsNo;
        void* Params = nullptr;
        T->GetCellEditOptions(0, DataColOf(T, L.Field), MaxLen, Style, Btn, Params);
        EXPECT_EQ(MaxLen, L.MaxLen) << L.Field;
    }
    // Font size: 2 and 500 pass, 1 and 501 fail; blank and "Jak warstwa" mean the layer's size.
    TCustomQVField* Size = M.Graph->R_TextItem->FindField(QStringLiteral("PF_TFontSize"));
    T->LinkRow(0);
    struct TSizeCase {
        const char* Text;
        bool Ok;
    } Sizes[] = {{"2", true}, {"500", true}, {"1", false}, {"501", false}, {"", true}, {"Jak warstwa", true}, {"abc", false}};
    for (const TSizeCase& C : Sizes) {
        TMessagesEnabledScope Quiet(false);
        EXPECT_EQ(Size->CheckText(QString::fromUtf8(C.Text), true, false) == 0, C.Ok) << C.Text;
    }
    const Integer SizeCol = ViewColOf(T, "PF_TFontSize");
    ASSERT_TRUE(T->ChangeCell(0, SizeCol, QStringLiteral("24"), QStringLiteral("24")));
    EXPECT_EQ(Text->GetFontSize(), 24);
    ASSERT_TRUE(T->ChangeCell(0, SizeCol, QString(), QString()));
    EXPECT_EQ(Text->GetFontSize(), -1);
    T->LinkRow(0);
    EXPECT_EQ(Size->Text(), QStringLiteral("Jak warstwa"));
    String Shown;
    Size->GetDisplayText(Shown);
    EXPECT_EQ(Trim(Shown), QString());
    // The same change is one undo step back to 24.
    D.Picture->UndoList->Undo();
    EXPECT_EQ(Text->GetFontSize(), 24);
}

TEST(GraphTables, CellStylesMarkWhatDoesNotApply) {
    TModules M;
    TDrawing D;
    TGraphObject* Dim = D.OfKind(80);
    D.Picture->SelectObject(Dim, false);
    TDBTabData* T = M.Graph->TD_TxtItems;
    String Row;
    T->GetRowText(0, Row);
    const QStringList Cells = Row.split(T->Separator());
    // Align, text and font colour do not apply to an elevation mark.
    for (const char* F : {"PF_TText", "PF_TAlign", "PF_TFontColor"})
        EXPECT_TRUE(Cells[DataColOf(T, F)].startsWith(QStringLiteral("%-"))) << F;
    EXPECT_FALSE(Cells[DataColOf(T, "PF_TFontName")].startsWith(QStringLiteral("%-")));
}

// The module draws the layer cells of body rows itself (glyph and name); every other cell, and the
// headers, are the table's to draw: a handler that claimed them left the tables blank on the screen.
TEST(GraphTables, OnlyTheLayerCellIsDrawnByTheModule) {
    TModules M;
    TDrawing D;
    D.Picture->SelectObject(D.OfKind(46), false);  // one row in each table
    TBitmap B;
    B.SetSize(200, 20);
    const TRect Cell(0, 0, 200, 20);
    for (auto [T, LayerField] : {std::pair{M.Graph->TD_TxtItems, "PF_TLayerName"}, std::pair{M.Graph->TD_GraphItems, "PF_GLayerName"}}) {
        const Integer LayerCol = DataColOf(T, LayerField);
        ASSERT_GE(LayerCol, 0);
        // The table asks with the default drawing off, as it does before every cell.
        ASSERT_TRUE(T->OnOwnerDrawCell);
        for (Integer Col = 0; Col < T->QVDBRecord()->GetFieldCount(); ++Col)
            for (Word Style : {Word(0), Word(4)}) {
                bool Border = true, Default = false;
                T->OnOwnerDrawCell(T, B.Canvas(), 0, Col, 4, Cell, Style, Border, Default);
                EXPECT_EQ(Default, Col != LayerCol || Style == 4) << LayerField << ' ' << Col << ' ' << Style;
            }
        // The layer's name is on the bitmap.
        int Dark = 0;
        for (int X = 0; X < 200; ++X)
            for (int Y = 0; Y < 20; ++Y) Dark += ColorToRGB(B.Canvas()->Pixels(X, Y)) == ColorToRGB(clBlack);
        EXPECT_GT(Dark, 5) << LayerField;
        B.Canvas()->Brush()->SetColor(clWhite);
        B.Canvas()->FillRect(Cell);
    }
}

TEST(GraphTables, OptionLettersBothWays) {
    TModules M;
    TDM_Graph& G = *M.Graph;
    EXPECT_EQ(G.OptionsText(0x141), QStringLiteral("X;M;O"));
    EXPECT_EQ(G.OptionsText(1 | 4 | 64), QStringLiteral("X;C;M"));
    EXPECT_EQ(G.OptionsText(1 << 12), QStringLiteral("12"));
    Integer V = 0;
    EXPECT_TRUE(G.OptionsValue(QStringLiteral("X;C;M"), V));
    EXPECT_EQ(V, 1 | 4 | 64);
    String Unknown;
    EXPECT_FALSE(G.OptionsValue(QStringLiteral("X;Q;M"), V, &Unknown));
    EXPECT_EQ(Unknown, QStringLiteral("Q"));

    // Typed into a reference point's cell: the bad letter is named in message 10312 and nothing changes.
    TDrawing D;
    auto* P = D.Add(new TRelativeInsertionPointObject(0, 0));
    P->Options = 0x141;
    D.Picture->SelectObject(P, false);
    TDBTabData* T = G.TD_RefPoints;
    ASSERT_EQ(T->GetCount(), 1);
    TMessageBoxTestSink Boxes;
    EXPECT_FALSE(T->ChangeCell(0, ViewColOf(T, "PF_Options"), QStringLiteral("X;Q;M"), QStringLiteral("X;Q;M")));
    EXPECT_EQ(P->Options, 0x141);
    ASSERT_GE(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("Nieprawidłowa opcja 'Q'"))) << Boxes.Last().Text.toStdString();
    EXPECT_TRUE(T->ChangeCell(0, ViewColOf(T, "PF_Options"), QStringLiteral("Y;N"), QStringLiteral("Y;N")));
    EXPECT_EQ(P->Options, 2 | 128);

    // The cell's pull-down, as its button pulls it down (the handler is given the cell editor's control,
    // no field): the options dialog opens on the row's options.
    std::vector<Integer> Offered;
    auto Saved = RefPointsOptionsDialog();
    RefPointsOptionsDialog() = [&](Integer& Options) {
        Offered.push_back(Options);
        return false;
    };
    T->DoCellPullDown(nullptr, 0, DataColOf(T, "PF_Options"), 0, 0, 100, 20, QStringLiteral("Y;N"));
    RefPointsOptionsDialog() = Saved;
    EXPECT_EQ(Offered, std::vector<Integer>{2 | 128});
}

TEST(GraphTables, LayerNamesAreCheckedAgainstTheList) {
    TModules M;
    TDM_Graph& G = *M.Graph;
    TObjectCollection List;
    auto& A = *new TCustomLayer();
    auto& B = *new TCustomLayer();
    A.SetName(QStringLiteral("Ściany"));
    B.SetName(QStringLiteral("Okna"));
    List.Insert(&A);
    List.Insert(&B);
    G.LayerList = &List;
    G.R_Layer->SetLinkObjectSilent(&A);
    TCustomQVField* Name = G.R_Layer->FindField(QStringLiteral("PF_LName"));
    TMessageBoxTestSink Boxes;
    struct TCase {
        const char* Text;
        bool Ok;
        const char* Message;
    } Cases[] = {{"Ściany", true, ""},
                 {"Drzwi", true, ""},
                 {"Okna", false, "Na rysunku jest już warstwa o nazwie 'Okna'."},
                 {"", false, "Nie podany symbol warstwy."},
                 {"   ", false, "Nie podany symbol warstwy."}};
    for (const TCase& C : Cases) {
        Boxes.Clear();
        EXPECT_EQ(Name->CheckText(QString::fromUtf8(C.Text), true, true) == 0, C.Ok) << C.Text;
        if (!C.Ok) {
            ASSERT_EQ(Boxes.Count(), 1) << C.Text;
            EXPECT_TRUE(Boxes.Last().Text.contains(QString::fromUtf8(C.Message))) << Boxes.Last().Text.toStdString();
        }
    }
    // Cells the layer's edit options lock are disabled; the user-layer column always is.
    auto StyleOf = [&](const char* F) {
        QChar St;
        TCustomQVField* Field = G.R_Layer->FindField(QString::fromLatin1(F));
        Field->OnGetTabCellStyle(Field, St);
        return St;
    };
    EXPECT_TRUE(StyleOf("PF_LName").isNull());
    EXPECT_EQ(StyleOf("PF_UserLayer"), QLatin1Char('D'));
    A.EditOptions &= ~Word(1u << Integer(lePenColor));
    EXPECT_EQ(StyleOf("PF_LPenColor"), QLatin1Char('D'));
    EXPECT_TRUE(StyleOf("PF_LFontSize").isNull());
    A.Id = 3;  // a predefined layer keeps its name
    EXPECT_EQ(StyleOf("PF_LName"), QLatin1Char('D'));
    A.Id = -1;
    // Blank texts store the defaults.
    A.FontName = QStringLiteral("Courier");
    A.FontSize = 30;
    A.PenColor = 0x123456;
    A.BrushColor = 0x654321;
    for (const char* F : {"PF_LFontName", "PF_LFontSize", "PF_LPenColor", "PF_LBrushColor"})
        G.R_Layer->FindField(QString::fromLatin1(F))->SetText(QString());
    EXPECT_EQ(A.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(A.FontSize, 10);
    EXPECT_EQ(A.PenColor, 0);
    EXPECT_EQ(A.BrushColor, 0xFFFFFF);
    G.R_Layer->SetLinkObjectSilent(nullptr);
    G.LayerList = nullptr;
}

TEST(GraphTables, PlotRecordOrientationAndPaperLookUps) {
    TModules M;
    TDM_Graph& G = *M.Graph;
    ASSERT_EQ(G.R_PLO_Plot->LinkObject(), G.PLO_Plot);
    TCustomQVField* Portrait = G.R_PLO_Plot->FindField(QStringLiteral("PF_Portrait"));
    TCustomQVField* Landscape = G.R_PLO_Plot->FindField(QStringLiteral("PF_Landscape"));
    Landscape->SetAsBoolean(true);
    EXPECT_EQ(G.PLO_Plot->Orientation, 2);
    EXPECT_FALSE(Portrait->GetAsBoolean());
    Portrait->SetAsBoolean(true);
    EXPECT_EQ(G.PLO_Plot->Orientation, 1);
    // The scale field takes 10 to 1000.
    TCustomQVField* Scale = G.R_PLO_Plot->FindField(QStringLiteral("PF_PlotScale"));
    TMessagesEnabledScope Quiet(false);
    for (auto [Text, Ok] : {std::pair{"10", true}, {"1000", true}, {"9", false}, {"1001", false}})
        EXPECT_EQ(Scale->CheckText(QString::fromLatin1(Text), true, false) == 0, Ok) << Text;
    Scale->SetText(QStringLiteral("250"));
    EXPECT_EQ(G.PLO_Plot->Scale, 250);
    // An empty printer index leaves the paper fields alone.
    G.PLO_Plot->PaperSize = 9;
    G.PLO_Plot->SetPrinterIndex(-2);
    G.UpdatePaperLookUps();
    EXPECT_EQ(G.PLO_Plot->PaperSize, 9);
    // The flags only store.
    G.R_PLO_Plot->FindField(QStringLiteral("PF_PlotPipeInsul"))->SetAsBoolean(true);
    EXPECT_TRUE(G.PlotPipeInsul);
}

TEST(GraphTables, TheTextCellIsMultiLineOnlyForTextObjects) {
    TModules M;
    TDrawing D;
    TGraphObject* Text = D.Add(NewTextObject(0, 0, QStringLiteral("a|b")));
    TGraphObject* Line = D.OfKind(46);
    TCustomQVField* F = M.Graph->R_TextItem->FindField(QStringLiteral("PF_TText"));
    M.Graph->R_TextItem->SetLinkObjectSilent(Text);
    EXPECT_TRUE(F->MultyLine());
    M.Graph->R_TextItem->SetLinkObjectSilent(Line);
    EXPECT_FALSE(F->MultyLine());
    M.Graph->R_TextItem->SetLinkObjectSilent(nullptr);
}

// The sort of a column makes each row's key once from the record (texts in the Polish character order,
// numbers, empty values first) and must put the rows exactly where comparing them pair by pair does, for
// every column; a text column compared by length first has no key and is compared pair by pair.
TEST(GraphTables, SortingAColumnByKeysPutsTheRowsAsComparingThemDoes) {
    TModules M;
    TDrawing D;
    const char* Texts[] = {"Łódź", "lodz", "Lodz", "łódź", "", "10", "9", "abc", "ABC", "a b", "ąę", "zebra",
                           "Żaba", "żaba", "ab", "ab", "Ab", "b", "Ł", "L", "", "9"};
    Integer I = 0;
    for (const char* T : Texts) {
        TGraphObject* O = D.Add(NewTextObject((I * 37) % 11 - 5, (I * 53) % 7, QString::fromUtf8(T)));
        D.Picture->SelectObject(O, true);
        ++I;
    }
    TDBTabData* T = M.Graph->TD_TxtItems;
    TCompareObjectSortedCollection* L = M.Graph->TextItems;
    ASSERT_EQ(L->Count(), I);
    std::vector<TObject*> Start;
    for (Integer J = 0; J < L->Count(); ++J) Start.push_back(static_cast<TObject*>(L->At(J)));
    Integer Compares = 0;
    const auto Compare = T->OnCompare;
    T->OnCompare = [&](void* A, void* B, Integer K, Integer& R) {
        ++Compares;
        Compare(A, B, K, R);
    };
    const auto Keys = T->OnGetSortKey;
    TCustomQVDBRecord* R = T->QVDBRecord();
    auto SortedBy = [&](Integer Col, bool ByKeys) {
        L->DeleteAll();
        for (TObject* O : Start) L->AtInsert(L->Count(), O);
        T->OnGetSortKey = ByKeys ? Keys : TGetSortKeyEvent();
        Compares = 0;
        T->SortAgain(Col);
        std::vector<TObject*> Order;
        for (Integer J = 0; J < L->Count(); ++J) Order.push_back(static_cast<TObject*>(L->At(J)));
        return Order;
    };
    Integer Keyed = 0;
    for (Integer Col = 0; Col < R->GetFieldCount(); ++Col) {
        SCOPED_TRACE(R->GetField(Col)->Name().toStdString());
        const std::vector<TObject*> Pairwise = SortedBy(Col, false);
        const std::vector<TObject*> ByKeys = SortedBy(Col, true);
        EXPECT_EQ(ByKeys, Pairwise);
        const bool HasKey = R->SortValueOf(Start[0], Col).Kind != TCustomQVDBRecord::TSortValue::skvNone;
        if (HasKey) {
            EXPECT_EQ(Compares, 0);
            ++Keyed;
        }
    }
    EXPECT_GE(Keyed, 3);  // the text, and the numbers of the place at least
    T->OnGetSortKey = Keys;
}

}  // namespace

#include "components/TabSets.h"
#include "drawing/DrawState.h"
#include "editor/graph/GraphTablesFrame.h"
#include "tables/TabView.h"

namespace {

TEST(GraphTablesFrame, TabsSwitchTheTableAndTheEditedList) {
    TModules M;
    std::unique_ptr<TF_GraphTables, TFreeObject> F(Create<TF_GraphTables>(nullptr));
    ASSERT_EQ(F->TabSet->Tabs()->Count(), 3);
    EXPECT_EQ(F->TabSet->Tabs()->Strings(0), QStringLiteral("Teksty|Teksty|Tabela służąca do edycji tekstów."));
    EXPECT_EQ(F->T_Data->TabData(), M.Graph->TD_TxtItems);
    // A selection change asks for the graphics table.
    TDrawing D;
    D.Picture->SelectObject(D.OfKind(5), false);
    EXPECT_EQ(F->TabSet->TabIndex(), 1);
    EXPECT_EQ(F->T_Data->TabData(), M.Graph->TD_GraphItems);
    EXPECT_EQ(DrawState().EditedObjectList, M.Graph->GraphItems);
    F->SelectTableKind(nullptr, 3);
    EXPECT_EQ(F->T_Data->TabData(), M.Graph->TD_RefPoints);
    EXPECT_EQ(DrawState().EditedObjectList, M.Graph->RefPoints);
    // No tab of kind 7: nothing changes.
    F->SelectTableKind(nullptr, 7);
    EXPECT_EQ(F->TabSet->TabIndex(), 2);
    F.reset();
    EXPECT_FALSE(M.Graph->OnTableKind);
}

TEST(GraphTablesFrame, TheLastFrameAnswersAndEitherOrderOfDestructionRestoresTheChain) {
    TModules M;
    Integer Outer = 0;
    M.Graph->OnTableKind = [&](TObject*, Integer K) { Outer = K; };
    for (bool FirstGoesFirst : {false, true}) {
        auto* A = Create<TF_GraphTables>(nullptr);
        auto* B = Create<TF_GraphTables>(nullptr);
        M.Graph->OnTableKind(nullptr, 2);
        EXPECT_EQ(B->CurrentKind(), 2);
        EXPECT_EQ(A->CurrentKind(), 1);
        if (FirstGoesFirst) {
            FreeObject(A);
            M.Graph->OnTableKind(nullptr, 3);
            EXPECT_EQ(B->CurrentKind(), 3);
            FreeObject(B);
        } else {
            FreeObject(B);
            M.Graph->OnTableKind(nullptr, 3);
            EXPECT_EQ(A->CurrentKind(), 3);
            FreeObject(A);
        }
        // The handler from before both frames answers again, and no frame is called.
        Outer = 0;
        M.Graph->OnTableKind(nullptr, 2);
        EXPECT_EQ(Outer, 2) << FirstGoesFirst;
    }
    M.Graph->OnTableKind = nullptr;
}

}  // namespace

#include "drawing/DrawState.h"
#include "drawing/config/DrawConfig.h"

String TextOf(TGraphObject* O);

namespace {

TEST(GraphServices, ScalingAPictureObjectKeepsItsPlaceAndOrto) {
    TModules M;
    TDrawing D;
    auto* R = D.Add(new TLineObject(100, 50, 200, 100));
    TGlobalDrawConfig* G = GlobalDrawConfig();
    ASSERT_NE(G, nullptr);
    G->Orto = true;
    bool OrtoInDialog = true;
    Integer CloneX = -1;
    // OK: the dialog doubled the clone placed at the origin.
    PictureScaleDialog() = [&](TGraphObject* C) {
        OrtoInDialog = G->Orto;
        CloneX = C->X;
        auto* L = static_cast<TLineObject*>(C);
        L->dX *= 2;
        L->dY *= 2;
        return true;
    };
    EXPECT_TRUE(M.Graph->ScalePictureObject(R));
    EXPECT_FALSE(OrtoInDialog);
    EXPECT_EQ(CloneX, 0);
    EXPECT_TRUE(G->Orto);
    EXPECT_EQ(R->X, 100);
    EXPECT_EQ(R->Y, 50);
    EXPECT_EQ(R->EndX(), 300);
    // Cancel: nothing changes.
    PictureScaleDialog() = [](TGraphObject* C) {
        C->MoveBy(500, 500);
        return false;
    };
    EXPECT_FALSE(M.Graph->ScalePictureObject(R));
    EXPECT_EQ(R->X, 100);
    EXPECT_EQ(R->EndX(), 300);
    // A failing dialog passes its exception on with Orto back.
    PictureScaleDialog() = [](TGraphObject*) -> bool { throw std::runtime_error("dialog"); };
    EXPECT_THROW(M.Graph->ScalePictureObject(R), std::runtime_error);
    EXPECT_TRUE(G->Orto);
    PictureScaleDialog() = nullptr;
    G->Orto = false;
}

TEST(GraphServices, PictureTextsFilledFromARecord) {
    TModules M;
    TDrawing D;
    TGraphObject* Scale = D.Add(NewTextObject(0, 0, QStringLiteral("?")));
    Scale->SetIdStr(QStringLiteral("PF_PlotScale"));
    TGraphObject* File = D.Add(NewTextObject(0, 20, QStringLiteral("?")));
    File->SetIdStr(QStringLiteral("PF_PlotToFileName"));
    M.Graph->PLO_Plot->Scale = 250;
    LastPlotFileName() = QStringLiteral("  plan.plt  ");
    FillPictureTextsFromRecord(M.Graph->R_PLO_Plot, D.Picture, false);
    EXPECT_EQ(TextOf(Scale), QStringLiteral("250"));
    EXPECT_EQ(TextOf(File), QStringLiteral("plan.plt"));
    // An empty field empties its text.
    LastPlotFileName().clear();
    FillPictureTextsFromRecord(M.Graph->R_PLO_Plot, D.Picture, false);
    EXPECT_EQ(TextOf(File), QString());
}

}  // namespace

namespace {

// The graphics table's two colour columns tell themselves apart in the header: each shows its whole
// caption (both once read "Kol").
TEST(GraphTables, TheColourColumnsHeadersShowTheirWholeCaptions) {
    TModules M;
    TDBTabData* T = M.Graph->TD_GraphItems;
    String Header;
    T->GetHeaderText(0, Header);
    const QStringList Cells = Header.split(T->Separator());
    const auto Shown = [&](const char* Field) {
        const Integer I = DataColOf(T, Field);
        return I >= 0 && I < Cells.size() ? String(Cells[I]).remove(QStringLiteral("%G")).trimmed() : String();
    };
    EXPECT_EQ(Shown("PF_GPenColor"), QStringLiteral("Kolor linii")) << Header.toStdString();
    EXPECT_EQ(Shown("PF_GBrushColor"), QStringLiteral("Kolor wyp.")) << Header.toStdString();
}

}  // namespace
