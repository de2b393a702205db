/*
 * Creates the filter widgets of a document query form, places them in the form's search grid and
 * stores their pointers in the form's DocumentQueryBoxes, from which readSharedFilter later takes
 * the filter values. The boxes not made here, such as UserName, Note and InOutNo, must be assigned
 * by the form before that filter is read. addParties has to run before addPartyRow, which places
 * the boxes and pickers the former made. The free functions work on the finished form: its tool
 * bar, row menu, totals, picker mode and reprinting. They share currentRecnum's convention that 0
 * means no current row.
 */
#include "DocumentQueryPanel.h"

#include "Common.h"
#include "DataModule.h"
#include "LoginState.h"
#include "StockDocument.h"
#include "StockFilterBoxes.h"
#include "StockTexts.h"
#include "core/Step.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "GoodsTypeFM.h"
#include "MasterPickers.h"
#include "StockRules.h"
#include "db/DataSet.h"
#include "lists/ListFormBase.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"

#include <QAction>
#include <QPrinter>
#include <QDialog>
#include <QMenu>
#include <QToolBar>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace stockui {

// Keeps a reference to boxes, not a copy, so the boxes must outlive the panel. The grid is fetched
// once here, so the form's search layout must already exist.
DocumentQueryPanel::DocumentQueryPanel(TListFormBase* form, DocumentQueryBoxes& boxes)
    : form_(form), b_(boxes), grid_(form->searchLayout())
{
}

QLineEdit* DocumentQueryPanel::text(const QString& name) { return kit::named(new QLineEdit, name); }

QComboBox* DocumentQueryPanel::itemsBox(const QString& name, const QStringList& items)
{
    // Qt selects the first item added to an empty combo box, so the order of items also decides
    // the initial choice.
    auto* c = kit::named(new QComboBox, name);
    c->addItems(items);
    return c;
}

IdComboBox* DocumentQueryPanel::editableCombo(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    // Typed text stays in the edit line without becoming an item, so the text can be one that
    // matches no entry. readSharedFilter allows for that by raising a negative object id to 0.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QComboBox* DocumentQueryPanel::goodsStateBox()
{
    // The blank item takes index 0, so the goods states start at index 1: the state at position 2
    // of goodsStates() is item 3 of the box.
    return itemsBox(QStringLiteral("CBGoodsState"), QStringList{QString()} + stock::goodsStates());
}

void DocumentQueryPanel::field(int row, int col, const QString& caption, QWidget* box) const
{
    kit::addField(grid_, row, col, caption, box);
}

QLineEdit* DocumentQueryPanel::addText(int row, int col, const QString& caption, const QString& name) const
{
    QLineEdit* e = text(name);
    field(row, col, caption, e);
    return e;
}

QComboBox* DocumentQueryPanel::addItems(int row, int col, const QString& caption, const QString& name,
                                        const QStringList& items) const
{
    QComboBox* c = itemsBox(name, items);
    field(row, col, caption, c);
    return c;
}

// The state box is not part of DocumentQueryBoxes, so the returned pointer is the caller's handle
// to it; for FolderOnly it is null.
QComboBox* DocumentQueryPanel::addGoodsRow(GoodsRow kind)
{
    b_.SelfCode = text(QStringLiteral("SelfCode"));
    b_.GoodsName = text(QStringLiteral("GoodsName"));
    b_.Model = text(QStringLiteral("Model"));
    b_.CBMGoodsType = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
    b_.CBMGoodsType->setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, 200); });
    QComboBox* state = kind == GoodsRow::FolderOnly ? nullptr : goodsStateBox();
    field(0, 0, QStringLiteral("商品编号"), b_.SelfCode);
    field(0, 2, QStringLiteral("商品名称"), b_.GoodsName);
    field(0, 4, QStringLiteral("商品型号"), b_.Model);
    if (kind == GoodsRow::StateThenFolder) {
        field(0, 6, QStringLiteral("商品状态"), state);
        field(0, 8, QStringLiteral("商品类别"), b_.CBMGoodsType);
    } else {
        field(0, 6, QStringLiteral("商品类别"), b_.CBMGoodsType);
        if (state) field(0, 8, QStringLiteral("商品状态"), state);
    }
    return state;
}

// Creates, fills and connects the widgets but places none of them; the returned pickers have to be
// handed to addPartyRow for that.
PartyPickers DocumentQueryPanel::addParties(const PartySetup& setup)
{
    b_.CMBStore = editableCombo(QStringLiteral("CMBStore"));
    b_.CMBClientID = editableCombo(QStringLiteral("CMBClientID"));
    b_.CMBDepartID = editableCombo(QStringLiteral("CMBDepartID"));
    b_.SellMan = editableCombo(QStringLiteral("SellMan"));
    PartyPickers p;
    p.store = TListFormBase::searchPickerButton(QStringLiteral("SPStore"), QStringLiteral("选择库房"));
    p.partner = TListFormBase::searchPickerButton(QStringLiteral("SPClientID"), setup.partnerPickCaption);
    p.depart = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    p.person = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择人员"));
    b_.CBpenson = itemsBox(QStringLiteral("CBpenson"), setup.personRoles);
    b_.CBpenson->setAccessibleName(QStringLiteral("人员类别"));

    // One try covers all four fills, so the first database error skips the rest: if the partners
    // fail, the warehouses stay filled while departments and staff remain empty. The form still
    // opens, since only the log is written.
    try {
        FillComboByKind(b_.CMBStore, ComboKind::Warehouses, setup.storeCondition);
        FillComboByKind(b_.CMBClientID, setup.partners, setup.partnerCondition);
        FillComboByKind(b_.CMBDepartID, ComboKind::Departments);
        FillStaffCombo(b_.SellMan, StaffRole::Any);
    } catch (const DbError& e) {
        WriteErrorLog(e, form_->formClassName(), QStringLiteral("FormCreate"), form_->caption());
    }
    InstallStaffComboCheck(b_.SellMan);

    // The click handlers capture these widget pointers and a copy of the kind, not the panel or
    // setup, because both may be gone by the time a picker is clicked. Passing form_ as the
    // context ends the connections with the form.
    IdComboBox* store = b_.CMBStore;
    IdComboBox* partner = b_.CMBClientID;
    IdComboBox* depart = b_.CMBDepartID;
    IdComboBox* person = b_.SellMan;
    const int kind = setup.partnerPickKind;
    QObject::connect(p.store, &QToolButton::clicked, form_, [store] { SelectStore(store); });
    QObject::connect(p.partner, &QToolButton::clicked, form_, [partner, kind] { SelectClient(partner, kind); });
    QObject::connect(p.depart, &QToolButton::clicked, form_, [depart] { SelectDepartment(depart); });
    QObject::connect(p.person, &QToolButton::clicked, form_, [person] { SelectStaff(person, -1, -1); });
    return p;
}

void DocumentQueryPanel::addPartyRow(int row, const PartyPickers& pickers, const QString& partnerLabel)
{
    form_->addSearchPickField(row, 0, QStringLiteral("库房名称"), b_.CMBStore, pickers.store);
    form_->addSearchPickField(row, 2, partnerLabel, b_.CMBClientID, pickers.partner);
    form_->addSearchPickField(row, 4, QStringLiteral("部    门"), b_.CMBDepartID, pickers.depart);
    form_->addSearchPickField(row, 6, QStringLiteral("责 任 人"), b_.SellMan, pickers.person);
    // Spans columns 8 and 9 because the role box has no caption label of its own.
    grid_->addWidget(b_.CBpenson, row, 8, 1, 2);
}

void DocumentQueryPanel::addDateRows(int row, const QStringList& kinds, const QString& checkCaption)
{
    // Takes the pointers by reference, so that the same code fills the first and the second set of
    // date members in b_.
    auto dateRow = [&](int col, QCheckBox*& check, QComboBox*& kind, DateEdit*& from, DateEdit*& to, const QString& n,
                       const QString& k, const QString& f, const QString& t) {
        if (checkCaption.isEmpty()) {
            check = kit::named(new QCheckBox, n);
            check->setAccessibleName(QStringLiteral("按日期查询"));
        } else {
            check = kit::named(new QCheckBox(checkCaption), n);
        }
        kind = itemsBox(k, kinds);
        kind->setAccessibleName(QStringLiteral("日期类别"));
        from = kit::named(new DateEdit, f);
        to = kit::named(new DateEdit, t);
        from->setAccessibleName(QStringLiteral("起始日期"));
        to->setAccessibleName(QStringLiteral("终止日期"));
        // Adding the widgets to this cell's layout makes them children of the cell, so they are
        // shown, moved and destroyed together.
        auto* cell = new QWidget(form_->RzPanelShow);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(check);
        h->addWidget(kind);
        h->addWidget(from);
        h->addWidget(new QLabel(QStringLiteral("至")));
        h->addWidget(to);
        // Each cell covers four grid columns: the first filter 0 to 3, the second 4 to 7, so both
        // fit side by side on one row.
        grid_->addWidget(cell, row, col, 1, 4);
    };
    dateRow(0, b_.CBZhidan, b_.CBDate, b_.InOutDate1, b_.InOutDate2, QStringLiteral("CBZhidan"), QStringLiteral("CBDate"),
            QStringLiteral("InOutDate1"), QStringLiteral("InOutDate2"));
    dateRow(4, b_.CBZhidan2, b_.CBDate2, b_.InOutDate3, b_.InOutDate4, QStringLiteral("CBZhidan2"),
            QStringLiteral("CBDate2"), QStringLiteral("InOutDate3"), QStringLiteral("InOutDate4"));
}

void addQueryBar(TListFormBase* form, QAction*& toggle, QLabel*& quantity, QLabel*& money)
{
    // The caption matches a search panel that starts out visible. No handler is connected here;
    // the form has to connect the action, for example to toggleSearchPanel.
    toggle = new QAction(QStringLiteral("全屏"), form);
    toggle->setObjectName(QStringLiteral("RzToolButton5"));
    form->ToolBar1->insertAction(form->BtnClose, toggle);
    quantity = form->addStatusPane(QStringLiteral("SPNum"));
    money = form->addStatusPane(QStringLiteral("SPMoneys"));
}

QMenu* addRowMenu(TListFormBase* form)
{
    auto* menu = new QMenu(form);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    DataGrid* grid = form->DBGrid1;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, form,
                     [menu, grid](const QPoint& p) { menu->popup(grid->mapToGlobal(p)); });
    return menu;
}

QAction* addRowMenuItem(TListFormBase* form, QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    // A menu's action reacts to its shortcut only through a widget it is added to, so it is added
    // to the form too and works while the menu is closed. The menu remains its owner.
    form->addAction(a);
    return a;
}

void hideCostColumns(DataGrid* grid)
{
    // Without a DM_data object the columns are hidden as well, so an unknown permission counts as
    // a refusal.
    if (DM_data && DM_data->CanViewCost) return;
    hideColumns(grid, {QStringLiteral("CBPrice"), QStringLiteral("CBMoneyes")});
}

bool takeDocumentNumber(TListFormBase* form, const QString& nothingText, QString& picked, QString* target)
{
    if (currentRecnum(form->ADOQuery1) <= 0) {
        ShowMessage(nothingText, form->hintCaption(), MsgIcon::Warning, MsgButtons::Ok, form);
        return false;
    }
    // picked and target are written before the form closes, because pickDocument returns its
    // string as soon as the modal call ends.
    picked = form->ADOQuery1->asString(QStringLiteral("InOutNo")).trimmed();
    if (target) *target = picked;
    form->closeWithResult(QDialog::Accepted);
    return true;
}

bool reprintDocument(TListFormBase* form, int id, Right right, const ReprintStep& reprint, const PutOut& putOut)
{
    if (!HasRight(right)) {
        form->showHint(stocktext::NoRightPrint);
        return false;
    }
    // the printer first, while nothing is locked; the count, then the pages
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(form);
    // Leaving the print dialog without a printer ends here, before the reprint step runs, so a
    // cancelled print is not counted.
    if (!printer) return false;
    try {
        // A step that reports a refusal is shown by showStep and stops the printing; an exception
        // goes to the handler below instead. Once this line passes, the count stands even if the
        // output then fails.
        if (!form->showStep(reprint(id, Workstation::program()))) return false;
    } catch (const std::exception& e) {
        ReportStepFailure(e, form->formClassName(), QStringLiteral("BtnTequanClick"), stocktext::PrintFailed,
                          form->hintCaption());
        return false;
    }
    // The callback holds putOut by reference, so it is valid only for the duration of this call
    // and must not be stored.
    return PutOutOnChosenPrinter(*printer,
                                 [&putOut, id, form] {
                                     // An empty std::function tests false, which selects the
                                     // default stock document print.
                                     return putOut ? putOut(id) : PrintStockDocument(id, PrintModePrint, QString(), form);
                                 },
                                 form->formClassName(), QStringLiteral("BtnTequanClick"), form->hintCaption());
}

// The item must already be in the box, so fill it first: an index past the end would leave it
// disabled with nothing selected.
void fixFilterBox(QComboBox* box, int item)
{
    if (item < 0) return;
    box->setCurrentIndex(item);
    box->setEnabled(false);
}

void showPickerButtons(DocumentQueryBoxes& boxes, QPushButton* take)
{
    take->show();
    boxes.BtnCloseForm->hide();
}

bool personAccepted(const DocumentQueryBoxes& boxes)
{
    // Blank text passes without calling CheckStaffCombo, since an empty person means no filter on
    // it.
    return boxes.SellMan->currentText().trimmed().isEmpty() || CheckStaffCombo(boxes.SellMan);
}

// Reads the rows by index, so the list's current row does not move. Only rows held by the list are
// summed, and an empty list shows the totals of two untouched Currency values.
void showTotals(const DataSet* list, QLabel* quantity, QLabel* money)
{
    Currency q, m;
    for (int row = 0; row < list->recordCount(); ++row) {
        stock::addMoney(q, Currency::fromVariant(list->value(row, QStringLiteral("Amount"))));
        stock::addMoney(m, Currency::fromVariant(list->value(row, QStringLiteral("Moneyes"))));
    }
    quantity->setText(QStringLiteral("数量：") + q.toString(2));
    money->setText(QStringLiteral("金额：") + m.toString(2));
}

int currentRecnum(const DataSet* list)
{
    // The tests run from left to right, so the field is read only from an open list that has rows.
    return list->isActive() && !list->isEmpty() ? list->asInteger(QStringLiteral("InOutRecnum")) : 0;
}

void toggleSearchPanel(TListFormBase* form, QAction* button)
{
    // Holds the state before the click: a visible panel is hidden and the button then offers 查询.
    // isVisible is also false while the form itself is not shown, so call this only on a form on
    // screen.
    const bool full = form->RzPanelShow->isVisible();
    form->RzPanelShow->setVisible(!full);
    button->setText(full ? QStringLiteral("查询") : QStringLiteral("全屏"));
}

} // namespace stockui
