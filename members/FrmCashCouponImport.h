// "代金券导入": vouchers read from a workbook, one a row — number, amount, first and last day
// of validity, remark — issued by the operator for the operator's department. Rows the editor
// would refuse are left out and listed with their row number and reason.
#pragma once

#include "bases/ImportDialogBase.h"

class TFrmCashCouponImport : public TImportDialogBase {
    Q_OBJECT
public:
    explicit TFrmCashCouponImport(QWidget* parent = nullptr);

protected:
    std::optional<ImportRows> checkImport() override;
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;
};

// True when any voucher was imported.
bool ShowVoucherImport(QWidget* parent = nullptr);
