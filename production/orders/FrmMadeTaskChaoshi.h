// "生产到期": the production and outsourcing orders that are not completed and whose due date
// has passed or falls within the days of system parameter 44 — the list behind home
// reminder 1 — by the filters of the production query, within the operator's scopes. It
// opens with the filter panel folded away and the list read; a double click shows an
// approved order (an unapproved one does not open).
#pragma once

#include "lists/DocumentQueryForm.h"

#include "orders/MadeOrderQuery.h"

class QLineEdit;

class TFrmMadeTaskChaoshi : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmMadeTaskChaoshi(QWidget* parent = nullptr);

    QLineEdit* UserAddress;
    QLineEdit* MadeBaoCode;
    QLineEdit* DesignCode;
    QLineEdit* OldInOutNo;
    QComboBox* InOutType;
    QComboBox* cmbPrint;

    production::MadeOrderFilter filter() const;
    bool viewRow();

protected:
    ListQuery listQuery() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;
};
