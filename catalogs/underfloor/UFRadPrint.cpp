// The result printout of the underfloor module: three rows, each a system block drawn into its cell with
// its text objects showing the fields of the construction, the inputs and the results.
#include "DMCatUFRad.h"

#include "components/Fields.h"
#include "components/TextFields.h"
#include "components/Records.h"
#include "UFRadBlockTexts.h"
#include "editor/blocks/Block.h"
#include "objects/tools/Tools.h"
#include "tables/Tab.h"

#include <cmath>

namespace {

// Gives the table's width in characters, on which the row height and the blank line are based; 0
// when there is no header line.
Integer HeaderLength(TTabData* T) {
    String Line;
    if (T->HeaderLines() && T->HeaderLines()->Count() > 0) Line = (*T->HeaderLines())[0];
    return Integer(Line.length());
}

}  // namespace

String TDM_CatUFRad::PrintBlockSymbol(Integer Row, bool BorderZone) {
    switch (Row) {
        case 0: return QStringLiteral("GP_RES_ROOM");
        case 1: return BorderZone ? QStringLiteral("GP_RES_B") : QStringLiteral("GP_RES");
        case 2: return BorderZone ? QStringLiteral("GP_RES_RZUT_B") : QStringLiteral("GP_RES_RZUT");
        default: return String();
    }
}

void TDM_CatUFRad::SetUpPrint() {
    // The block is looked up on each call rather than kept, so switching the border zone between
    // two printouts picks the other block. A missing border zone field counts as the main zone.
    auto BlockOf = [this](Integer Row) -> TBlock* {
        const auto& Find = UFRadSystemBlocks();
        if (!Find) return nullptr;
        auto* Border = dynamic_cast<TCustomBooleanField*>(FindAnyField(QStringLiteral("PF_BorderZone")));
        return Find(PrintBlockSymbol(Row, Border && Border->GetAsBoolean()));
    };
    TD_Print->OnGetCount = [](TObject*, Integer& Count) { Count = 3; };
    // The blanks after the prefix give the row the length of the header; what is seen in it comes
    // from the owner drawing below.
    TD_Print->OnGetLine = [this](TObject*, Integer, String& Line) {
        Line = QStringLiteral("%N") + String(HeaderLength(TD_Print), QLatin1Char(' '));
    };
    TD_Print->OnGetRowPrnLinesNo = [this, BlockOf](TObject*, Integer Index, Integer cXChar, Integer LineHeight, Integer,
                                                   Integer, Integer& Count) {
        TBlock* B = BlockOf(Index);
        const Integer W = B ? B->Extents.Right - B->Extents.Left : 0;
        const Integer H = B ? std::abs(B->Extents.Bottom - B->Extents.Top) : 0;
        // Count keeps the value it came with when there is no block to measure.
        if (!B || W <= 0 || LineHeight <= 0) return;
        const double Scale = double(HeaderLength(TD_Print)) * cXChar / W;
        const double Height = H * Scale;
        // Rounds up to whole lines so that the scaled block fits. With 80 header characters of 10
        // units and a block of 400 by 150, Scale is 2 and Height 300. At a line height of 42 that
        // is 7.14 lines, rounded to 7; as 294 is less than 300, Count becomes 8.
        Count = Integer(std::nearbyint(Height / LineHeight));
        if (Height > double(Count) * LineHeight) ++Count;
        Count = std::max<Integer>(Count, 1);
    };
    TD_Print->OnOwnerDrawCell = [this, BlockOf](TObject*, TCanvas* Canvas, Integer Row, Integer, Integer, TRect Rect, Word,
                                                bool&, bool& DefaultDraw) {
        TBlock* B = BlockOf(Row);
        // Without a block or its picture the cell is left to the table's default drawing.
        if (!B || !B->Picture) {
            DefaultDraw = true;
            return;
        }
        std::vector<std::pair<String, String>> Texts;
        // The texts are collected anew for each cell drawn, so the row shows the fields as they
        // are at that moment.
        for (TQVDBRecord* R : {R_CatItem, R_CalcData, R_CalcRes})
            for (Integer I = 0; I < R->GetFieldCount(); ++I)
                if (auto* F = dynamic_cast<TQVField*>(R->GetField(I)))
                    // A hidden field prints empty.
                    Texts.emplace_back(F->Name(), F->Visible() ? F->DisplayText() : String());
        FillBlockTexts(B->Picture, Texts);
        B->DrawInRect(Canvas->Handle(), Rect, 0);
    };
}

void TDM_CatUFRad::PrintResults() {
    // The input record is dealt with before the preview, because the rows take their texts from
    // its fields while they are drawn.
    R_CalcData->CheckControls(false);
    R_CalcData->SetFieldData();
    TD_Print->PrintPreview(false, QStringLiteral("UFRadCalcResPrint"));
}
