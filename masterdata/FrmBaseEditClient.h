// "往来基础信息": the editor of one business partner, opened by EditPartner.
#pragma once

#include "bases/RecordEditorBase.h"

class DataSet;
class IdComboBox;
class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;

class TFrmBaseEditClient : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmBaseEditClient(QWidget* parent = nullptr);

    // The category a new partner goes into.
    void setCategory(int categoryId) { category_ = categoryId; }

    QLineEdit *ClientCode, *ClientName, *Connector, *TelePhone, *MobilePhone, *Address, *Fax, *Email, *KaihuBank,
        *KaihuBankCode;
    MoneyEdit *XyMoneys, *Chaoqi;
    IdComboBox* LeixingFlag;
    QPlainTextEdit* Notes;
    QPushButton *BtnSave, *BtnClose;

protected:
    void formShow() override;
    StepResult validate() override;
    void writeRecord() override;

private:
    int category_ = 0;
};

// Opens the editor modally: ClientID 0 adds a partner to the category, above 0 changes that
// partner. With ListDataSet (the caller's open partner list, its current row on the partner)
// "上一条" and "下一条" step through that list. True when anything was saved.
bool EditPartner(int CategoryID, int ClientID, DataSet* ListDataSet = nullptr, QWidget* parent = nullptr);
