// "生产查询": every production and outsourcing order by many filters within the operator's
// scopes, and below the list the current order's materials with their counters (辅料明细)
// and its stock documents (出入库记录). The list stays empty until 查询.
//
// As a tab it is the hub of production: from the current order it opens the order for
// change (修改, an unapproved order) or to look at it (a double click, an approved order),
// its tracking notes and pictures, a privileged reprint of a printed order, and through
// "更多操作" (also the list's row menu) the forms that work on an approved order — each
// offered only for an order in the state it needs and by its right; a form still to come
// stays disabled and says so in its tool tip.
//
// As the picker SelectProductionOrder(Mode) it fixes filters by the mode and hands back the
// number of the order taken with "选中返回" (Mode −1: printed orders; −2: printed outsourcing
// orders with an amount open; 0 to 4: the approval state of that item — 0 any, 1 未审核,
// 2 已审核, 3 未完工已审核, 4 已完工).
#pragma once

#include "lists/DocumentQueryForm.h"

#include "orders/MadeOrderQuery.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

class TFrmMadeTaskCx : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmMadeTaskCx(QWidget* parent = nullptr);

    void setPickerMode(int mode, QString* picked);
    bool isPicker() const { return pickerMode_; }

    QLineEdit* UserAddress;       // 联系地址 (the whole address)
    QLineEdit* MadeBaoCode;       // 报价单号
    QLineEdit* DesignCode;        // 设计单号
    QLineEdit* OldInOutNo;        // 计划单号
    QComboBox* InOutType;         // 单据类型: "", 生产单, 委外单
    QComboBox* cmbPrint;          // 打印状态: "", 未打印, 已打印
    QComboBox* CBNoteKind;        // 完工说明, 成本说明
    QLineEdit* NoteText;
    QTabWidget* PageLines;        // 辅料明细, 出入库记录
    DataGrid* DBGrid2;            // layout DBGrid2_MadeTaskCX
    DataSet* ADOQuery2;
    DataGrid* DBGrid3;
    DataSet* ADOQuery3;

    // ---- the hub (tab mode)
    QAction* BtnUpdate;           // 修改
    QAction* BtnTequan;           // 特权打印
    QAction* BtnPicture;          // 图片
    QAction* BtnGenzong;          // 信息跟踪
    QAction* BtnMore;             // 更多操作: the order menu (PopupMenu1)
    // the order menu's entries by caption ("生产备料" … "特权修改")
    QAction* orderCommand(const QString& caption) const;

    production::MadeOrderFilter filter() const;

    bool editRow();
    bool viewRow();
    bool reprintRow();
    bool picturesRow();
    bool trackingRow();
    // Opens an order menu entry's form for the current order, when the hub offers it.
    bool runOrderCommand(const QString& caption);

protected:
    ListQuery listQuery() override;
    void rowChanged() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;
    void columnsChosen() override;

private:
    void readTabs();
    void applyHub();
    void hideCostColumns();
    int currentOrder() const;

    bool pickerMode_ = false;
    bool openPayment_ = false;
    struct OrderCommand {
        QString caption, launcher, argument;
        QAction* action = nullptr;
    };
    QVector<OrderCommand> orderCommands_;
};

// The order picker: the number of the order taken, empty otherwise.
QString SelectProductionOrder(int Mode, QWidget* parent = nullptr);
