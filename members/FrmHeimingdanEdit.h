// "黑名单基础信息": the modal editor of one blacklist entry.
#pragma once

#include "BlacklistEntries.h"
#include "bases/RecordEditorBase.h"

// The members below are pointers, so declaring the widget classes is enough here.
class DateEdit;
class QLineEdit;
class QPlainTextEdit;

class TFrmHeimingdanEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmHeimingdanEdit(QWidget* parent = nullptr);
    // 0 adds an entry.
    void setEntry(int CustomID);

    QLineEdit *CustomName, *ZhengjianCode, *FabuMan;
    DateEdit* FabuDate;
    QPlainTextEdit* Notes;
    QPushButton *BtnSaveClose, *BtnSaveNew, *BtnClose;

    // BlacklistInput has room for the id, name and number alone, so the publisher, date and notes
    // boxes do not travel through it and checkBlacklistEntry, which takes one, cannot test them.
    members::BlacklistInput input() const;

protected:
    void formShow() override;
    void newRecord() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    StepResult failureAsRefusal(const DbError& error) const override;

private:
    QDate publishDate_;
};

void EditBlacklistEntry(int CustomID, QWidget* parent = nullptr);
