#pragma once
// TF_SortFormat: the column-format dialog (which columns a table shows, and its first-line-only option)
// and the sort-key dialog of the table data sources.
#include "components/Groups.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "tables/Tab.h"

class TF_SortFormat : public TForm {
    DECLARE_CLASS(TF_SortFormat, TForm)
public:
    // Mode 0 format, 1 sort. Value: the column mask (format) or the sort key (sort). Titles: a caption and
    // a hint joined by '|' per column; in format mode "%G..." names the first-line-only group and "%x..."
    // its check box, adding no column.
    TF_SortFormat(TComponent* AOwner, Integer Mode, bool FirstLineOnly, Int64 Value, const QStringList& Titles);

    Int64 Value;
    bool FirstLineOnly;
    Integer Mode;

    TQVCheckBoxGroup* CheckBoxGroup = nullptr;
    TQVRadioGroup* RadioGroup = nullptr;
    TGroupBox* GB_FirstLineOnly = nullptr;
    TCheckBox* CB_FirstLineOnly = nullptr;
    TPanel* P_Bottom = nullptr;
    TPanel* P_Buttons = nullptr;
    // Ordinary titles (columns) and special ones.
    Integer ColumnCount() const { return Integer(FColumns.size()); }
    Integer Specials() const { return FSpecials; }

    // The layout for the titles (run on show; again at a smaller row factor when too tall).
    void Arrange();

private:
    void CloseQuery(bool& CanClose);
    void FirstLineClicked();
    QStringList FColumns;
    Integer FSpecials = 0;
    bool FArranged = false;
};

// The format and sort dialog as the table data sources call it (SetTabFormatDialog).
bool RunSortFormatDialog(TCustomTabData* Data, TTabFormatRequest& Request);
