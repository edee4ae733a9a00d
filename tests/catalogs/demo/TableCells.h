#pragma once
// Where a demo's table cell is on the screen, for tests that click into it: the cell of a row under
// the column of a record field, found by the field's name (columns move with the hidden fields).
#include "components/Records.h"
#include "platform/controls/PlatformControls.h"
#include "tables/DBTab.h"
#include "tables/TabView.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

// "CELL x y", the screen centre of the cell of Table's row Row under field Field (scrolled into view
// first); "CELL none" when the table has no such row or field.
inline QByteArray TableCellCentre(TTab* Table, Integer Row, const QString& Field) {
    auto* Data = Table ? dynamic_cast<TCustomDBTabData*>(Table->TabData()) : nullptr;
    if (!Data || Row < 0 || Row >= Table->GetRowCount()) return "CELL none";
    for (Integer Col = 0; Data->ViewToDataCol(Col) < Data->ColCount(); ++Col) {
        TCustomQVField* F = Data->GetField(Row, Data->ViewToDataCol(Col));
        if (!F || F->Name() != Field) continue;
        TPoint Cell(Col, Row);
        Table->ScrollCellInView(Cell);
        Table->Update();
        const TRect R = Table->CellRect(Col, Row, Col, Row);
        POINT A{R.Left + R.Width() / 2, R.Top + R.Height() / 2};
        ClientToScreen(Table->Handle(), &A);
        return "CELL " + QByteArray::number(int(A.X)) + ' ' + QByteArray::number(int(A.Y));
    }
    return "CELL none";
}

// The answer to a demo's line "cell TABLE ROW FIELD" about the tables of Form (nil: "CELL none").
inline QByteArray CellCommandAnswer(TComponent* Form, const std::string& Command) {
    const QStringList Words = QString::fromStdString(Command).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!Form || Words.size() != 4) return "CELL none";
    return TableCellCentre(dynamic_cast<TTab*>(Form->FindComponent(Words[1])), Words[2].toInt(), Words[3]);
}
