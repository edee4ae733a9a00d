/*
 * Checks that the file dialog components pass their properties to the dialog service and take the
 * answer back, with a TFileDialogTestSink in place of a real dialog. Execute builds a request,
 * hands it over and changes the file name when the answer is an accepted one. The second test sets
 * such properties by name, mostly from text, the way a form resource does.
 */
#include "platform/system/FileDialogs.h"

#include <gtest/gtest.h>

TEST(FileDialogs, ExecuteHandsTheSettingsToTheServiceAndTakesTheChoiceBack) {
    TOpenDialog Dialog(nullptr);
    EXPECT_EQ(Dialog.FilterIndex(), 1);
    EXPECT_EQ(Dialog.Options(), (TOpenOptions{ofHideReadOnly, ofEnableSizing}));
    Dialog.SetTitle(QStringLiteral("Otwórz katalog"));
    Dialog.SetFileName(QStringLiteral("/data/Grzejniki.rad"));
    Dialog.SetInitialDir(QStringLiteral("/data"));
    Dialog.SetFilter(QStringLiteral("Katalogi (*.rad)|*.rad|Wszystkie pliki (*.*)|*.*"));
    Dialog.SetFilterIndex(2);
    Dialog.SetDefaultExt(QStringLiteral("rad"));
    Dialog.SetHelpContext(77);
    Dialog.SetFileEditStyle(fsComboBox);
    Dialog.HistoryList()->Add(QStringLiteral("/old/a.rad"));
    int Shown = 0, Closed = 0;
    // Adding the comparison counts the event just when the sender is the dialog itself.
    Dialog.OnShow = [&](TObject* Sender) { Shown += Sender == &Dialog; };
    Dialog.OnClose = [&](TObject* Sender) { Closed += Sender == &Dialog; };

    TFileDialogTestSink Sink;
    Sink.QueueCancel();
    // The cancelled run comes first, while the name set above can still show that it was left
    // alone.
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), QStringLiteral("/data/Grzejniki.rad"));  // unchanged
    Sink.QueueChoice(QStringLiteral("/new/Inne.rad"));
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), QStringLiteral("/new/Inne.rad"));
    EXPECT_EQ(Dialog.Files()->Count(), 1);
    EXPECT_EQ(Dialog.Files()->Strings(0), QStringLiteral("/new/Inne.rad"));
    EXPECT_EQ(Dialog.FilterIndex(), 2);
    // Both events also fire for the cancelled run: one plus one.
    EXPECT_EQ(Shown, 2);
    EXPECT_EQ(Closed, 2);

    ASSERT_EQ(Sink.Count(), 2);
    // The first request dates from the cancelled run, so it holds the old file name and not the
    // one chosen later.
    const TFileDialogRequest& R = Sink.Requests()[0];
    EXPECT_EQ(R.Kind, TFileDialogKind::Open);
    EXPECT_EQ(R.Title, QStringLiteral("Otwórz katalog"));
    EXPECT_EQ(R.FileName, QStringLiteral("/data/Grzejniki.rad"));
    EXPECT_EQ(R.InitialDir, QStringLiteral("/data"));
    EXPECT_EQ(R.FilterIndex, 2);
    EXPECT_EQ(R.DefaultExt, QStringLiteral("rad"));
    EXPECT_EQ(R.HelpContext, 77);
    EXPECT_EQ(R.Options, OFN_HIDEREADONLY | OFN_ENABLESIZING);
    EXPECT_TRUE(R.HistoryCombo);
    EXPECT_EQ(R.History, QStringList{QStringLiteral("/old/a.rad")});

    TSaveDialog Save(nullptr);
    Save.SetOptions(TOpenOptions{ofOverwritePrompt, ofShowHelp, ofAllowMultiSelect});
    // Nothing is queued any more, so this run is cancelled, but its request is recorded all the
    // same.
    Save.Execute();
    EXPECT_EQ(Sink.Last().Kind, TFileDialogKind::Save);
    EXPECT_EQ(Sink.Last().Options, OFN_OVERWRITEPROMPT | OFN_SHOWHELP | OFN_ALLOWMULTISELECT);
}

TEST(FileDialogs, PublishedPropertiesForFormResources) {
    InitializeSystemDialogs();
    TClass C = FindClass(QStringLiteral("TSaveDialog"));
    ASSERT_EQ(C, TSaveDialog::StaticClass());
    std::unique_ptr<TComponent> Made(C->NewComponent(nullptr));
    // The bracketed text is parsed into the set, and the names in it are then the whole set.
    SetPropValue(Made.get(), QStringLiteral("Options"), TValue(QStringLiteral("[ofOverwritePrompt, ofEnableSizing]")));
    SetPropValue(Made.get(), QStringLiteral("Filter"), TValue(QStringLiteral("Rysunki|*.rys")));
    SetPropValue(Made.get(), QStringLiteral("FileEditStyle"), TValue(QStringLiteral("fsComboBox")));
    SetPropValue(Made.get(), QStringLiteral("HelpContext"), TValue(Integer(12)));
    auto* D = Made->As<TSaveDialog>();
    EXPECT_EQ(D->Options(), (TOpenOptions{ofOverwritePrompt, ofEnableSizing}));
    EXPECT_EQ(D->Filter(), QStringLiteral("Rysunki|*.rys"));
    EXPECT_EQ(D->FileEditStyle(), fsComboBox);
    EXPECT_EQ(D->HelpContext(), 12);
    EXPECT_EQ(GetPropValue(D, QStringLiteral("FilterIndex")).AsInteger(), 1);
}
