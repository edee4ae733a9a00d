// The editor's drawing actions on a real drawing window (enable rule and command of each, as a table) and
// the object factory for each creation tool.
#include "editor/graph/DMGraph.h"

#include "catalog/DMActions.h"
#include "drawing/DrawState.h"
#include "drawing/EllipseObjects.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/MetafileExport.h"
#include "drawing/PictureObject.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockObject.h"
#include "catalog/CatLookUp.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafiles.h"
#include "platform/system/Clipboard.h"
#include "platform/system/FileDialogService.h"
#include "platform/system/MessageBox.h"
#include "server/ServerPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The modules, a drawing with the base layer "0" and a user layer "Rury" (active), shown in a window.
class GraphToolsTest : public testing::Test {
protected:
    // CatDir is changed before the modules are created and put back only after they are freed, so
    // they live wholly under the nonexistent folder. Config is the shared drawing configuration,
    // not a member of its own, so the tool and ortho mode are reset here as well as in TearDown: a
    // test must not start from what an earlier one left.
    void SetUp() override {
        CatDir = QStringLiteral("/nonexistent/folder/");
        Actions = Create<TDM_Actions>(nullptr);
        Graph = Create<TDM_Graph>(nullptr);
        Config = GlobalDrawConfig();
        ASSERT_NE(Config, nullptr);
        Config->SetSelMode(smSelect);
        Config->Orto = false;
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 500, 400);
        W = new TDrawWnd(Form);
        W->SetParent(Form);
        W->SetBounds(0, 0, 400, 300);
        Form->Show();
        Pic = new TVectPicture();
        Pic->FindBaseLayer();
        if (!Pic->BaseLayer) Pic->CreateBaseLayer();
        Pipes = Pic->NewLayer(QStringLiteral("Rury"));
        Pic->SetActiveLayer(Pipes);
        // The drawing gets the same factory that the tests call directly, so a click handled by
        // the window and a direct call take one path.
        Pic->OnGetNewGraphObject = CreateNewGraphObject;
        W->SetPicture(Pic);
        Config->SetActiveWindow(W);
        Application->ProcessMessages();
        // Adding layers and showing the window may have marked the drawing as changed. Clearing
        // the flag last lets a test read Modified as the effect of its own steps.
        Pic->Modified = false;
    }
    // Undoes SetUp in an order that matters. The inserting object goes first, then the shared
    // configuration lets go of W, then W lets go of the drawing. Only after that is Form freed,
    // and W with it as its owned child. Pic has no owner here and is deleted by hand.
    void TearDown() override {
        SetInsertingObject(nullptr);
        Config->SetSelMode(smSelect);
        Config->CropSelMode = false;
        Config->Orto = false;
        if (Config->ActiveWindow == W) Config->SetActiveWindow(nullptr);
        W->SetPicture(nullptr);
        FreeObject(Form);
        delete Pic;
        FreeObject(Graph);
        FreeObject(Actions);
        CatDir = SavedCatDir;
    }
    // EXPECT_NE records a missing name but does not end the test, and the result is then null. The
    // cast gives null too when the action found is of another class.
    TCustomAction* Act(const char* Name) {
        auto* A = dynamic_cast<TCustomAction*>(Graph->ActionList->FindAction(QString::fromLatin1(Name)));
        EXPECT_NE(A, nullptr) << Name;
        return A;
    }
    // The factory as a click at (X, Y) with Tool calls it.
    TGraphObject* Make(Byte Tool, Integer X, Integer Y, TLayer*& Layer, bool& Extended) {
        // The factory takes the tool from the shared configuration, not from an argument, so the
        // tool stays selected after the call. Obj and Layer start as null, which makes whatever
        // comes back the factory's own answer, while Extended goes in with the caller's value
        // because some tools leave it alone. The caller owns the returned object.
        Config->SetSelMode(Tool);
        TGraphObject* Obj = nullptr;
        Layer = nullptr;
        CreateNewGraphObject(Pic, 0, X, Y, Layer, Obj, Extended);
        return Obj;
    }

    // This initializer runs when the fixture is constructed, before SetUp overwrites CatDir, so it
    // holds the value to restore.
    String SavedCatDir = CatDir;
    TDM_Actions* Actions = nullptr;
    TDM_Graph* Graph = nullptr;
    TGlobalDrawConfig* Config = nullptr;
    TForm* Form = nullptr;
    TDrawWnd* W = nullptr;
    TVectPicture* Pic = nullptr;
    TLayer* Pipes = nullptr;
};

// ---- the object factory ----

TEST_F(GraphToolsTest, EachCreationToolMakesItsObject) {
    struct TCase {
        Byte Tool;
        const char* Class;  // "" for none
        Byte Kind;
        bool Filled;
        // True where the factory must switch ortho mode off. Each run starts with it on, so a tool
        // that leaves it alone is told apart from one that clears it.
        bool OrtoOff;
        char Extended;  // 'T' set, 'F' cleared, 'u' unchanged
        bool OnBase;    // on the base layer instead of the active one
    };
    // Outline and filled variants are separate tool numbers for one class, such as 15 and 16 for
    // TRectangleObject, and the number comes back as ObjClass. The rows with an empty class name
    // are tools that create nothing, yet the factory still has to name a layer for them.
    const TCase Cases[] = {
        {1, "TPointObject", 1, false, false, 'u', false},
        {5, "TLineObject", 5, false, false, 'T', false},
        {10, "TTriangleObject", 10, false, true, 'T', false},
        {11, "TTriangleObject", 11, true, true, 'T', false},
        {15, "TRectangleObject", 15, false, true, 'T', false},
        {16, "TRectangleObject", 16, true, true, 'T', false},
        {20, "TPolyLineObject", 20, false, false, 'T', false},
        {21, "TPolyLineObject", 21, true, false, 'T', false},
        {22, "TPolyBezierObject", 22, false, false, 'T', false},
        {23, "TPolyBezierObject", 23, true, false, 'T', false},
        {25, "TArcObject", 25, false, true, 'T', false},
        {26, "TArcObject", 26, true, true, 'T', false},
        {30, "TArc2Object", 30, false, true, 'T', false},
        {31, "TArc2Object", 31, false, true, 'T', false},
        {35, "TArc2Object", 35, true, true, 'T', false},
        {36, "TArc2Object", 36, true, true, 'T', false},
        {40, "TEllipseObject", 40, false, true, 'T', false},
        {41, "TEllipseObject", 41, true, true, 'T', false},
        {45, "TTextObject", 45, false, false, 'u', false},
        {46, "TTextObject", 46, false, false, 'u', false},
        {47, "TTextObject", 47, true, false, 'u', false},
        {60, "TTextLabelObject", 60, false, true, 'T', false},
        {65, "TPictureObject", 65, false, false, 'u', false},
        {68, "TBlockObject", 68, false, true, 'F', false},
        {85, "TDimObject", 85, false, true, 'T', false},
        {86, "TDimObject", 86, false, true, 'T', false},
        {95, "TConnectionPointObject", 95, false, false, 'u', true},
        {96, "TInsertionPointObject", 96, false, false, 'u', true},
        {97, "TRelativeInsertionPointObject", 97, false, false, 'u', true},
        {98, "TMirrorHPointObject", 98, false, false, 'u', true},
        {99, "TMirrorVPointObject", 99, false, false, 'u', true},
        {100, "TRotatePointObject", 100, false, false, 'u', true},
        {114, "", 0, false, false, 'u', false},
        {55, "", 0, false, false, 'u', false},
        {112, "", 0, false, false, 'u', false},
    };
    // Each tool runs with Extended false and then true, since one start could not tell "unchanged"
    // from a fixed result. Tool 1 ('u') must return false and then true, tool 5 ('T') true both
    // times, and tool 68 ('F') false both times.
    for (const TCase& C : Cases)
        for (bool Start : {false, true}) {
            SCOPED_TRACE(std::to_string(C.Tool) + (Start ? " extended before" : ""));
            Config->Orto = true;
            bool Extended = Start;
            TLayer* Layer = nullptr;
            std::unique_ptr<TGraphObject> Obj(Make(C.Tool, 100, 200, Layer, Extended));
            EXPECT_EQ(Layer, C.OnBase ? Pic->BaseLayer : Pipes);
            EXPECT_EQ(Config->Orto, !C.OrtoOff);
            EXPECT_EQ(Extended, C.Extended == 'T' || (C.Extended == 'u' && Start));
            if (!*C.Class) {
                EXPECT_EQ(Obj, nullptr);
                continue;
            }
            ASSERT_NE(Obj, nullptr);
            EXPECT_EQ(Obj->ClassType()->ClassName().toStdString(), C.Class);
            EXPECT_EQ(Obj->ObjClass, C.Kind);
            // A picture is a special case in both of these checks: its fill is its own, and its
            // position may be shifted to fit its size, as the placement test below works out.
            if (C.Tool != 65) { EXPECT_EQ(Obj->Filled, C.Filled); }  // a picture keeps its own setting
            if (C.Tool != 65) { EXPECT_EQ(std::make_pair(Obj->X, Obj->Y), std::make_pair(100, 200)); }
            // The factory reports the layer through its reference argument but does not attach the
            // object to it. Adding it is the caller's step, which is why a unique_ptr can own the
            // object here.
            EXPECT_EQ(Obj->Layer, nullptr);
        }
    // The vertical half-ellipses.
    TLayer* Layer = nullptr;
    bool Extended = false;
    // The table compares only class, ObjClass and fill, so the orientation of a half-ellipse needs
    // this check of its own.
    std::unique_ptr<TGraphObject> A(Make(36, 0, 0, Layer, Extended));
    EXPECT_TRUE(static_cast<TArc2Object*>(A.get())->Vertical);
    // Without an active layer the base layer takes the object.
    Pic->SetActiveLayer(nullptr);
    std::unique_ptr<TGraphObject> L(Make(5, 0, 0, Layer, Extended));
    EXPECT_EQ(Layer, Pic->BaseLayer);
}

// Obj goes in non-null, with Layer null to say that no layer holds it. The factory must delete
// that object before it stores the new one, so the caller's old pointer is dead after the call. X
// equal to 3 shows that Obj now refers to the new line.
TEST_F(GraphToolsTest, AnObjectLeftWithoutLayerIsFreedFirst) {
    Config->SetSelMode(5);
    TGraphObject* Obj = new TLineObject(0, 0, 1, 1);
    TLayer* Layer = nullptr;
    bool Extended = false;
    CreateNewGraphObject(Pic, 0, 3, 4, Layer, Obj, Extended);  // the sanitizer reports the old one if it leaked
    ASSERT_NE(Obj, nullptr);
    EXPECT_EQ(Obj->X, 3);
    delete Obj;
}

TEST_F(GraphToolsTest, APictureIsPlacedInsideTheDrawingSpace) {
    // The factory takes a new picture's size from this shared default object, so the test sets the
    // size there. It is restored further down because other tests use the same object.
    auto* Default = dynamic_cast<TPictureObject*>(DrawState().DefaultInsertingObject);
    ASSERT_NE(Default, nullptr);
    const Integer SavedW = Default->dX, SavedH = Default->dY;
    Default->dX = 5000;
    Default->dY = 40000;
    TLayer* Layer = nullptr;
    bool Extended = false;
    std::unique_ptr<TGraphObject> Obj(Make(65, 15000, 100, Layer, Extended));
    auto* P = dynamic_cast<TPictureObject*>(Obj.get());
    ASSERT_NE(P, nullptr);
    // The limit is 32000 - 16000 = 16000. The right edge would be 15000 + 5000 = 20000, past the
    // limit, so X becomes 16000 - 5000 - 1 = 10999.
    EXPECT_EQ(P->X, 10999);  // 15000 + 5000 reaches 32000 - 16000
    EXPECT_EQ(P->dX, 5000);
    EXPECT_EQ(P->dY, 32000);  // capped
    // The height is capped before the position is worked out: from Y = 100 the far edge would be
    // 32100, so Y becomes 16000 - 32000 - 1 = -16001. With the uncapped 40000 the result would
    // differ.
    EXPECT_EQ(P->Y, 32000 - 16000 - 32000 - 1);
    // One short of the edge stays where it was clicked.
    std::unique_ptr<TGraphObject> Near(Make(65, 10999, 0, Layer, Extended));
    EXPECT_EQ(Near->X, 10999);
    // Reaching the limit already counts as too far: 11000 + 5000 is exactly 16000 and moves back
    // by one, while 10999 + 5000 = 15999 was left alone.
    std::unique_ptr<TGraphObject> At(Make(65, 11000, 0, Layer, Extended));
    EXPECT_EQ(At->X, 10999);
    Default->dX = SavedW;
    Default->dY = SavedH;
    // Without a default picture a new 100 x 100 one.
    DrawState().DefaultInsertingObject = nullptr;
    std::unique_ptr<TGraphObject> New(Make(65, 20, 30, Layer, Extended));
    DrawState().DefaultInsertingObject = Default;
    ASSERT_NE(dynamic_cast<TPictureObject*>(New.get()), nullptr);
    EXPECT_EQ(static_cast<TPictureObject*>(New.get())->dX, 100);
    EXPECT_EQ(New->X, 20);
}

TEST_F(GraphToolsTest, AFrozenLayerGetsNoObjectAndTheUserIsTold) {
    // The sink has to exist before the factory runs, so that the message is recorded and can be
    // counted instead of waiting for a user.
    TMessageBoxTestSink Boxes;
    Pipes->SetFrozen(true);
    TLayer* Layer = nullptr;
    bool Extended = false;
    EXPECT_EQ(Make(5, 0, 0, Layer, Extended), nullptr);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text,
              QStringLiteral("Obiekt graficzny 'Linia' nie może być umieszczany na zamrożonej warstwie 'Rury'."));
    // The drawing is unchanged (the object was freed: the sanitizer would report it).
    EXPECT_EQ(Pipes->Objects->Count(), 0);
    EXPECT_FALSE(Pic->Modified);
    // A thawed layer takes objects again.
    Pipes->SetFrozen(false);
    std::unique_ptr<TGraphObject> Obj(Make(5, 0, 0, Layer, Extended));
    EXPECT_NE(Obj, nullptr);
    // The count is still the one from the frozen attempt, so creating on the thawed layer raised
    // no message.
    EXPECT_EQ(Boxes.Count(), 1);
}

// ---- the actions ----

enum TRule { rDefault, rWindow, rWmf, rBitmap, rAlways, rPicture };

// One expected action. Name is the key Act() looks it up by, Rule selects the enable condition
// worked out in Want, and Tool decides whether the command is also executed in the table test.
struct TActionCase {
    const char* Name;
    const char* Caption;
    const char* Category;
    int Help;
    TRule Rule;
    int Tool;  // the tool after the command; -1: not a tool command
};

TEST_F(GraphToolsTest, EveryActionEnablesByItsRuleAndRunsItsCommand) {
    const TActionCase Cases[] = {
        {"act_DrawCrop", "Przycinanie", "Draw", 0, rDefault, smSelect},
        {"act_DrawSelect", "Wskazywanie obiektów", "Draw", 8000, rWindow, smSelect},
        {"act_DrawPoint", "Punkt", "Draw", 8010, rDefault, 1},
        {"act_DrawLine", "Linia", "Draw", 8010, rDefault, 5},
        {"act_DrawTriangle", "Trójkąt", "Draw", 8010, rDefault, 10},
        {"act_DrawRect", "Prostokąt", "Draw", 8010, rDefault, 15},
        {"act_DrawPolyLine", "Łamana", "Draw", 8010, rDefault, 20},
        {"act_DrawPolyBezier", "Krzywa", "Draw", 8010, rDefault, 22},
        {"act_DrawArc", "Łuk", "Draw", 8010, rDefault, 25},
        {"act_DrawArc2", "Pół elipsy", "Draw", 8010, rDefault, 31},
        {"act_DrawEllipse", "Okrąg lub elipsa", "Draw", 8010, rDefault, 40},
        {"act_DrawText", "Tekst", "Draw", 8010, rDefault, 45},
        {"act_DrawTextlabel", "Etykieta tekstowa", "Draw", 8010, rDefault, 60},
        {"act_DrawCutObject", "Przetnij", "Draw", 8030, rDefault, smCut},
        {"act_DrawGlueObject", "Sklej", "Draw", 8040, rDefault, smGlue},
        {"act_DrawInsertPicture", "Wstaw rysunek", "Draw", 8050, rDefault, -1},
        {"act_DrawInsertBlock", "Wstaw blok", "Draw", 0, rDefault, -1},
        {"act_DrawFilePicture", "Z pliku", "Draw", 8060, rDefault, -1},
        {"act_DrawCipboardWMFPicture", "Ze schowka WMF", "Draw", 8080, rWmf, -1},
        {"act_DrawCipboardEMFPicture", "Ze schowka EMF", "Draw", 8090, rWmf, -1},
        {"act_DrawCipboardTIFPicture", "Ze schowka TIF", "Draw", 8100, rBitmap, -1},
        {"act_FileSaveDXF", "Zachowaj w pliku &DXF lub DWG", "File", 1150, rAlways, -1},
        {"act_FileSaveEMF", "Zachowaj w pliku &EMF lub WMF", "File", 1160, rPicture, -1},
        {"act_FileCopyEMFToClipboard", "Kopiuj do schowka Windows", "File", 1170, rPicture, -1},
    };
    // Together with the lookup by name in each row, the equal count keeps the table complete: an
    // action added to the module without a row here fails the test.
    ASSERT_EQ(Graph->ActionList->ActionCount(), Integer(std::size(Cases)));
    EXPECT_TRUE(Graph->act_DrawSelect->Checked());  // the select tool is on at start
    TBitmap Bitmap;
    Bitmap.SetSize(4, 4);
    TMetafile Metafile;
    {
        // The inner block destroys the canvas before the metafile is used. As in the VCL, the
        // recorded drawing is handed to the metafile when its canvas is destroyed.
        TMetafileCanvas Canvas(&Metafile, nullptr);
        Canvas.Rectangle(0, 0, 10, 10);
    }
    for (const TActionCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TCustomAction* A = Act(C.Name);
        ASSERT_NE(A, nullptr);
        EXPECT_EQ(A->Caption(), QString::fromUtf8(C.Caption));
        EXPECT_EQ(A->Category(), QString::fromLatin1(C.Category));
        EXPECT_EQ(A->HelpContext(), C.Help);
        // The hint must begin with the caption as the user reads it, without the accelerator mark:
        // "Zachowaj w pliku &DXF lub DWG" is compared as "Zachowaj w pliku DXF lub DWG".
        EXPECT_TRUE(A->Hint().startsWith(A->Caption().remove(QLatin1Char('&')))) << A->Hint().toStdString();

        // The states the rule is tried in: no window, a read-only window, an editable one, and the
        // clipboard without and with the picture the command needs.
        struct TState {
            bool Window, ReadOnly;
            int Clip;  // 0 empty, 1 bitmap, 2 metafile
        };
        // Puts the shared window and clipboard into state S, then calls Update so that the action
        // works out its enabled state afresh. The clipboard is emptied each time, or a picture
        // from the previous state would still count.
        auto Enabled = [&](const TState& S) {
            Config->SetActiveWindow(S.Window ? W : nullptr);
            W->SetReadOnly(S.ReadOnly);
            Clipboard()->Clear();
            if (S.Clip == 1) Clipboard()->Assign(&Bitmap);
            if (S.Clip == 2) Clipboard()->Assign(&Metafile);
            A->Update();
            return A->Enabled();
        };
        // States the rules independently of the module. For example, rWmf with an editable window
        // and a bitmap on the clipboard gives false, as only a metafile will do. rPicture needs
        // just a window, because W shows Pic throughout, and so holds for a read-only one too.
        auto Want = [&](const TState& S) {
            const bool Editable = S.Window && !S.ReadOnly;
            switch (C.Rule) {
            case rDefault: return Editable;
            case rWindow: return S.Window;
            case rWmf: return Editable && S.Clip == 2;
            case rBitmap: return Editable && S.Clip == 1;
            case rAlways: return true;
            case rPicture: return S.Window;
            }
            return false;
        };
        for (const TState& S : {TState{false, false, 0}, TState{true, true, 0}, TState{true, false, 0},
                                TState{true, false, 1}, TState{true, false, 2}})
            EXPECT_EQ(Enabled(S), Want(S)) << "window " << S.Window << " read-only " << S.ReadOnly << " clipboard " << S.Clip;
        // The last state left a metafile on the clipboard. The command below, and the next row,
        // need an editable active window and an empty clipboard.
        W->SetReadOnly(false);
        Config->SetActiveWindow(W);
        Clipboard()->Clear();
        if (C.Tool < 0) continue;
        // A tool command: the tool, no inserting object; creation tools pick nothing.
        Config->SetSelMode(smSelect);
        // All kinds are switched on first, so an empty set afterwards can only be the command's
        // doing.
        DrawState().PickKinds.set();
        ASSERT_TRUE(A->Execute());
        EXPECT_EQ(Config->SelMode, C.Tool);
        EXPECT_EQ(GetInsertingObject(), nullptr);
        // The comparison works in both directions: a tool numbered below smSelect must leave
        // nothing pickable, and any other tool must leave at least one kind.
        EXPECT_EQ(DrawState().PickKinds.none(), C.Tool < smSelect);
        // Crop and select both end in smSelect, so only this flag tells them apart. It is cleared
        // after each row so that one command's crop mode is not seen by the next.
        EXPECT_EQ(Config->CropSelMode, std::string(C.Name) == "act_DrawCrop");
        Config->CropSelMode = false;
    }
}

TEST_F(GraphToolsTest, AToolWithVariantsTakesTheChosenOne) {
    auto* A = dynamic_cast<TLookUpAction*>(Act("act_DrawRect"));
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->LookUp(), Graph->SLUp_Rectangle);
    EXPECT_EQ(A->Hint(), QStringLiteral("Prostokąt|Rysowanie prostokątów."));
    // The 16 passed as the item's type becomes the tool on Execute, in place of the 15 that the
    // same action gives in the table above.
    A->ApplyItem(QStringLiteral("Prostokąt wypełniony"), QStringLiteral("Prostokąt wypełniony"), String(), 16, nullptr);
    ASSERT_TRUE(A->Execute());
    EXPECT_EQ(Config->SelMode, 16);
    // A click then makes a filled rectangle on the active layer.
    TLayer* Layer = nullptr;
    bool Extended = false;
    TGraphObject* Obj = nullptr;
    // The factory is called directly, not through Make, because Make would set the tool itself and
    // hide whether the action had chosen it.
    CreateNewGraphObject(Pic, 0, 0, 0, Layer, Obj, Extended);
    std::unique_ptr<TGraphObject> Own(Obj);
    ASSERT_NE(Obj, nullptr);
    EXPECT_EQ(Obj->ObjClass, 16);
}

TEST_F(GraphToolsTest, PictureCommandsInsertFromTheClipboardOrEndTheTool) {
    // A bitmap on the clipboard becomes the inserted picture.
    TBitmap Bitmap;
    Bitmap.SetSize(8, 6);
    Clipboard()->Assign(&Bitmap);
    Config->SetSelMode(5);
    ASSERT_TRUE(Act("act_DrawCipboardTIFPicture")->Execute());
    EXPECT_EQ(Config->SelMode, okPicture);
    // The pasted bitmap goes into the shared default picture, and that very object becomes the
    // inserting object, so identity is compared here.
    EXPECT_EQ(GetInsertingObject(), DrawState().DefaultInsertingObject);
    EXPECT_EQ(DrawState().ToolCursorId, 12);
    EXPECT_TRUE(DrawState().PickKinds.none());
    // Nothing of that kind on the clipboard (the command run past its enable rule): the tool ends, no
    // inserting object stays.
    Clipboard()->Clear();
    // With an empty clipboard the enable rule would switch this action off, so the handler is
    // called directly to reach its failure path. It must return to the select tool and not leave
    // the picture of the previous command waiting to be inserted.
    Graph->act_DrawCipboardWMFPictureExecute(Act("act_DrawCipboardWMFPicture"));
    EXPECT_EQ(Config->SelMode, smSelect);
    EXPECT_EQ(GetInsertingObject(), nullptr);
    // A cancelled file dialog too.
    TFileDialogTestSink Dialogs;
    Dialogs.QueueCancel();
    Config->SetSelMode(5);
    ASSERT_TRUE(Act("act_DrawFilePicture")->Execute());
    // One dialog was asked for, so the return to the select tool comes from the cancelled choice
    // and not from the command stopping earlier.
    EXPECT_EQ(Dialogs.Count(), 1);
    EXPECT_EQ(Config->SelMode, smSelect);
}

TEST_F(GraphToolsTest, BlockInsertionTakesTheChosenBlockOfTheBoundCatalogue) {
    auto* A = dynamic_cast<TLookUpAction*>(Act("act_DrawInsertBlock"));
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->DefaultItemType, -1);
    EXPECT_TRUE(A->StaticGlyph && A->StaticHint);
    // Nothing bound: the tool stays.
    Config->SetSelMode(5);
    ASSERT_TRUE(A->Execute());
    EXPECT_EQ(Config->SelMode, 5);
    EXPECT_EQ(GetInsertingObject(), nullptr);
    // A catalogue lookup over a catalogue with the block.
    TCat Cat(nullptr);
    auto* B = new TBlock();
    B->SetSymbol(QStringLiteral("ZAW"));
    Cat.AddItem(B);
    TCatLookUp Blocks(nullptr);
    Blocks.SetCat(&Cat);
    A->SetLookUp(&Blocks);
    // A block is chosen by its symbol. The type is -1 because, unlike a rectangle variant, the
    // item carries no tool number; the command sets okBlockObject itself.
    A->ApplyItem(QStringLiteral("ZAW"), QStringLiteral("ZAW"), String(), -1, nullptr);
    ASSERT_TRUE(A->Execute());
    EXPECT_EQ(Config->SelMode, okBlockObject);
    auto* Ins = dynamic_cast<TBlockObject*>(GetInsertingObject());
    ASSERT_NE(Ins, nullptr);
    EXPECT_EQ(Ins->BlockSymbol, QStringLiteral("ZAW"));
    EXPECT_EQ(Ins->Block, B->GetMirrorVariant(false, false));
    EXPECT_TRUE(DrawState().PickKinds.none());
    // A click inserts a copy of it there.
    Config->Orto = true;
    // Ortho mode and Extended both start as true so that their clearing shows, in line with the
    // table row for tool 68.
    TLayer* Layer = nullptr;
    bool Extended = true;
    TGraphObject* Obj = nullptr;
    CreateNewGraphObject(Pic, 0, 40, 50, Layer, Obj, Extended);
    std::unique_ptr<TGraphObject> Own(Obj);
    auto* Copy = dynamic_cast<TBlockObject*>(Obj);
    ASSERT_NE(Copy, nullptr);
    EXPECT_NE(Copy, Ins);
    EXPECT_EQ(Copy->BlockSymbol, QStringLiteral("ZAW"));
    EXPECT_EQ(std::make_pair(Copy->X, Copy->Y), std::make_pair(40, 50));
    EXPECT_FALSE(Extended);
    EXPECT_FALSE(Config->Orto);
    // The inserting object refers to a block of the local catalogue, and the action to the local
    // lookup. Both links are cut here because those locals are destroyed at the end of the test,
    // before TearDown runs.
    SetInsertingObject(nullptr);
    A->SetLookUp(nullptr);
}

TVectPicture* Exported = nullptr;
String ExportedName;
// Takes the place of the DXF/DWG exporter: it keeps the drawing and file name it was given and
// reports success without writing a file.
TSaveResult RecordExport(TVectPicture* P, bool, String& FileName, bool) {
    Exported = P;
    ExportedName = FileName;
    return TSaveResult::Done();
}

TEST_F(GraphToolsTest, ExportCommandsWriteTheCurrentDrawing) {
    Pipes->AddObject(new TLineObject(0, 0, 100, 50));
    QTemporaryDir Dir;
    TFileDialogTestSink Dialogs;
    // EMF: the file the user chose.
    const String Emf = Dir.filePath(QStringLiteral("plan.emf"));
    Dialogs.QueueChoice(Emf);
    ASSERT_TRUE(Act("act_FileSaveEMF")->Execute());
    EXPECT_TRUE(QFile::exists(Emf));
    EXPECT_EQ(DrawState().LastEMFWMFFileName, Emf);
    // DXF/DWG through the exchange module.
    const TDxfDwgExport Saved = ExportPictureToDxfDwg;
    ExportPictureToDxfDwg = RecordExport;
    const String Dxf = Dir.filePath(QStringLiteral("plan.dxf"));
    Dialogs.QueueChoice(Dxf);
    ASSERT_TRUE(Act("act_FileSaveDXF")->Execute());
    EXPECT_EQ(Exported, Pic);
    EXPECT_EQ(ExportedName, Dxf);
    // Cancelled: nothing.
    Exported = nullptr;
    Dialogs.QueueCancel();
    ASSERT_TRUE(Act("act_FileSaveDXF")->Execute());
    EXPECT_EQ(Exported, nullptr);
    // Without a drawing no dialog.
    Config->SetActiveWindow(nullptr);
    // The DXF action stays enabled without a window (rAlways), so the command itself has to notice
    // that there is no drawing. An unchanged dialog count shows that it stopped before asking for
    // a file.
    const int Asked = Dialogs.Count();
    ASSERT_TRUE(Act("act_FileSaveDXF")->Execute());
    EXPECT_EQ(Dialogs.Count(), Asked);
    ExportPictureToDxfDwg = Saved;
    // The clipboard copy.
    Config->SetActiveWindow(W);
    // Emptied first, so the metafile format found afterwards can only have come from the copy
    // command.
    Clipboard()->Clear();
    ASSERT_TRUE(Act("act_FileCopyEMFToClipboard")->Execute());
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
}

}  // namespace
