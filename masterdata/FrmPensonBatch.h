// "人员属性批量修改": the attributes of several persons at once. Each attribute changes only
// when its "修改此项" box is ticked.
#pragma once

#include "ui/BaseForm.h"

#include <QStringList>

class MoneyEdit;
class QCheckBox;
class QPushButton;

class TFrmPensonBatch : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmPensonBatch(const QStringList& codes, QWidget* parent = nullptr);

    // an attribute and its "修改此项" box
    struct Item {
        QCheckBox* value;
        QCheckBox* change;
    };
    Item Operator;     // 系统操作员
    Item Driver;       // 驾驶员
    Item Stopped;      // 人员停用
    Item Salesman;     // 业务员
    Item Finance;      // 财务人员
    Item Storekeeper;  // 库房人员
    Item Other;        // 其他人员
    Item Porter;       // 搬运员
    Item Production;   // 生产员
    MoneyEdit* BasicSalary;   // 基本工资
    MoneyEdit* OntherM;       // 其他补贴
    MoneyEdit* ywtc;          // 业务提成 %
    QCheckBox* ChangeBasicSalary;
    QCheckBox* ChangeOntherM;
    QCheckBox* Changeywtc;
    QPushButton* BtnOk;      // 确认
    QPushButton* BtnClose;   // 关闭

    bool apply();

private:
    QStringList codes_;
};

// True when the persons were changed.
bool ShowStaffBatchEditor(const QStringList& codes, QWidget* parent = nullptr);
