// The material modules over the sample folder: the sample files read and written byte for byte, the
// finder every layer uses, the layer symbol's check and help (a material chosen for a layer through the
// catalogue dialog), the host's materials, the air-layer standard setting and the item forms.
#include "EditionHeader.h"
#include "SampleCatalogs.h"
#include "SampleModules.h"

#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/underfloor/CatUFRad.h"

#include "catalogs/materials/DMCatMat.h"
#include "catalogs/materials/MatItemForms.h"
#include "catalogs/materials/MatLayer.h"

#include "catalog/CatCollection.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatFiles.h"
#include "catalog/CatListBox.h"
#include "components/DBControls.h"
#include "components/NumericFields.h"
#include "components/TabSets.h"
#include "objects/Collections.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Settings.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"
#include "server/ServerPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include "TestPaths.h"

namespace {

const QString& SampleDir() {
    static QTemporaryDir Dir;
    static const QString Path = MakeSampleCatalogs(Dir);
    return Path;
}

QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Where A and B first differ, -1 when they are equal.
qsizetype FirstDifference(const QByteArray& A, const QByteArray& B) {
    for (qsizetype I = 0; I < std::min(A.size(), B.size()); ++I)
        if (A[I] != B[I]) return I;
    return A.size() == B.size() ? -1 : std::min(A.size(), B.size());
}

const char* const UserRFile = "Warstwy_niejednorodne.mr";

// A building component above the pipes: moderately humid, heat flowing upwards.
class TOwner : public TMatLayerOwner {
public:
    Integer GetHumCond() const override { return hcModeratelyHumid; }
    Integer GetFlowGroup() const override { return 8; }
};

class MaterialModules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(SampleDir().isEmpty());
        CreateSettingsStores();
        OpenSampleModules(SampleDir(), DocItems, Prod, Doc);
        Mat = Create<TDM_CatMat>(nullptr);
        Lam = Create<TDM_CatMatLam>(nullptr);
        R = Create<TDM_CatMatR>(nullptr);
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form) return;
            if (E.Phase == TModalPhase::Opened) {
                if (E.Form == Handled) Handled = nullptr;
                return;
            }
            if (E.Form == Handled || Steps.empty()) return;
            Handled = E.Form;
            auto Step = Steps.front();
            Steps.erase(Steps.begin());
            Step(E.Form);
        });
    }
    void TearDown() override {
        SetModalHook(nullptr);
        FreeObject(R);
        FreeObject(Lam);
        FreeObject(Mat);
        FreeObject(Doc);
        FreeObject(Prod);
        FreeObject(DocItems);
        CatDir.clear();
        DocDir.clear();
        Application->ProcessMessages();
        ResetTestServices();
    }
    TCustomQVField* LayerField(const char* Name) const { return Mat->R_MatLayer->FindField(QString::fromLatin1(Name)); }
    // The check of the layer symbol field as a control makes it; the failure kind, 0 when it passes.
    Byte CheckSymbol(const String& Text) {
        TMessagesEnabledScope Quiet(false);
        return LayerField("PF_LayerSymbol")->CheckText(Text, true, false);
    }

    TMessageBoxTestSink Boxes;
    TDM_DocItem* DocItems = nullptr;
    TDM_CatProd* Prod = nullptr;
    TDM_CatDoc* Doc = nullptr;
    TDM_CatMat* Mat = nullptr;
    TDM_CatMatLam* Lam = nullptr;
    TDM_CatMatR* R = nullptr;
    std::vector<std::function<void(TObject*)>> Steps;
    TObject* Handled = nullptr;
};

}  // namespace

TEST_F(MaterialModules, SampleFilesReadAndWriteByteForByteUnderEitherVersionName) {
    TEditionHeaderTexts Texts;
    QTemporaryDir Out;
    struct {
        const char* File;
        TFileVerInfo* VerInfo;
        const char* OtherName;
        QStringList Classes;
    } Cases[] = {
        {MaterialsLambdaFile, MaterialsLambdaVerInfo(), "DKMATLAM3.00",
         {"600", "600", "600", "600", "600", "600", "600", "600", "608", "600"}},
        {UserRFile, MaterialsRVerInfo(), "DKMATR3.00  ", {"601", "601", "601"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const QByteArray Sample = ReadAll(SampleDir() + QString::fromLatin1(C.File));
        ASSERT_GT(Sample.size(), 110);
        QByteArray Older = Sample;
        Older.replace(12, 12, QByteArray(C.OtherName));
        const QString OlderFile = QDir(Out.path()).filePath(QStringLiteral("older"));
        {
            QFile F(OlderFile);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(Older);
        }
        for (const QString& In : {SampleDir() + QString::fromLatin1(C.File), OlderFile}) {
            std::unique_ptr<TCatCollection> Coll(TCatCollection::LoadFromFile(In, C.VerInfo, true, true));
            QStringList Classes;
            for (TObject* O : *Coll) Classes << QString::number(static_cast<TStreamableObject*>(O)->GetRegCode());
            EXPECT_EQ(Classes, C.Classes);
            // Written again, the file is the generator's, under the first version name.
            const QString Written = QDir(Out.path()).filePath(QStringLiteral("written"));
            QFile::remove(Written);
            ASSERT_TRUE(Coll->SaveToFile(Written, C.VerInfo));
            const QByteArray Bytes = ReadAll(Written);
            const qsizetype At = FirstDifference(Bytes, Sample);
            EXPECT_EQ(At, -1) << Bytes.mid(At - 8, 24).toHex(' ').constData() << " against "
                              << Sample.mid(At - 8, 24).toHex(' ').constData();
        }
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST_F(MaterialModules, TheFinderAnswersFromTheIndexTheUserFileAndThenFromCatAlone) {
    TCatItem* Item = nullptr;
    String Symbol = QStringLiteral("eps-100");
    // At start the catalogues are empty and the index unread: nothing is found.
    EXPECT_FALSE(Mat->FindMaterial(Symbol, Item));
    EXPECT_EQ(Item, nullptr);
    EXPECT_EQ(MaterialFinder() != nullptr, true);
    Lam->LoadIndex();
    // Lower case, found by display symbol and replaced by it; the full item comes into the cache.
    ASSERT_TRUE(Mat->FindMaterial(Symbol, Item));
    EXPECT_EQ(Symbol, "EPS-100");
    auto* Eps = dynamic_cast<TCatMatLamItem*>(Item);
    ASSERT_NE(Eps, nullptr);
    EXPECT_DOUBLE_EQ(Eps->LamSW(), 0.038);
    EXPECT_EQ(Eps->GetTyp(), 6);
    EXPECT_EQ(Lam->TempCat->GetCount(), 1);
    String Again = QStringLiteral("EPS-100");
    ASSERT_TRUE(Mat->FindMaterial(Again, Item));
    EXPECT_EQ(Item, Eps);
    EXPECT_EQ(Lam->TempCat->GetCount(), 1);
    // A non-homogeneous layer is found once a user file fills its catalogue.
    String Slab = QStringLiteral("teriva-24");
    EXPECT_FALSE(Mat->FindMaterial(Slab, Item));
    R->Cat->LoadFromFile(SampleDir() + QString::fromLatin1(UserRFile), MaterialsRVerInfo(), true, true);
    ASSERT_TRUE(Mat->FindMaterial(Slab, Item));
    EXPECT_EQ(Slab, "TERIVA-24");
    EXPECT_DOUBLE_EQ(dynamic_cast<TCatMatRItem*>(Item)->RSW(), 0.23);
    // A Cat that holds items answers alone: the index's materials are not found beside it.
    auto* Own = new TCatMatLamItem();
    Own->SetSymbol(QStringLiteral("WLASNY"));
    Own->SetLamSW(0.5);
    Lam->Cat->AddItem(Own);
    String Wool = QStringLiteral("WELNA-MIN");
    EXPECT_FALSE(Mat->FindMaterial(Wool, Item));
    String Mine = QStringLiteral("wlasny");
    ASSERT_TRUE(Mat->FindMaterial(Mine, Item));
    EXPECT_EQ(Item, Own);
    Lam->ClearCache();
    EXPECT_EQ(Lam->TempCat->GetCount(), 0);
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST_F(MaterialModules, TheLayerSymbolCheckNamesTheMaterialCatalogueAndCollectsTheUsedMaterials) {
    Lam->LoadIndex();
    TCustomQVField* Symbol = LayerField("PF_LayerSymbol");
    ASSERT_NE(Symbol, nullptr);
    struct {
        const char* Text;
        Byte Kind;
    } Cases[] = {{"", ckRequired}, {"   ", ckRequired}, {"plytki-cer", ckNone}, {"EPS-200", ckNone},
                 {"GRANIT", ckMessageText}, {"EPS-20", ckMessageText}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(CheckSymbol(QString::fromUtf8(C.Text)), C.Kind);
        if (C.Kind == ckMessageText) {
            // The message of a symbol missing from a list, naming the material catalogues.
            EXPECT_EQ(CheckResult->InputText, QString::fromUtf8(C.Text));
            String Message;
            CheckResult->GetText(Message);
            EXPECT_EQ(Message, QStringLiteral("W katalogu 'Katalog materiałów budowlanych' nie ma elementu o symbolu '%1'.")
                                   .arg(QString::fromUtf8(C.Text)));
        }
    }
    // Not required: a blank symbol passes.
    static_cast<TQVField*>(Symbol)->SetRequired(false);
    EXPECT_EQ(CheckSymbol(QStringLiteral(" ")), ckNone);
    // The found ones, in symbol order, once each.
    QStringList Used;
    for (TCatItem* I : Mat->LUp_UsedMat->OwnItems()) Used << I->GetSymbol();
    EXPECT_EQ(Used, (QStringList{"EPS-200", "PLYTKI-CER"}));
    EXPECT_EQ(Mat->LUp_UsedMat->GetCount(), 2);
    EXPECT_EQ(Mat->LUp_UsedMat->CatDisplayMode(), cdmEditandSelectItems);
    Mat->ClearUsedMaterials();
    EXPECT_EQ(Mat->LUp_UsedMat->OwnItems().size(), 0u);
}

TEST_F(MaterialModules, AMaterialChosenInTheCatalogueDialogGoesIntoTheLayer) {
    TOwner Owner;
    TObjectCollection Layers;
    auto* Layer = new TMatLayer();
    Layers.Insert(Layer);
    Layer->SetOwners(&Layers, &Owner);
    Layer->SetD(0.05);
    Mat->R_MatLayer->SetLinkObject(Layer);
    TCustomQVField* Symbol = LayerField("PF_LayerSymbol");
    // The layer field's catalogue is the homogeneous one; its list the used materials.
    EXPECT_EQ(Symbol->GetCat(), Lam->Cat);

    QString Shown;
    Steps.push_back([&](TObject* O) {
        auto* F = dynamic_cast<TF_CatEx*>(O);
        ASSERT_NE(F, nullptr);
        // The index read on first use; the typed text's row shown in the lambda material's form.
        auto* Form = dynamic_cast<TF_CatMatLamItem*>(F->ItemForm());
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->Caption(), "Charakterystyka materiału jednorodnego");
        Shown = Form->ED_Symbol->Text();
        const Integer Row = F->LB_Items->Items()->IndexOf(QStringLiteral("WELNA-MIN"));
        ASSERT_GE(Row, 0);
        // As the user moves there with the keys.
        F->LB_Items->SetFocus();
        InputKeyPress(VK_HOME);
        for (Integer I = 0; I < Row; ++I) InputKeyPress(VK_DOWN);
        Application->ProcessMessages();
        EXPECT_EQ(F->LB_Items->ItemIndex(), Row);
        // On the way the air layer showed in the generic form; the wool in a lambda form again.
        auto* Wool = dynamic_cast<TF_CatMatLamItem*>(F->ItemForm());
        ASSERT_NE(Wool, nullptr);
        EXPECT_EQ(Wool->ED_Symbol->Text(), "WELNA-MIN");
        F->Btn_Select->Click();
    });
    String Chosen;
    Symbol->Help(nullptr, QStringLiteral("EPS-100"), [&](TObject*, const String& Text) {
        Chosen = Text;
        Symbol->SetAsString(Text);
    });
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Shown, "EPS-100");
    EXPECT_EQ(Chosen, "WELNA-MIN");
    EXPECT_EQ(Layer->MatSymbol(), "WELNA-MIN");
    // The record shows the chosen material's values: 0.05 m of wool at 0.035 W/(m K).
    EXPECT_EQ(LayerField("PF_LayerDescription")->GetAsString(), "Wełna mineralna (płyty podłogowe)");
    EXPECT_NEAR(LayerField("PF_LayerLambda")->GetAsFloat(), 0.035, 1e-12);
    EXPECT_NEAR(LayerField("PF_LayerR")->GetAsFloat(), 0.05 / 0.035, 1e-12);
    EXPECT_EQ(Lam->IndCat->CurrentItem(), nullptr);
    Mat->R_MatLayer->SetLinkObject(nullptr);
}

TEST_F(MaterialModules, HostMaterialsOfBothClassesAreFoundInTheHomogeneousCatalogue) {
    Lam->LoadIndex();
    TCatItem* Item = nullptr;
    String Eps = QStringLiteral("EPS-100");
    ASSERT_TRUE(Mat->FindMaterial(Eps, Item));
    Mat->LUp_UsedMat->AddItem(Item);
    R->Cat->LoadFromFile(SampleDir() + QString::fromLatin1(UserRFile), MaterialsRVerInfo(), true, true);

    TObjectCollection Sent;
    auto* Screed = new TCatMatLamItem();
    Screed->SetSymbol(QStringLiteral("JASTRYCH-X"));
    Screed->SetLamSW(1.0);
    auto* Slab = new TCatMatRItem();
    Slab->SetSymbol(QStringLiteral("STROP-X"));
    Slab->SetRSW(0.2);
    Sent.Insert(Screed);
    Sent.Insert(Slab);
    Mat->TakeHostMaterials(&Sent);

    EXPECT_TRUE(Mat->LUp_UsedMat->OwnItems().empty());
    EXPECT_EQ(Lam->TempCat->GetCount(), 0);
    EXPECT_EQ(R->Cat->GetCount(), 0);
    EXPECT_EQ(Lam->Cat->GetCount(), 2);
    String SlabSymbol = QStringLiteral("strop-x");
    ASSERT_TRUE(Mat->FindMaterial(SlabSymbol, Item));
    EXPECT_EQ(Lam->Cat->IndexOf(Item) >= 0, true);
    EXPECT_NE(Item, Slab);  // a copy: the sent collection stays the sender's
    EXPECT_DOUBLE_EQ(dynamic_cast<TCatMatRItem*>(Item)->RSW(), 0.2);
    // Only what the host sent: the index's materials are not found beside it.
    String Wool = QStringLiteral("WELNA-MIN");
    EXPECT_FALSE(Mat->FindMaterial(Wool, Item));
}

// The host's CalcUFRad block without its dialog: the construction and its materials read from the block
// file, the materials taken as the host's, the construction's links resolved: its layers find the sent
// materials, which become the used ones, and the construction computes.
TEST_F(MaterialModules, CalcUFRadBlockMaterialsServeTheConstruction) {
    QFile F(SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-block.bin"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    TObjectStream S;
    const QByteArray Block = F.readAll();
    S.Write(Block.constData(), Integer(Block.size()));
    S.SetPosition(0);
    TCatUFRadItem Construction;
    Construction.Load16(S);
    TObjectCollection Sent;
    Sent.Load16(S);
    ASSERT_EQ(Sent.Count(), 4);
    Mat->TakeHostMaterials(&Sent);
    Construction.ResolveLinks(nullptr);
    Construction.ApplyFormulas();
    EXPECT_EQ(Mat->LUp_UsedMat->OwnItems().size(), 4u);
    EXPECT_NEAR(Construction.RTop(), 0.01 / 1.0 + 0.065 / 1.2, 1e-9);
    EXPECT_NEAR(Construction.RBottom(), 0.05 / 0.04 + 0.15 / 1.7, 1e-9);

    auto* Pipe = new TCatPipeItem;
    Pipe->SetSymbol(QStringLiteral("PE-X 16X2"));
    Pipe->Lambda = 0.35;
    auto* Row = new TPipeDnItem;
    Row->Dnom = 16;
    Row->Dout = 0.016;
    Row->Dins = 0.012;
    Pipe->InsertDnRow(0, Row);
    PipeCatalogs().Cat->AddItem(Pipe);
    EXPECT_TRUE(Construction.IsComplete());
    EXPECT_NEAR(Construction.Calc(0, 45, 10, 20, 20, 0.15).qg, 87.485, 0.0005);
    PipeCatalogs().Cat->Unload();
}

TEST_F(MaterialModules, TheStandardSettingChoosesTheAirLayerTablesAndIsKept) {
    auto* Norm = dynamic_cast<TDataIntegerField*>(Mat->R_Data->FindField(QStringLiteral("PF_UNorm")));
    ASSERT_NE(Norm, nullptr);
    EXPECT_EQ(Norm->Caption(), "Norma na wsp. U");
    EXPECT_EQ(Mat->UNorm(), unISO6946);
    EXPECT_EQ(MaterialUNorm(), unISO6946);
    Norm->SetAsInteger(unPN91);
    EXPECT_EQ(MaterialUNorm(), unPN91);
    EXPECT_DOUBLE_EQ(AirLayerR(MaterialUNorm(), 8, 0.005), 0.10);
    // Kept when the module goes, read when it comes again.
    FreeObject(Mat);
    Mat = Create<TDM_CatMat>(nullptr);
    EXPECT_EQ(Mat->UNorm(), unPN91);
    EXPECT_EQ(MaterialUNorm(), unPN91);
    Mat->SetUNorm(unISO6946);
    EXPECT_EQ(MaterialUNorm(), unISO6946);
}

TEST_F(MaterialModules, ItemFormsShowTheirClassesValuesAndFlagColours) {
    Lam->LoadIndex();
    R->Cat->LoadFromFile(SampleDir() + QString::fromLatin1(UserRFile), MaterialsRVerInfo(), true, true);
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(Application, TForm::TCreateNew{}));
    struct {
        TDM_CatMatBase* Module;
        TCustomCat* Cat;
        const char* Symbol;
        const char* Caption;
        const char* ValueEdit;
        const char* Value;
    } Cases[] = {
        {Lam, Lam->IndCat, "FOLIA-PE", "Charakterystyka materiału jednorodnego", "ED_LamSW", "0,350"},
        {R, R->Cat, "DZ-3", "Charakterystyka warstwy o budowie niejednorodnej", "ED_RSW", "0,210"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Symbol);
        String Symbol = QString::fromLatin1(C.Symbol);
        TCatItem* Item = nullptr;
        ASSERT_TRUE(C.Module->FindBySymbol(Symbol, Item));
        TComponent* Made = nullptr;
        C.Cat->GetFormEx(Host.get(), cdmEditItems, Item, Made);
        auto* Form = dynamic_cast<TCatMatItemFormBase*>(Made);
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->Caption(), C.Caption);
        EXPECT_EQ(Form->Tag(), Integer(Item->GetRegCode()));
        C.Module->R_CatItem->SetLinkObject(Item);
        Form->RefreshState();
        EXPECT_EQ(Form->ED_Symbol->Text(), QString::fromLatin1(C.Symbol));
        auto* Value = dynamic_cast<TQVDBEdit*>(Form->FindComponent(QString::fromLatin1(C.ValueEdit)));
        ASSERT_NE(Value, nullptr);
        EXPECT_EQ(Value->Text().trimmed(), QString::fromLatin1(C.Value));
        // The same form serves the next item of its class.
        TComponent* Again = Made;
        C.Cat->OnGetFormEx(Host.get(), cdmEditItems, Item, Again);
        EXPECT_EQ(Again, Made);
        // Flags: withdrawn red, to order magenta, only while ticked.
        EXPECT_EQ(Form->CHB_Removed->Color(), clBtnFace);
        Item->SetRemoved(true);
        Item->SetNeedOrder(true);
        C.Module->R_CatItem->SetLinkObject(nullptr);
        C.Module->R_CatItem->SetLinkObject(Item);
        Form->RefreshState();
        EXPECT_EQ(Form->CHB_Removed->Color(), clRed);
        EXPECT_EQ(Form->CHB_NeedOrder->Color(), clFuchsia);
        EXPECT_EQ(Form->CHB_Visible->Color(), clBtnFace);
        // The producer's information button follows the producer.
        EXPECT_EQ(Form->SB_ProducerInfo->Enabled(), !IsBlank(Item->GetProducer()));
        C.Module->R_CatItem->SetLinkObject(nullptr);
        FreeObject(Form);
    }
}
