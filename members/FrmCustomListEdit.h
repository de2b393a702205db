// "客户基础信息": the modal editor of one member (CustomInfo), opened by the member list to
// add and to change members and by the transaction history to show one.
#pragma once

#include "MemberRecords.h"
#include "bases/RecordEditorBase.h"

class DateEdit;
class IdComboBox;
class MoneyEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TFrmCustomListEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmCustomListEdit(QWidget* parent = nullptr);

    // CustomID 0 adds; Mode 1 shows without saving; List: the caller's member list.
    void setMember(int CustomID, int Mode, DataSet* List);

    QLineEdit *CustomCode, *CustomName, *CustomTel, *CustomByTel, *CustomAdder, *QQ, *Weixin, *Email, *Zhengjian,
        *ZhengjianCode, *CustomGs, *Faren, *GSRegCode, *Zhucezhijin, *GSChuZhenCode, *GSBankInfo, *GSAdder, *JszCode,
        *DanbaoRen, *DanbaoTel, *DanbaoAdder, *DanbaoZJ, *DanbaoGs, *DanbaoZJCode;
    QComboBox *CustomSex, *DanbaoSex;
    IdComboBox *CustomType, *DepartID;
    QToolButton* SPDepartID;
    DateEdit* BirthDate;
    MoneyEdit *DisCount, *InitJifen, *DanJifen, *InitMoneys, *DanMoneys;
    QCheckBox* CBStop;        // 停用
    QCheckBox* CBHeimingdan;  // hidden: keeps bit 2 as loaded
    QPlainTextEdit* Notes;
    QPushButton *BtnSaveClose, *BtnSaveNew, *BtnSave, *BtnPicture, *BtnClose;

    members::MemberInput input() const;
    void PictureClick();

protected:
    void formShow() override;
    void newRecord() override;
    void recordLoaded() override;
    void recordSaved(AfterSave after) override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    StepResult failureAsRefusal(const DbError& error) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyRights();
    // The balances as typed now, against those read when the member was shown.
    members::MemberBalanceEdit balanceEdit() const;
    bool viewOnly_ = false;
    Currency readJifen_, readMoneys_;
};

// Shows the member editor modally (see TFrmCustomListEdit::setMember).
void EditMember(int CustomID, int Mode, DataSet* List = nullptr, QWidget* parent = nullptr);
