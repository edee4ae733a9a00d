// A catalogue file replaced or damaged under the running server, after the host's LoadCatDoc read the
// indexes: the host's View, Select and Info of every catalogue kind (producers, radiators, valves, pipes,
// documentation) through the modules the server registers. An update that copies the catalogue folder
// leaves every index entry pointing into a file that is gone: the dialog reads the catalogue again and
// works without a word. A damaged record shows one message and the list works on.
#include "SampleCatalogs.h"
#include "SampleModules.h"

#include "catalogs/pipes/DMCatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/radiators/RadModule.h"
#include "catalogs/valves/DztModule.h"

#include "catalog/CatDlgEx.h"
#include "catalog/CatListBox.h"
#include "editor/blocks/DMBlocks.h"
#include "objects/tools/Settings.h"
#include "platform/forms/Forms.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"
#include "server/CatalogModules.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include "TestPaths.h"

namespace {

enum class TChange { IdenticalCopy, DamagedRecord };
enum class TCommand { View, Select, Info };

const char* ChangeName(TChange C) { return C == TChange::IdenticalCopy ? "identical copy" : "damaged record"; }
const char* CommandName(TCommand C) { return C == TCommand::View ? "View" : C == TCommand::Select ? "Select" : "Info"; }

// What a modal form showed when its loop first had nothing to do.
struct TShownDialog {
    String ClassName;
    Integer Rows = -1;
    // The extended dialog's item form shows (false also for the plain list dialog, which has none).
    bool ItemForm = false;
    bool Extended = false;
};

TCustomCatListBox* FindList(TComponent* C) {
    for (int I = 0; I < C->ComponentCount(); ++I) {
        if (auto* L = dynamic_cast<TCustomCatListBox*>(C->Components(I))) return L;
        if (auto* L = FindList(C->Components(I))) return L;
    }
    return nullptr;
}

// The file bytes as they are, written to a sibling and renamed over the file: another file under the
// name with the same content (what copying a catalogue folder over the installed one leaves).
void ReplaceByIdenticalCopy(const QString& Name) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    F.close();
    QFile Copy(Name + QStringLiteral(".copy"));
    ASSERT_TRUE(Copy.open(QIODevice::WriteOnly));
    ASSERT_EQ(Copy.write(Bytes), Bytes.size());
    Copy.close();
    ASSERT_EQ(::rename(QFile::encodeName(Copy.fileName()).constData(), QFile::encodeName(Name).constData()), 0);
}

// Entry's record in its file overwritten with 0xFF after its symbol, description and producer: the index
// entry still reads, the full item does not (its next length runs past the record).
void DamageRecord(TIndCatItem* Entry) {
    TCustomCat* Cat = Entry->Owner();
    const QString Name = Cat->Items()->FileName();
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    QByteArray Bytes = F.readAll();
    const qsizetype Pos = Entry->StreamPos(), End = Entry->EndPos();
    ASSERT_TRUE(Pos > 0 && End <= Bytes.size() && End > Pos);
    auto Word16 = [&](qsizetype At) { return qsizetype(uint8_t(Bytes[At])) | qsizetype(uint8_t(Bytes[At + 1])) << 8; };
    qsizetype At = Pos + (Cat->Layout16() ? 2 + 2 : 4 + 2 + 4);
    for (int Text = 0; Text < 3; ++Text) At += 2 + Word16(At);
    ASSERT_LT(At, End);
    for (qsizetype I = At; I < End; ++I) Bytes[I] = char(0xFF);
    F.seek(0);
    ASSERT_EQ(F.write(Bytes), Bytes.size());
}

class CatalogReplaced : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(MakeSampleCatalogs(Dir).isEmpty());
        CreateSettingsStores();
        OpenSampleModules(Dir.path() + QLatin1Char('/'), DocItems, Prod, Doc);
        Blocks = Create<TDM_Blocks>(nullptr);
        Rad = Create<TDM_CatRad>(nullptr);
        Dzt = Create<TDM_CatDzt>(nullptr);
        PipeCatalogs().Folder.clear();
        Pipes = Create<TDM_CatPipes>(nullptr);
        // Each modal form is looked at once its loop runs, then closed as "Zamknij" closes it.
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form || E.Phase == TModalPhase::Opened || !E.Form || E.Form == Handled) return;
            Handled = E.Form;
            auto* Form = dynamic_cast<TComponent*>(E.Form);
            if (!Form) return;
            TShownDialog D;
            D.ClassName = E.Form->ClassName();
            if (TCustomCatListBox* L = FindList(Form)) D.Rows = L->Items()->Count();
            if (auto* Ex = dynamic_cast<TF_CatEx*>(E.Form)) {
                D.Extended = true;
                D.ItemForm = Ex->ItemForm() != nullptr;
            }
            Shown.push_back(D);
            E.Close(mrCancel);
        });
    }
    void TearDown() override {
        SetModalHook(nullptr);
        FreeObject(Pipes);
        FreeObject(Dzt);
        FreeObject(Rad);
        FreeObject(Blocks);
        FreeObject(Doc);
        FreeObject(Prod);
        FreeObject(DocItems);
        CatDir.clear();
        DocDir.clear();
        Application->ProcessMessages();
        ResetTestServices();
    }
    // LoadCatDoc as the server runs it: every module's index and documentation index.
    void LoadCatDoc() {
        for (TCatalogRole Role : {TCatalogRole::Producers, TCatalogRole::Radiators, TCatalogRole::Valves, TCatalogRole::Pipes,
                                  TCatalogRole::Documentation})
            CatalogModule(Role).LoadIndex();
        for (TCatalogRole Role : {TCatalogRole::Valves, TCatalogRole::Radiators, TCatalogRole::Pipes, TCatalogRole::Producers})
            CatalogModule(Role).LoadDocIndex();
    }
    TIndCat* IndexOf(TCatalogRole Role) const {
        switch (Role) {
            case TCatalogRole::Producers: return Prod->IndCat;
            case TCatalogRole::Radiators: return Rad->IndCat;
            case TCatalogRole::Valves: return Dzt->IndCat;
            case TCatalogRole::Pipes: return dynamic_cast<TIndCat*>(PipeCatalogs().IndCat);
            case TCatalogRole::Documentation: return Doc->IndCat;
        }
        return nullptr;
    }

    QTemporaryDir Dir;
    TMessageBoxTestSink Boxes;
    TDM_DocItem* DocItems = nullptr;
    TDM_CatProd* Prod = nullptr;
    TDM_CatDoc* Doc = nullptr;
    TDM_Blocks* Blocks = nullptr;
    TDM_CatRad* Rad = nullptr;
    TDM_CatDzt* Dzt = nullptr;
    TDM_CatPipes* Pipes = nullptr;
    std::vector<TShownDialog> Shown;
    TObject* Handled = nullptr;
};

}  // namespace

// Every kind × {the index file replaced by an identical copy, one record damaged} × the host's View,
// Select and Info of that record's item: nothing escapes, at most one message (none for the copy, where
// the catalogue is read again and the item form shows the item), and the dialog lists the catalogue.
TEST_F(CatalogReplaced, EveryKindShowsAtMostOneMessageThenAWorkingList) {
    const TCatalogRole Roles[] = {TCatalogRole::Producers, TCatalogRole::Radiators, TCatalogRole::Valves,
                                  TCatalogRole::Pipes, TCatalogRole::Documentation};
    for (TChange Change : {TChange::IdenticalCopy, TChange::DamagedRecord}) {
        for (TCatalogRole Role : Roles) {
            for (TCommand Command : {TCommand::View, TCommand::Select, TCommand::Info}) {
                // Info of a record that cannot be read is the look-up's own message; the dialogs are below.
                if (Change == TChange::DamagedRecord && Command == TCommand::Info) continue;
                SCOPED_TRACE(testing::Message() << CatalogRoleName(Role) << ", " << ChangeName(Change) << ", " << CommandName(Command));
                LoadCatDoc();
                TIndCat* Index = IndexOf(Role);
                ASSERT_NE(Index, nullptr);
                ASSERT_GT(Index->GetCount(), 0);
                auto* Entry = dynamic_cast<TIndCatItem*>(Index->GetItem(Index->GetCount() / 2));
                ASSERT_NE(Entry, nullptr);
                const String Symbol = Entry->GetSymbol();
                const QString File = Entry->Owner()->Items()->FileName();
                QFile Original(File);
                ASSERT_TRUE(Original.open(QIODevice::ReadOnly));
                const QByteArray Bytes = Original.readAll();
                Original.close();
                if (Change == TChange::IdenticalCopy) ReplaceByIdenticalCopy(File);
                else DamageRecord(Entry);
                if (HasFatalFailure()) return;
                Boxes.Clear();
                Shown.clear();
                Handled = nullptr;
                String Escaped;
                try {
                    TCatalogModule& M = CatalogModule(Role);
                    if (Command == TCommand::View) M.View(Symbol, nullptr);
                    else if (Command == TCommand::Select) M.Select(Symbol, nullptr);
                    else M.Info(Application, Symbol);
                } catch (const Exception& Ex) {
                    Escaped = Ex.Message();
                } catch (const std::exception& Ex) {
                    Escaped = QString::fromUtf8(Ex.what());
                }
                EXPECT_TRUE(Escaped.isEmpty()) << Escaped.toStdString();
                // The item's own answers (a producer without information) are no failure; a box naming the
                // file is the read failure.
                int FileBoxes = 0;
                for (const TMessageBoxRequest& B : Boxes.Boxes()) {
                    EXPECT_FALSE(B.Text.contains(QStringLiteral("Abstract"))) << B.Text.toStdString();
                    if (B.Text.contains(QFileInfo(File).fileName())) ++FileBoxes;
                }
                if (Change == TChange::IdenticalCopy) {
                    EXPECT_EQ(FileBoxes, 0) << Boxes.Last().Text.toStdString();
                } else {
                    EXPECT_EQ(Boxes.Count(), 1) << (Boxes.Count() ? Boxes.Last().Text.toStdString() : "");
                    EXPECT_EQ(FileBoxes, Boxes.Count());
                }
                if (Command != TCommand::Info) {
                    ASSERT_FALSE(Shown.empty());
                    EXPECT_GT(Shown.front().Rows, 0) << Shown.front().ClassName.toStdString();
                    if (Change == TChange::IdenticalCopy && Shown.front().Extended) { EXPECT_TRUE(Shown.front().ItemForm); }
                }
                // The next case starts from the sample file again (the next LoadCatDoc reads it).
                ASSERT_TRUE(Original.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(Original.write(Bytes), Bytes.size());
                Original.close();
            }
        }
    }
}
