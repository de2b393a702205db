/*
 * Lays out the filter boxes of the trip lists, fills them and turns what they hold into a filter.
 * The work falls into three phases: the constructor creates the boxes row by row, fill() loads
 * today's date and the combo items from the database, and filter() copies the boxes into a plain
 * TripFilter for the query. The shared rows come from TripBoxes, whose pointers stay null until
 * addCommonRows and addPersonRows have run, so both must precede fillCommon and readCommon. The
 * free functions at the top are small steps for reading ids, showing sums, printing and opening
 * the document viewer.
 */
#include "TripFilterPanel.h"

#include "Common.h"
#include "Guarded.h"
#include "Launchers.h"
#include "core/Currency.h"
#include "lists/ListFormBase.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace deliverylists {

// Zero and negative ids both become -1, so a query needs just one test, id > 0, to see whether a
// choice was made.
int chosenId(const QComboBox* combo)
{
    const int id = idcombo::selectedId(combo);
    return id > 0 ? id : -1;
}

void fillPlates(QComboBox* combo)
{
    FillCarPlateCombo(combo);
    // The blank goes in after the plates are loaded, which puts it at index 0; choosing it makes
    // currentText() empty, which filter() passes on as no plate.
    combo->insertItem(0, QString());
    combo->setCurrentIndex(0);
}

QString feeText(const Currency& sum) { return sum.toString(2); }

bool printTripNote(int delId, int kind, BaseForm* form)
{
    // A list without a current row gives an id of 0 or less, and nothing is printed then.
    if (delId <= 0) return false;
    try {
        return PrintDeliverySlip(delId, kind, PrintModePrint, QString(), form);
    } catch (const DbError& e) {
        // A database error goes through ReportStepFailure with the form's class name and the step,
        // while a report error below shows just its own message. Both paths end in false, so the
        // caller can't tell them apart by the result.
        ReportStepFailure(e, form->formClassName(), QStringLiteral("Print"), QStringLiteral("打印出错！"), form->hintCaption());
    } catch (const report::ReportError& e) {
        form->showHint(e.message());
    }
    return false;
}

// The viewer is reached by its launcher name, so callers can test here before they offer the
// command. The name must match the one used in showDocumentDetail.
bool documentDetailAvailable() { return HasLauncher(QStringLiteral("ShowDocumentDetail")); }

void showDocumentDetail(int inOutRecnum)
{
    if (inOutRecnum > 0) CallLauncher(QStringLiteral("ShowDocumentDetail"), {inOutRecnum});
}

// ---------------------------------------------------------------------------- TripFilterPanel

void TripBoxes::addCommonRows(DocumentFilterPanel& p, const QStringList& columns, int firstColumn, bool firstTicked,
                              const QString& contact)
{
    using Look = DocumentFilterPanel::DateLook;
    // Each range takes four grid columns of row 0, the first from column 0 and the second from
    // column 4. The combo index chosen here is later used as an index into the query's date
    // columns, so the order of the columns list matters.
    range1 = p.addDateRange(0, 0, 4, false, columns, Look::Delivery, QStringLiteral("日期"));
    range1.column->setCurrentIndex(firstColumn);
    range1.check->setChecked(firstTicked);
    range2 = p.addDateRange(0, 4, 4, true, columns, Look::Delivery, QStringLiteral("日期"));
    store = p.addPickedCombo(1, 0, QStringLiteral("库房名称"), QStringLiteral("StoreID"));
    client = p.addPickedCombo(1, 2, QStringLiteral("往来单位"), QStringLiteral("ClientID"));
    depart = p.addPickedCombo(1, 4, QStringLiteral("部    门"), QStringLiteral("DepartID"));
    InOutNo = p.addText(1, 6, QStringLiteral("单 据 号"), QStringLiteral("InOutNo"));
    UserName = p.addText(2, 0, contact, QStringLiteral("UserName"));
    UserTele = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
}

// Run this after addCommonRows: the pickers at its end are connected to the store, client and
// department boxes created there.
void TripBoxes::addPersonRows(DocumentFilterPanel& p, int row, const QStringList& roles, int role, std::function<void()> query)
{
    CBpenson = p.addBare(row, 6, p.itemsBox(QStringLiteral("CBpenson"), roles, role), QStringLiteral("人员类型"));
    person = p.addPickedCombo(row + 1, 6, QStringLiteral("人    员"), QStringLiteral("SellMan"));
    BtnChaxun = p.addQueryClose(row + 1, 0, std::move(query));
    // Captions sit in the even columns and fields in the odd ones, so only the fields grow with
    // the window.
    for (int c : {1, 3, 5, 7}) p.grid()->setColumnStretch(c, 1);
    DocumentFilterPanel::pickStores(store);
    DocumentFilterPanel::pickClients(client, 10);
    DocumentFilterPanel::pickDepartments(depart);
    DocumentFilterPanel::pickStaff(person);
}

void TripBoxes::fillCommon(const QString& formClass, const QString& routine, const QString& caption)
{
    // The day comes from GetServerDateTime and not from the workstation's clock. Both ranges get
    // the same day, though a range counts only when it is ticked.
    const QDate today = GetServerDateTime().date();
    range1.setToday(today);
    range2.setToday(today);
    // The four fills share one guarded block: if one of them throws, the combos after it stay
    // unfilled.
    guarded(formClass, routine, caption, [&] {
        FillComboByKind(store.combo, ComboKind::Warehouses, QString(), QStringLiteral(" "));
        FillComboByKind(client.combo, ComboKind::SuppliersAndCustomers, QString(), QStringLiteral(" "));
        FillComboByKind(depart.combo, ComboKind::Departments, QString(), QStringLiteral(" "));
        FillStaffCombo(person.combo, StaffRole::Any, false, true);
    });
}

// ---------------------------------------------------------------------------- TripFilterPanel

TripFilterPanel::TripFilterPanel(TListFormBase* form, std::function<void()> query) : panel_(form)
{
    // Rows 0 to 2 start with the common boxes, and the address and plate fill the places left free
    // in row 2. The first range starts ticked on the trip date column, so an untouched filter asks
    // for today's trips.
    DocumentFilterPanel& p = panel_;
    addCommonRows(p, tripDateColumns(), TripDelDateColumn, true, QStringLiteral("联 系 人"));
    UserAddress = p.addText(2, 4, QStringLiteral("拉送地址"), QStringLiteral("UserAddress"));
    CarCPH2 = p.typedBox(QStringLiteral("CarCPH2"));
    p.field(2, 6, QStringLiteral("车 牌 号"), CarCPH2);

    DelCode = p.addText(3, 0, QStringLiteral("配送单号"), QStringLiteral("DelCode"));
    Note = p.addText(3, 2, QStringLiteral("业务备注"), QStringLiteral("Note"));
    Notes = p.addText(3, 4, QStringLiteral("配送备注"), QStringLiteral("Notes"));
    CBOnther = p.addBare(3, 6, p.itemsBox(QStringLiteral("CBOnther"), tripTextKinds()), QStringLiteral("内容类型"));
    EditOnther = p.addBare(3, 7, p.text(QStringLiteral("EditOnther")), QStringLiteral("配送内容或未送/拉回原因"));

    CBState = p.addItems(4, 0, QStringLiteral("单据状态"), QStringLiteral("CBState"), tripStates());
    CBType = p.addItems(4, 2, QStringLiteral("单据类型"), QStringLiteral("CBType"), tripDocTypes());
    OntherType = kit::named(new IdComboBox, QStringLiteral("OntherType"));
    p.field(4, 4, QStringLiteral("配送类型"), OntherType);
    // With row 4 the role box lands in row 4 and the person and buttons in row 5, which is why the
    // next free row is 6.
    addPersonRows(p, 4, tripPersonRoles(), 0, std::move(query));
    nextRow = 6;
}

void TripFilterPanel::fill(const QString& formClass, const QString& caption)
{
    fillCommon(formClass, QStringLiteral("fill"), caption);
    fillPlates(CarCPH2);
    FillComboFromDictionary(OntherType, 32, DictionaryMode::Values, QStringLiteral(" "));
}

TripFilter TripFilterPanel::filter() const
{
    // The state, type and text kind are passed on as combo indexes, so the item lists and the
    // query that reads them must keep the same order. The plate is taken as text because the box
    // also accepts typing.
    TripFilter f;
    readCommon(f);
    f.address = UserAddress->text();
    f.plate = CarCPH2->currentText();
    f.tripNo = DelCode->text();
    f.docNote = Note->text();
    f.tripNote = Notes->text();
    f.textKind = CBOnther->currentIndex();
    f.text = EditOnther->text();
    f.state = CBState->currentIndex();
    f.docType = CBType->currentIndex();
    // Index 0 is the blank item, so it and an empty selection (-1) both give -1. Other entries
    // give the id stored with the item, whatever its value.
    f.otherType = OntherType->currentIndex() > 0 ? OntherType->itemId(OntherType->currentIndex()) : -1;
    return f;
}

} // namespace deliverylists
