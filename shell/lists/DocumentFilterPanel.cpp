/*
 * Builds the search panel of a list form out of captioned boxes, picker buttons, date ranges and
 * command buttons, and adds a few helpers for the list below it. The static makers create bare
 * boxes, and the add and place methods put them into the grid of the form's search layout. Methods
 * serving the document queries also store their boxes in the DocumentFilterBoxes given to the
 * constructor, so addParties, addPartyRow, addGoodsRow and addDateRows need that pointer set, and
 * addParties must run before addPartyRow. Pickers reach master data by launcher name through
 * masterpick, which keeps this code independent of those dialogs.
 */
#include "DocumentFilterPanel.h"

#include "Common.h"
#include "Guarded.h"
#include "Launchers.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "lists/ListFormBase.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// ---------------------------------------------------------------------------- master-data pickers

namespace masterpick {

namespace {
// Stored explicitly as QObject*, the type the launchers take for their first argument, and not as
// QComboBox*.
QVariant boxArg(QComboBox* combo) { return QVariant::fromValue<QObject*>(combo); }
} // namespace

void store(QComboBox* combo, const QString& extraCondition) { CallLauncher(StoreLauncher, {boxArg(combo), extraCondition}); }

void client(QComboBox* combo, int kind) { CallLauncher(ClientLauncher, {boxArg(combo), kind}); }

void department(QComboBox* combo) { CallLauncher(DepartmentLauncher, {boxArg(combo)}); }

// The third argument is the department, for which this call passes a fixed -1; only the role kind
// is left to the caller.
void staff(QComboBox* combo, int roleKind) { CallLauncher(StaffLauncher, {boxArg(combo), roleKind, -1}); }

void goodsFolders(QComboBox* combo, int width) { CallLauncher(GoodsFolderLauncher, {boxArg(combo), width}); }

} // namespace masterpick

// ---------------------------------------------------------------------------- boxes

void DateRangeBoxes::setToday(const QDate& today) const
{
    // Both ends get the same day, giving a range of one day. The tick is left as it is, so this
    // alone does not switch the range on.
    from->setDate(today);
    to->setDate(today);
}

// The tests run left to right, so CheckStaffCombo, which may show a message and empty the box, is
// reached only when something other than blanks is typed. On false the focus is already back in
// SellMan, and the caller only has to give up its query.
bool DocumentFilterBoxes::personAccepted() const
{
    // a form without a person box has no person to check
    return !SellMan || SellMan->currentText().trimmed().isEmpty() || CheckStaffCombo(SellMan);
}

// ---------------------------------------------------------------------------- the panel

DocumentFilterPanel::DocumentFilterPanel(TListFormBase* form, DocumentFilterBoxes* boxes)
    : form_(form), b_(boxes), grid_(form->searchLayout())
{
}

QLineEdit* DocumentFilterPanel::text(const QString& name) { return kit::named(new QLineEdit, name); }

// The items go in before the index is set, since an index means nothing to an empty box. A current
// of -1 leaves nothing selected, where Qt would otherwise select the first item.
QComboBox* DocumentFilterPanel::itemsBox(const QString& name, const QStringList& items, int current)
{
    auto* c = kit::named(new QComboBox, name);
    c->addItems(items);
    c->setCurrentIndex(current);
    return c;
}

// NoInsert matters here: by default Enter in an editable box adds the typed text as a new item,
// and such an item would carry no id or code for the filter to read.
IdComboBox* DocumentFilterPanel::editableCombo(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QComboBox* DocumentFilterPanel::typedBox(const QString& name)
{
    auto* c = kit::named(new QComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLabel* DocumentFilterPanel::field(int row, int col, const QString& caption, QWidget* box, int span) const
{
    return kit::addField(grid_, row, col, caption, box, span);
}

QLineEdit* DocumentFilterPanel::addText(int row, int col, const QString& caption, const QString& name) const
{
    QLineEdit* e = text(name);
    field(row, col, caption, e);
    return e;
}

QComboBox* DocumentFilterPanel::addItems(int row, int col, const QString& caption, const QString& name,
                                         const QStringList& items, int current) const
{
    QComboBox* c = itemsBox(name, items, current);
    field(row, col, caption, c);
    return c;
}

// Kept out of the addBare template because the header only forward-declares QGridLayout, and the
// call needs the full type.
void DocumentFilterPanel::placeBare(int row, int col, QWidget* box, int span) const
{
    grid_->addWidget(box, row, col, 1, span);
}

void DocumentFilterPanel::addBarePicked(int row, int col, QWidget* box, QToolButton* picker, const QString& accessibleName) const
{
    auto* cell = new QWidget(form_->RzPanelShow);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // The stretch of 1 gives the box all spare width, while the picker keeps its natural size.
    h->addWidget(box, 1);
    h->addWidget(picker);
    box->setAccessibleName(accessibleName);
    grid_->addWidget(cell, row, col);
}

PickedCombo DocumentFilterPanel::addPickedCombo(int row, int col, const QString& caption, const QString& name) const
{
    PickedCombo c;
    c.combo = editableCombo(name);
    c.picker = kit::named(new QToolButton, QStringLiteral("SP") + name);
    c.picker->setText(QStringLiteral("…"));
    c.picker->setAccessibleName(caption.simplified() + QStringLiteral("选择"));
    c.picker->setToolTip(c.picker->accessibleName());
    auto* strip = new QWidget;
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(c.combo, 1);
    h->addWidget(c.picker);
    // the caption names the combo, not the strip that holds it and its button
    field(row, col, caption, strip)->setBuddy(c.combo);
    // Captions are padded with blanks to line up on screen, and a screen reader should get the
    // plain word: "部    门" becomes "部 门" by simplified() and "部门" once the blank is removed. The
    // strip's own name is then cleared, so that only the combo answers to the caption.
    c.combo->setAccessibleName(caption.simplified().remove(QLatin1Char(' ')));
    strip->setAccessibleName(QString());
    return c;
}

void DocumentFilterPanel::pickStores(const PickedCombo& c, const QString& extraCondition)
{
    // The lambda copies the box pointer and the condition because c may be a temporary, as in
    // addParties, and is gone by the time the button is clicked. With the box as the connection's
    // context, the connection ends when the box is destroyed. The other pick methods work the same
    // way.
    IdComboBox* box = c.combo;
    QObject::connect(c.picker, &QToolButton::clicked, box, [box, extraCondition] { masterpick::store(box, extraCondition); });
}

void DocumentFilterPanel::pickClients(const PickedCombo& c, int kind)
{
    IdComboBox* box = c.combo;
    QObject::connect(c.picker, &QToolButton::clicked, box, [box, kind] { masterpick::client(box, kind); });
}

void DocumentFilterPanel::pickDepartments(const PickedCombo& c)
{
    IdComboBox* box = c.combo;
    QObject::connect(c.picker, &QToolButton::clicked, box, [box] { masterpick::department(box); });
}

void DocumentFilterPanel::pickStaff(const PickedCombo& c, int roleKind)
{
    IdComboBox* box = c.combo;
    QObject::connect(c.picker, &QToolButton::clicked, box, [box, roleKind] { masterpick::staff(box, roleKind); });
}

// Creates and fills the boxes but does not put them into the grid; addPartyRow does that with the
// pickers returned here.
PartyPickers DocumentFilterPanel::addParties(const PartySetup& setup)
{
    b_->CMBStore = editableCombo(QStringLiteral("CMBStore"));
    b_->CMBClientID = editableCombo(QStringLiteral("CMBClientID"));
    b_->CMBDepartID = editableCombo(QStringLiteral("CMBDepartID"));
    b_->SellMan = editableCombo(QStringLiteral("SellMan"));
    PartyPickers p;
    p.store = TListFormBase::searchPickerButton(QStringLiteral("SPStore"), QStringLiteral("选择库房"));
    p.partner = TListFormBase::searchPickerButton(QStringLiteral("SPClientID"), setup.partnerPickCaption);
    p.depart = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    p.person = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择人员"));
    b_->CBpenson = itemsBox(QStringLiteral("CBpenson"), setup.personRoles);
    b_->CBpenson->setAccessibleName(QStringLiteral("人员类别"));

    // The four fills share one guard, so a database error in one skips those after it: if the
    // partners fail, departments and staff stay unfilled too. The staff check and the pickers are
    // set up outside the guard and are there in either case.
    guarded(form_, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(b_->CMBStore, ComboKind::Warehouses, setup.storeCondition);
        FillComboByKind(b_->CMBClientID, setup.partners, setup.partnerCondition);
        FillComboByKind(b_->CMBDepartID, ComboKind::Departments);
        FillStaffCombo(b_->SellMan, StaffRole::Any);
    });
    InstallStaffComboCheck(b_->SellMan);

    pickStores({b_->CMBStore, p.store});
    pickClients({b_->CMBClientID, p.partner}, setup.partnerPickKind);
    pickDepartments({b_->CMBDepartID, p.depart});
    pickStaff({b_->SellMan, p.person});
    return p;
}

// The captioned fields start at columns 0, 2, 4 and 6. CBpenson has no caption and spans columns 8
// and 9, right behind the person whose role it tells.
void DocumentFilterPanel::addPartyRow(int row, const PartyPickers& pickers, const QString& partnerLabel)
{
    form_->addSearchPickField(row, 0, QStringLiteral("库房名称"), b_->CMBStore, pickers.store);
    form_->addSearchPickField(row, 2, partnerLabel, b_->CMBClientID, pickers.partner);
    form_->addSearchPickField(row, 4, QStringLiteral("部    门"), b_->CMBDepartID, pickers.depart);
    form_->addSearchPickField(row, 6, QStringLiteral("责 任 人"), b_->SellMan, pickers.person);
    grid_->addWidget(b_->CBpenson, row, 8, 1, 2);
}

TreeComboBox* DocumentFilterPanel::folderBox()
{
    auto* c = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
    // The tree is asked for when the box drops down, not when the panel is built, so a launcher
    // registered later is still found.
    c->setDropDown([](QComboBox* combo) { masterpick::goodsFolders(combo, 200); });
    return c;
}

TreeComboBox* DocumentFilterPanel::addFolderBox(int row, int col, const QString& caption) const
{
    TreeComboBox* c = folderBox();
    // Matches the 200 pixels folderBox gives the drop-down, so the box is no narrower than the
    // tree beneath it.
    c->setMinimumWidth(200);
    field(row, col, caption, c);
    return c;
}

// The blank item shifts the states by one: with two states handed over, index 0 means any state,
// and the states sit at 1 and 2. A form turning the index into a state has to allow for this.
QComboBox* DocumentFilterPanel::stateBox(const QStringList& goodsStates)
{
    return itemsBox(QStringLiteral("CBGoodsState"), QStringList{QString()} + goodsStates);
}

// The state box is returned and not kept in the shared boxes, so the form must hold on to it. For
// FolderOnly the result is null and goodsStates is ignored.
QComboBox* DocumentFilterPanel::addGoodsRow(GoodsRow kind, const QStringList& goodsStates)
{
    b_->SelfCode = text(QStringLiteral("SelfCode"));
    b_->GoodsName = text(QStringLiteral("GoodsName"));
    b_->Model = text(QStringLiteral("Model"));
    b_->CBMGoodsType = folderBox();
    QComboBox* state = kind == GoodsRow::FolderOnly ? nullptr : stateBox(goodsStates);
    field(0, 0, QStringLiteral("商品编号"), b_->SelfCode);
    field(0, 2, QStringLiteral("商品名称"), b_->GoodsName);
    field(0, 4, QStringLiteral("商品型号"), b_->Model);
    // No null test is needed in this branch, because the state box is missing only for FolderOnly,
    // which takes the other one.
    if (kind == GoodsRow::StateThenFolder) {
        field(0, 6, QStringLiteral("商品状态"), state);
        field(0, 8, QStringLiteral("商品类别"), b_->CBMGoodsType);
    } else {
        field(0, 6, QStringLiteral("商品类别"), b_->CBMGoodsType);
        if (state) field(0, 8, QStringLiteral("商品状态"), state);
    }
    return state;
}

DateRangeBoxes DocumentFilterPanel::addDateRange(int row, int col, int span, bool second, const QStringList& columns,
                                                 DateLook look, const QString& tick) const
{
    const bool document = look == DateLook::Document;
    // The suffix tells the second range's boxes from the first's: CBZhidan and CBZhidan2,
    // DateBegin and DateBegin2. The document look numbers its dates straight through instead, 1
    // and 2 for the first range, 3 and 4 for the second.
    const QString suffix = second ? QStringLiteral("2") : QString();
    DateRangeBoxes r;
    if (tick.isEmpty()) {
        // A tick without a caption has nothing for a screen reader to read, hence the accessible
        // name; a captioned one is read by its text.
        r.check = kit::named(new QCheckBox, QStringLiteral("CBZhidan") + suffix);
        r.check->setAccessibleName(QStringLiteral("按日期查询"));
    } else {
        r.check = kit::named(new QCheckBox(tick), QStringLiteral("CBZhidan") + suffix);
    }
    r.column = itemsBox(QStringLiteral("CBDate") + suffix, columns);
    // The + binds before the ?:, so the suffix belongs to the delivery name alone: "日期类型2" for its
    // second range, "日期类别" for both document ranges.
    r.column->setAccessibleName(document ? QStringLiteral("日期类别") : QStringLiteral("日期类型") + suffix);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(r.check);
    h->addWidget(r.column);
    if (document) {
        r.from = kit::named(new DateEdit, QStringLiteral("InOutDate%1").arg(second ? 3 : 1));
        r.to = kit::named(new DateEdit, QStringLiteral("InOutDate%1").arg(second ? 4 : 2));
        r.from->setAccessibleName(QStringLiteral("起始日期"));
        r.to->setAccessibleName(QStringLiteral("终止日期"));
        h->addWidget(r.from);
        h->addWidget(new QLabel(QStringLiteral("至")));
        h->addWidget(r.to);
        // the range in a cell of its own
        auto* cell = new QWidget(form_->RzPanelShow);
        cell->setLayout(h);
        grid_->addWidget(cell, row, col, 1, span);
    } else {
        r.from = kit::named(new DateEdit, QStringLiteral("DateBegin") + suffix);
        kit::addField(h, QStringLiteral("从"), r.from);
        r.to = kit::named(new DateEdit, QStringLiteral("DateEnd") + suffix);
        kit::addField(h, QStringLiteral("到"), r.to);
        h->addStretch();
        // Here the layout goes into the grid directly, and the stretch before it keeps the boxes
        // together at the left of the spanned columns.
        grid_->addLayout(h, row, col, 1, span);
    }
    return r;
}

// The ranges take columns 0 to 3 and 4 to 7. All eight boxes must be stored, because
// readSharedFilter uses each of them without a null test.
void DocumentFilterPanel::addDateRows(int row, const QStringList& kinds, const QString& tick)
{
    const DateRangeBoxes first = addDateRange(row, 0, 4, false, kinds, DateLook::Document, tick);
    const DateRangeBoxes second = addDateRange(row, 4, 4, true, kinds, DateLook::Document, tick);
    b_->CBZhidan = first.check;
    b_->CBDate = first.column;
    b_->InOutDate1 = first.from;
    b_->InOutDate2 = first.to;
    b_->CBZhidan2 = second.check;
    b_->CBDate2 = second.column;
    b_->InOutDate3 = second.from;
    b_->InOutDate4 = second.to;
}

QPushButton* DocumentFilterPanel::button(const QString& name, const QString& caption) const
{
    return kit::button(name, caption, form_->RzPanelShow);
}

// The form is the connection's context, so query may capture the form: the connection is dropped
// when the form goes. The button is only returned, neither placed nor stored in the shared boxes.
QPushButton* DocumentFilterPanel::queryButton(std::function<void()> query) const
{
    QPushButton* b = button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"));
    QObject::connect(b, &QPushButton::clicked, form_, std::move(query));
    return b;
}

// QWidget::close passes through the form's closeEvent, so a form that refuses to close there stays
// open.
QPushButton* DocumentFilterPanel::closeButton(const QString& name) const
{
    QPushButton* b = button(name, QStringLiteral("关闭"));
    QObject::connect(b, &QPushButton::clicked, form_, &QWidget::close);
    return b;
}

void DocumentFilterPanel::placeInCells(int row, int col, std::initializer_list<QWidget*> buttons) const
{
    // Each button takes the next column: three buttons from column 4 land in 4, 5 and 6.
    for (QWidget* b : buttons) grid_->addWidget(b, row, col++);
}

void DocumentFilterPanel::placeInStrip(int row, int col, int span, std::initializer_list<QWidget*> buttons, bool stretch) const
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* b : buttons) h->addWidget(b);
    // Without the stretch the buttons share the whole width of the span; with it they stay at the
    // left.
    if (stretch) h->addStretch();
    grid_->addLayout(h, row, col, 1, span);
}

QPushButton* DocumentFilterPanel::addQueryClose(int row, int col, std::function<void()> query) const
{
    QPushButton* q = queryButton(std::move(query));
    placeInStrip(row, col, 2, {q, closeButton(QStringLiteral("BtnGuanbi"))}, true);
    return q;
}

// ---------------------------------------------------------------------------- list helpers

void hideColumns(DataGrid* grid, const QStringList& fields)
{
    // Columns are found by field name, so their order after a layout load or a column choice does
    // not matter, and fields the grid lacks are passed over. It only hides: calling it with fewer
    // fields does not bring a column back.
    for (const QString& f : fields) {
        const int pos = grid->positionOfField(f);
        if (pos >= 0) grid->setColumnVisibleAt(pos, false);
    }
}

// A closed list or an unknown field gives the starting sum, not an error, so a total can be shown
// before the first query.
Currency columnSum(const DataSet& list, const QString& field, MoneyAdd add)
{
    Currency sum;
    if (!list.isActive() || !list.hasField(field)) return sum;
    for (int r = 0; r < list.recordCount(); ++r) {
        const Currency v = Currency::fromVariant(list.value(r, field));
        // The result of add is not looked at: a value it refuses is simply missing from the sum,
        // and the loop goes on with the next row.
        if (add) add(sum, v);
        else sum += v;
    }
    return sum;
}

// Callers can take 0 as "no row". The list pointer itself must not be null.
int currentRecnum(const DataSet* list)
{
    return list->isActive() && !list->isEmpty() ? list->asInteger(QStringLiteral("InOutRecnum")) : 0;
}

// The item is an index into the box, not a record id. Disabling stops the operator from changing
// the box, but its value can still be read into the filter. A negative item returns early and does
// not enable a box fixed before.
void fixFilterBox(QComboBox* box, int item)
{
    if (item < 0) return;
    box->setCurrentIndex(item);
    box->setEnabled(false);
}
