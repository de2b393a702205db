// "短信发送": one message per ticked recipient of the caller's list (members, staff, sales
// documents), the kind's template proposed as the text; "提交" queues them in the outbox
// with every template field replaced by the recipient's values. The ticks are the list's own
// (msgflag of its rows, where it has the column); the caller's list does not move.
#pragma once

#include "ui/BaseForm.h"

#include <QHash>
#include <QPointer>

class DataSet;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TFrmPlmsg : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmPlmsg(QWidget* parent = nullptr);

    void setRecipients(DataSet* Recipients, int Kind, const QString& DocCode);

    QLabel* LabFixcode;
    QTableWidget* DBGrid1;       // 选择, 姓名, 手机号码
    QPlainTextEdit* Msg1;
    QPushButton *BtnAll, *BtnNone, *BtnSubmit, *BtnClose;

    int kind() const { return kind_; }
    void tickAll(bool on);
    bool isTicked(int row) const;
    void setTicked(int row, bool on);
    // 提交: the number of messages queued, -1 when nothing ran.
    int SubmitClick();

protected:
    void formShow() override;

private:
    QHash<QString, QString> valuesOf(int row) const;

    QPointer<DataSet> rows_;
    int kind_ = 6;
    QString docCode_;
    QString company_, phone_;
    bool filling_ = false;
};

// ShowSmsSend (Recipients, Kind, DocCode): the dialog, modal.
void ShowSmsSend(DataSet* Recipients, int Kind, const QString& DocCode, QWidget* parent = nullptr);
