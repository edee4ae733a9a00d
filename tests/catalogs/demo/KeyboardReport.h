#pragma once
// Where a form demo's keyboard input goes, for tests that type into a window the program has just shown:
// the display may give a new window the focus before the program has taken it, and keys read then go to
// a window that does not hold the keyboard in the program's own view.
#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QWidget>

// "KEYBOARD title<TAB>text": the title of the window that holds the keyboard in the program's view (empty
// for none), and the text of the edit that has the focus in it ("<TAB>-" when the focus is on no edit).
inline QByteArray KeyboardLine() {
    const QWidget* Active = QApplication::activeWindow();
    const auto* Edit = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    return "KEYBOARD " + (Active ? Active->windowTitle().toUtf8() : QByteArray()) + '\t' +
           (Edit ? Edit->text().toUtf8() : QByteArray("-"));
}
