// "销售单": the sales outbound document. A tab of the main window over the open sales
// documents, or modal for one document (ShowSalesDocument, the sales query's 修改). The
// document is the sales engine's (SalesDocument on the stock-document engine); lines are
// entered in the sales line dialog (TFrmSellOutDetail), imported from an approved sales
// order (订单号) or from a spreadsheet (kind 9). Print and approval may open the accounts'
// receipt form inside their step (system parameter 34).
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QAction;
class QCheckBox;
class QLineEdit;

namespace sales {
class SalesDocument;
}

class TFrmSellOut : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmSellOut(QWidget* parent = nullptr);
    ~TFrmSellOut() override;

    sales::SalesDocument& doc() const;

    QLineEdit* InOutNo;          // 单 据 号
    DateEdit* ZDdate;            // 销售日期
    IdComboBox* CMBStore;        // 库房名称, SPStore
    IdComboBox* CMBClientID;     // 销售门店, SPClientID
    IdComboBox* CMBDepartID;     // 部    门, SPDepartID
    IdComboBox* CMBSellMan;      // 销售人员, SPSellMan
    IdComboBox* CMBSellMan2;     // 销售员二, SPSellMan2
    QLineEdit* OldInOutNo;       // 订 单 号 (Enter imports the typed order; empty, it moves on)
    QAction* OldInOutNoButton;   // the sales-order picker
    QLineEdit* CustomCode;       // 客户编号 (member)
    QAction* CustomCodeButton;   // the member picker
    QLineEdit* UserName;         // 用户姓名
    QLineEdit* UserTele;         // 联系电话
    QLineEdit* UserAddress;      // 用户地址
    QCheckBox* CBLahuo;          // 需送货
    DateTimeEdit* SonghuoDate;   // 送货日期
    QLineEdit* Invoice;          // 发 票 号
    MoneyEdit* ReceMoneys;       // 实收金额
    QLineEdit* Note;             // 备注
    QLineEdit* Introducer;       // 介绍人
    QAction* NBatchDiscount;     // line menu: 批量折扣

    // ---- what the boxes and the line menu run (each re-checks the editing state)
    // Imports the approved sales order of that number (asks first whether to empty a list
    // that holds lines). False when nothing was imported.
    bool importOrder(const QString& number);
    // The member code box was left: the member lock, then the member's contact.
    void memberEntered();
    // The customer combo changed: refused while lines priced for another customer exist.
    void customerChosen();
    // 批量折扣: asks for a discount and applies it to every line.
    bool batchDiscount();

protected:
    // The approval form's construction: the same header and lines over another model, its
    // own caption and tool bar.
    TFrmSellOut(QWidget* parent, DocumentModel* model, const QString& caption);

    QObject* OldInOutNoLookUp = nullptr;   // the order look-up of 订 单 号 (a return takes none)

    ListQuery documentList() override;
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    StepResult headerStored() override;
    void documentShown() override;
    void editingChanged(bool editing) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    // The chosen warehouse and customer, taken into the document for the line dialog; false
    // after "请选择库房!" or "请选择销售门店!".
    bool lineHeader();
    void pickOrder();
    void pickMember();
    void followDelivery();
};

// Shows one sales document modally (EditFlag ≠ 0: put into editing at once).
void ShowSalesDocument(int InOutRecnum, int EditFlag = -1, int Modal = 1, QWidget* parent = nullptr);
