// Cells copied from a table reach a second program on the same X display as text, and its table pastes
// them cell by cell.
#include "TestSkips.h"
#include "XvfbSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include "TestPaths.h"

TEST(TabClipboardXvfb, CellsCopiedInOneProgramArePastedIntoATableOfAnother) {
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::TablesClipboardPeer),
                                   {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")}, {});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    const QString Out = QString::fromUtf8(Run.Output);
    const auto Line = [&](const QString& Word) {
        const QRegularExpressionMatch M =
            QRegularExpression(QStringLiteral("^") + Word + QStringLiteral(" (.*)$"), QRegularExpression::MultilineOption)
                .match(Out);
        return M.hasMatch() ? M.captured(1) : QStringLiteral("<none>");
    };
    // Two rows of two cells, trimmed, tab between cells and CR LF after each row; Polish letters kept.
    const QString Copied = QStringLiteral("Rura miedź\\t12,5\\r\\nŁuk żółty\\t4\\r\\n");
    EXPECT_EQ(Line(QStringLiteral("WRITER TEXT")), Copied) << Out.toStdString();
    EXPECT_EQ(Line(QStringLiteral("READER TEXT")), Copied) << Out.toStdString() << Run.Errors.toStdString();
    // Pasted at row 1, column 1 of an empty table of three rows: the block fills the cells from there on.
    EXPECT_EQ(Line(QStringLiteral("READER ROW0")), QStringLiteral("||"));
    EXPECT_EQ(Line(QStringLiteral("READER ROW1")), QStringLiteral("|Rura miedź|12,5"));
    EXPECT_EQ(Line(QStringLiteral("READER ROW2")), QStringLiteral("|Łuk żółty|4"));
}
