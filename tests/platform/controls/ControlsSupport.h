#pragma once
// A form to put controls on, and input as the user gives it: clicks, keys and typed text.
#include "platform/controls/PlatformControls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

class ControlsTest : public ::testing::Test {
public:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(100, 100, 400, 300);
        Form->SetCaption(QStringLiteral("Test"));
    }
    void TearDown() override {
        SetModalHook(nullptr);
        Application->OnHint = nullptr;
        Application->OnIdle = nullptr;
        Application->CancelHint();
        while (Screen->FormCount() > 0) FreeObject(Screen->Forms(0));
        Application->ProcessMessages();
        Application->ResetTerminated();
        ResetTestServices();
    }

    template <class T>
    T* Add(int L, int T_, int W, int H, TWinControl* Parent = nullptr) {
        auto* C = new T(Form);
        C->SetBounds(L, T_, W, H);
        C->SetParent(Parent ? Parent : Form);
        return C;
    }
    void ShowForm() {
        Form->Show();
        Pump();
    }
    static void Pump() { Application->ProcessMessages(); }
    // One idle pass of the application (mouse enter and leave, hints, action updates), as when the queue
    // runs dry.
    static void Idle() {
        Application->ProcessMessages();
        SetWaitHandler([] { return PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0) != 0; });
        Application->HandleMessage();
        SetWaitHandler(nullptr);
        Application->ProcessMessages();
    }

    // Typing: one key press per character (the character travels with the key).
    static void Type(const QString& Text) {
        for (QChar Ch : Text) {
            const SHORT Scan = VkKeyScan(Ch.unicode());
            const WORD Vk = Scan == -1 ? WORD('A') : WORD(Scan & 0xFF);
            const bool Shift = Scan != -1 && (Scan & 0x100);
            if (Shift) InputKey(VK_SHIFT, true);
            InputKeyPress(Vk, Ch.unicode());
            if (Shift) InputKey(VK_SHIFT, false);
        }
        Pump();
    }
    static void Key(WORD Vk) {
        InputKeyPress(Vk);
        Pump();
    }
    // A key with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU).
    static void KeyWith(std::initializer_list<WORD> Mods, WORD Vk, char32_t Char = 0) {
        for (WORD M : Mods) InputKey(M, true);
        InputKeyPress(Vk, Char);
        for (WORD M : Mods) InputKey(M, false);
        Pump();
    }
    static void Click(TWinControl* C, TPoint P, std::initializer_list<WORD> Mods = {}) {
        for (WORD M : Mods) InputKey(M, true);
        InputClick(C->Handle(), P);
        for (WORD M : Mods) InputKey(M, false);
        Pump();
    }
    static void DoubleClick(TWinControl* C, TPoint P) {
        InputClick(C->Handle(), P);
        InputClick(C->Handle(), P);
        Pump();
    }
    // A pixel of a control's window (client coordinates).
    static QRgb Pixel(TWinControl* C, int X, int Y) {
        TPoint P(X, Y);
        ClientToScreen(C->Handle(), &P);
        TRect R;
        GetWindowRect(C->Handle(), &R);
        return GetWindowImage(C->Handle())->pixel(P.X - R.Left, P.Y - R.Top) & 0xFFFFFF;
    }
    // How many pixels of a client rectangle have the colour.
    static int CountColor(TWinControl* C, TRect R, TColor Color) {
        const QRgb Want = ColorRefToQRgb(COLORREF(ColorToRGB(Color))) & 0xFFFFFF;
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Pixel(C, X, Y) == Want) ++N;
        return N;
    }
    static QRgb Rgb(TColor C) { return ColorRefToQRgb(COLORREF(ColorToRGB(C))) & 0xFFFFFF; }

    TForm* Form = nullptr;
};
