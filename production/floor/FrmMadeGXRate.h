// "工序进度": the process steps of an approved production order's product with the order's
// progress in each — start and end date, progress in percent and a follow-up note, typed
// into the list (the four cells on pale yellow) — each step's contribution (总进度(%)) and the
// order's total in the status bar. 保存进度 stamps every step and logs the total; the form
// then closes.
//
// The order is tested when it is loaded and again inside the save's transaction: only an
// approved production order that is not completed has progress.
#pragma once

#include "ui/BaseForm.h"

#include <QHash>

class DataGrid;
class DataSet;
class QLabel;
class QProgressBar;
class QPushButton;
class TProgressOrderHeader;

class TFrmMadeGXRate : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmMadeGXRate(QWidget* parent = nullptr);

    TProgressOrderHeader* Header;
    DataGrid* DBGrid1;          // layout DBGrid1_MadeGXRateKd
    DataSet* ADOQuery1;         // the steps with this order's progress
    QPushButton* BtnSave;       // 保存进度
    QPushButton* BtnClose;      // 退出
    QLabel* StatusCount;        // 合计
    QProgressBar* ProgressTotal;   // 总进度
    QLabel* StatusInput;        // 制单

    // Loads the order (its rows created for steps that have none); false after the
    // refusal or failure was shown.
    bool loadOrder(int ScRecNum);
    bool lookup(const QString& number);
    // 保存进度; true when saved (the form then closes).
    bool SaveClick();
    int orderId() const { return order_; }
    int total() const;

private:
    void recompute();
    // what the operator can change in a row (progress, dates, note), to tell a changed row
    QString typedOf(int row) const;
    int order_ = -1;
    QString number_;   // the order's InOutNo, for the export's title
    QHash<int, QString> shown_;   // each row's typedOf as loaded, by CkRecNum
};

// Opens the form modally on the order (none when ScRecNum is not above 0).
void ShowProcessProgress(int ScRecNum, QWidget* parent = nullptr);
