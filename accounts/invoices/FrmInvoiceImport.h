// "发票导入": invoices from a workbook. Each field of the invoice takes the worksheet column
// chosen for it (kept per workstation, "保存设置"); the rows are checked one by one, the bad
// ones listed with their row number and reason and left out, the good ones written in one
// transaction.
#pragma once

#include "bases/ImportDialogBase.h"

class TFrmInvoiceImport : public TImportDialogBase {
    Q_OBJECT
public:
    explicit TFrmInvoiceImport(QWidget* parent = nullptr);

    bool saveSettings() override;

protected:
    void formShow() override;
    std::optional<ImportRows> checkImport() override;
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;
};

// Shows the import; the invoices imported.
int ShowInvoiceImport(QWidget* parent = nullptr);
