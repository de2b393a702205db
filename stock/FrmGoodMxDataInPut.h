// "导入明细" of the document forms: lines from a spreadsheet workbook into the caller's line
// list. The operator names the file, chooses the worksheet and the rows, and the worksheet
// column of each line field (goods number, quantity and price required; state and remark
// optional); the mapping is kept in SYS.INI [GoodMxInputQuery] and comes back the next time
// a worksheet is chosen. Rows that cannot become lines are listed in the result memo.
// Nothing is written to the database: the caller's save does that.
#pragma once

#include "bases/ImportDialogBase.h"

class DataSet;

class TFrmGoodMxDataInPut : public TImportDialogBase {
    Q_OBJECT
public:
    // kind: the import kind 0 … 12 (its caption names the dialog); lines: the caller's list.
    TFrmGoodMxDataInPut(int kind, DataSet* lines, QWidget* parent = nullptr);

protected:
    std::optional<ImportRows> checkImport() override;
    // The number of lines appended.
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;

private:
    int kind_;
    DataSet* lines_;
};

// Opens the import of kind (0 … 12) over the caller's line list; the number of lines it
// appended. A kind outside 0 … 12 or no list opens nothing.
int ImportLinesFromExcel(DataSet* lines, int kind, QWidget* parent = nullptr);
