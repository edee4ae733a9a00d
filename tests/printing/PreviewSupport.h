/*
 * Gives each test a fresh 640 x 480 form, with helpers to send keys and read painted pixels,
 * resetting the test services before and after.
 */
#pragma once
// A form for the preview tests, with keys and the pixels of a window.
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

#include <gtest/gtest.h>

class PreviewForm : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 640, 480);
    }
    void TearDown() override {
        FreeObject(Form);
        Application->ProcessMessages();
        ResetTestServices();
    }
    QRgb Pixel(TWinControl* W, int X, int Y) {
        W->Update();
        // The mask drops alpha, so opaque red 0xFFFF0000 comes back as 0xFF0000; mask expected
        // colours likewise.
        return GetWindowImage(W->Handle())->pixel(X, Y) & 0xFFFFFF;
    }
    void Key(WORD K, bool Ctrl = false) {
        if (Ctrl) SetKeyDown(VK_CONTROL, true);
        InputKeyPress(K);
        Application->ProcessMessages();
        // Released only after the messages ran, so handlers still see Ctrl down.
        if (Ctrl) SetKeyDown(VK_CONTROL, false);
    }
    TForm* Form = nullptr;
};

