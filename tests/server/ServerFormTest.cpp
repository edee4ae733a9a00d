// The server form in this process, without a bus: the order of answer and broadcast, the busy state of
// nested commands and the close rule.
#include "platform/forms/Forms.h"
#include "platform/hostlink/HostLink.h"
#include "server/CatalogModules.h"
#include "server/ServerForm.h"
#include "server/ServerPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {
class TScriptedModule : public TCatalogModule {
public:
    std::function<String(const String&)> OnSelect;
    String Select(const String& Symbol, const TTypeFilter* Filter) override {
        if (Symbol == QLatin1String("outer")) LastFilter = Filter;  // as a dialog keeps it
        return OnSelect ? OnSelect(Symbol) : Symbol;
    }
    const TTypeFilter* LastFilter = nullptr;
    void View(const String&, const TTypeFilter*) override {}
    bool Info(TComponent*, const String&) override { return false; }
    void LoadIndex() override { ++Loads; }
    void LoadDocIndex() override { ++DocLoads; }
    int Loads = 0, DocLoads = 0;
};

class ServerForm : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCatalogModule(TCatalogRole::Radiators, &Module);
        Form = Create<TF_DO16_32Server>(Application);
        Form->DDECatView32TopicOpen(Form);  // the host's conversation
        // A top-level window of "the host": it hears the broadcast and notes the item at that moment.
        Listener = CreateWindowExProc(
            [this](HWND W, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
                if (Msg == Form->ActivateMsg()) {
                    Heard.push_back(int(WParam));
                    ItemWhenHeard = Form->DDECatView32Item->Lines()->Text();
                    return 0;
                }
                return DefWindowProc(W, Msg, WParam, LParam);
            },
            0, QStringLiteral("ArdWindow"), QStringLiteral("host"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(Listener);
        FreeObject(Form);
        UnregisterCatalogModule(&Module);
    }
    void Macro(std::initializer_list<const char*> Lines) {
        TStringList L;
        for (const char* S : Lines) L.Add(QString::fromUtf8(S));
        Form->DDECatView32Topic->ExecuteMacro(&L);
    }
    TScriptedModule Module;
    TF_DO16_32Server* Form = nullptr;
    HWND Listener = nullptr;
    std::vector<int> Heard;
    String ItemWhenHeard;
};
}  // namespace

TEST_F(ServerForm, TheItemIsWrittenBeforeTheBroadcast) {
    Module.OnSelect = [](const String& S) { return S + QStringLiteral("-chosen"); };
    Macro({"SelectRad", "R7", ""});
    EXPECT_EQ(Heard, std::vector<int>{2});
    // When the host heard the broadcast the item already held the answer.
    EXPECT_TRUE(ItemWhenHeard.startsWith(QStringLiteral("R7-chosen"))) << ItemWhenHeard.toStdString();
    EXPECT_EQ(Form->DDECatView32Item->Lines()->Count(), 1);
    EXPECT_FALSE(Form->Busy());
    EXPECT_FALSE(Form->InDialog());
}

TEST_F(ServerForm, ANestedCommandLeavesTheOuterOneBusyAndInItsDialog) {
    bool BusyInside = false, InDialogInside = false, CloseAllowedInside = true;
    Module.OnSelect = [&](const String& S) {
        // Macros arrive while the dialog is open: CloseEnabled runs at once, a View is refused.
        Macro({"CloseEnabled"});
        Macro({"ViewRad", "X"});
        BusyInside = Form->Busy();
        InDialogInside = Form->InDialog();
        bool CanClose = true;
        Form->FormCloseQuery(Form, CanClose);
        CloseAllowedInside = CanClose;
        return S;
    };
    Macro({"SelectRad", "R1"});
    EXPECT_TRUE(BusyInside);
    EXPECT_TRUE(InDialogInside);
    EXPECT_FALSE(CloseAllowedInside);
    bool CanClose = false;
    Form->FormCloseQuery(Form, CanClose);
    EXPECT_TRUE(CanClose);  // CloseEnabled came and nothing runs any more
    EXPECT_EQ(Heard, (std::vector<int>{2}));  // the Select's alone: the refused View ended no dialog
}

// Every command that opens a dialog, sent while a dialog is open, opens nothing and answers "Busy" at
// once, without the broadcast that tells a dialog has closed; LoadCatDoc answers LoadBusy and
// CloseEnabled is taken. The outer dialog's answer is its own.
TEST_F(ServerForm, EveryCommandThatOpensADialogIsRefusedWhileOneIsOpen) {
    TScriptedModule Others;
    for (TCatalogRole R : {TCatalogRole::Producers, TCatalogRole::Valves, TCatalogRole::Pipes}) RegisterCatalogModule(R, &Others);
    struct TUnregister {
        TScriptedModule* M;
        ~TUnregister() { UnregisterCatalogModule(M); }
    } Unregister{&Others};
    int InnerSelects = 0;
    Others.OnSelect = [&](const String& S) {
        ++InnerSelects;
        return S;
    };
    const std::pair<const char*, const char*> Cases[] = {
        {"SelectRad", "Busy\r\n"},   {"ViewRad", "Busy\r\n"},    {"InfoRad", "Busy\r\n"},   {"SelectDzt", "Busy\r\n"},
        {"ViewDzt", "Busy\r\n"},     {"InfoDzt", "Busy\r\n"},    {"SelectPipe", "Busy\r\n"}, {"ViewPipe", "Busy\r\n"},
        {"InfoPipe", "Busy\r\n"},    {"SelectProd", "Busy\r\n"}, {"ViewProd", "Busy\r\n"},  {"InfoProd", "Busy\r\n"},
        {"CalcUFRad", "Busy\r\n"},   {"VipImageLoadFromFile", "Busy\r\n"}, {"VipImageEdit", "Busy\r\n"},
        {"LoadCatDoc", "LoadBusy\r\n"},
    };
    std::vector<String> Answers;
    bool CloseEnabledTaken = false;
    int Selects = 0;
    Module.OnSelect = [&](const String& S) {
        if (++Selects > 1) return QStringLiteral("nested");
        for (const auto& [Command, Expected] : Cases) {
            Macro({Command, "inner", "1"});
            Answers.push_back(Form->DDECatView32Item->Lines()->Text());
        }
        Macro({"CloseEnabled"});
        CloseEnabledTaken = Form->CloseEnabled();
        return S + QStringLiteral("-chosen");
    };
    Macro({"SelectRad", "outer"});
    ASSERT_EQ(Answers.size(), std::size(Cases));
    for (size_t I = 0; I < Answers.size(); ++I) EXPECT_EQ(Answers[I], QString::fromLatin1(Cases[I].second)) << Cases[I].first;
    EXPECT_EQ(Selects, 1);
    EXPECT_EQ(InnerSelects, 0);
    EXPECT_EQ(Module.Loads, 0);
    EXPECT_TRUE(CloseEnabledTaken);
    EXPECT_EQ(Heard, std::vector<int>{2});
    EXPECT_EQ(Form->DDECatView32Item->Lines()->Text(), QStringLiteral("outer-chosen\r\n"));
    // With the dialog closed the same command is served.
    Macro({"SelectPipe", "later"});
    EXPECT_EQ(InnerSelects, 1);
    EXPECT_EQ(Form->DDECatView32Item->Lines()->Text(), QStringLiteral("later\r\n"));
}

TEST_F(ServerForm, LoadCatDocLoadsOnceAndTheRaiseRequestNeedsADialog) {
    const String Base = TestTempFolder();
    ASSERT_TRUE(QDir(Base).mkpath(QStringLiteral("Ardol/Rozavez")));
    Macro({"LoadCatDoc", "a", "b", qPrintable(Base + QStringLiteral("\\Ardol\\Rozavez"))});
    EXPECT_EQ(Module.Loads, 1);
    EXPECT_EQ(Module.DocLoads, 1);
    EXPECT_EQ(CatDir, Base + QStringLiteral("/Ardol/Rozavez/"));
    EXPECT_EQ(DocDir, Base + QStringLiteral("/Ardol/Rozavez/Documentation/"));
    Macro({"LoadCatDoc", "a", "b", "/other/"});
    EXPECT_EQ(Module.Loads, 1);
    EXPECT_EQ(CatDir, Base + QStringLiteral("/Ardol/Rozavez/"));
    EXPECT_TRUE(Heard.empty());
    // wParam 1 without a dialog goes on to the default handling.
    SendMessage(Form->Handle(), Form->ActivateMsg(), 1, 0);
    EXPECT_EQ(Form->RaiseCount(), 0);
    Module.OnSelect = [&](const String& S) {
        SendMessage(Form->Handle(), Form->ActivateMsg(), 2, 0);  // the server's own: not a raise
        SendMessage(Form->Handle(), Form->ActivateMsg(), 1, 0);
        return S;
    };
    Macro({"SelectRad", "R"});
    EXPECT_EQ(Form->RaiseCount(), 1);
}

TEST_F(ServerForm, ACommandInsideADialogHasItsOwnAnswerAndLoadCatDocWaitsForTheDialog) {
    const String Folder = TestTempFolder();
    String NestedAnswer;
    int LoadsInside = -1;
    Module.OnSelect = [&](const String& S) {
        Macro({"LoadCatDoc", "", "", qPrintable(Folder)});
        NestedAnswer = Form->DDECatView32Item->Lines()->Text();
        LoadsInside = Module.Loads;
        return S + QStringLiteral("-chosen");
    };
    Macro({"SelectRad", "R1"});
    // Nothing was loaded under the dialog, and the host heard why.
    EXPECT_EQ(LoadsInside, 0);
    EXPECT_EQ(NestedAnswer, QStringLiteral("LoadBusy\r\n"));
    EXPECT_FALSE(Form->CatLoaded());
    // The outer command's answer is its own line only.
    EXPECT_EQ(Form->DDECatView32Item->Lines()->Text(), QStringLiteral("R1-chosen\r\n"));
    EXPECT_EQ(Form->Command(), QStringLiteral("SelectRad"));
    // The outer dialog's type filter is its own again once a nested Select with another one has ended.
    std::vector<int> TypesAfterNested;
    Module.OnSelect = [&](const String& S) {
        if (S != QLatin1String("outer")) return S;
        Macro({"SelectRad", "inner", "\x05"});
        for (int T = 0; T < 256; ++T)
            if (Module.LastFilter && Module.LastFilter->test(size_t(T))) TypesAfterNested.push_back(T);
        return S;
    };
    Macro({"SelectRad", "outer", "\x01\x02"});
    EXPECT_EQ(TypesAfterNested, (std::vector<int>{1, 2}));
    // With the dialog closed the load goes ahead.
    Module.OnSelect = nullptr;
    Macro({"LoadCatDoc", "", "", qPrintable(Folder)});
    EXPECT_EQ(Module.Loads, 1);
    EXPECT_EQ(Form->DDECatView32Item->Lines()->Text(), QStringLiteral("LoadOK\r\n"));
}

TEST_F(ServerForm, AConversationThatEndsDuringACommandEndsTheServerAfterIt) {
    ASSERT_TRUE(Form->Visible());  // this form is not the main form here: closing hides it
    bool VisibleInside = false;
    Module.OnSelect = [&](const String& S) {
        Macro({"CloseEnabled"});
        Form->DDECatView32TopicClose(Form);  // the host went away while the dialog was open
        VisibleInside = Form->Visible();
        return S;
    };
    Macro({"SelectRad", "R"});
    EXPECT_TRUE(VisibleInside);
    EXPECT_FALSE(Form->Visible());
}

