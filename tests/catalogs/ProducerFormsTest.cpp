// The producers' dialogs over the sample folder: the extended dialog with the producer's item form,
// its web and mail buttons, its documents page, and the producer's information window.
#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/documents/DMDocItem.h"
#include "catalogs/documents/DocItemForm.h"
#include "catalogs/documents/DocItemsPane.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/producers/ProdItemForm.h"

#include "catalog/CatDlgEx.h"
#include "catalog/CatFiles.h"
#include "catalog/CatItems.h"
#include "catalog/DocItems.h"
#include "catalog/CatListBox.h"
#include "catalog/CatSmallDlgs.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "platform/controls/Buttons.h"
#include "components/TabSets.h"
#include "objects/tools/Settings.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Shell.h"
#include "platform/windows/TestServices.h"
#include "server/ServerPaths.h"
#include "SampleCatalogs.h"
#include "SampleModules.h"


#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the sample folder on the first call and hands back the same path afterwards. Dir has to
// be declared before Path, whose initializer uses it, and being static it keeps the temporary
// folder on disk until the program ends. An empty path is the sign of failure that SetUp tests
// for.
const QString& SampleDir() {
    static QTemporaryDir Dir;
    static const QString Path = MakeSampleCatalogs(Dir);
    return Path;
}

// Gives whatever IndexOf answers; a negative row for a missing text is stopped by the first
// assertion in MoveTo.
Integer RowOf(TCustomListBox* L, const QString& Text) { return L->Items()->IndexOf(Text); }

// As the user moves there with the keys.
void MoveTo(TCustomCatListBox* L, Integer Row) {
    // A failed ASSERT leaves just this helper, not the test that called it, so the caller's next
    // checks still run.
    ASSERT_GE(Row, 0);
    // InputKeyPress takes no target control, so the list must have the focus before the first key
    // is sent.
    L->SetFocus();
    InputKeyPress(VK_HOME);
    // Home has put the selection on row 0, so Row presses of Down end on Row: for row 3, three
    // presses.
    for (Integer I = 0; I < Row; ++I) InputKeyPress(VK_DOWN);
    // Work queued by the selection change runs here, so the caller can read the item form straight
    // after MoveTo returns.
    Application->ProcessMessages();
    ASSERT_EQ(L->ItemIndex(), Row);
}

// Runs modal dialogs from a script. A test queues steps with ThenIn and then calls the module
// method that opens the dialog; that call blocks while the modal hook runs the next step inside
// the dialog, and returns once the step has closed it. Steps are therefore queued before the call,
// in the order the dialogs open, and an empty queue afterwards proves that the expected dialogs
// appeared.
class ProducerForms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(SampleDir().isEmpty());
        CreateSettingsStores();
        OpenSampleModules(SampleDir(), DocItems, Prod, Doc);
        // Records operation and file joined by one space. A request with an empty operation thus
        // gives an entry that starts with a space.
        SetShellHook([this](const TShellRequest& R) {
            Shell.push_back(R.Operation + QLatin1Char(' ') + R.File);
            return true;
        });
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form) return;
            // A dialog made where a freed one was has the same address: its first pass is its own.
            if (E.Phase == TModalPhase::Opened) {
                if (E.Form == Handled) Handled = nullptr;
                return;
            }
            // Later passes of a form that has had its step are skipped, so one dialog can't use up
            // the step meant for the next.
            if (E.Form == Handled || Steps.empty()) return;
            // Marked before the step runs, because a step pumps messages through MoveTo and the
            // hook may be entered again for the same form.
            Handled = E.Form;
            // Copied out before the erase, which destroys the stored function, and taken off the
            // queue before it runs, so a dialog opened from within a step gets the following one.
            auto Step = Steps.front();
            Steps.erase(Steps.begin());
            Step(E.Form);
        });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they are removed before anything they could reach is
        // torn down.
        SetModalHook(nullptr);
        SetShellHook({});
        FreeObject(Doc);
        FreeObject(Prod);
        FreeObject(DocItems);
        FreePDFViewers();
        // CatDir and DocDir outlive the fixture; clearing them keeps this test's folders out of
        // the next one.
        CatDir.clear();
        DocDir.clear();
        Application->ProcessMessages();
        ResetTestServices();
    }
    // Wraps a step written for form type F as one that takes any object. If another kind of form
    // opens, the test fails at the cast and the step is not run. Step is captured by value because
    // it runs after ThenIn has returned.
    template <class F>
    void ThenIn(std::function<void(F*)> Step) {
        Steps.push_back([Step](TObject* O) {
            auto* Form = dynamic_cast<F*>(O);
            ASSERT_NE(Form, nullptr);
            Step(Form);
        });
    }
    // Uses EXPECT because ASSERT needs a function returning void; callers therefore check the
    // result for null themselves before using it.
    static TF_CatProdItem* ItemForm(TF_CatEx* F) {
        auto* Form = dynamic_cast<TF_CatProdItem*>(F->ItemForm());
        EXPECT_NE(Form, nullptr);
        return Form;
    }
    TMessageBoxTestSink Boxes;
    TDM_DocItem* DocItems = nullptr;
    TDM_CatProd* Prod = nullptr;
    TDM_CatDoc* Doc = nullptr;
    // First in, first out: the hook takes from the front, ThenIn adds at the back.
    std::vector<std::function<void(TObject*)>> Steps;
    // Compared by address and not dereferenced, so it may go on pointing to a form that has since
    // been freed.
    TObject* Handled = nullptr;
    std::vector<QString> Shell;
};

}  // namespace

TEST_F(ProducerForms, SelectShowsTheProducerInItsFormAndAnswersTheChosenDisplaySymbol) {
    ThenIn<TF_CatEx>([](TF_CatEx* F) {
        TF_CatProdItem* Form = ItemForm(F);
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->Caption(), "Informacja o producencie lub dystrybutorze");
        // The incoming symbol's row, with the full item's contact data (the index has no e-mail).
        EXPECT_EQ(Form->ED_Symbol->Text(), "CALORA");
        EXPECT_EQ(Form->ED_WWW->Text(), "www.calora.pl");
        EXPECT_EQ(Form->ED_Email->Text(), "biuro@calora.pl");
        EXPECT_EQ(Form->ED_Address->Text(), "ul. Fabryczna 12, 62-080 Tarnowo Podgórne");
        EXPECT_TRUE(Form->Btn_WWW->Enabled());
        EXPECT_TRUE(Form->ED_Symbol->ReadOnly());
        MoveTo(F->LB_Items, RowOf(F->LB_Items, QStringLiteral("VALTEC")));
        EXPECT_EQ(ItemForm(F), Form);  // the same form shows the next producer
        EXPECT_EQ(Form->ED_Symbol->Text(), "VALTEC");
        EXPECT_EQ(Form->ED_Phone->Text(), "12 637 20 20");
        F->Btn_Select->Click();
    });
    // The step above runs inside this call. The dialog opens on the incoming symbol, the step
    // moves to another row, and Select answers with that row.
    EXPECT_EQ(Prod->Select(QStringLiteral("CALORA"), nullptr), "VALTEC");
    ThenIn<TF_CatEx>([](TF_CatEx* F) {
        MoveTo(F->LB_Items, RowOf(F->LB_Items, QStringLiteral("TERMAX")));
        F->Btn_Cancel->Click();
    });
    // Cancel discards the move made in the step: the answer is the symbol passed in, not the row
    // the list was left on.
    EXPECT_EQ(Prod->Select(QStringLiteral("RUREX"), nullptr), "RUREX");
    EXPECT_TRUE(Steps.empty());
    // The index keeps no current item once the dialogs have closed.
    EXPECT_EQ(Prod->IndCat->CurrentItem(), nullptr);
}

TEST_F(ProducerForms, WebAndMailButtonsGoToTheShellAndFollowTheirFields) {
    ThenIn<TF_CatEx>([this](TF_CatEx* F) {
        TF_CatProdItem* Form = ItemForm(F);
        ASSERT_NE(Form, nullptr);
        Form->Btn_WWW->Click();
        Form->Btn_Email->Click();
        // Both requests arrive in click order. The web one has no operation, hence the leading
        // space; the mail one has "open" and a link with an empty subject and a single space as
        // body.
        EXPECT_EQ(Shell, (std::vector<QString>{" http://www.termax.com.pl", "open mailto:info@termax.com.pl?subject=&body= "}));
        // A producer without web and mail addresses: both buttons off.
        MoveTo(F->LB_Items, RowOf(F->LB_Items, QStringLiteral("STARAFIRMA")));
        EXPECT_FALSE(Form->Btn_WWW->Enabled());
        EXPECT_FALSE(Form->Btn_Email->Enabled());
        // The first character typed turns the button on.
        Form->ED_WWW->SetText(QStringLiteral("w"));
        EXPECT_TRUE(Form->Btn_WWW->Enabled());
        // Blank text counts as no address: two spaces switch off the button that a single "w" has
        // just switched on.
        Form->ED_WWW->SetText(QStringLiteral("  "));
        EXPECT_FALSE(Form->Btn_WWW->Enabled());
        F->Btn_Cancel->Click();
    });
    Prod->View(QStringLiteral("TERMAX"), nullptr);
    EXPECT_TRUE(Steps.empty());
}

TEST_F(ProducerForms, DocumentsPageShowsTheProducersDocumentsAndIsRemembered) {
    // Fixes the starting page at 0 before the form is made, so the checks on the first page don't
    // depend on a remembered value.
    WriteSettingInt(0, QStringLiteral("FCatProd"), QStringLiteral("TabIndex"), 1);
    // Reads the captions from the tree on the page, so it tests what is displayed and not just
    // which collection is attached.
    auto Captions = [](TF_CatProdItem* Form) {
        QStringList R;
        TTreeNodes* N = Form->DocItemsForm()->Viewer()->PdfTreeView->Items();
        for (int I = 0; I < N->Count(); ++I) R << N->Item(I)->Text();
        return R;
    };
    ThenIn<TF_CatEx>([&](TF_CatEx* F) {
        TF_CatProdItem* Form = ItemForm(F);
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->PageIndex(), 0);
        // The documents pane is made on demand: it stays null until the second page is shown for
        // the first time.
        EXPECT_EQ(Form->DocItemsForm(), nullptr);
        bool Allow = true;
        Form->QVTabSet->SetTabIndex(1);
        // The change handler is called directly with the new index, as moving the tab set is not
        // relied on to call it.
        Form->QVTabSetChange(Form->QVTabSet, 1, Allow);
        ASSERT_NE(Form->DocItemsForm(), nullptr);
        ASSERT_NE(Form->DocItemsForm()->Viewer(), nullptr);
        EXPECT_TRUE(Form->P_Page1->Visible());
        EXPECT_FALSE(Form->P_Page0->Visible());
        EXPECT_EQ(Captions(Form), QStringList({"O firmie"}));
        // Kept to compare addresses: a change of producer must attach a different collection.
        TDocItemsCollection* Calora = Form->DocItemsForm()->DocItems();
        ASSERT_NE(Calora, nullptr);
        // Another producer while the page shows: its documents.
        MoveTo(F->LB_Items, RowOf(F->LB_Items, QStringLiteral("TERMAX")));
        EXPECT_NE(Form->DocItemsForm()->DocItems(), Calora);
        EXPECT_NE(Form->DocItemsForm()->DocItems(), nullptr);
        // On the first page a change of producer leaves the pane alone; showing the page brings it up.
        Form->QVTabSetChange(Form->QVTabSet, 0, Allow);
        TDocItemsCollection* Termax = Form->DocItemsForm()->DocItems();
        MoveTo(F->LB_Items, RowOf(F->LB_Items, QStringLiteral("STARAFIRMA")));
        // Still the previous producer's collection, although the list has moved on, because the
        // first page is in front. The call with 1 below is what refreshes the pane.
        EXPECT_EQ(Form->DocItemsForm()->DocItems(), Termax);
        Form->QVTabSetChange(Form->QVTabSet, 1, Allow);
        EXPECT_EQ(Form->DocItemsForm()->DocItems(), nullptr);  // no documents for this one
        EXPECT_TRUE(Captions(Form).isEmpty());
        F->Btn_Cancel->Click();
    });
    Prod->View(QStringLiteral("CALORA"), nullptr);
    EXPECT_TRUE(Steps.empty());
    // The page shown last is where the next form starts.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatProd"), QStringLiteral("TabIndex"), 1, 0), 1);
    ThenIn<TF_CatEx>([](TF_CatEx* F) {
        TF_CatProdItem* Form = ItemForm(F);
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->PageIndex(), 1);
        // A form that starts on the second page has its pane from the beginning, without a tab
        // change.
        EXPECT_NE(Form->DocItemsForm(), nullptr);
        F->Btn_Cancel->Click();
    });
    Prod->View(QStringLiteral("VALTEC"), nullptr);
    EXPECT_TRUE(Steps.empty());
}

TEST_F(ProducerForms, DocumentsThePageShowsStayWhileOtherProducersFillTheCacheOrTheIndexReloads) {
    // A producers' documentation index: CALORA with two documents and more other producers than the cache holds.
    QTemporaryDir Folder;
    // DocDir is shared by the whole program, so the old value is kept and put back at the end of
    // the test.
    const String SavedDocDir = DocDir;
    DocDir = Folder.path() + QLatin1Char('/');
    // Five more than the cache holds, so looking at these alone is enough to overflow it.
    constexpr int Others = CatCacheSize + 5;
    auto Document = [](const char* Caption, const char* File, Integer Typ) {
        auto* E = new TDocItem();
        E->Caption = QString::fromUtf8(Caption);
        E->SetFileName(QString::fromLatin1(File));
        E->CaptionTyp = Typ;
        return E;
    };
    {
        // The inner block ends the life of this collection before the module reads the file, so
        // what follows rests on the saved data and not on these objects.
        TCatCollection Index(10);
        auto* Calora = new TCatDocViewerItem();
        Calora->SetTyp(1);
        Calora->SetSymbol(QStringLiteral("CALORA"));
        Calora->GetDocItems()->Insert(Document("O firmie", "calora.pdf", EmptyInt));
        // Saved without a caption but with type 3, so the caption "Cennik" expected later has to
        // come from the type.
        Calora->GetDocItems()->Insert(Document("", "cennik.pdf", 3));
        Index.Insert(Calora);
        for (int I = 0; I < Others; ++I) {
            auto* Item = new TCatDocViewerItem();
            Item->SetTyp(1);
            // Two digits is a minimum width: 7 gives P07 and 100 gives P100. LookAtOthers must
            // build its symbols with the same format.
            Item->SetSymbol(QStringLiteral("P%1").arg(I, 2, 10, QLatin1Char('0')));
            Item->GetDocItems()->Insert(Document("Katalog", "k.pdf", EmptyInt));
            Index.Insert(Item);
        }
        ASSERT_TRUE(Index.SaveToFile(DocDir + QStringLiteral("Producenci.cdoc"), DocVerInfo()));
    }
    Prod->LoadDocIndex();
    ASSERT_EQ(Prod->IndCatDoc->GetCount(), Others + 1);
    // The form has to open on its documents page, so that it is already showing entries when the
    // cache is disturbed.
    WriteSettingInt(1, QStringLiteral("FCatProd"), QStringLiteral("TabIndex"), 1);
    auto LookAtOthers = [this] {
        TCatItem* Item = nullptr;
        for (int I = 0; I < Others; ++I)
            ASSERT_TRUE(Prod->FindDocItem(QStringLiteral("P%1").arg(I, 2, 10, QLatin1Char('0')), Item));
    };
    // Each case disturbs the cache and states how many items it then holds and whether the shown
    // producer is among them. The order matters: the reload empties the cache, so a case that
    // expects the shown item to be kept has to run before it.
    const struct {
        const char* What;
        std::function<void()> Step;
        Integer Cached;
        bool InCache;
    } Cases[] = {{"other producers looked at", LookAtOthers, CatCacheSize, true},  // kept, the others go
                 {"the index read again", [this] { Prod->LoadDocIndex(); }, 0, false}};
    ThenIn<TF_CatEx>([&](TF_CatEx* F) {
        TF_CatProdItem* Form = ItemForm(F);
        ASSERT_NE(Form, nullptr);
        ASSERT_EQ(Form->PageIndex(), 1);
        ASSERT_NE(Form->DocItemsForm(), nullptr);
        TF_DocPDFViewer* V = Form->DocItemsForm()->Viewer();
        ASSERT_NE(V, nullptr);
        TTreeNodes* N = V->PdfTreeView->Items();
        for (const auto& C : Cases) {
            ASSERT_EQ(N->Count(), 2) << C.What;
            // Selecting the first entry beforehand makes the later move to the second one a real
            // change of selection.
            V->PdfTreeView->SetSelected(N->Item(0));
            Application->ProcessMessages();
            C.Step();
            EXPECT_EQ(Prod->TempCatDoc->GetCount(), C.Cached) << C.What;
            EXPECT_EQ(Prod->TempCatDoc->FindBySymbol(QStringLiteral("CALORA")) != nullptr, C.InCache) << C.What;
            // The page is used after the cache let its item go: the entries are still those shown.
            V->PdfTreeView->SetSelected(N->Item(1));
            Application->ProcessMessages();
            // The type of the second entry shows that the selection made after the cache change
            // was handled with that entry's data.
            EXPECT_EQ(V->LastCaptionTyp(), 3) << C.What;
            EXPECT_EQ(V->EntryOf(N->Item(1))->GetCaption(), "Cennik") << C.What;
            EXPECT_EQ(V->EntryOf(N->Item(0))->GetFileName(), "calora.pdf") << C.What;
        }
        F->Btn_Cancel->Click();
    });
    Prod->View(QStringLiteral("CALORA"), nullptr);
    EXPECT_TRUE(Steps.empty());
    // Once the form is gone, the cache keeps to its size again.
    TCatItem* Item = nullptr;
    ASSERT_TRUE(Prod->FindDocItem(QStringLiteral("CALORA"), Item));
    // The shown producer was fetched just above and is now the oldest. With no form using it, the
    // five surplus look-ups push it out, unlike in the first case above.
    LookAtOthers();
    EXPECT_EQ(Prod->TempCatDoc->GetCount(), CatCacheSize);
    EXPECT_EQ(Prod->TempCatDoc->FindBySymbol(QStringLiteral("CALORA")), nullptr);
    DocDir = SavedDocDir;
}

TEST_F(ProducerForms, InfoShowsTheProducersFormReadOnlyInAWindowOfItsOwn) {
    ThenIn<TF_CatItemInfo>([this](TF_CatItemInfo* W) {
        EXPECT_EQ(W->Caption(), "Informacja o producencie lub dystrybutorze");
        auto* Form = dynamic_cast<TF_CatProdItem*>(W->ItemForm());
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->Parent(), W);
        EXPECT_EQ(Form->ED_Symbol->Text(), "VALTEC");
        EXPECT_EQ(Form->ED_Fax->Text(), "12 637 20 21");
        EXPECT_TRUE(Form->ED_Fax->ReadOnly());
        // The producers catalogue has a picture: it is the window's icon.
        TCatItem* Shown = Prod->IndCat->FindBySymbol(QStringLiteral("VALTEC"));
        ASSERT_NE(Shown, nullptr);
        ASSERT_NE(Shown->Owner()->GetGlyph(), nullptr);
        // WM_GETICON answers with the window's icon handle, or zero if none is set, so a non-null
        // result shows that the picture reached the window.
        EXPECT_NE(reinterpret_cast<HICON>(SendMessage(W->Handle(), WM_GETICON, ICON_BIG, 0)), nullptr);
        W->SetModalResult(mrCancel);
    });
    // Spaces around the symbol and its lower case don't matter: the look-up still finds the
    // producer, so no message box appears.
    EXPECT_TRUE(Prod->Info(nullptr, QStringLiteral(" valtec ")));
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Boxes.Count(), 0);
    EXPECT_TRUE(Prod->IndCat->ViewEx);  // restored
    EXPECT_EQ(Prod->IndCat->CurrentItem(), nullptr);
}

TEST_F(ProducerForms, DocumentationItemFormShowsTheItemAndItsDocuments) {
    ThenIn<TF_CatEx>([this](TF_CatEx* F) {
        // Cast here because the fixture's ItemForm accepts just the producer's form.
        auto* Form = dynamic_cast<TF_CatDocItem*>(F->ItemForm());
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->Caption(), "Informacja o dokumentacji");
        EXPECT_EQ(Form->ED_Symbol->Text(), "PORADNIK");
        EXPECT_EQ(Form->MB_Description->Text(), "Poradnik projektanta instalacji c.o.");
        EXPECT_TRUE(Form->QVDBCheckBox1->Checked());
        ASSERT_NE(Form->DocItemsForm(), nullptr);
        ASSERT_NE(Form->DocItemsForm()->Viewer(), nullptr);
        TTreeNodes* N = Form->DocItemsForm()->Viewer()->PdfTreeView->Items();
        QStringList Captions;
        for (int I = 0; I < N->Count(); ++I) Captions << N->Item(I)->Text();
        EXPECT_EQ(Captions, QStringList({"Wstęp", "Dobór grzejników", "Nastawy zaworów"}));
        // The pane lies under the type box, within the form.
        EXPECT_EQ(Form->DocItemsForm()->Left(), 4);
        // The pane starts 4 below the lower edge of the type box. With 4 free on the left and 8
        // taken off the width, 4 remain on the right: a client width of 400 gives a pane of 392.
        EXPECT_EQ(Form->DocItemsForm()->Top(), Form->CB_Typ->Top() + Form->CB_Typ->Height() + 4);
        EXPECT_EQ(Form->DocItemsForm()->Width(), Form->ClientWidth() - 8);
        // An item without documents empties the pane.
        MoveTo(F->LB_Items, RowOf(F->LB_Items, QStringLiteral("KATALOG-OGOLNY")));
        EXPECT_EQ(Form->ED_Symbol->Text(), "KATALOG-OGOLNY");
        EXPECT_EQ(Form->DocItemsForm()->DocItems(), nullptr);
        // No producer: the information button says so.
        Form->SB_ProducerInfo->Click();
        ASSERT_EQ(Boxes.Count(), 1);
        // With no producer set, the message has nothing between its quotes, and it is shown in
        // place of an information window.
        EXPECT_EQ(Boxes.Last().Text, "Brak informacji o producencie ''.");
        F->Btn_Cancel->Click();
    });
    Doc->View(QStringLiteral("PORADNIK"), nullptr);
    EXPECT_TRUE(Steps.empty());
}
