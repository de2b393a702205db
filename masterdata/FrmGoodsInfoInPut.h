// "商品信息导入": goods from a spreadsheet workbook into a folder of the catalogue. The
// operator names the file, chooses the worksheet and the rows, and the worksheet column of
// each goods field (the goods number and name are required); the column mapping is kept in
// SYS.INI [GoodsInfoInputQuery]. The result memo lists every row that was not imported.
#pragma once

#include "bases/ImportDialogBase.h"

class TFrmGoodsInfoInPut : public TImportDialogBase {
    Q_OBJECT
public:
    // folderName: the folder as the tree shows it, for the refusal when it is gone meanwhile
    explicit TFrmGoodsInfoInPut(int muluId, const QString& folderName = QString(), QWidget* parent = nullptr);

protected:
    // The number of goods imported.
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;

private:
    int muluId_;
    QString folderName_;
};

// Shows the import into folder muluId; the number of goods imported.
int ShowGoodsImport(int muluId, QWidget* parent = nullptr, const QString& folderName = QString());
