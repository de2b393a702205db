/*
 * Edits one production quotation on top of the shared production record editor, which supplies the
 * header, the footer and the saving. The constructor places the quotation's own boxes and binds
 * them to record columns through Fields, so values pass between box and record by column name. The
 * overrides of newRecord(), recordLoaded() and formShow() adjust what the base has set up, so
 * where they stand relative to the base call matters. savePrint() chains saving, printing and
 * reloading.
 */
#include "FrmMadeBaoPriceEdit.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "ProductionRecordPrint.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Used for prices and quantities alike, so the price boxes are of the Quantity kind too; negative
// figures are not allowed in any of them.
MoneyEdit* figureBox(const QString& name)
{
    // four decimals as stored: a price booked by an order is shown and saved unrounded
    auto* m = kit::named(new MoneyEdit(MoneyEdit::Quantity), name);
    m->setAllowNegative(false);
    return m;
}
} // namespace

TFrmMadeBaoPriceEdit::TFrmMadeBaoPriceEdit(QWidget* parent)
    : TProductionRecordEditor({production::RecordKind::Quotation, QStringLiteral("生产报价记录"), Right::ProductionQuoteAdd,
                               Right::ProductionQuoteEdit, QStringLiteral("报价人员"), StaffRole::Salesman},
                              parent)
{
    setObjectName(QStringLiteral("FrmMadeBaoPriceEdit"));
    placeHeader();
    QGridLayout* g = fieldsLayout();

    ClientID = kit::named(new IdComboBox, QStringLiteral("ClientID"));
    ClientID->setEditable(true);
    // Text typed into the box is not added to the list as a new entry.
    ClientID->setInsertPolicy(QComboBox::NoInsert);
    SPClientID = kit::named(new QToolButton, QStringLiteral("SPClientID"));
    SPClientID->setText(QStringLiteral("…"));
    SPClientID->setAccessibleName(QStringLiteral("选择门店"));
    // The button never takes the focus, so Tab goes from the customer box straight to the next
    // field.
    SPClientID->setFocusPolicy(Qt::NoFocus);
    auto* strip = new QWidget;
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(ClientID, 1);
    h->addWidget(SPClientID);
    // The label's buddy is the combo and not the strip around it, so the label leads to the box
    // that takes the input.
    kit::addField(g, 2, 0, QStringLiteral("门    店"), strip)->setBuddy(ClientID);
    ClientID->setAccessibleName(QStringLiteral("门店"));
    Fields->bindCombo(ClientID, QStringLiteral("ClientID"), ComboValue::Id);
    // The button is bound to no column, so it has to be named here to be locked along with the
    // fields.
    Fields->lockAlso(SPClientID);
    BaoPriceDate = Fields->add(g, 2, 2, QStringLiteral("报价日期"), kit::named(new DateTimeEdit, QStringLiteral("BaoPriceDate")),
                               QStringLiteral("BaoPriceDate"));
    UserName = Fields->add(g, 3, 0, QStringLiteral("用户姓名"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = Fields->add(g, 3, 2, QStringLiteral("联系电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    UserAddress = Fields->add(g, 4, 0, QStringLiteral("用户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                              QStringLiteral("UserAddress"), 3);
    BaoPrice = Fields->add(g, 5, 0, QStringLiteral("报    价"), figureBox(QStringLiteral("BaoPrice")), QStringLiteral("BaoPrice"));
    BaoNumber = Fields->add(g, 5, 2, QStringLiteral("报价数量"), figureBox(QStringLiteral("BaoNumber")), QStringLiteral("BaoNumber"));
    SuccPrice = Fields->add(g, 6, 0, QStringLiteral("成交单价"), figureBox(QStringLiteral("SuccPrice")), QStringLiteral("SuccPrice"));
    SuccNumber = Fields->add(g, 6, 2, QStringLiteral("成交数量"), figureBox(QStringLiteral("SuccNumber")), QStringLiteral("SuccNumber"));
    SuccDate = Fields->add(g, 7, 0, QStringLiteral("成交日期"), kit::named(new DateEdit, QStringLiteral("SuccDate")), QStringLiteral("SuccDate"));
    SuccNote = Fields->add(g, 7, 2, QStringLiteral("成交情况"), kit::named(new QLineEdit, QStringLiteral("SuccNote")), QStringLiteral("SuccNote"));
    // The fields above end at row 7, the footer starts at 8 and the note sits at 10. Another row
    // of fields means moving both numbers.
    placeFooter(8);
    LabNote = kit::named(new QLabel(QStringLiteral("说明：成交信息可以根据生产单来更改信息。")), QStringLiteral("LabNote"));
    g->addWidget(LabNote, 10, 0, 1, 4);

    btnSavePrint = kit::button(QStringLiteral("btnSavePrint"), QStringLiteral("保存打印"), this);
    buttonBar()->addWidget(btnSavePrint);
    Fields->lockAlso(btnSavePrint);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));

    connect(SPClientID, &QToolButton::clicked, this, [this] { SelectClient(ClientID, 1); });
    connect(btnSavePrint, &QPushButton::clicked, this, &TFrmMadeBaoPriceEdit::savePrint);
    resize(620, 440);
}

void TFrmMadeBaoPriceEdit::formShow()
{
    // Filled and cleared before the base's formShow(): clearing the box afterwards would wipe out
    // a customer the base had put there.
    guarded(this, QStringLiteral("FormCreate"),
            [&] { FillComboByKind(ClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1")); });
    ClientID->setCurrentIndex(-1);
    TProductionRecordEditor::formShow();
    // Comes last so that the print right has the final say over the button: it needs both an
    // editable record and that right.
    btnSavePrint->setEnabled(!isReadOnly() && HasRight(Right::ProductionQuotePrint));
}

void TFrmMadeBaoPriceEdit::newRecord()
{
    TProductionRecordEditor::newRecord();
    // Copied after the base has prepared the new record, so the quotation date starts out equal to
    // 制单日期; the other way round it would take the box's earlier value.
    BaoPriceDate->setDateTime(DanDate->dateTime());
    ClientID->setCurrentIndex(-1);
}

void TFrmMadeBaoPriceEdit::recordLoaded()
{
    TProductionRecordEditor::recordLoaded();
    // A ClientID of 0 means no customer and is shown as an empty box.
    if (Record->asInteger(QStringLiteral("ClientID")) == 0) ClientID->setCurrentIndex(-1);
}

// Checks the boxes as they stand, not the stored record. Person and department go in as text, so
// typed names count too. The 成交 figures are not passed on, so they cannot cause a refusal here.
StepResult TFrmMadeBaoPriceEdit::validate()
{
    production::QuotationCheck in;
    in.goodsCode = productCode();
    in.price = BaoPrice->value();
    in.quantity = BaoNumber->value();
    in.personText = SellMan->currentText();
    in.departText = DepartID->currentText();
    return production::checkQuotation(in);
}

bool TFrmMadeBaoPriceEdit::savePrint()
{
    // Asked again although the button is disabled without the right, because this method can be
    // called directly.
    if (!HasRight(Right::ProductionQuotePrint)) return false;
    if (!save(AfterSave::Stay)) return false;   // a save that failed or was refused prints nothing
    // The number is read only after the save, so one assigned by saving is the one printed.
    const bool printed = PrintProductionQuotation(Number->text(), this);
    // Runs after a failed print too, so the editor shows the record as stored, including any print
    // mark.
    loadRecord();
    return printed;
}

// Only an Accepted dialog gives true; the list's openEditor() hands this answer on unchanged.
bool ShowProductionQuotationEditor(int PriceID, QWidget* parent)
{
    auto* f = new TFrmMadeBaoPriceEdit;
    f->setEntry(PriceID);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
