// "信息输入": the dialog behind InputText (InputText.h).
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmInsert : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInsert(QWidget* parent = nullptr);

    // Caption: window title and the box's label; Hint: the line under the box.
    void setTexts(const QString& caption, const QString& hint, const QString& text);
    // The accepted text, untrimmed; empty unless "确认" accepted the box.
    const QString& result() const { return result_; }

    QLabel* LabCaption;
    QLineEdit* Edit1;
    QLabel* LabHint;
    QPushButton* BtnOk;       // 确认
    QPushButton* BtnCancel;   // 取消

    void BtnOkClick();

private:
    QString result_;
};
