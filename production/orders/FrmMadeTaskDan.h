// "生产单": the document form of production orders — one product to make in a quantity for a
// warehouse, under a person responsible with a safety officer and a quality inspector,
// optionally for a customer (门店) and a department, with the end user's data, the start and
// due dates, the numbers of the plan, quotation and design it rests on and the materials
// (辅料) as lines. A tab of the main window over the unapproved orders that starts a new
// order, or modal for one order (ShowProductionOrder: the hub's 修改 and the lists' double
// clicks). An approved production plan is imported by its number (计划单号: typed, or from
// the plan picker); the lines come from the material line dialog or a spreadsheet. Saved,
// printed and approved here; the approval books the quantity into the plan and the
// quotation. Below the header, the tabs of what is recorded for the order; an approved order
// is shown read-only with all of them and their export.
#pragma once

#include "bases/DocumentFormBase.h"

class CodeLookupEdit;
class DateEdit;
class IdComboBox;
class MadeOrderTabs;
class MoneyEdit;
class QAction;
class QLineEdit;
class QToolButton;

namespace production {
class MadeOrderDocument;
class MadeOrderKind;
} // namespace production

class TFrmMadeTaskDan : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmMadeTaskDan(QWidget* parent = nullptr);

    production::MadeOrderDocument& doc() const;

    QLineEdit* InOutNo;           // 单 据 号
    DateEdit* ZDdate;             // 单据日期
    IdComboBox* CMBStore;         // 库房名称, SPStore
    IdComboBox* CMBClientID;      // 门    店 (委托单位 of an outsourcing order), SPClientID
    IdComboBox* CMBDepartID;      // 部    门, SPDepartID
    IdComboBox* CMBSellMan;       // 总负责人, SPSellMan
    IdComboBox* CMBSafeMan;       // 安全员, SPSafeMan; none on an outsourcing order
    IdComboBox* CMBMassMan;       // 质检员, SPMassMan
    QLineEdit* UserName;          // 用户姓名
    QLineEdit* UserTele;          // 用户电话
    QLineEdit* UserAddress;       // 用户地址 (double click: the region drop-down)
    CodeLookupEdit* MadeGoodsCode;   // 商品编号, "..." the goods picker
    QLineEdit* MadeGoodsName;     // 商品名称: name, model and style
    MoneyEdit* MadeNumber;        // 生产数量
    MoneyEdit* MadePrice;         // 生产单价
    DateEdit* BeginDate;          // 开工日期
    DateEdit* EndDate;            // 完成日期
    QLineEdit* OldInOutNo;        // 计划单号 (Enter imports), SPOldInOutNo the plan picker
    QToolButton* SPOldInOutNo;
    QLineEdit* MadeBaoCode;       // 报价单号
    QLineEdit* DesignCode;        // 设计单号
    QLineEdit* Notes;             // 备注
    QAction* BtnPicture;          // 图片
    QAction* BtnGenzong;          // 信息跟踪
    QAction* BtnExportData;       // 导出数据 (the approved view)
    MadeOrderTabs* Tabs;

    // Imports the approved production plan of the number (only while editing): asks whether
    // the lines entered are cleared first.
    bool importPlan(const QString& number);
    bool showPictures();
    bool showTracking();

protected:
    // The form of an order kind: the production order's, or the outsourcing order's, whose
    // partner is a required contractor (委托单位, a supplier) and which offers no safety
    // officer (the loaded one is kept) and no process tabs.
    TFrmMadeTaskDan(const production::MadeOrderKind& kind, QWidget* parent);
    const production::MadeOrderKind& kind() const { return kind_; }

    ListQuery documentList() override;
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    void documentShown() override;
    StepResult headerStored() override;
    void editingChanged(bool editing) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int lineStore();
    void updateOwnCommands();
    bool approvedView() const;

    const production::MadeOrderKind& kind_;
    int product_ = 0;
    QString productCode_;
};

// Shows one production order modally: EditFlag ≠ 0 starts editing at once, 0 only shows it.
// Modal has no effect: the launcher always shows the form as a dialog of its own.
void ShowProductionOrder(int ScRecNum, int EditFlag = 0, int Modal = 1, QWidget* parent = nullptr);

// The printed production order (template "生产单") in a mode of ReportPrint.h.
bool PrintProductionOrder(int ScRecNum, int mode, const QString& pdfPath = QString(), QWidget* parent = nullptr);
