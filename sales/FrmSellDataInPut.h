// "导入销售单": sales outbound documents from a spreadsheet workbook. The operator names the
// file, chooses the worksheet, the rows and the warehouse, and ticks the worksheet column of
// each header and line field (sales date, customer, goods number, quantity and price are
// required); the column mapping is kept in SYS.INI [SetSellInfoQuery]. Each sale is saved
// through the sales document's own steps; the result memo lists the sales saved and every
// row left out with its reason.
#pragma once

#include "bases/ImportDialogBase.h"

class IdComboBox;

class TFrmSellDataInPut : public TImportDialogBase {
    Q_OBJECT
public:
    explicit TFrmSellDataInPut(QWidget* parent = nullptr);

    IdComboBox* CMBStore;   // 库房名称

protected:
    void formShow() override;
    // The right and the warehouse around the usual checks.
    std::optional<ImportRows> checkImport() override;
    // The number of sales saved.
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;
};

// Shows the dialog modally (right 701700 "导入销售单").
void ShowSalesImport(QWidget* parent = nullptr);
