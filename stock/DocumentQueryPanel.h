// The filter panel the document queries share (销售查询, 采购查询, the sales follow-up lists,
// 出入查询, the order queries): the goods row, the warehouse, partner, department and person
// boxes with their "…" pickers and the person's role, the two date filters, and the small
// steps of such a list (the person check before 查询, the totals, 全屏 / 查询). A form
// derives from DocumentQueryBoxes for the boxes' names and builds its panel with a
// DocumentQueryPanel, handing over what differs (captions, the role items, its rows).
#pragma once

#include "bases/TreeDropDown.h"
#include "lists/ComboFillers.h"
#include "lists/ComboQueries.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

class StepResult;
enum class Right : int;
struct Workstation;

class DataGrid;
class DataSet;
class DateEdit;
class IdComboBox;
class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class TListFormBase;
class TreeComboBox;

namespace stockui {

// The boxes every document query has, under the names its forms give them.
struct DocumentQueryBoxes {
    QLineEdit *SelfCode = nullptr, *GoodsName = nullptr, *Model = nullptr;
    TreeComboBox* CBMGoodsType = nullptr;
    IdComboBox *CMBStore = nullptr, *CMBClientID = nullptr, *CMBDepartID = nullptr, *SellMan = nullptr;
    QComboBox* CBpenson = nullptr;   // the person's role
    QLineEdit *UserName = nullptr, *UserTele = nullptr, *Note = nullptr, *Notes = nullptr, *InOutNo = nullptr;
    QComboBox* COMcheck = nullptr;
    QCheckBox* CBZhidan = nullptr;
    QComboBox* CBDate = nullptr;
    DateEdit *InOutDate1 = nullptr, *InOutDate2 = nullptr;
    QCheckBox* CBZhidan2 = nullptr;
    QComboBox* CBDate2 = nullptr;
    DateEdit *InOutDate3 = nullptr, *InOutDate4 = nullptr;
    QPushButton* BtnChaxun = nullptr;      // 查询
    QPushButton* BtnCloseForm = nullptr;   // 关闭 (object name BtnClose)
};

// What the warehouse, partner, department and person boxes of a form differ in.
struct PartySetup {
    QString partnerPickCaption;          // the partner picker's name: "选择门店", "选择供应商"
    QStringList personRoles;             // the items of CBpenson
    ComboKind partners = ComboKind::Partners;
    QString partnerCondition;            // added to the partners' fill (" and LeixingFlag = 1")
    int partnerPickKind = 0;             // the kind SelectClient offers
    QString storeCondition;              // added to the warehouses' fill
};

// The "…" pickers beside the party boxes.
struct PartyPickers {
    QToolButton *store = nullptr, *partner = nullptr, *depart = nullptr, *person = nullptr;
};

class DocumentQueryPanel {
public:
    // Builds into the form's search panel; the boxes are the form's own.
    DocumentQueryPanel(TListFormBase* form, DocumentQueryBoxes& boxes);

    QGridLayout* grid() const { return grid_; }
    static QLineEdit* text(const QString& name);
    static QComboBox* itemsBox(const QString& name, const QStringList& items);
    // An editable IdComboBox that inserts nothing typed.
    static IdComboBox* editableCombo(const QString& name);
    // CBGoodsState: a blank item (any state) and the goods states.
    static QComboBox* goodsStateBox();
    void field(int row, int col, const QString& caption, QWidget* box) const;
    // A text box, or a box of fixed items, named name at (row, col) and labelled by caption.
    QLineEdit* addText(int row, int col, const QString& caption, const QString& name) const;
    QComboBox* addItems(int row, int col, const QString& caption, const QString& name, const QStringList& items) const;

    // Row 0: 商品编号, 商品名称, 商品型号 at columns 0, 2, 4, then 商品类别 and 商品状态 at 6 and 8
    // (or in the other order); without a state box the form places column 8 itself.
    enum class GoodsRow { FolderOnly, FolderThenState, StateThenFolder };
    QComboBox* addGoodsRow(GoodsRow kind);

    // CMBStore, CMBClientID, CMBDepartID, SellMan with their pickers and CBpenson ("人员类别"),
    // filled (a database failure goes to the error log as "FormCreate"), the person checked
    // when the focus leaves it, the pickers connected.
    PartyPickers addParties(const PartySetup& setup);
    // The party boxes on one row: 库房名称, the partner, 部    门, 责 任 人, then CBpenson.
    void addPartyRow(int row, const PartyPickers& pickers, const QString& partnerLabel);

    // The two date filters at columns 0 and 4 of the row (CBZhidan, CBDate, InOutDate1/2 and
    // CBZhidan2, CBDate2, InOutDate3/4). A tick box without caption is named "按日期查询".
    void addDateRows(int row, const QStringList& kinds, const QString& checkCaption);

private:
    TListFormBase* form_;
    DocumentQueryBoxes& b_;
    QGridLayout* grid_;
};

// The tool button "全屏" (RzToolButton5) before 退出 and the status panes SPNum and SPMoneys.
void addQueryBar(TListFormBase* form, QAction*& toggle, QLabel*& quantity, QLabel*& money);
// The grid's row menu PopupMenu1, opened with the grid's context menu.
QMenu* addRowMenu(TListFormBase* form);
// A command of the row menu, a shortcut target of the form as well.
QAction* addRowMenuItem(TListFormBase* form, QMenu* menu, const char* name, const char* caption);
// Hides the cost columns (CBPrice, CBMoneyes) from an operator who may not see costs.
void hideCostColumns(DataGrid* grid);
// 选中返回: the current row's InOutNo into picked (and target), and the form closed as
// accepted; without a row the warning nothingText.
bool takeDocumentNumber(TListFormBase* form, const QString& nothingText, QString& picked, QString* target);

// 特权打印 of the document id under the right: the print dialog, then the step
// (reprintSalesDocument and its kin) counting the print, then the document on the printer
// chosen — putOut (mode 0), by default its printed form as a stock document; a missing
// right or a failure is shown.
using ReprintStep = std::function<StepResult(int, const Workstation&)>;
using PutOut = std::function<bool(int)>;
bool reprintDocument(TListFormBase* form, int id, Right right, const ReprintStep& reprint, const PutOut& putOut = PutOut());

// A filter box a picker fixes: set to the item and disabled (a negative item leaves it free).
void fixFilterBox(QComboBox* box, int item);
// The picker's buttons: 选中返回 shown, 关闭 hidden.
void showPickerButtons(DocumentQueryBoxes& boxes, QPushButton* take);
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

// The person typed into SellMan is a known one (or none is typed).
bool personAccepted(const DocumentQueryBoxes& boxes);
// "数量：" and "金额：" over the list's Amount and Moneyes.
void showTotals(const DataSet* list, QLabel* quantity, QLabel* money);
// The list's current InOutRecnum, 0 without a row.
int currentRecnum(const DataSet* list);
// 全屏 hides the search panel and then reads 查询; pressed again it shows the panel.
void toggleSearchPanel(TListFormBase* form, QAction* button);

// The filters every document query takes from the shared boxes.
template <class Filter>
void readSharedFilter(const DocumentQueryBoxes& b, Filter& f)
{
    f.range1 = {b.CBZhidan->isChecked(), b.CBDate->currentIndex(), b.InOutDate1->date(), b.InOutDate2->date()};
    f.range2 = {b.CBZhidan2->isChecked(), b.CBDate2->currentIndex(), b.InOutDate3->date(), b.InOutDate4->date()};
    f.storeId = std::max(0, GetComboObjectId(b.CMBStore));
    f.clientId = std::max(0, GetComboObjectId(b.CMBClientID));
    f.departId = std::max(0, GetComboObjectId(b.CMBDepartID));
    f.selfCode = b.SelfCode->text();
    f.goodsName = b.GoodsName->text();
    f.model = b.Model->text();
    f.folderId = ComboTag(b.CBMGoodsType);
    f.userName = b.UserName->text();
    f.userTele = b.UserTele->text();
    f.inOutNo = b.InOutNo->text();
    f.note = b.Note->text();
    f.notes = b.Notes->text();
    f.person = GetComboCode(b.SellMan);
}

} // namespace stockui

