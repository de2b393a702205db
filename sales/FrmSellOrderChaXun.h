// "销售订单查询": the lines of the sales orders with their headers, shipped and open
// quantities, by many filters, within the operator's scopes. From a row it opens an
// unapproved order for change (修改, right 700102) or prints a printed order again (特权打印,
// right 700104). The list stays empty until 查询.
#pragma once

#include "lists/ListFormBase.h"

#include "SalesOrderQuery.h"

class DateEdit;
class IdComboBox;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TreeComboBox;

class TFrmSellOrderChaXun : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmSellOrderChaXun(QWidget* parent = nullptr);

    QAction* RzToolButton5;   // 全屏 / 查询
    QLabel* SPNum;            // 数量：
    QLabel* SPMoneys;         // 金额：

    QLineEdit* SelfCode;
    QLineEdit* GoodsName;
    QLineEdit* Model;
    TreeComboBox* CBMGoodsType;
    QComboBox* CBGoodsState;
    IdComboBox* CMBStore;
    IdComboBox* CMBClientID;
    IdComboBox* CMBDepartID;
    QLineEdit* UserTele;
    QLineEdit* UserName;
    QLineEdit* Note;
    QLineEdit* Notes;
    QLineEdit* InOutNo;
    QComboBox* cmbPrint;
    QComboBox* COMcheck;
    QComboBox* CBpenson;
    IdComboBox* SellMan;
    QCheckBox* CBZhidan;
    QComboBox* CBDate;
    DateEdit* InOutDate1;
    DateEdit* InOutDate2;
    QCheckBox* CBZhidan2;
    QComboBox* CBDate2;
    DateEdit* InOutDate3;
    DateEdit* InOutDate4;
    QPushButton* BtnChaxun;     // 查询
    QPushButton* BtnUpdate;     // 修改
    QPushButton* BtnTequan;     // 特权打印
    QPushButton* BtnCloseForm;  // 关闭 (object name BtnClose)

    // The filter boxes as the query takes them.
    sales::SalesOrderFilter filter() const;

    // ---- what the commands run
    bool query();          // 查询
    bool editRow();        // 修改
    bool reprintRow();     // 特权打印
    void togglePanel();    // 全屏 / 查询

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    void rowChanged();
    bool rowEditable() const;
    bool rowReprintable() const;
};
