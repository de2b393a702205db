// The filter panel of the document queries (销售查询, 采购查询, 出入查询, the order queries, the
// sales follow-up lists) and of the delivery lists (配送查询, 配送统计, the reminder lists,
// 其他配送), built into a list form's search panel with each caption as its box's buddy:
// text boxes and boxes of fixed items; the warehouse, partner, department and person boxes
// with their "…" pickers and the person's role; the goods row with the goods-folder
// drop-down; date ranges (a tick, which date, from and to); 查询 and 关闭. A form hands over
// what differs (captions, items, rows) and, for what belongs to an area below it (the goods
// states, the sum of amounts), the values themselves.
//
// The pickers and the folder drop-down are master data's: the panel reaches them through the
// launchers masterdata registers at start-up (masterpick below). While one is missing, its
// button does nothing.
//
// The document queries derive from TDocumentQueryForm (lists/DocumentQueryForm.h), which
// holds the boxes below and builds its panel with a DocumentFilterPanel; the delivery lists
// keep their boxes themselves.
#pragma once

#include "lists/ComboFillers.h"
#include "bases/TreeDropDown.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <initializer_list>

class Currency;
class DataGrid;
class DataSet;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TListFormBase;

// ---------------------------------------------------------------------------- master-data pickers
// The launchers masterdata registers (each takes the combo box as its first argument, a
// QObject*), and the calls that reach them.
namespace masterpick {

inline const QString StoreLauncher = QStringLiteral("SelectStore");                    // (combo, extra condition)
inline const QString ClientLauncher = QStringLiteral("SelectClient");                  // (combo, kind, extra condition)
inline const QString DepartmentLauncher = QStringLiteral("SelectDepartment");          // (combo, extra condition)
inline const QString StaffLauncher = QStringLiteral("SelectStaff");                    // (combo, role kind, department)
inline const QString GoodsFolderLauncher = QStringLiteral("ShowGoodsFolderDropDown");  // (combo, width)

// "库房选择", "往来单位选择" (partners of a kind), "部门选择", "人员选择" (a role kind, -1 any).
void store(QComboBox* combo, const QString& extraCondition = QString());
void client(QComboBox* combo, int kind);
void department(QComboBox* combo);
void staff(QComboBox* combo, int roleKind = -1);
// The goods-folder tree under the combo, width pixels wide.
void goodsFolders(QComboBox* combo, int width);

} // namespace masterpick

// ---------------------------------------------------------------------------- boxes
// A box with its "…" picker beside it.
struct PickedCombo {
    IdComboBox* combo = nullptr;
    QToolButton* picker = nullptr;
};

// A date range: the tick, which date (the column), from and to.
struct DateRangeBoxes {
    QCheckBox* check = nullptr;
    QComboBox* column = nullptr;
    DateEdit* from = nullptr;
    DateEdit* to = nullptr;

    // A filter's range ({on, column, from, to}) as the boxes give it.
    template <class Range>
    Range value() const
    {
        return Range{check->isChecked(), column->currentIndex(), from->date(), to->date()};
    }
    void setToday(const QDate& today) const;
};

// The boxes every document query has, under the names its forms give them.
struct DocumentFilterBoxes {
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

    // The person typed into SellMan is a known one (or none is typed).
    bool personAccepted() const;

    // The filters every document query takes from these boxes.
    template <class Filter>
    void readSharedFilter(Filter& f) const
    {
        f.range1 = {CBZhidan->isChecked(), CBDate->currentIndex(), InOutDate1->date(), InOutDate2->date()};
        f.range2 = {CBZhidan2->isChecked(), CBDate2->currentIndex(), InOutDate3->date(), InOutDate4->date()};
        f.storeId = std::max(0, GetComboObjectId(CMBStore));
        f.clientId = std::max(0, GetComboObjectId(CMBClientID));
        f.departId = std::max(0, GetComboObjectId(CMBDepartID));
        f.selfCode = SelfCode->text();
        f.goodsName = GoodsName->text();
        f.model = Model->text();
        f.folderId = ComboTag(CBMGoodsType);
        f.userName = UserName->text();
        f.userTele = UserTele->text();
        f.inOutNo = InOutNo->text();
        f.note = Note->text();
        f.notes = Notes->text();
        f.person = GetComboCode(SellMan);
    }
};

// What the warehouse, partner, department and person boxes of a document query differ in.
struct PartySetup {
    QString partnerPickCaption;          // the partner picker's name: "选择门店", "选择供应商"
    QStringList personRoles;             // the items of CBpenson
    ComboKind partners = ComboKind::Partners;
    QString partnerCondition{};          // added to the partners' fill (" and LeixingFlag = 1")
    int partnerPickKind = 0;             // the kind the partner picker offers
    QString storeCondition{};            // added to the warehouses' fill
};

// The "…" pickers beside the party boxes.
struct PartyPickers {
    QToolButton *store = nullptr, *partner = nullptr, *depart = nullptr, *person = nullptr;
};

// ---------------------------------------------------------------------------- the panel
class DocumentFilterPanel {
public:
    // Builds into the form's search panel; boxes (the document queries') receive the shared
    // boxes the panel makes.
    explicit DocumentFilterPanel(TListFormBase* form, DocumentFilterBoxes* boxes = nullptr);

    QGridLayout* grid() const { return grid_; }

    // ---- single boxes
    static QLineEdit* text(const QString& name);
    static QComboBox* itemsBox(const QString& name, const QStringList& items, int current = 0);
    // An editable IdComboBox that inserts nothing typed.
    static IdComboBox* editableCombo(const QString& name);
    // An editable box of plain texts that inserts nothing typed (the plates).
    static QComboBox* typedBox(const QString& name);
    QLabel* field(int row, int col, const QString& caption, QWidget* box, int span = 1) const;
    // A text box, or a box of fixed items, named name at (row, col) and labelled by caption.
    QLineEdit* addText(int row, int col, const QString& caption, const QString& name) const;
    QComboBox* addItems(int row, int col, const QString& caption, const QString& name, const QStringList& items,
                        int current = 0) const;
    // A box without a label of its own (a role or a kind in front of the box it qualifies),
    // named for screen readers.
    template <class Box>
    Box* addBare(int row, int col, Box* box, const QString& accessibleName, int span = 1) const
    {
        box->setAccessibleName(accessibleName);
        placeBare(row, col, box, span);
        return box;
    }

    // ---- boxes with pickers
    // A box and its picker in one cell of their own, without a label: named for screen
    // readers (the document queries' person beside its role box).
    void addBarePicked(int row, int col, QWidget* box, QToolButton* picker, const QString& accessibleName) const;
    // The delivery lists' box: the combo name and its picker "SP" + name, which takes the
    // focus in its turn and is named and tipped caption + "选择"; the picker is not connected.
    PickedCombo addPickedCombo(int row, int col, const QString& caption, const QString& name) const;
    // The pickers of master data on a box's button.
    static void pickStores(const PickedCombo& c, const QString& extraCondition = QString());
    static void pickClients(const PickedCombo& c, int kind);
    static void pickDepartments(const PickedCombo& c);
    static void pickStaff(const PickedCombo& c, int roleKind = -1);

    // The document queries' party boxes: CMBStore, CMBClientID, CMBDepartID, SellMan with
    // their pickers (SPStore, SPClientID, SPDepartID, SPSellMan: out of the tab order) and
    // CBpenson ("人员类别"), filled (a database failure goes to the error log as
    // "FormCreate"), the person checked when the focus leaves it, the pickers connected.
    PartyPickers addParties(const PartySetup& setup);
    // The party boxes on one row: 库房名称, the partner, 部    门, 责 任 人, then CBpenson.
    void addPartyRow(int row, const PartyPickers& pickers, const QString& partnerLabel);

    // ---- goods
    // CBMGoodsType, the goods-folder drop-down (200 pixels); ComboTag gives the folder, 0 none.
    static TreeComboBox* folderBox();
    // The same at (row, col), at least 200 pixels wide (the stock queries).
    TreeComboBox* addFolderBox(int row, int col, const QString& caption = QStringLiteral("商品类别")) const;
    // CBGoodsState: a blank item (any state), then the goods states the form hands over.
    static QComboBox* stateBox(const QStringList& goodsStates);
    // Row 0 of a document query: 商品编号, 商品名称, 商品型号 at columns 0, 2, 4, then 商品类别
    // and 商品状态 at 6 and 8 (or in the other order); without goods states no state box,
    // and the form places column 8 itself. The state box, if any.
    enum class GoodsRow { FolderOnly, FolderThenState, StateThenFolder };
    QComboBox* addGoodsRow(GoodsRow kind, const QStringList& goodsStates = {});

    // ---- dates
    // The document queries' range: [tick] [which date] from 至 to, the tick captioned tick
    // (none: named "按日期查询"), the boxes CBZhidan, CBDate, InOutDate1, InOutDate2 (the
    // second range: CBZhidan2, CBDate2, InOutDate3, InOutDate4).
    // The delivery lists' range: [日期] [which date] 从 from 到 to, the boxes CBZhidan,
    // CBDate, DateBegin, DateEnd (the second: with "2"), the tick ticked as told.
    enum class DateLook { Document, Delivery };
    DateRangeBoxes addDateRange(int row, int col, int span, bool second, const QStringList& columns, DateLook look,
                                const QString& tick) const;
    // The document queries' two ranges at columns 0 and 4 of the row, into the shared boxes.
    void addDateRows(int row, const QStringList& kinds, const QString& tick);

    // ---- buttons
    // A button of the panel; 查询 (BtnChaxun) runs query, 关闭 closes the form.
    QPushButton* button(const QString& name, const QString& caption) const;
    QPushButton* queryButton(std::function<void()> query) const;
    QPushButton* closeButton(const QString& name) const;
    // Buttons in the cells of a row from column col on; or side by side in span columns
    // (with the room left after them).
    void placeInCells(int row, int col, std::initializer_list<QWidget*> buttons) const;
    void placeInStrip(int row, int col, int span, std::initializer_list<QWidget*> buttons, bool stretch = false) const;
    // The delivery lists' 查询 and 关闭 (BtnGuanbi) side by side at (row, col), connected;
    // 查询 returned.
    QPushButton* addQueryClose(int row, int col, std::function<void()> query) const;

private:
    void placeBare(int row, int col, QWidget* box, int span) const;

    TListFormBase* form_;
    DocumentFilterBoxes* b_;
    QGridLayout* grid_;
};

// ---------------------------------------------------------------------------- list helpers
// Hides the grid's columns of these fields (the cost figures of an operator without right
// 104030); forms call it after the layout is loaded and after the column chooser.
void hideColumns(DataGrid* grid, const QStringList& fields);
// The sum of a money column over the listed rows, an empty value counting 0; add sums (an
// area's rule that keeps the sum within range: false leaves the value out), else +.
using MoneyAdd = bool (*)(Currency& sum, Currency add);
Currency columnSum(const DataSet& list, const QString& field, MoneyAdd add = nullptr);
// The list's current InOutRecnum, 0 without a row.
int currentRecnum(const DataSet* list);
// A filter box a picker fixes: set to the item and disabled (a negative item leaves it free).
void fixFilterBox(QComboBox* box, int item);
