#include "platform/forms/QtDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

namespace {
// The list's modification dates and sizes in Polish: Qt's file model formats them in the process's
// system locale, which the program does not set.
class TPolishFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& Index, int Role) const override {
        const auto* M = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (M && Role == Qt::DisplayRole && (Index.column() == 1 || Index.column() == 3)) {
            const QModelIndex S = mapToSource(Index);
            // The short date and time of Windows in Polish (Qt's own short date has no leading zero).
            if (Index.column() == 3) return QtDialogLocale().toString(M->lastModified(S), QStringLiteral("dd.MM.yyyy HH:mm"));
            if (!M->isDir(S)) return QtDialogLocale().formattedDataSize(M->size(S));
        }
        return QIdentityProxyModel::data(Index, Role);
    }
};

// Gives the shown dialog the display's focus, and the keyboard to the chosen control, once: after the
// dialog's own show handling (which may put the focus elsewhere), and in any case before the first key
// reaches the dialog. On a loaded machine the user's typing may come before the deferred step: it went
// to another control and was lost, or the step selected what was typed and the rest replaced it (a
// file saved under a wrong name).
class TFocusOnShow : public QObject {
public:
    TFocusOnShow(QDialog* D, const char* Name) : QObject(D), FName(Name ? QString::fromLatin1(Name) : QString()) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* E) override {
        if (E->type() == QEvent::Show && Watched == parent()) {
            FDone = false;
            QCoreApplication::instance()->installEventFilter(this);
            QTimer::singleShot(0, this, [this] { Step(); });
            return false;
        }
        if (E->type() != QEvent::KeyPress || FDone) return false;
        auto* W = qobject_cast<QWidget*>(Watched);
        if (!W || W->window() != parent()) return false;
        QWidget* Target = Step();
        // The key goes where the step put the keyboard.
        if (!Target || Target == W) return false;
        QCoreApplication::sendEvent(Target, E);
        return true;
    }

private:
    // The control that has the keyboard now (nil: the dialog's own choice stands).
    QWidget* Step() {
        if (FDone) return nullptr;
        FDone = true;
        QCoreApplication::instance()->removeEventFilter(this);
        auto* D = static_cast<QDialog*>(parent());
        D->activateWindow();
        D->raise();
        if (FName.isEmpty()) return nullptr;
        auto* W = D->findChild<QWidget*>(FName);
        if (!W || !W->isVisible()) return nullptr;
        W->setFocus(Qt::ActiveWindowFocusReason);
        // The proposed text selected, so that what is typed replaces it; what the user typed already
        // stays, with the caret where the typing left it.
        if (auto* Edit = qobject_cast<QLineEdit*>(W); Edit && !Edit->isModified()) Edit->selectAll();
        return W;
    }

    QString FName;
    bool FDone = true;
};
}  // namespace

QLocale QtDialogLocale() { return QLocale(QLocale::Polish, QLocale::Poland); }

bool LoadQtTranslation() {
    static const bool Loaded = [] {
        if (!QCoreApplication::instance()) return false;
        auto* T = new QTranslator(QCoreApplication::instance());
        if (!T->load(QtDialogLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete T;
            return false;
        }
        QCoreApplication::installTranslator(T);
        return true;
    }();
    return Loaded;
}

void PrepareQtDialog(QDialog& D, const char* FocusName) {
    LoadQtTranslation();
    D.setLocale(QtDialogLocale());
    D.installEventFilter(new TFocusOnShow(&D, FocusName));
}

void PrepareFileDialog(QFileDialog& D) {
    PrepareQtDialog(D, "fileNameEdit");
    // The common dialog shows a filter's description alone; ours name their patterns in it already.
    D.setOption(QFileDialog::HideNameFilterDetails);
    D.setProxyModel(new TPolishFileColumns(&D));
    // The detail view's size and date columns as wide as their texts and headers: Qt sizes them for its
    // own short formats, which cut the Polish date and time.
    if (auto* Tree = D.findChild<QTreeView*>(QStringLiteral("treeView")))
        for (int Column : {1, 3}) Tree->header()->setSectionResizeMode(Column, QHeaderView::ResizeToContents);
}
