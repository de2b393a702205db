// "来电查询": the incoming calls under filters, with the answering person's name and the
// customer of the stock document each call concerned. The calls come from the telephone
// device named in SYS.INI ([ModemSet] Device); without one the list says so and shows what
// the table holds.
#pragma once

#include "CallRecords.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmFixComeTelCx : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFixComeTelCx(QWidget* parent = nullptr);

    DateRangeBoxes dates;        // 来电日期
    QLineEdit *FixCode, *TelCode;
    PickedCombo ZdMan;           // 接听人员
    QPushButton* BtnChaxun;
    QLabel* StatusDevice;

    service::CallFilter filter() const;

protected:
    ListQuery listQuery() override;
    void formShow() override;
};
