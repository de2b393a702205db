// The shape of the receipt and payment queries (明细对账, 销售收款查询, 采购付款查询): a list of
// money documents under the filters of a DocumentFilterPanel, the totals per account kind in
// the status bar, and ticks on the list's own rows for the batch steps 批量打印, 批量对账 and
// 批量反对账, each under its right. A Setup says what the three differ in.
//
// The batch steps: reconciling stamps or clears the ticked documents in one statement and says
// how many it changed; printing asks for the printer first, then marks the ticked documents in
// one transaction and prints their pages after the commit. The list is then read again (the
// ticks are gone).
#pragma once

#include "cash/MoneyQueries.h"
#include "lists/ComboFillers.h"
#include "lists/ListFormBase.h"

#include <QVector>
#include <utility>

class AccountBox;
class DateEdit;
class IdComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
enum class Right : int;

class TMoneyQueryForm : public TListFormBase {
    Q_OBJECT
public:
    struct Setup {
        accounts::MoneyQueryKind kind;
        QString caption, gridKey, exportTitle, batchCaption;
        Right print, reconcile, unreconcile;
        QString firstDate;                   // the date box's first item ("账务日期", "收款日期")
        QString firstRole;                   // the person-role box's first item
        QString partnerCaption;
        ComboKind partners;
        QString partnerCondition;            // " and LeixingFlag = 0"
        int partnerPickKind;
        QVector<std::pair<const char*, const char*>> columns;   // after "选择"
    };
    TMoneyQueryForm(const Setup& setup, QWidget* parent = nullptr);

    // ---- the filter boxes (absent where the query has none: null)
    QLineEdit *CarCode, *DanJucode, *OnthName, *CustomCode = nullptr, *DJQCodeList = nullptr;
    QLineEdit *UserName = nullptr, *Notes;   // the narrower queries' boxes
    QComboBox* CBName = nullptr;             // 客户姓名 / 说明 before NameValue (明细对账)
    QLineEdit* NameValue = nullptr;
    QComboBox* ComeNote = nullptr;
    IdComboBox *ZDMan, *DepartID, *ClientID;
    QComboBox *CBpenson, *COMcheck, *CBType = nullptr;
    AccountBox *CashID, *BankID;
    QCheckBox *CBShou = nullptr, *CBFu = nullptr;
    QCheckBox* CBZhidan;
    QComboBox* CBDate;
    DateEdit *InOutDate1, *InOutDate2;
    QPushButton *BtnChaxun, *BtnQingchu;
    QAction* BtnBatch;                       // 打印对账 / 批量
    QMenu* PopupMenu1;
    QAction *mnPrint, *mnReconcile, *mnUnreconcile;
    QLabel *SPMoneys, *SPCash, *SPBank, *SPHY = nullptr, *SPDJQ = nullptr, *SPOnth;

    accounts::MoneyQueryFilter filter() const;
    accounts::MoneyQueryKind kind() const { return setup_.kind; }

    // ---- the batch steps; true when they ran
    bool batchReconcile(bool mark);
    bool batchPrint();
    // 清除条件
    void clearConditions();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    QList<int> ticksOrHint();
    void fillBoxes();

    Setup setup_;
};
