#pragma once
// The printing and plotting dialogs driven headless: steps run in order each time a modal form's loop is
// idle; boxes are recorded; the settings stores live in the test's folder; the application's actions
// and system modules exist (the format dialogs edit through the system module's records).
#include "PrintTestSupport.h"
#include "TestSupport.h"

#include "catalog/DMActions.h"
#include "catalog/DMSystem.h"
#include "objects/tools/Settings.h"
#include "platform/forms/Forms.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Registry.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
        CreateSettingsStores();
        Actions.reset(Create<TDM_Actions>(nullptr));
        System.reset(Create<TDM_System>(nullptr));
        SetModalHook([this](const TModalEvent& E) {
            // A system dialog (the printer set-up) is answered at once, by the test or with Cancel.
            if (E.Kind == TModalKind::CommonDialog) {
                if (E.Phase != TModalPhase::Opened) return;
                if (OnCommonDialog) OnCommonDialog(E);
                else E.Close(IDCANCEL);
                return;
            }
            if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Idle) return;
            // A step belongs to the innermost modal form open when it runs.
            if (Steps.empty()) return;
            auto Step = std::move(Steps.front());
            Steps.erase(Steps.begin());
            ++StepsRun;
            Step(static_cast<TForm*>(E.Form));
        });
    }
    void TearDown() override {
        SetModalHook(nullptr);
        EXPECT_TRUE(Steps.empty()) << Steps.size() << " steps not run";
        System.reset();
        Actions.reset();
        FreeSettingsStores();
        SetRegistryFolder(QString());
        ResetTestServices();
    }
    template <class T>
    static T* Find(TComponent* F, const char* Name) {
        auto* C = dynamic_cast<T*>(F->FindComponent(QString::fromLatin1(Name)));
        EXPECT_TRUE(C) << Name;
        return C;
    }
    void Then(std::function<void(TForm*)> Step) { Steps.push_back(std::move(Step)); }
    std::vector<std::function<void(TForm*)>> Steps;
    std::function<void(const TModalEvent&)> OnCommonDialog;
    int StepsRun = 0;
    TMessageBoxTestSink Boxes;
    std::unique_ptr<TDM_Actions, TFreeObject> Actions;
    std::unique_ptr<TDM_System, TFreeObject> System;
};
