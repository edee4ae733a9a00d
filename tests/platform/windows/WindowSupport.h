#pragma once
// Small windows for the tests of the window layer: a procedure per window, a log of what it received.
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

struct TLogged {
    HWND Wnd;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

// Creates windows of one registered class; each has its own handler (return true when handled, with the
// result in Result) and everything they receive goes to Log.
class TWindowFixture : public ::testing::Test {
public:
    using THandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& Result)>;

    void SetUp() override {
        ResetTestServices();
        WNDCLASSEX C;
        C.lpszClassName = QStringLiteral("TestWindow");
        C.style = CS_DBLCLKS;
        C.lpfnWndProc = DefWindowProc;
        C.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
        RegisterClassEx(&C);
    }
    void TearDown() override {
        for (HWND W : Created)
            if (IsWindow(W)) DestroyWindow(W);
        Drain();
        ResetTestServices();
    }

    HWND Make(DWORD Style, DWORD ExStyle, TRect R, HWND Parent = nullptr, THandler Handler = nullptr) {
        auto Proc = [this, Handler](HWND W, UINT M, WPARAM WP, LPARAM LP) -> LRESULT {
            Log.push_back({W, M, WP, LP});
            LRESULT Result = 0;
            if (Handler && Handler(W, M, WP, LP, Result)) return Result;
            return DefWindowProc(W, M, WP, LP);
        };
        HWND W = CreateWindowExProc(Proc, ExStyle, QStringLiteral("TestWindow"), QStringLiteral("Test"), Style, R.Left,
                                    R.Top, R.Width(), R.Height(), Parent, nullptr, nullptr);
        Created.push_back(W);
        return W;
    }

    // Dispatches everything queued, as an application's loop would, without waiting.
    int Drain() {
        MSG M;
        int N = 0;
        while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
            if (M.message == WM_QUIT) {
                Quits.push_back(int(M.wParam));
                continue;
            }
            TranslateMessage(&M);
            DispatchMessage(&M);
            ++N;
        }
        return N;
    }

    std::vector<UINT> Messages(HWND W, std::initializer_list<UINT> Only) const {
        std::vector<UINT> R;
        for (const TLogged& L : Log)
            if (L.Wnd == W && std::find(Only.begin(), Only.end(), L.Msg) != Only.end()) R.push_back(L.Msg);
        return R;
    }
    int Count(HWND W, UINT Msg) const {
        int N = 0;
        for (const TLogged& L : Log)
            if (L.Wnd == W && L.Msg == Msg) ++N;
        return N;
    }
    // A pixel of a window's client area.
    static QRgb ClientPixel(HWND W, int X, int Y) {
        TPoint P(X, Y);
        ClientToScreen(W, &P);
        TRect R;
        GetWindowRect(W, &R);
        return GetWindowImage(W)->pixel(P.X - R.Left, P.Y - R.Top) & 0xFFFFFF;
    }
    static QRgb WindowPixel(HWND W, int X, int Y) { return GetWindowImage(W)->pixel(X, Y) & 0xFFFFFF; }

    std::vector<TLogged> Log;
    std::vector<HWND> Created;
    std::vector<int> Quits;
};

inline QRgb Rgb(COLORREF C) { return ColorRefToQRgb(C) & 0xFFFFFF; }
