/*
 * Supplies the building blocks of the delivery search panels and assembles them into the trip
 * filter panel. The helpers create named widgets in a caller's grid and return plain structs of
 * pointers; the widgets belong to the Qt parent the layout gives them. TripFilterPanel is used in
 * three steps: construction lays out the boxes, fill loads dates and choices, and filter copies
 * the current state into a TripFilter without running a query. The remaining functions total a
 * column, print a trip note and open a document's details.
 */
#include "DeliverySearchPanel.h"

#include "Common.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"
#include "lists/ComboFillers.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace deliverylists {

DateRange DateRangeBoxes::value() const
{
    DateRange r;
    r.on = check->isChecked();
    r.column = column->currentIndex();
    r.from = from->date();
    r.to = to->date();
    return r;
}

void DateRangeBoxes::setToday(const QDate& today)
{
    from->setDate(today);
    to->setDate(today);
}

// The suffix keeps the widget names of several ranges on one panel apart: with 2 the boxes are
// CBZhidan2, CBDate2, DateBegin2 and DateEnd2. The whole range sits in one nested layout, so it
// takes a single grid cell widened to span columns.
DateRangeBoxes addDateRange(QGridLayout* grid, int row, int col, int span, const QString& suffix, const QStringList& columns,
                            int defaultColumn, bool checked)
{
    DateRangeBoxes b;
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    b.check = kit::named(new QCheckBox(QStringLiteral("日期")), QStringLiteral("CBZhidan") + suffix);
    b.check->setChecked(checked);
    h->addWidget(b.check);
    b.column = kit::named(new QComboBox, QStringLiteral("CBDate") + suffix);
    b.column->addItems(columns);
    b.column->setCurrentIndex(defaultColumn);
    b.column->setAccessibleName(QStringLiteral("日期类型") + suffix);
    h->addWidget(b.column);
    b.from = kit::named(new DateEdit, QStringLiteral("DateBegin") + suffix);
    kit::addField(h, QStringLiteral("从"), b.from);
    b.to = kit::named(new DateEdit, QStringLiteral("DateEnd") + suffix);
    kit::addField(h, QStringLiteral("到"), b.to);
    h->addStretch();
    grid->addLayout(h, row, col, 1, span);
    return b;
}

PickedCombo addPickedCombo(QGridLayout* grid, int row, int col, const QString& caption, const QString& name)
{
    PickedCombo c;
    c.combo = kit::named(new IdComboBox, name);
    c.combo->setEditable(true);
    // The combo is editable so that text can be typed, but NoInsert keeps Enter from adding that
    // text as a new entry without an id.
    c.combo->setInsertPolicy(QComboBox::NoInsert);
    c.picker = kit::named(new QToolButton, QStringLiteral("SP") + name);
    c.picker->setText(QStringLiteral("…"));
    c.picker->setAccessibleName(caption.simplified() + QStringLiteral("选择"));
    c.picker->setToolTip(c.picker->accessibleName());
    auto* field = new QWidget;
    auto* h = new QHBoxLayout(field);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(c.combo, 1);
    h->addWidget(c.picker);
    // the caption names the combo, not the strip that holds it and its button
    QLabel* label = kit::addField(grid, row, col, caption, field);
    label->setBuddy(c.combo);
    // Captions are padded with spaces for alignment. The text 部    门 is first reduced to single
    // spaces and then to 部门, which is what a screen reader gets.
    c.combo->setAccessibleName(caption.simplified().remove(QLatin1Char(' ')));
    // Clears the name on the strip, so that only the combo inside it carries the caption.
    field->setAccessibleName(QString());
    return c;
}

QLineEdit* addTextBox(QGridLayout* grid, int row, int col, const QString& caption, const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    kit::addField(grid, row, col, caption, e);
    return e;
}

QComboBox* addChoice(QGridLayout* grid, int row, int col, const QString& caption, const QString& name,
                     const QStringList& items, int current)
{
    auto* c = kit::named(new QComboBox, name);
    c->addItems(items);
    c->setCurrentIndex(current);
    kit::addField(grid, row, col, caption, c);
    return c;
}

// Folds 0 and negative ids into -1, the one value that stands for no choice: 7 stays 7, while 0
// becomes -1.
int chosenId(const QComboBox* combo)
{
    const int id = idcombo::selectedId(combo);
    return id > 0 ? id : -1;
}

void connectStorePicker(const PickedCombo& c)
{
    // The struct is captured by value because the reference may be gone when the click comes. With
    // the combo as context object, Qt drops the connection when the combo is destroyed.
    QObject::connect(c.picker, &QToolButton::clicked, c.combo, [c] { SelectStore(c.combo); });
}

void connectClientPicker(const PickedCombo& c, int kind)
{
    QObject::connect(c.picker, &QToolButton::clicked, c.combo, [c, kind] { SelectClient(c.combo, kind); });
}

void connectDepartPicker(const PickedCombo& c)
{
    QObject::connect(c.picker, &QToolButton::clicked, c.combo, [c] { SelectDepartment(c.combo); });
}

void connectStaffPicker(const PickedCombo& c, int roleKind)
{
    QObject::connect(c.picker, &QToolButton::clicked, c.combo, [c, roleKind] { SelectStaff(c.combo, roleKind, -1); });
}

PanelButtons addPanelButtons(QGridLayout* grid, int row, int col)
{
    PanelButtons b;
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    b.query = kit::button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"));
    b.close = kit::button(QStringLiteral("BtnGuanbi"), QStringLiteral("关闭"));
    h->addWidget(b.query);
    h->addWidget(b.close);
    h->addStretch();
    grid->addLayout(h, row, col, 1, 2);
    return b;
}

// Adds up the rows the data set holds. A closed set or an absent field gives the initial sum
// instead of an error, so a caller can total a column that not every list has.
Currency columnSum(const DataSet& ds, const QString& field)
{
    Currency sum;
    if (!ds.isActive() || !ds.hasField(field)) return sum;
    for (int r = 0; r < ds.recordCount(); ++r) sum += Currency::fromVariant(ds.value(r, field));
    return sum;
}

QString feeText(const Currency& sum) { return sum.toString(2); }

// Returns false for an id that is not positive and after a database or report error, both of which
// are reported here; other exceptions pass to the caller. The form must not be null, since both
// handlers use it.
bool printTripNote(int delId, int kind, BaseForm* form)
{
    if (delId <= 0) return false;
    try {
        return PrintDeliverySlip(delId, kind, PrintModePrint, QString(), form);
    } catch (const DbError& e) {
        ReportStepFailure(e, form->formClassName(), QStringLiteral("Print"), QStringLiteral("打印出错！"), form->hintCaption());
    } catch (const report::ReportError& e) {
        form->showHint(e.message());
    }
    return false;
}

bool documentDetailAvailable() { return HasLauncher(QStringLiteral("ShowDocumentDetail")); }

// An id of 0 or less, such as a trip without a document yields, is ignored. Whether the launcher
// is registered is not tested here; callers ask documentDetailAvailable first.
void showDocumentDetail(int inOutRecnum)
{
    if (inOutRecnum > 0) CallLauncher(QStringLiteral("ShowDocumentDetail"), {inOutRecnum});
}

// ---------------------------------------------------------------------------- TripFilterPanel

TripFilterPanel::TripFilterPanel(QWidget* owner, QGridLayout* g)
{
    // The widgets get their parent through the grid, so the owner is not needed.
    Q_UNUSED(owner);
    // Only the first range is ticked at the start, on the trip date column. The second is laid out
    // beside it and stays without effect until ticked.
    range1 = addDateRange(g, 0, 0, 4, QString(), tripDateColumns(), TripDelDateColumn, true);
    range2 = addDateRange(g, 0, 4, 4, QStringLiteral("2"), tripDateColumns(), 0, false);

    store = addPickedCombo(g, 1, 0, QStringLiteral("库房名称"), QStringLiteral("StoreID"));
    client = addPickedCombo(g, 1, 2, QStringLiteral("往来单位"), QStringLiteral("ClientID"));
    depart = addPickedCombo(g, 1, 4, QStringLiteral("部    门"), QStringLiteral("DepartID"));
    InOutNo = addTextBox(g, 1, 6, QStringLiteral("单 据 号"), QStringLiteral("InOutNo"));

    UserName = addTextBox(g, 2, 0, QStringLiteral("联 系 人"), QStringLiteral("UserName"));
    UserTele = addTextBox(g, 2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserAddress = addTextBox(g, 2, 4, QStringLiteral("拉送地址"), QStringLiteral("UserAddress"));
    CarCPH2 = kit::named(new QComboBox, QStringLiteral("CarCPH2"));
    CarCPH2->setEditable(true);
    CarCPH2->setInsertPolicy(QComboBox::NoInsert);
    kit::addField(g, 2, 6, QStringLiteral("车 牌 号"), CarCPH2);

    DelCode = addTextBox(g, 3, 0, QStringLiteral("配送单号"), QStringLiteral("DelCode"));
    Note = addTextBox(g, 3, 2, QStringLiteral("业务备注"), QStringLiteral("Note"));
    Notes = addTextBox(g, 3, 4, QStringLiteral("配送备注"), QStringLiteral("Notes"));
    CBOnther = kit::named(new QComboBox, QStringLiteral("CBOnther"));
    // The kind chosen here says which text the box to its right is searched in; filter passes the
    // two on as textKind and text.
    CBOnther->addItems(tripTextKinds());
    CBOnther->setAccessibleName(QStringLiteral("内容类型"));
    g->addWidget(CBOnther, 3, 6);
    EditOnther = kit::named(new QLineEdit, QStringLiteral("EditOnther"));
    EditOnther->setAccessibleName(QStringLiteral("配送内容或未送/拉回原因"));
    g->addWidget(EditOnther, 3, 7);

    CBState = addChoice(g, 4, 0, QStringLiteral("单据状态"), QStringLiteral("CBState"), tripStates());
    CBType = addChoice(g, 4, 2, QStringLiteral("单据类型"), QStringLiteral("CBType"), tripDocTypes());
    OntherType = kit::named(new IdComboBox, QStringLiteral("OntherType"));
    kit::addField(g, 4, 4, QStringLiteral("配送类型"), OntherType);
    CBpenson = kit::named(new QComboBox, QStringLiteral("CBpenson"));
    CBpenson->addItems(tripPersonRoles());
    CBpenson->setAccessibleName(QStringLiteral("人员类型"));
    g->addWidget(CBpenson, 4, 6);
    person = addPickedCombo(g, 5, 6, QStringLiteral("人    员"), QStringLiteral("SellMan"));

    buttons = addPanelButtons(g, 5, 0);
    // Rows 0 to 5 are taken by this panel, so 6 is the first free row for anything a form adds
    // below.
    nextRow = 6;
    // Captions stand in the even columns and boxes in the odd ones, so only the boxes grow with
    // the window.
    for (int c : {1, 3, 5, 7}) g->setColumnStretch(c, 1);

    connectStorePicker(store);
    // The kind goes with the combined suppliers and customers list that fill loads into this
    // combo.
    connectClientPicker(client, 10);
    connectDepartPicker(depart);
    connectStaffPicker(person);
}

// Call this before the first filter, which reads the dates and choices set here. Both ranges are
// set to the date GetServerDateTime returns, not to the workstation's own.
void TripFilterPanel::fill(const QString& formClass, const QString& caption)
{
    const QDate today = GetServerDateTime().date();
    range1.setToday(today);
    range2.setToday(today);
    // The four fills share one try block: the first database error is logged and skips those after
    // it, while the plates and delivery types below are still attempted.
    try {
        FillComboByKind(store.combo, ComboKind::Warehouses, QString(), QStringLiteral(" "));
        FillComboByKind(client.combo, ComboKind::SuppliersAndCustomers, QString(), QStringLiteral(" "));
        FillComboByKind(depart.combo, ComboKind::Departments, QString(), QStringLiteral(" "));
        FillStaffCombo(person.combo, StaffRole::Any, false, true);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClass, QStringLiteral("fill"), caption);
    }
    FillCarPlateCombo(CarCPH2);
    CarCPH2->insertItem(0, QString());
    // Selects the blank entry just inserted, so that no plate narrows the first search.
    CarCPH2->setCurrentIndex(0);
    FillComboFromDictionary(OntherType, 32, DictionaryMode::Values, QStringLiteral(" "));
}

TripFilter TripFilterPanel::filter() const
{
    TripFilter f;
    f.range1 = range1.value();
    f.range2 = range2.value();
    f.storeId = chosenId(store.combo);
    f.clientId = chosenId(client.combo);
    f.departId = chosenId(depart.combo);
    f.contact = UserName->text();
    f.phone = UserTele->text();
    f.address = UserAddress->text();
    f.docNo = InOutNo->text();
    f.plate = CarCPH2->currentText();
    f.tripNo = DelCode->text();
    f.docNote = Note->text();
    f.tripNote = Notes->text();
    f.textKind = CBOnther->currentIndex();
    f.text = EditOnther->text();
    f.state = CBState->currentIndex();
    f.docType = CBType->currentIndex();
    f.personRole = CBpenson->currentIndex();
    f.person = GetComboCode(person.combo);
    // Position 0 is the blank entry and -1 means nothing is selected; both give -1. From position
    // 1 on the entry's own id is passed.
    f.otherType = OntherType->currentIndex() > 0 ? OntherType->itemId(OntherType->currentIndex()) : -1;
    return f;
}

} // namespace deliverylists
