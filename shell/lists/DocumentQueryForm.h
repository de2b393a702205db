// The shape of the document queries (销售查询, 采购查询, 出入查询, the order queries, the sales
// follow-up lists): a list form over the boxes of DocumentFilterBoxes, its search panel built
// with a DocumentFilterPanel, that reads its list only at 查询, after the person typed is
// checked. What it carries, so that a query states only its filter, statement and rows:
// - the money decimals of the list; the dates of both ranges set to today when it shows
//   (the site's day, as the documents are stamped);
// - the query bar: the tool button 全屏 (RzToolButton5) before 退出 that hides the search
//   panel and then reads 查询, and the status panes 数量： and 金额： over the list's Amount
//   and Moneyes after each read;
// - commands on the tool bar and in the grid's row menu (PopupMenu1), each running its
//   handler, and rowChanged() whenever the list opens, moves or is read again; 单据详情
//   enabled by its right when the form shows;
// - the cost columns (CBPrice, CBMoneyes) hidden from an operator who may not see costs;
// - the picker: 选中返回 (BtnResult) shown and 关闭 hidden, the number of the row taken handed
//   back, the form closed as accepted;
// - 特权打印 through the step a form gives it;
// - the keys: 查询 F5, 选中返回 Ctrl+Enter, the row menu on the menu key or Shift+F10.
//
// stock/FrmGoodsCodeInoutChaXun is the smallest such query:
//
//   class TFrmGoodsCodeInoutChaXun : public TDocumentQueryForm {
//       TFrmGoodsCodeInoutChaXun() : TDocumentQueryForm(stockui::documentQueryParts()) {
//           setCaption(…); setGridKey(…);
//           BtnTequan = addCommand(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"), [this] { reprintRow(); });
//           addQueryBar();
//           addGoodsRow(DocumentFilterPanel::GoodsRow::StateThenFolder);
//           panel().addPartyRow(1, panel().addParties({…}), QStringLiteral("往来单位"));
//           InOutNo = panel().addText(2, 8, QStringLiteral("出入单号"), QStringLiteral("InOutNo"));
//           panel().addDateRows(4, {…}, QString());
//           panel().placeInCells(5, 8, {addQueryButton(), addCloseButton()});
//           addColumns({{"InOutDate", "制单日期"}, …});
//       }
//       stock::MovementFilter filter() const { stock::MovementFilter f; readSharedFilter(f); …; return f; }
//       ListQuery listQuery() override { return stock::movementQuery(OperatorScopes(), filter(), shownFields()); }
//       void rowChanged() override { BtnTequan->setEnabled(…); }
//   };
#pragma once

#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "print/ReportPrint.h"
#include "ui/Modal.h"

#include <functional>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class StepResult;
struct Workstation;
enum class Right : int;

class TDocumentQueryForm : public TListFormBase, public DocumentFilterBoxes {
    Q_OBJECT
public:
    // What a query takes from the areas below the shell (stock hands them over:
    // stockui::documentQueryParts()).
    struct Parts {
        QStringList goodsStates;        // CBGoodsState's items after the blank one
        MoneyAdd addMoney = nullptr;    // the totals' sum, kept within the range of amounts
        QString noRightPrint;           // 特权打印 without its right
        QString printFailed;            // 特权打印 failed
    };
    explicit TDocumentQueryForm(const Parts& parts, QWidget* parent = nullptr);

    QAction* RzToolButton5 = nullptr;   // 全屏 / 查询 (with the query bar)
    QLabel* SPNum = nullptr;            // 数量： (with the query bar)
    QLabel* SPMoneys = nullptr;         // 金额： (with the query bar)
    QComboBox* CBGoodsState = nullptr;  // with a goods row that has it
    QPushButton* BtnResult = nullptr;   // 选中返回 (a picker)
    QMenu* PopupMenu1 = nullptr;        // the row menu, with its first item

    // 查询: the person typed is a known one (or none is typed), then the list is read.
    bool query();
    // 全屏 hides the search panel and then reads 查询; pressed again it shows the panel.
    void togglePanel();
    // 选中返回: the current row's InOutNo handed back and the form closed as accepted;
    // without a row the picker's warning.
    bool takeRow();
    // The number taken with 选中返回 (empty otherwise).
    QString pickedNumber() const { return picked_; }

protected:
    DocumentFilterPanel& panel() { return panel_; }

    // The query bar (全屏 and the totals).
    void addQueryBar();
    // A command of the tool bar, before the shared ones, running run.
    QAction* addCommand(const QString& name, const QString& caption, std::function<void()> run);
    using TListFormBase::addCommand;
    // 单据详情 (BtnDanju) on the tool bar, running run; enabled when the form shows as the
    // operator's right allows.
    QAction* addDetailCommand(Right right, std::function<void()> run);
    // A command of the grid's row menu (a shortcut target of the form as well), running run.
    QAction* addRowCommand(const char* name, const char* caption, std::function<void()> run);
    // The goods row with the goods states handed over (CBGoodsState, when it has one).
    void addGoodsRow(DocumentFilterPanel::GoodsRow kind);
    // 查询 (BtnChaxun), 关闭 (BtnCloseForm, named BtnClose) and 选中返回 (BtnResult, hidden
    // until the form is a picker), connected; the form places them.
    QPushButton* addQueryButton();
    QPushButton* addCloseButton();
    QPushButton* addResultButton();
    // The grid's columns: field and title, 80 pixels wide.
    void addColumns(std::initializer_list<std::pair<const char*, const char*>> columns);
    // The cost columns hidden from an operator who may not see costs.
    void setHidesCost() { hidesCost_ = true; }
    // The form as a picker: 选中返回 shown, 关闭 hidden; the number taken goes into target as
    // well, and without a row 选中返回 warns nothingText.
    void becomePicker(QString* target, const QString& nothingText);

    // The state of the row commands, whenever the list opens, moves or is read again.
    virtual void rowChanged() {}
    // The current row's InOutRecnum, 0 without a row.
    int currentId() const;

    // 特权打印 of the document id under the right: its template looked for (a template found
    // nowhere is refused before anything is asked or counted); the print dialog, while
    // nothing is locked; then the step (reprintSalesDocument and its kin) counting the print; after it
    // has committed, the document on the printer chosen through print. A missing right or a
    // failure is shown; a printer failure after the step leaves the count and says so.
    using ReprintStep = std::function<StepResult(int, const Workstation&)>;
    using DocumentPrint = bool (*)(int, int, const QString&, QWidget*);
    bool reprintDocument(int id, Right right, const ReprintStep& reprint, DocumentPrint print = PrintStockDocument);

    void afterRefresh() override;
    void formShow() override;
    void columnsChosen() override;

private:
    void hideCostColumns();

    Parts parts_;
    DocumentFilterPanel panel_;
    bool hidesCost_ = false;
    QAction* detail_ = nullptr;
    Right detailRight_{};
    QString picked_;
    QString* pickTarget_ = nullptr;
    QString nothingText_;
};

// The query Form opened as a modal picker of a mode: the number taken, empty otherwise.
template <class Form>
QString pickDocument(int mode, QWidget* parent)
{
    QString picked;
    auto* f = new Form;
    f->setPickerMode(mode, &picked);
    ShowFormModal(f, parent);
    return picked;
}
