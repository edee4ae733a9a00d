#pragma once
// Shared pieces of the table tests: rows written with '|' for the cell separator, a view that records
// what the table data tells it, and a form with table data whose rows the test keeps.
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"
#include "tables/Tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Text with every '|' turned into the cell separator.
inline String Row(const char* Text) {
    String S = QString::fromUtf8(Text);
    S.replace(QLatin1Char('|'), TabSeparator);
    return S;
}
// The separator shown as '|' again, for readable comparisons.
inline std::string Shown(const String& S) {
    String T = S;
    T.replace(TabSeparator, QLatin1Char('|'));
    return T.toStdString();
}

struct TRecordingView : TTabView {
    TCustomTabData* Data = nullptr;
    std::vector<std::string> Calls;
    bool Focused = false, EditorHasFocus = false, Editing = false, Grid = false;
    TRect Screen{0, 0, 400, 300};
    TTabViewSelection Selection;

    explicit TRecordingView(TCustomTabData* D = nullptr) : Data(D) {
        if (D) D->AttachView(this);
    }
    ~TRecordingView() override {
        if (Data) Data->DetachView(this);
    }
    bool IsTabGrid() const override { return Grid; }
    void TabDataDropped(TCustomTabData*) override {
        Data = nullptr;
        Calls.push_back("dropped");
    }
    bool ViewFocused() const override { return Focused; }
    bool EditorFocused() const override { return EditorHasFocus; }
    bool EditorOpen() const override { return Editing; }
    TRect ViewScreenRect() const override { return Screen; }
    TTabViewSelection PaintSelection() const override { return Selection; }
    TColor SelectionTint() const override { return TColor(0x0000FF); }
    void ViewRepaint() override { Calls.push_back("repaint"); }
    void ViewInvalidateCells(Integer C1, Integer R1, Integer C2, Integer R2, bool Erase) override {
        Calls.push_back("invalidate " + std::to_string(C1) + "," + std::to_string(R1) + "-" + std::to_string(C2) + "," +
                        std::to_string(R2) + (Erase ? " erase" : ""));
    }
    void ViewHeaderChanged() override { Calls.push_back("header"); }
    void ViewDataChanged() override { Calls.push_back("data"); }
    void ViewRowCountChanged() override { Calls.push_back("rowcount"); }
    void ViewCloseEditor(bool Post) override {
        Calls.push_back(Post ? "close post" : "close");
        Editing = false;
    }
    void ViewRowInserted(TPoint C, bool E) override {
        Calls.push_back("inserted " + std::to_string(C.X) + "," + std::to_string(C.Y) + (E ? " edit" : ""));
    }
    void ViewRowDeleted(TPoint C, bool E) override {
        Calls.push_back("deleted " + std::to_string(C.X) + "," + std::to_string(C.Y) + (E ? " edit" : ""));
    }
    void ViewCollapseSelection() override { Calls.push_back("collapse"); }
    void ViewSelectRow(Integer R) override { Calls.push_back("select " + std::to_string(R)); }
};

// A new form with table data on it whose header is Header and whose lines are the test's Rows.
class TTabFormTest : public ::testing::Test {
protected:
    void MakeFormAndData(const char* Header) {
        ResetTestServices();
        Application->ResetTerminated();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 500, 400);
        Data = new TTabData(Form);
        Data->HeaderLines()->Add(Row(Header));
        Data->OnGetCount = [this](TObject*, Integer& N) { N = Integer(Rows.size()); };
        Data->OnGetLine = [this](TObject*, Integer R, String& S) {
            if (R >= 0 && R < Integer(Rows.size())) S = Rows[std::size_t(R)];
        };
    }
    TForm* Form = nullptr;
    TTabData* Data = nullptr;
    std::vector<String> Rows;
};
