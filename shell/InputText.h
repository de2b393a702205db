// The one-line input box ("信息输入"): asks the operator for one text. The dictionary, the
// rights editor's search, the sales document's batch discount and the call records use it.
#pragma once

#include "ui/BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmInsert : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmInsert(QWidget* parent = nullptr);

    QLabel* Label1;        // the caller's caption, left of the box
    QLineEdit* Edit1;      // the text
    QLabel* Label2;        // the caller's hint, under the box
    QPushButton* BtnOK;    // 确认
    QPushButton* BtnCancel;   // 取消

    // The entered text, untrimmed; empty after "取消".
    const QString& result() const { return result_; }

    // "确认": a box blank after trimming gives "请输入内容后保存！" and the box stays.
    void OKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString result_;
};

// Shows the box with Caption as title and label, Hint under the box and Default in it;
// returns the entered text, or an empty text when the operator cancels.
QString InputText(const QString& Caption, const QString& Hint, const QString& Default = QString());
