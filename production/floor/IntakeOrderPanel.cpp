/*
 * Builds the block of order fields at the top of a form, fills it from an order card and supplies
 * the head of the printed sheet. The panel is a plain QObject that places its widgets in the
 * form's grid; entering or picking a number only raises a signal, and the listener decides what to
 * load. fillCombos has to run before show, which selects entries by id, and show before sheetHead,
 * which takes several texts from the boxes. PrintOrderSheet then turns those name and value pairs
 * into a report.
 */
#include "IntakeOrderPanel.h"

#include "orders/FrmMadeTaskCx.h"
#include "Guarded.h"
#include "Workstation.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "print/ReportPrint.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Calls a function when the watched widget is double-clicked, without needing a subclass of that
// widget.
class DoubleClickPicks : public QObject {
public:
    // The function must not be empty, since calling an empty std::function throws.
    DoubleClickPicks(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The event is not swallowed: after the call it goes on to the widget, which still handles
        // the double click itself.
        if (e->type() == QEvent::MouseButtonDblClick) fn_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fn_;
};

QString numberText(const std::optional<Currency>& c)
{
    if (!c) return QString();
    QString t = c->toString(4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}

// An id of 0 or less clears the selection, so nothing stays selected from the card shown before.
void selectId(QComboBox* combo, int id)
{
    combo->setCurrentIndex(id > 0 ? IndexOfComboObject(combo, id) : -1);
}

} // namespace

// The widgets are children of the form, not of this object, which is itself a child of the form;
// all of them go when the form does.
IntakeOrderPanel::IntakeOrderPanel(QWidget* form, QGridLayout* g, ComboKind partnerKind, const QString& partnerCaption)
    : QObject(form), partnerKind_(partnerKind)
{
    auto box = [form](const char* name) {
        auto* e = kit::named(new QLineEdit(form), QString::fromLatin1(name));
        e->setReadOnly(true);
        return e;
    };
    // A combo box has no read-only mode, so it is disabled instead. Its current text can still be
    // read, which sheetHead relies on.
    auto combo = [form](const char* name) {
        auto* c = kit::named(new QComboBox(form), QString::fromLatin1(name));
        c->setEnabled(false);
        return c;
    };
    InOutNoCode = kit::named(new QLineEdit(form), QStringLiteral("InOutNoCode"));
    BtnPick = kit::named(new QToolButton(form), QStringLiteral("SPInOutNoCode"));
    BtnPick->setText(QStringLiteral("…"));
    BtnPick->setAccessibleName(QStringLiteral("选择生产单"));
    BtnQuery = kit::named(new QToolButton(form), QStringLiteral("RzToolButton3"));
    BtnQuery->setText(QStringLiteral("查询"));
    auto* numberRow = new QWidget(form);
    auto* h = new QHBoxLayout(numberRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(InOutNoCode, 1);
    h->addWidget(BtnPick);
    h->addWidget(BtnQuery);
    // The label is tied to the edit and not to the container around it, which takes no input of
    // its own.
    kit::addField(g, 0, 0, QStringLiteral("生产单号"), numberRow)->setBuddy(InOutNoCode);
    InOutNoCode->setAccessibleName(QStringLiteral("生产单号"));

    InOutNo = box("InOutNo");
    InOutDate = box("InOutDate");
    CMBStore = combo("CMBStore");
    CMBSellMan = combo("CMBSellMan");
    CMBClientID = combo("CMBClientID");
    CMBDepartID = combo("CMBDepartID");
    UserName = box("UserName");
    UserTele = box("UserTele");
    UserAddress = box("UserAddress");
    GoodsCode = box("GoodsCode");
    GoodsName = box("GoodsName");
    MadeNumber = box("MadeNumber");
    BeginDate = box("BeginDate");
    EndDate = box("EndDate");
    Notes = box("Notes");
    kit::addField(g, 0, 2, QStringLiteral("单据号"), InOutNo);
    kit::addField(g, 0, 4, QStringLiteral("单据日期"), InOutDate);
    kit::addField(g, 1, 0, QStringLiteral("库房名称"), CMBStore);
    kit::addField(g, 1, 2, QStringLiteral("总负责人"), CMBSellMan);
    kit::addField(g, 1, 4, partnerCaption, CMBClientID);
    kit::addField(g, 2, 0, QStringLiteral("部    门"), CMBDepartID);
    kit::addField(g, 2, 2, QStringLiteral("用户姓名"), UserName);
    kit::addField(g, 2, 4, QStringLiteral("用户电话"), UserTele);
    kit::addField(g, 3, 0, QStringLiteral("商品编号"), GoodsCode);
    kit::addField(g, 3, 2, QStringLiteral("商品名称"), GoodsName, 3);
    kit::addField(g, 4, 0, QStringLiteral("生产数量"), MadeNumber);
    kit::addField(g, 4, 2, QStringLiteral("开工日期"), BeginDate);
    kit::addField(g, 4, 4, QStringLiteral("完成日期"), EndDate);
    kit::addField(g, 5, 0, QStringLiteral("用户地址"), UserAddress, 3);
    kit::addField(g, 6, 0, QStringLiteral("备    注"), Notes, 5);
    // The fields above fill grid rows 0 to 6, so 7 is the first free row. It has to move along
    // when a row is added.
    nextRow_ = 7;

    // Enter and the query button raise the same signal, so both ways of asking behave alike.
    connect(InOutNoCode, &QLineEdit::returnPressed, this, &IntakeOrderPanel::queryRequested);
    connect(BtnQuery, &QToolButton::clicked, this, &IntakeOrderPanel::queryRequested);
    connect(BtnPick, &QToolButton::clicked, this, &IntakeOrderPanel::pickRequested);
    // The filter is a child of the panel and is freed with it.
    InOutNoCode->installEventFilter(new DoubleClickPicks(this, [this] { Q_EMIT pickRequested(); }));
}

void IntakeOrderPanel::fillCombos()
{
    FillComboByKind(CMBStore, ComboKind::Warehouses);
    FillComboByKind(CMBClientID, partnerKind_);
    FillComboByKind(CMBDepartID, ComboKind::Departments);
    FillStaffCombo(CMBSellMan, StaffRole::ProductionWorker);
}

// editable opens only the user's name and phone; the other card boxes stay locked. sheetHead
// prints those two from the card, so text typed into them has to reach the card before printing.
void IntakeOrderPanel::show(const production::OrderCard& c, bool editable)
{
    InOutNoCode->setText(c.InOutNo);
    InOutNo->setText(c.InOutNo);
    InOutDate->setText(c.InOutDate.isValid() ? c.InOutDate.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    selectId(CMBStore, c.StoreID);
    selectId(CMBClientID, c.ClientID);
    selectId(CMBDepartID, c.DepartID);
    ShowStoredStaff(CMBSellMan, c.SellMan);
    UserName->setText(c.UserName);
    UserTele->setText(c.UserTele);
    UserName->setReadOnly(!editable);
    UserTele->setReadOnly(!editable);
    UserAddress->setText(c.UserAddress);
    Notes->setText(c.Notes);
    // A card with neither goods text leaves both boxes as they are. If it has one of them, both
    // boxes are written, the blank one included.
    if (!c.SelfCode.isEmpty() || !c.GoodsInfo.isEmpty()) {
        GoodsCode->setText(c.SelfCode);
        GoodsName->setText(c.GoodsInfo);
    }
    MadeNumber->setText(numberText(c.MadeNumber));
    BeginDate->setText(production::cardDateText(c.BeginDate));
    EndDate->setText(production::cardDateText(c.EndDate));
}

// Draws on three sources: the company and partner tables, the card, and the boxes. Goods,
// warehouse, department and person in charge come from the boxes, so they are those of the card
// last shown, whatever card is passed in.
QVector<SheetField> IntakeOrderPanel::sheetHead(Connection& db, const production::OrderCard& c) const
{
    QString company, tel;
    {
        // Without a row in sysinfo both texts stay empty and the sheet is still produced.
        SqlResult q = db.run(QStringLiteral("SELECT COMname, tel FROM sysinfo LIMIT 1"));
        if (q.next()) {
            company = q.value(0).toString();
            tel = q.value(1).toString();
        }
    }
    // The positions follow the column order of the SELECT below and are used again as partner[0]
    // to partner[6] in the result; all three places have to change together.
    QStringList partner(7);
    if (c.ClientID > 0) {
        // a partner that is not there leaves its seven values empty
        SqlResult q = db.run(QStringLiteral("SELECT ClientCode, ClientName, Connector, TelePhone, MobilePhone, Address, Fax"
                                            " FROM ClientInfo WHERE ClientID = :c LIMIT 1"),
                             {{QStringLiteral(":c"), c.ClientID}});
        if (q.next())
            for (int i = 0; i < 7; ++i) partner[i] = q.value(i).toString();
    }
    // Each name becomes a field of the report's Doc data set, so renaming one here breaks the
    // templates that refer to it.
    return {{QStringLiteral("COMname"), company},
            {QStringLiteral("COMtel"), tel},
            {QStringLiteral("StoreName"), CMBStore->currentText()},
            {QStringLiteral("InOutNo"), c.InOutNo},
            {QStringLiteral("OldInOutNo"), c.OldInOutNo},
            {QStringLiteral("DesignCode"), c.DesignCode},
            {QStringLiteral("MadeBaoCode"), c.MadeBaoCode},
            {QStringLiteral("UserName"), c.UserName},
            {QStringLiteral("UserTele"), c.UserTele},
            {QStringLiteral("UserAddress"), c.UserAddress},
            {QStringLiteral("Selfcode"), GoodsCode->text()},
            {QStringLiteral("GoodsInfo"), GoodsName->text()},
            {QStringLiteral("MadeNumber"), numberText(c.MadeNumber)},
            {QStringLiteral("MadePrice"), numberText(c.MadePrice)},
            {QStringLiteral("DJMoneys"), numberText(c.DJMoneys)},
            {QStringLiteral("BeginDate"), production::cardDateText(c.BeginDate)},
            {QStringLiteral("EndDate"), production::cardDateText(c.EndDate)},
            {QStringLiteral("Notes"), c.Notes},
            {QStringLiteral("InOutDate"), c.InOutDate.isValid() ? c.InOutDate.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
            {QStringLiteral("SellMan"), CMBSellMan->currentText()},
            {QStringLiteral("MassMan"), c.MassManName},
            {QStringLiteral("SafeMan"), c.SafeManName},
            {QStringLiteral("ClientCode"), partner[0]},
            {QStringLiteral("ClientName"), partner[1]},
            {QStringLiteral("Connector"), partner[2]},
            {QStringLiteral("TelePhone"), partner[3]},
            {QStringLiteral("MobilePhone"), partner[4]},
            {QStringLiteral("Address"), partner[5]},
            {QStringLiteral("Fax"), partner[6]},
            {QStringLiteral("DepartName"), CMBDepartID->currentText()}};
}

// Makes a data set of a single row in which every field is text, so numbers and dates must arrive
// already formatted. Names and values are collected in one loop, which keeps fields and row in
// step.
bool PrintOrderSheet(const QString& templateName, const QVector<SheetField>& fields, int mode, const QString& pdfPath,
                     QWidget* parent)
{
    DataSet doc;
    QVector<FieldDef> defs;
    QVariantList row;
    for (const auto& [name, value] : fields) {
        defs << FieldDef::of(name, FieldType::String);
        row << value.trimmed();
    }
    doc.createFields(defs);
    doc.appendRow(row);
    doc.first();
    // doc lives on this function's stack and is passed by address, so the report has to be
    // finished with it by the time the call returns.
    return PrintReportTemplate(templateName, {{QStringLiteral("Doc"), &doc}}, mode, pdfPath, parent);
}

// Returns nothing both when the guarded call gave no result and when the order was refused. The
// caller need not show a refusal again, as its message has already been put on the form.
std::optional<int> IntakeOrderPanel::findOrder(BaseForm* form, production::HubStep step) const
{
    const auto found = guarded(form, QStringLiteral("RzToolButton3Click"), [&] {
        return production::findOrderForStep(Workstation::program(), InOutNoCode->text(), step);
    });
    if (!found) return std::nullopt;
    if (!found->ok()) {
        // A refusal without text passes silently, with no empty hint shown.
        if (!found->message().isEmpty()) form->showHint(found->message());
        return std::nullopt;
    }
    return found->value();
}

// Only puts the number into the box. Setting text does not count as pressing Enter, so no query
// starts and the caller has to ask for one when this returns true. A blank choice leaves the
// earlier number in place.
bool IntakeOrderPanel::pickNumber(int mode, QWidget* parent)
{
    const QString number = SelectProductionOrder(mode, parent).trimmed();
    if (number.isEmpty()) return false;
    InOutNoCode->setText(number);
    return true;
}
