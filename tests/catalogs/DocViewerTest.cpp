// The document viewer in its documentation pane: the tree of document entries, the documents shown
// through the reader control on the sample PDFs, the reader pool, documents that go to the shell, the
// settings and full screen.
#include "TestSkips.h"
#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/documents/DMDocItem.h"
#include "catalogs/documents/DocItemsPane.h"

#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "catalog/CatItems.h"
#include "catalog/DocItems.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/graphics/ScreenInfo.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Shell.h"
#include "platform/windows/TestServices.h"
#include "server/ServerPaths.h"
#include "SampleCatalogs.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

namespace {

// The sample documentation folder, made once per run by the generator.
const QString& SampleDocDir() {
    // Both statics live until the process ends, so the folder stays on disk for all tests of the
    // run. Files that one test writes there are visible to the later ones.
    static QTemporaryDir Dir;
    static const QString Path = [] {
        const QString Sample = MakeSampleCatalogs(Dir);
        // An empty result stays empty. With the subfolder appended it would look like a path, and
        // the check in SetUp could not notice that the samples were not made.
        return Sample.isEmpty() ? Sample : Sample + QStringLiteral("Documentation/");
    }();
    return Path;
}

// Builds one document entry from literals, read as UTF-8 because the captions are Polish. The
// defaults describe a visible level-0 entry with no file, page, destination or caption type. The
// pointer is raw and nothing here deletes it: callers pass it straight to a collection's Insert.
TDocItem* Entry(const char* Caption, const char* File = "", Integer Level = 0, const char* Pages = "",
                const char* Dest = "", Integer CaptionTyp = EmptyInt, bool Visible = true) {
    auto* E = new TDocItem;
    E->Caption = QString::fromUtf8(Caption);
    E->SetFileName(QString::fromUtf8(File));
    E->Level = Level;
    E->SetPages(QString::fromUtf8(Pages));
    E->SetDestination(QString::fromUtf8(Dest));
    E->CaptionTyp = CaptionTyp;
    E->VisibleForUser = Visible;
    return E;
}

// Puts the entries into a collection in the order given, which matters because a node's parent and
// folder image depend on its neighbours. SetDocItems receives only the raw pointer, so a test
// keeps the returned owner while it works with the tree.
std::unique_ptr<TDocItemsCollection> List(std::initializer_list<TDocItem*> Entries) {
    auto L = std::make_unique<TDocItemsCollection>();
    for (TDocItem* E : Entries) L->Insert(E);
    return L;
}

// One tree node flattened to what the tests compare, so a whole tree can be checked against a
// literal list of rows.
struct TTreeRow {
    int Depth;
    String Text;
    Integer Image;
};

// Gives each test a manual clock, fresh settings, the sample documentation folder and a visible
// form to hold panes. A test makes a pane, hands it a list, lets the timers run with Settle and
// then looks at the viewer. Requests to the shell are collected in Shell, so a test can tell which
// documents left the viewer and in what order.
class DocViewer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(SampleDocDir().isEmpty());
        // The clock becomes manual before any pane exists, so the viewer's timers follow
        // AdvanceClock and not real time.
        UseManualClock();
        CreateSettingsStores();
        DocDir = SampleDocDir();
        // This flag is shared by the whole process and one test makes the viewer turn it off, so
        // it is set here and again in TearDown.
        PdfViewingEnabled = true;
        // The address is recorded as text, with the scheme the viewer gave it, which lets the
        // tests compare the exact form that is sent out.
        SetShellHook([this](const TShellRequest& R) {
            Shell.push_back(R.Url.toString());
            return true;
        });
        DocItems = Create<TDM_DocItem>(nullptr);
        Form = new TForm(Application, TForm::TCreateNew{});
        Form->SetBounds(0, 0, 800, 500);
        Form->Show();
    }
    // The form goes first and takes the panes it owns with it, then the pooled readers are freed,
    // so the next test starts with an empty pool. The reader factory and the look-up hook are
    // process-wide too; the hook's lambdas refer to locals of the test that set them and must not
    // stay installed.
    void TearDown() override {
        delete Form;
        FreePDFViewers();
        SetReaderFactory({});
        CatItemHooks().FindDocItem = nullptr;
        delete DocItems;
        SetShellHook({});
        DocDir.clear();
        PdfViewingEnabled = true;
        Pump();
        ResetTestServices();
    }
    static void Pump() { Application->ProcessMessages(); }
    // The retry timer, then the update timer.
    static void Settle() {
        // Three steps of 450 with the messages handled after each, so that a timer started while
        // one step is handled can still run out in a later step.
        for (int I = 0; I < 3; ++I) {
            AdvanceClock(450);
            Pump();
        }
    }
    // The form owns the pane whichever parent is given, so a pane placed in another panel is still
    // freed with the form. Messages are pumped before returning, so the pane has been shown when
    // the test gets it.
    TF_DocItems* NewPane(TWinControl* Parent = nullptr) {
        auto* Pane = Create<TF_DocItems>(Form);
        Pane->SetParent(Parent ? Parent : Form);
        Pane->SetBounds(0, 0, 700, 450);
        Pane->Show();
        Pump();
        return Pane;
    }
    // Items() is indexed through the whole tree, parents before their children, so the rows come
    // out in reading order and Depth alone carries the nesting.
    static std::vector<TTreeRow> Rows(TF_DocPDFViewer* V) {
        std::vector<TTreeRow> R;
        TTreeNodes* N = V->PdfTreeView->Items();
        for (int I = 0; I < N->Count(); ++I)
            R.push_back({N->Item(I)->Level(), N->Item(I)->Text(), N->Item(I)->ImageIndex()});
        return R;
    }
    // Picks the first node with this caption, so captions in a list should differ when a later one
    // is meant. An unknown caption is recorded as a failure without stopping the test. Settle runs
    // before returning, so the document's load is finished when the caller checks it.
    static void Choose(TF_DocPDFViewer* V, const char* Caption) {
        TTreeNodes* N = V->PdfTreeView->Items();
        for (int I = 0; I < N->Count(); ++I)
            if (N->Item(I)->Text() == QString::fromUtf8(Caption)) {
                // As a click picks it: the selection, then the click.
                V->PdfTreeView->SetSelected(N->Item(I));
                V->PdfTreeViewClick(V->PdfTreeView);
                Settle();
                return;
            }
        ADD_FAILURE() << "no node " << Caption;
    }
    TDM_DocItem* DocItems = nullptr;
    TForm* Form = nullptr;
    std::vector<QString> Shell;
};

// Lets googletest compare whole vectors of rows in one expectation.
bool operator==(const TTreeRow& A, const TTreeRow& B) { return A.Depth == B.Depth && A.Text == B.Text && A.Image == B.Image; }
// Found by googletest through argument-dependent lookup, so a failed comparison prints depth, text
// and image instead of raw bytes.
void PrintTo(const TTreeRow& R, std::ostream* O) { *O << R.Depth << " " << R.Text.toStdString() << " " << R.Image; }

}  // namespace

// Eight entries give six nodes, as the hidden one and the one without caption or caption type drop
// out. An entry whose successor is deeper gets folder image 0, a plain document 2, and caption
// type 3 gives 4. "Katalog" and "Dział" show 1 because they have children and were expanded;
// "Zdjęcia" stays at 0 because it has none.
TEST_F(DocViewer, TreeNestsByLevelGivesFolderAndTypeImagesAndSkipsHiddenEntries) {
    auto L = List({Entry("Katalog", "", 0),                      // a folder: the next one is deeper
                   Entry("Dział", "d.pdf", 1),
                   Entry("", "c.pdf", 2, "", "", 3),             // the caption of type 3, its image 4
                   Entry("", "pusty.pdf", 0),                    // no caption: no node
                   Entry("Ukryty", "u.pdf", 0, "", "", EmptyInt, false),
                   Entry("Zdjęcia", "", 0),                      // a folder by the rule, though nothing lands in it
                   Entry("Głęboki", "g.pdf", 2),                 // attaches to the last level-1 node, still "Dział"
                   Entry("Za głęboki", "z.pdf", 100)});          // past the node table: kept at its last place
    TF_DocItems* Pane = NewPane();
    ASSERT_NE(Pane->Viewer(), nullptr);
    TF_DocPDFViewer* V = Pane->Viewer();
    Pane->SetDocItems(L.get());
    // Expanding raised the folder images by one (the tree expands everything by default).
    EXPECT_EQ(Rows(V), (std::vector<TTreeRow>{{0, "Katalog", 1},
                                              {1, "Dział", 1},
                                              {2, "Cennik", 4},
                                              {2, "Głęboki", 0},  // "deeper" than the next entry by the rule
                                              {0, "Zdjęcia", 0},
                                              {0, "Za głęboki", 2}}));
    // Collapsing lowers it again; a document's image stays.
    V->PdfTreeView->Items()->Item(0)->Collapse(false);
    EXPECT_EQ(V->PdfTreeView->Items()->Item(0)->ImageIndex(), 0);
    V->PdfTreeView->Items()->Item(0)->Expand(false);
    EXPECT_EQ(V->PdfTreeView->Items()->Item(0)->ImageIndex(), 1);

    // A level-2 entry with no level-1 node before it is a root node.
    auto L2 = List({Entry("Zero", "a.pdf", 0), Entry("Dwa", "b.pdf", 2)});
    // A new list replaces the old rows. "Zero" has a deeper successor and so gets the folder
    // image, but "Dwa" does not land under it, so nothing expands and the image stays 0.
    Pane->SetDocItems(L2.get());
    EXPECT_EQ(Rows(V), (std::vector<TTreeRow>{{0, "Zero", 0}, {0, "Dwa", 2}}));
}

// The outer "<A>" is depth 1 and gives "Dok A", its "<B>" is depth 2 and gives "Dok B", and so on.
// Depth 20 gives the tenth "Dok B", whose "<A>" would be depth 21 and is refused. Twenty nodes and
// the entry after the chain make 21 rows.
TEST_F(DocViewer, ReferencesToDocumentationItemsNestTwentyDeepThenStopWithAMessage) {
    // Two documentation items that refer to each other.
    std::map<String, std::unique_ptr<TCatDocViewerItem>> Items;
    for (const char* Sym : {"A", "B"}) {
        auto Item = std::make_unique<TCatDocViewerItem>();
        Item->SetSymbol(QString::fromLatin1(Sym));
        Items[QString::fromLatin1(Sym)] = std::move(Item);
    }
    Items["A"]->GetDocItems()->Insert(Entry("Dok A", "a.pdf", 0));
    Items["A"]->GetDocItems()->Insert(Entry("<B>", "", 1));
    Items["B"]->GetDocItems()->Insert(Entry("Dok B", "b.pdf", 0));
    Items["B"]->GetDocItems()->Insert(Entry("<A>", "", 0));
    Items["B"]->GetDocItems()->Insert(Entry("<BRAK>", "", 0));  // names nothing: no node
    // Returns null for an unknown symbol, which is how "<BRAK>" comes to name nothing. The items
    // stay owned by the map; the viewer gets a plain pointer.
    CatItemHooks().FindDocItem = [&](const String& S) -> TCatItem* {
        auto It = Items.find(S);
        return It == Items.end() ? nullptr : It->second.get();
    };
    auto L = List({Entry("<A>", "", 0), Entry("Po odwołaniach", "p.pdf", 0)});
    // The sink must exist before SetDocItems, because the message appears while the tree is being
    // built.
    TMessageBoxTestSink Boxes;
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    const std::vector<TTreeRow> Got = Rows(Pane->Viewer());
    // Depths 1 to 20 gave one node each; each "<B>" is one level deeper than its "Dok A".
    ASSERT_EQ(Got.size(), 21u);
    EXPECT_EQ(Got[0].Text, "Dok A");
    EXPECT_EQ(Got[1].Text, "Dok B");
    EXPECT_EQ(Got[1].Depth, 1);
    // Only "<B>" carries level 1; "<A>" inside B has level 0 and adds nothing. Ten passes through
    // "<B>" therefore put row 19 at depth 10, although it is the twentieth reference.
    EXPECT_EQ(Got[19].Depth, 10);
    // The outer list goes on at its own level after the chain, so the nesting inside the
    // references does not leak into the entries that follow.
    EXPECT_EQ(Got[20], (TTreeRow{0, "Po odwołaniach", 2}));
    // The unresolved "<BRAK>" entries add no message; the only one is for the nesting limit.
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains("Zbyt wiele zagnieżdżonych odwołań")) << Boxes.Last().Text.toStdString();
    EXPECT_TRUE(Boxes.Last().Text.contains("Element <A> nie zostanie"));  // the reference at depth 21
}

TEST_F(DocViewer, DocumentsOpenAtTheirPageOrNamedDestinationAndBadFilesLeaveTheViewerUsable) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    // The file starts with a PDF header but holds no objects, so it exists and looks like a PDF
    // from its first line, yet cannot be opened.
    QFile Damaged(SampleDocDir() + QStringLiteral("uszkodzony.pdf"));
    ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
    Damaged.write("%PDF-1.4\nthis is no document\n");
    Damaged.close();
    auto L = List({Entry("Wstęp", "poradnik.pdf", 0, "1"),
                   Entry("Dobór grzejników", "poradnik.pdf", 1, "12-30"),
                   Entry("Nastawy zaworów", "poradnik.pdf", 1, "", "nastawy"),
                   Entry("Od końca", "poradnik.pdf", 1, "-5"),
                   Entry("Brak pliku", "nie_ma.pdf", 0),
                   Entry("Uszkodzony", "uszkodzony.pdf", 0),
                   Entry("Karta", "calora_cz.pdf", 0, "3")});
    TF_DocItems* Pane = NewPane();
    TF_DocPDFViewer* V = Pane->Viewer();
    Pane->SetDocItems(L.get());
    Settle();
    // The first entry with a file, at its page.
    ASSERT_NE(V->Reader(), nullptr);
    EXPECT_EQ(V->CurrentFile(), SampleDocDir() + "poradnik.pdf");
    EXPECT_EQ(V->Reader()->CurrentPage(), 1);
    EXPECT_EQ(V->Reader()->PageText(), "Strona 1 z 40");
    EXPECT_TRUE(V->Reader()->Visible());

    // The order of the cases matters. "Od końca" expects page 25 only because "Nastawy zaworów"
    // left the same file there. "Karta" and "Wstęp" each follow a file that failed, which shows
    // that the viewer still opens documents afterwards.
    struct TCase {
        const char* Caption;
        Integer Page;  // 0: no document shown
    } Cases[] = {
        {"Dobór grzejników", 12},
        {"Nastawy zaworów", 25},  // the named destination's page
        {"Od końca", 25},         // a negative start page sets none
        {"Brak pliku", 0},
        {"Karta", 3},
        {"Uszkodzony", 0},
        {"Wstęp", 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Caption);
        Choose(V, C.Caption);
        // A bad file must not switch viewing off; that is kept for a reader control that cannot be
        // made.
        EXPECT_TRUE(PdfViewingEnabled);
        // Exactly one of the message and the reader is visible: the message for page 0, the reader
        // for any other.
        EXPECT_EQ(V->L_NoDocMsg->Visible(), C.Page == 0);
        EXPECT_EQ(V->Reader()->Visible(), C.Page != 0);
        if (C.Page) {
            EXPECT_EQ(V->Reader()->CurrentPage(), C.Page);
            EXPECT_EQ(V->Reader()->ScrollTop(), 0);  // the top of the page
        }
    }
    // PDF entries never reach the shell, not even the missing and the damaged one.
    EXPECT_TRUE(Shell.empty());

    // Quick moves through the tree load only the last choice.
    TTreeNodes* N = V->PdfTreeView->Items();
    // The selection alone is set here, without a click. The clock moves by 50 only, less than one
    // step of Settle, before the selection moves on to row 6, "Karta", whose file and page must be
    // the ones that stay.
    V->PdfTreeView->SetSelected(N->Item(1));
    AdvanceClock(50);
    Pump();
    V->PdfTreeView->SetSelected(N->Item(6));
    Settle();
    EXPECT_EQ(V->CurrentFile(), SampleDocDir() + "calora_cz.pdf");
    EXPECT_EQ(V->Reader()->CurrentPage(), 3);
    EXPECT_EQ(V->LastCaptionTyp(), EmptyInt);
}

TEST_F(DocViewer, ReaderPageRendersTheDocumentFittedToItsWidth) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    auto L = List({Entry("Karta", "calora_cz.pdf", 0, "2")});
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    Settle();
    TPDF* R = Pane->Viewer()->Reader();
    ASSERT_NE(R, nullptr);
    const TRect Page = R->PageRect();
    EXPECT_EQ(Page.Left, TPDF::Margin);
    // The page fills the client width except for one margin on each side.
    EXPECT_EQ(Page.Width(), R->ClientWidth() - 2 * TPDF::Margin);
    // A4: the height follows the width.
    EXPECT_NEAR(Page.Height(), Page.Width() * 842.0 / 595.0, 1.0);
    // Page 2's band is green (0.10, 0.60, 0.15) 82..142 points from the top.
    const QImage Image = R->Document().RenderPage(2, 72.0 * Page.Width() / 595.0);
    // 110 points from the top lies well inside the band. Page.Width() / 595 is the number of
    // pixels per point, so a page 595 pixels wide would be sampled at row 110.
    const int Y = int(Page.Width() * 110.0 / 595.0);
    const QColor Band = Image.pixelColor(Image.width() / 2, Y);
    // The expected values are the band's fractions times 255: 0.10 gives about 26, 0.60 gives 153
    // and 0.15 about 38. The tolerance of 8 leaves room for rounding and colour handling in the
    // renderer.
    EXPECT_NEAR(Band.red(), 26, 8);
    EXPECT_NEAR(Band.green(), 153, 8);
    EXPECT_NEAR(Band.blue(), 38, 8);
}

TEST_F(DocViewer, OtherDocumentsAndAddressesGoToTheShellOnlyWhenChosen) {
    // An empty file is enough, since its content is not shown here, but it has to exist: a missing
    // document is refused instead of being passed on.
    QFile Sheet(SampleDocDir() + QStringLiteral("dobor.xls"));
    ASSERT_TRUE(Sheet.open(QIODevice::WriteOnly));
    Sheet.close();
    auto L = List({Entry("Arkusz", "dobor.xls", 0), Entry("Strona", "www.calora.pl", 0),
                   Entry("Poczta", "biuro@calora.pl", 0), Entry("Adres", "https://valtec.example/karta", 0)});
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    Settle();
    EXPECT_TRUE(Shell.empty());  // the initial document opens nothing outside
    for (const char* C : {"Arkusz", "Strona", "Poczta", "Adres"}) Choose(Pane->Viewer(), C);
    // The size is asserted first because the lines below index into Shell. They show the
    // rewriting: a bare web name gets the http scheme, a mail address gets mailto, and a full
    // address goes out unchanged.
    ASSERT_EQ(Shell.size(), 4u);
    EXPECT_EQ(Shell[0], QUrl::fromLocalFile(SampleDocDir() + "dobor.xls").toString());
    EXPECT_EQ(Shell[1], "http://www.calora.pl");
    EXPECT_EQ(Shell[2], "mailto:biuro@calora.pl");
    EXPECT_EQ(Shell[3], "https://valtec.example/karta");
}

// Fills the pool with one pane per reader, then opens one more. Readers move between viewers and
// are not created anew, so the test follows the control pointers to see who holds which.
TEST_F(DocViewer, AFifthViewerTakesTheReaderAttachedLongestAgo) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    auto L = List({Entry("Karta", "calora_cz.pdf", 0, "3")});
    std::vector<TF_DocItems*> Panes;
    for (int I = 0; I < ReaderPoolSize; ++I) {
        Panes.push_back(NewPane());
        Panes.back()->SetDocItems(L.get());
        // Each pane is settled before the next is made, so the readers are attached in pane order
        // and Panes[0] holds the oldest.
        Settle();
        ASSERT_NE(Panes.back()->Viewer()->Reader(), nullptr);
    }
    EXPECT_NE(Panes[0]->Viewer()->Reader(), Panes[1]->Viewer()->Reader());
    // Remembered before the next pane is made, because Panes[0] reports no reader once it has been
    // taken away.
    TPDF* First = Panes[0]->Viewer()->Reader();
    TF_DocItems* Fifth = NewPane();
    Fifth->SetDocItems(L.get());
    Settle();
    EXPECT_EQ(Fifth->Viewer()->Reader(), First);
    EXPECT_EQ(First->Parent(), Fifth->Viewer()->P_Pdf);
    EXPECT_EQ(First->CurrentPage(), 3);
    // The first viewer lost its control; it takes one again (the one now attached longest ago) when a
    // document is picked there, not by itself.
    EXPECT_EQ(Panes[0]->Viewer()->Reader(), nullptr);
    // Time passes once more to show that no timer makes the first viewer take a reader back.
    Settle();
    EXPECT_EQ(Panes[0]->Viewer()->Reader(), nullptr);
    // The first reader has just been attached to the fifth viewer and counts as new, so the one in
    // Panes[1] is now the oldest and is the next to move.
    TPDF* Second = Panes[1]->Viewer()->Reader();
    Choose(Panes[0]->Viewer(), "Karta");
    EXPECT_EQ(Panes[0]->Viewer()->Reader(), Second);
    EXPECT_EQ(Second->CurrentPage(), 3);
    EXPECT_EQ(Panes[1]->Viewer()->Reader(), nullptr);
    // Moving readers leaves every slot filled. The count below relies on this when it dereferences
    // each slot.
    for (int Slot = 0; Slot < ReaderPoolSize; ++Slot) EXPECT_NE(PooledReader(Slot), nullptr);

    // A closed pane gives its control back; a new viewer takes that free one.
    FreeObject(Panes[2]);
    int Free = 0;
    for (int Slot = 0; Slot < ReaderPoolSize; ++Slot) Free += PooledReader(Slot)->Parent() == nullptr;
    EXPECT_EQ(Free, 1);
}

// The factory stands in for a machine where the control cannot be created. It is asked because
// TearDown empties the pool after each test, and no PDF support is needed since no reader ever
// exists.
TEST_F(DocViewer, NoReaderControlDisablesViewingForTheRestOfTheProcess) {
    SetReaderFactory([]() -> TPDF* { throw Exception(QStringLiteral("no reader")); });
    auto L = List({Entry("Karta", "calora_cz.pdf", 0, "3")});
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    Settle();
    EXPECT_FALSE(PdfViewingEnabled);
    EXPECT_TRUE(Pane->Viewer()->P_AcrobatSetup->Visible());
    EXPECT_EQ(Pane->Viewer()->Reader(), nullptr);
    // Later panes stay empty areas.
    TF_DocItems* Later = NewPane();
    // With viewing off, a pane is made without a viewer, so code that uses Viewer() must expect
    // null.
    EXPECT_EQ(Later->Viewer(), nullptr);
    EXPECT_EQ(Later->oxPdfPane->Color(), clBtnFace);
}

// Settings are written before the pane is made, read back from the viewer, changed there, and
// checked in the store after the pane is freed.
TEST_F(DocViewer, LayoutSettingsAreReadCappedAndSaved) {
    const String Section = QStringLiteral("F_DocPDFViewer");
    // 90 comes back as 75 while 75 is kept, so 75 is the highest share either direction accepts.
    WriteSettingByte(90, Section, QStringLiteral("PercentX"), 1);
    WriteSettingByte(75, Section, QStringLiteral("PercentY"), 1);
    WriteSettingBool(false, Section, QStringLiteral("OrientV"), 1);
    WriteSettingBool(false, Section, QStringLiteral("AutoExpandTree"), 1);
    auto L = List({Entry("Opis", "o.pdf", 0), Entry("Katalog", "", 0), Entry("Dział", "d.pdf", 1)});
    TF_DocItems* Pane = NewPane();
    TF_DocPDFViewer* V = Pane->Viewer();
    Pane->SetDocItems(L.get());
    Settle();
    EXPECT_EQ(V->Split->PercentX(), 75);
    EXPECT_EQ(V->Split->PercentY(), 75);
    EXPECT_FALSE(V->OrientV());
    EXPECT_EQ(V->Split->Orientation(), oxsHorz);
    EXPECT_FALSE(V->CB_ExpandAll->Checked());
    // Row 1 is "Katalog", the only entry here with a child, so it is the node that shows whether
    // the tree was expanded.
    EXPECT_FALSE(V->PdfTreeView->Items()->Item(1)->Expanded());
    // The tree on top offers the switch to beside, and the other way round.
    EXPECT_TRUE(V->SB_TreeV->Visible());
    EXPECT_FALSE(V->SB_TreeH->Visible());
    V->SB_TreeVClick(nullptr);
    EXPECT_TRUE(V->SB_TreeH->Visible());
    V->Split->SetPercentX(30);
    // Freeing the pane is what writes the layout back, so the store can be checked only after
    // this.
    FreeObject(Pane);
    // Each default passed here differs from the expected value, so a setting that was never saved
    // fails the test instead of passing by its default.
    EXPECT_EQ(ReadSettingByte(Section, QStringLiteral("PercentX"), 1, 0), 30);
    EXPECT_TRUE(ReadSettingBool(Section, QStringLiteral("OrientV"), 1, false));
    EXPECT_FALSE(ReadSettingBool(Section, QStringLiteral("AutoExpandTree"), 1, true));
}

TEST_F(DocViewer, FullScreenTakesThePaneOutAndBackWithTheSameDocument) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    // The pane sits in a panel smaller than the form, so coming back to the wrong parent or with
    // the wrong size would show.
    auto* Holder = new TPanel(Form);
    Holder->SetParent(Form);
    Holder->SetBounds(10, 10, 640, 400);
    auto L = List({Entry("Nastawy", "poradnik.pdf", 0, "", "nastawy")});
    TF_DocItems* Pane = NewPane(Holder);
    TF_DocPDFViewer* V = Pane->Viewer();
    Pane->SetDocItems(L.get());
    Settle();
    ASSERT_NE(V->Reader(), nullptr);
    EXPECT_TRUE(V->SB_FullScreen->Visible());
    EXPECT_FALSE(V->SB_Normal->Visible());

    V->SB_FullScreenClick(nullptr);
    Settle();
    EXPECT_TRUE(V->IsFullScreen());
    // In full screen the pane has no parent and is a borderless window of its own, as large as the
    // screen.
    EXPECT_EQ(Pane->Parent(), nullptr);
    EXPECT_EQ(Pane->BorderStyle(), bsNone);
    EXPECT_EQ(Pane->Width(), GetScreenInfo().Size.width());
    EXPECT_EQ(Pane->Height(), GetScreenInfo().Size.height());
    EXPECT_TRUE(V->SB_Normal->Visible());
    // The reader is checked again after each switch, since the pane changes parent around it. Page
    // 25 is where the named destination "nastawy" leads, so staying there shows that the position
    // was kept.
    ASSERT_NE(V->Reader(), nullptr);
    EXPECT_EQ(V->Reader()->CurrentPage(), 25);

    V->SB_NormalClick(nullptr);
    Settle();
    EXPECT_FALSE(V->IsFullScreen());
    EXPECT_EQ(Pane->Parent(), Holder);
    EXPECT_EQ(Pane->Width(), Holder->ClientWidth());
    ASSERT_NE(V->Reader(), nullptr);
    EXPECT_EQ(V->Reader()->CurrentPage(), 25);
    EXPECT_TRUE(V->SB_FullScreen->Visible());
}

TEST_F(DocViewer, FullScreenStaysOnTopOnlyWhenTheServerRunsForAHost) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    // Full screen of a viewer of the host's documentation covers the host's window; opened by the
    // server's own dialogs it is an ordinary window. Both come back as ordinary windows.
    struct TRestoreHostMode {
        // The mode is global and an ASSERT leaves the test early, so it is put back by a
        // destructor rather than by a last line.
        ~TRestoreHostMode() { HostMode = false; }
    } Restore;
    for (bool Host : {true, false}) {
        HostMode = Host;
        auto* Holder = new TPanel(Form);
        Holder->SetParent(Form);
        Holder->SetBounds(10, 10, 640, 400);
        auto L = List({Entry("Nastawy", "poradnik.pdf", 0, "", "nastawy")});
        TF_DocItems* Pane = NewPane(Holder);
        TF_DocPDFViewer* V = Pane->Viewer();
        Pane->SetDocItems(L.get());
        Settle();
        ASSERT_NE(V->Reader(), nullptr) << Host;

        V->SB_FullScreenClick(nullptr);
        Settle();
        ASSERT_TRUE(V->IsFullScreen()) << Host;
        EXPECT_EQ(Pane->FormStyle(), Host ? fsStayOnTop : fsNormal) << Host;
        // The property could be right while the window is not, so the extended style of the real
        // window is checked as well.
        EXPECT_EQ((GetWindowLong(Pane->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, Host) << Host;
        EXPECT_EQ(Pane->Parent(), nullptr);
        EXPECT_EQ(Pane->Width(), GetScreenInfo().Size.width());
        ASSERT_NE(V->Reader(), nullptr) << Host;
        EXPECT_EQ(V->Reader()->CurrentPage(), 25) << Host;

        V->SB_NormalClick(nullptr);
        Settle();
        EXPECT_FALSE(V->IsFullScreen());
        EXPECT_EQ(Pane->FormStyle(), fsNormal) << Host;
        EXPECT_EQ(GetWindowLong(Pane->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << Host;
        EXPECT_EQ(Pane->Parent(), Holder);
        ASSERT_NE(V->Reader(), nullptr) << Host;
        EXPECT_EQ(V->Reader()->CurrentPage(), 25) << Host;
        FreeObject(Holder);
        Settle();
    }
}

// The item names itself twice, so following every reference for 20 depths would give over a
// million nodes. After the first refusal at depth 21 the remaining references are dropped too:
// each depth keeps one "Własny", and the user sees one message.
TEST_F(DocViewer, ASelfReferenceTwiceGivesOneMessageAndTheChainStops) {
    TCatDocViewerItem Self;
    Self.SetSymbol(QStringLiteral("SAM"));
    Self.GetDocItems()->Insert(Entry("Własny", "w.pdf", 0));
    Self.GetDocItems()->Insert(Entry("<SAM>", "", 0));
    Self.GetDocItems()->Insert(Entry("<SAM>", "", 0));
    // The hook returns the address of a local, so Self has to outlive the building of the tree.
    CatItemHooks().FindDocItem = [&](const String& S) -> TCatItem* { return S == "SAM" ? &Self : nullptr; };
    auto L = List({Entry("<SAM>", "", 0), Entry("Po odwołaniach", "p.pdf", 0)});
    TMessageBoxTestSink Boxes;
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    EXPECT_EQ(Boxes.Count(), 1);
    const std::vector<TTreeRow> Got = Rows(Pane->Viewer());
    ASSERT_EQ(Got.size(), 21u);  // one "Własny" for each of the 20 depths, then the entry after the chain
    EXPECT_EQ(Got.back().Text, "Po odwołaniach");
    // Built again, the tree says it once more, and once only.
    Pane->SetDocItems(L.get());
    EXPECT_EQ(Boxes.Count(), 2);
}

// Uses the largest and smallest levels an Integer can hold, also inside a reference that itself
// stands at the largest level, where simply adding the two would overflow. Levels past the table
// count as its last place and negative ones give root nodes.
TEST_F(DocViewer, DamagedLevelsStayInsideTheNodeTable) {
    TCatDocViewerItem Deep;
    Deep.SetSymbol(QStringLiteral("G"));
    Deep.GetDocItems()->Insert(Entry("W głębi", "g.pdf", 0));
    Deep.GetDocItems()->Insert(Entry("Jeszcze głębiej", "h.pdf", std::numeric_limits<Integer>::max()));
    CatItemHooks().FindDocItem = [&](const String& S) -> TCatItem* { return S == "G" ? &Deep : nullptr; };
    auto L = List({Entry("Początek", "a.pdf", 0), Entry("Ogromny", "b.pdf", std::numeric_limits<Integer>::max()),
                   Entry("<G>", "", std::numeric_limits<Integer>::max()), Entry("Ujemny", "c.pdf", -7),
                   Entry("Najmniejszy", "d.pdf", std::numeric_limits<Integer>::min())});
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    const std::vector<TTreeRow> Got = Rows(Pane->Viewer());
    ASSERT_EQ(Got.size(), 6u);
    EXPECT_EQ(Got[0], (TTreeRow{0, "Początek", 0}));  // a folder by the rule: the next one is deeper
    EXPECT_EQ(Got[1], (TTreeRow{0, "Ogromny", 2}));   // at the table's last place, no node above it: a root
    // Its successor has the largest level, yet this is no folder: both are held at the table's
    // last place, so neither is deeper than the other.
    EXPECT_EQ(Got[2], (TTreeRow{0, "W głębi", 2}));
    EXPECT_EQ(Got[3], (TTreeRow{0, "Jeszcze głębiej", 2}));
    EXPECT_EQ(Got[4], (TTreeRow{0, "Ujemny", 2}));
    EXPECT_EQ(Got[5], (TTreeRow{0, "Najmniejszy", 2}));
}

// Puts documents, scripts, programs and desktop entries into the documentation folder, and some
// files outside it, then chooses an entry for each. A document that may open gives one shell
// request and no message; a refused one gives one message and no request.
TEST_F(DocViewer, OnlyDocumentsInsideTheDocumentationFoldersOpenAndNeverAProgram) {
    QTemporaryDir Outside;
    const QString Dir = SampleDocDir();
    // Writes the bytes and, if asked, adds the owner's execute bit. The ASSERT inside leaves only
    // this lambda: the test is marked as failed but goes on.
    auto Write = [](const QString& Path, const QByteArray& Bytes, bool Executable) {
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        F.close();
        if (Executable) F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
    };
    Write(Dir + "instrukcja.doc", "DOC", false);
    Write(Dir + "uruchom.sh", "#!/bin/sh\necho\n", true);
    Write(Dir + "skrypt.txt", "#!/bin/sh\necho\n", false);       // a script by its content
    // The literal is split after \x7f because E is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    Write(Dir + "program.dat", "\x7f" "ELF\x02\x01", false);     // a program by its content
    Write(Dir + "setup.exe", "MZ\x90", false);
    Write(Dir + "start.desktop", "[Desktop Entry]\nExec=sh\n", false);
    // Desktop entries by their content alone: no extension, another one, comments before the group.
    Write(Dir + "skrot", "[Desktop Entry]\nType=Application\nExec=sh -c true\n", false);
    Write(Dir + "skrot.txt", "# Opis\n\n# Więcej opisu, dłuższego niż nagłówek pliku\n[Desktop Entry]\nExec=sh\n", false);
    Write(Dir + "akcja.doc", "[Desktop Action nowe]\nExec=sh\n", false);
    Write(Dir + "kde", "\xef\xbb\xbf[KDE Desktop Entry]\nExec=sh\n", false);
    // The group name stands in the middle of a line of prose, not at the start of a line, so this
    // file must still open as text.
    Write(Dir + "opis.txt", "To jest opis pliku skrótu, który w pierwszym wierszu ma nagłówek [Desktop Entry], a potem Exec=program.\n", false);
    Write(Dir + "wykonywalny.doc", "DOC", true);
    Write(Outside.path() + "/run.sh", "#!/bin/sh\n", true);
    Write(Outside.path() + "/tajne.pdf", "%PDF-1.4\n", false);
    Write(Outside.path() + "/list.doc", "DOC", false);
    // The link's own path lies inside the folder while its target does not, so a check of the path
    // as written would let it through.
    ASSERT_TRUE(QFile::link(Outside.path() + "/list.doc", Dir + "dowiazanie.doc"));
    // A relative path that climbs out of the documentation folder to a file that does exist, so a
    // refusal cannot be put down to a missing file.
    const QByteArray Escape = QDir(Dir).relativeFilePath(Outside.path() + "/list.doc").toUtf8();
    // The same path with Windows separators, which must be recognised as climbing out just as
    // well.
    const QByteArray EscapeWin = QByteArray(Escape).replace('/', '\\');
    const QByteArray RunWin = QByteArray(EscapeWin).replace("list.doc", "run.sh");
    const QByteArray Secret = (Outside.path() + "/tajne.pdf").toUtf8();

    struct TCase {
        const char* Caption;
        QByteArray File;
        bool Opens;
    } Cases[] = {
        {"Dokument", "instrukcja.doc", true},
        {"Skrypt wykonywalny", "uruchom.sh", false},
        {"Skrypt", "skrypt.txt", false},
        {"Program", "program.dat", false},
        {"Program Windows", "setup.exe", false},
        {"Skrót", "start.desktop", false},
        {"Skrót bez rozszerzenia", "skrot", false},
        {"Skrót z komentarzem", "skrot.txt", false},
        {"Akcja skrótu", "akcja.doc", false},
        {"Skrót KDE", "kde", false},
        {"Opis skrótu", "opis.txt", true},
        {"Plik wykonywalny", "wykonywalny.doc", false},
        {"Powłoka", "/bin/sh", false},
        {"Wyjście z folderu", EscapeWin, false},
        {"Skrypt poza folderem", RunWin, false},
        {"W górę", "..\\run.sh", false},
        {"Dowiązanie na zewnątrz", "dowiazanie.doc", false},
        {"Plik z adresem", "file:///bin/sh", false},
        {"Brak", "nie_ma.doc", false},
    };
    auto L = std::make_unique<TDocItemsCollection>();
    for (const TCase& C : Cases) L->Insert(Entry(C.Caption, C.File.constData(), 0));
    TMessageBoxTestSink Boxes;
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    Settle();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Caption);
        // Both counts run on through all cases, so each case compares with the state just before
        // its own choice.
        const size_t Before = Shell.size();
        const int BoxesBefore = Boxes.Count();
        Choose(Pane->Viewer(), C.Caption);
        EXPECT_EQ(Shell.size(), Before + (C.Opens ? 1 : 0));
        EXPECT_EQ(Boxes.Count(), BoxesBefore + (C.Opens ? 0 : 1));  // a refusal is said
    }
    ASSERT_FALSE(Shell.empty());
    // The path handed to the shell is the canonical one, with links resolved, so the expected
    // address is built the same way.
    EXPECT_EQ(Shell[0], QUrl::fromLocalFile(QFileInfo(Dir + "instrukcja.doc").canonicalFilePath()).toString());

    // A PDF outside the folders is not read either: it shows as a missing document.
    auto Pdf = List({Entry("Poza folderem", Secret.constData(), 0)});
    Pane->SetDocItems(Pdf.get());
    Settle();
    EXPECT_NE(Pane->Viewer()->CurrentFile(), QString::fromUtf8(Secret));
    EXPECT_TRUE(Shell.size() == 2u);  // the document and the text about desktop entries
    EXPECT_FALSE(InsideDocumentFolders(QString::fromUtf8(Secret)));
    EXPECT_TRUE(InsideDocumentFolders(Dir + "poradnik.pdf"));
    // The text begins with the folder's path and even names the folder again, but the last step up
    // leaves it. A comparison of prefixes would accept it.
    EXPECT_FALSE(InsideDocumentFolders(Dir + "../Documentation/../x.pdf"));
    // The sample folder is shared by the whole run and the link's target disappears with Outside,
    // so the link is removed.
    QFile::remove(Dir + "dowiazanie.doc");
}

// While the pane fills the screen, a close request from outside must change nothing: the window
// stays visible at full size and the same reader stays in it. Only the viewer's own button brings
// the pane back.
TEST_F(DocViewer, TheFullScreenPaneRefusesToCloseAndKeepsItsReader) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    auto* Holder = new TPanel(Form);
    Holder->SetParent(Form);
    Holder->SetBounds(10, 10, 640, 400);
    auto L = List({Entry("Nastawy", "poradnik.pdf", 0, "", "nastawy")});
    TF_DocItems* Pane = NewPane(Holder);
    TF_DocPDFViewer* V = Pane->Viewer();
    Pane->SetDocItems(L.get());
    Settle();
    V->SB_FullScreenClick(nullptr);
    Settle();
    ASSERT_TRUE(V->IsFullScreen());
    TPDF* Reader = V->Reader();
    ASSERT_NE(Reader, nullptr);
    // Closed as the window manager closes a window.
    SendMessage(Pane->Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(Pane->Visible());
    EXPECT_TRUE(V->IsFullScreen());
    EXPECT_EQ(Pane->Width(), GetScreenInfo().Size.width());
    EXPECT_EQ(V->Reader(), Reader);
    // Slot 0 is the first one filled, as each test starts with an empty pool, so the reader was
    // neither replaced nor given back.
    EXPECT_EQ(PooledReader(0), Reader);
    EXPECT_EQ(Reader->Parent(), V->P_Pdf);
    // Back from full screen it is an ordinary pane again.
    V->SB_NormalClick(nullptr);
    Settle();
    EXPECT_EQ(Pane->Parent(), Holder);
    ASSERT_NE(V->Reader(), nullptr);
    EXPECT_EQ(V->Reader()->CurrentPage(), 25);
}

// Follows the look-up cache through four states: all items shown, another list shown, a new index
// loaded while the items are shown, and the items let go. Entries in the tree belong to cached
// items, so an item dropped too early would leave its node without a valid entry.
TEST_F(DocViewer, DocumentationItemsTheTreeShowsStayInTheCacheWhileShown) {
    // A general documentation catalogue of 150 items, each with one document, and a product naming them all.
    QTemporaryDir Folder;
    const String SavedDocDir = DocDir;
    DocDir = Folder.path() + QLatin1Char('/');
    // More items than the cache keeps, so showing them all has to push it past its limit.
    constexpr int Items = 150;
    {
        // The collection lives in a block of its own, so it is gone before the module reads the
        // file; what is found later comes from disk.
        TCatCollection General(10);
        for (int I = 0; I < Items; ++I) {
            auto* Item = new TCatDocViewerItem();
            Item->SetTyp(1);
            // The number is padded to three digits, so item 7 is "D007". The references made below
            // use the same format and must match it exactly.
            Item->SetSymbol(QStringLiteral("D%1").arg(I, 3, 10, QLatin1Char('0')));
            Item->GetDocItems()->Insert(Entry(QStringLiteral("Dokument %1").arg(I).toUtf8().constData(), "d.pdf", 0));
            General.Insert(Item);
        }
        ASSERT_TRUE(General.SaveToFile(DocDir + QString::fromLatin1(DocumentationFile), DocVerInfo()));
    }
    auto* Module = Create<TDM_CatDoc>(nullptr);
    Module->LoadIndex();
    ASSERT_EQ(Module->IndCat->GetCount(), Items);
    auto L = std::make_unique<TDocItemsCollection>();
    for (int I = 0; I < Items; ++I) L->Insert(Entry(QStringLiteral("<D%1>").arg(I, 3, 10, QLatin1Char('0')).toUtf8().constData(), "", 0));
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    TF_DocPDFViewer* V = Pane->Viewer();
    TTreeNodes* N = V->PdfTreeView->Items();
    // A reference gives the nodes of the item it names and none for itself, so 150 references to
    // items with one document each give 150 nodes.
    ASSERT_EQ(N->Count(), Items);
    // Every node's entry is still there to be read.
    for (int I = 0; I < N->Count(); ++I) EXPECT_EQ(V->EntryOf(N->Item(I))->GetCaption(), QStringLiteral("Dokument %1").arg(I));
    EXPECT_EQ(Module->TempCat->GetCount(), Items);  // held past the cache's size while shown
    V->PdfTreeView->SetSelected(N->Item(3));
    Settle();
    EXPECT_EQ(V->LastCaptionTyp(), EmptyInt);

    // Once another list is shown, the next look-up brings the cache back to its size.
    auto Other = List({Entry("Inny", "i.pdf", 0)});
    Pane->SetDocItems(Other.get());
    TCatItem* Found = nullptr;
    // The trimming happens in a look-up, not when the list is replaced, so one is made before the
    // size is checked.
    ASSERT_TRUE(Module->FindDocItem(QStringLiteral("D000"), Found));
    EXPECT_EQ(Module->TempCat->GetCount(), TDM_CatDoc::CacheSize);

    // A new index empties the cache, but what the tree shows stays until the tree lets it go.
    Pane->SetDocItems(L.get());
    ASSERT_EQ(N->Count(), Items);
    Module->LoadIndex();
    EXPECT_EQ(Module->TempCat->GetCount(), 0);
    for (int I = 0; I < N->Count(); ++I) EXPECT_EQ(V->EntryOf(N->Item(I))->GetCaption(), QStringLiteral("Dokument %1").arg(I));
    // The tree lets go of the catalogue's items first, then the pane is freed, and the module that
    // supplied them last.
    Pane->SetDocItems(Other.get());
    FreeObject(Pane);
    FreeObject(Module);
    DocDir = SavedDocDir;
}

namespace {
// A PDF whose page tree claims Claimed pages but holds Held (A4, blank).
QByteArray ShortPageTree(int Claimed, int Held) {
    // An object's number is its place in this list plus one: the catalogue is 1, the page tree 2,
    // and the pages start at 3, as the Kids references expect. With 9 claimed and 3 held, the
    // pages are 3 to 5 and the fillers 6 to 14.
    QList<QByteArray> Objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    QByteArray Kids;
    for (int I = 0; I < Held; ++I) Kids += QByteArray::number(3 + I) + " 0 R ";
    Objects.push_back("<< /Type /Pages /Kids [" + Kids + "] /Count " + QByteArray::number(Claimed) + " >>");
    for (int I = 0; I < Held; ++I) Objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    // Enough objects that the claim is not refused at once as larger than the file.
    for (int I = 0; I < Claimed; ++I) Objects.push_back("<< /Filler " + QByteArray::number(I) + " >>");
    QByteArray Out = "%PDF-1.4\n";
    QList<qsizetype> Offsets;
    for (int I = 0; I < Objects.size(); ++I) {
        // The cross-reference table needs the byte position where each object starts, so it is
        // noted before the object is appended.
        Offsets.push_back(Out.size());
        Out += QByteArray::number(I + 1) + " 0 obj\n" + Objects[I] + "\nendobj\n";
    }
    const qsizetype Xref = Out.size();
    Out += "xref\n0 " + QByteArray::number(Objects.size() + 1) + "\n0000000000 65535 f \n";
    // Every entry has to be exactly 20 bytes, because readers find an object's entry by
    // multiplication. Ten digits of offset and the ten characters after them, line end included,
    // give that.
    for (qsizetype O : Offsets) Out += QByteArray::number(O).rightJustified(10, '0') + " 00000 n \n";
    Out += "trailer\n<< /Size " + QByteArray::number(Objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(Xref) + "\n%%EOF\n";
    return Out;
}
}  // namespace

// The file claims nine pages and holds three. It is opened directly first, to check the count and
// the pages, and then through the viewer with an entry that asks for page 9.
TEST_F(DocViewer, APageTreeClaimingMorePagesThanItHoldsShowsThePagesThatExist) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    QFile F(SampleDocDir() + QStringLiteral("krotki.pdf"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(ShortPageTree(9, 3));
    F.close();
    TPdfDocument Doc;
    ASSERT_TRUE(Doc.Open(F.fileName()));
    EXPECT_EQ(Doc.PageCount(), 3);
    EXPECT_FALSE(Doc.RenderPage(3, 36).isNull());
    // Page 4 is within the claim but does not exist, so it gives an empty image instead of
    // failing.
    EXPECT_TRUE(Doc.RenderPage(4, 36).isNull());

    auto L = List({Entry("Krótki", "krotki.pdf", 0, "9")});
    TF_DocItems* Pane = NewPane();
    Pane->SetDocItems(L.get());
    Settle();
    TPDF* R = Pane->Viewer()->Reader();
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->PageCount(), 3);
    // The entry's page 9 lies past the end and is brought back to the last real page.
    EXPECT_EQ(R->CurrentPage(), 3);
    EXPECT_EQ(R->PageText(), "Strona 3 z 3");
}
