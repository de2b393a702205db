/*
 * Builds the editor for one partner record and opens it modally. EditPartner sets the category,
 * the mode and the record key before showing the form, because formShow, validate and writeRecord
 * choose their path by the mode. The inputs are bound to fields of the record through Fields, so
 * little is left to do by hand: validate has PartnerSteps check the code and name, and writeRecord
 * adds the category of a new partner and posts the record.
 */
#include "FrmBaseEditClient.h"

#include "Common.h"
#include "Guarded.h"
#include "PartnerSteps.h"
#include "db/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
QLineEdit* line(const QString& name) { return kit::named(new QLineEdit, name); }
} // namespace

TFrmBaseEditClient::TFrmBaseEditClient(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmBaseEditClient"));
    setCaption(QStringLiteral("往来基础信息"));
    setNewCaption(QStringLiteral("往来基础信息添加"));
    setLogName(QStringLiteral("往来单位基础信息"));
    setHintCaption(QStringLiteral("提示"));
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setTable(QStringLiteral("ClientInfo"), QStringLiteral("ClientID"));
    // a new partner goes into the category it was opened for: kept by the save, or refused by
    // name when another workstation deleted the category meanwhile
    keepParent(KeptRow::partnerCategory(), QStringLiteral("往来单位类别"), [this] { return mode() == EditMode::New ? category_ : 0; });

    QGridLayout* g = fieldsLayout();
    ClientCode = Fields->add(g, 0, 0, QStringLiteral("单位编号"), line(QStringLiteral("ClientCode")), QStringLiteral("ClientCode"));
    LeixingFlag = Fields->addCombo(g, 0, 2, QStringLiteral("单位类型"), kit::named(new IdComboBox, QStringLiteral("LeixingFlag")),
                                   QStringLiteral("LeixingFlag"), ComboValue::IdOrMinusOne);
    // The position in kindNames becomes the item's id and so the value bound to LeixingFlag: the
    // first name is 0, the second 1. Reordering the names would give stored partners a different
    // type.
    const QStringList kinds = PartnerSteps::kindNames();
    for (int i = 0; i < kinds.size(); ++i) LeixingFlag->addIdItem(kinds.at(i), i);
    ClientName = Fields->add(g, 1, 0, QStringLiteral("单位名称"), line(QStringLiteral("ClientName")), QStringLiteral("ClientName"), 3);
    Connector = Fields->add(g, 2, 0, QStringLiteral("联 系 人"), line(QStringLiteral("Connector")), QStringLiteral("Connector"));
    TelePhone = Fields->add(g, 2, 2, QStringLiteral("联系电话"), line(QStringLiteral("TelePhone")), QStringLiteral("TelePhone"));
    MobilePhone = Fields->add(g, 3, 0, QStringLiteral("手机号码"), line(QStringLiteral("MobilePhone")), QStringLiteral("MobilePhone"));
    Fax = Fields->add(g, 3, 2, QStringLiteral("传真号码"), line(QStringLiteral("Fax")), QStringLiteral("Fax"));
    Email = Fields->add(g, 4, 0, QStringLiteral("Email"), line(QStringLiteral("Email")), QStringLiteral("Email"), 3);
    Address = Fields->add(g, 5, 0, QStringLiteral("联系地址"), line(QStringLiteral("Address")), QStringLiteral("Address"), 3);
    KaihuBank = Fields->add(g, 6, 0, QStringLiteral("开户银行"), line(QStringLiteral("KaihuBank")), QStringLiteral("KaihuBank"));
    KaihuBankCode = Fields->add(g, 6, 2, QStringLiteral("银行帐号"), line(QStringLiteral("KaihuBankCode")), QStringLiteral("KaihuBankCode"));
    // credit limit and credit days are not shown; they keep what the record holds
    XyMoneys = Fields->add(g, 7, 0, QStringLiteral("信用额度"), kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("XyMoneys")),
                           QStringLiteral("XyMoneys"));
    Chaoqi = Fields->add(g, 7, 2, QStringLiteral("信用天数"), kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("Chaoqi")),
                         QStringLiteral("Chaoqi"));
    for (MoneyEdit* e : {XyMoneys, Chaoqi}) {
        e->setAllowNegative(false);
        e->hide();
    }
    // The labels of row 7 stand in columns 0 and 2, beside their inputs; hiding the inputs alone
    // would leave the labels on the form.
    for (int col : {0, 2})   // their labels
        if (QLayoutItem* it = g->itemAtPosition(7, col); it && it->widget()) it->widget()->hide();
    Notes = Fields->add(g, 8, 0, QStringLiteral("备    注"), kit::named(new MemoEdit, QStringLiteral("Notes")), QStringLiteral("Notes"), 3);
    Notes->setMaximumHeight(80);

    BtnSave = addSaveButton(QStringLiteral("BtnSave"), QStringLiteral("保存"), AfterSave::Close);
    BtnClose = addCloseButton(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    resize(560, 380);
}

// A new record is left out here because its caption was given separately through setNewCaption.
void TFrmBaseEditClient::formShow()
{
    // the caption tells a change apart from a look at a record the operator may not change
    if (mode() != EditMode::New) setCaption(lacksRight() ? QStringLiteral("往来基础信息") : QStringLiteral("往来基础信息修改"));
    TRecordEditorBase::formShow();
}

StepResult TFrmBaseEditClient::validate()
{
    // When the guarded check yields no result, value_or turns that into a refusal with an empty
    // text, so a check that could not finish does not count as passed. A new partner has no key
    // yet and is checked with id 0.
    return guardedStep(this, QStringLiteral("validate"), QStringLiteral("保存失败,请重新操作!"), [&] {
               return PartnerSteps::checkPartner(ClientCode->text(), ClientName->text(), mode() == EditMode::New ? 0 : recordKey().toInt());
           })
        .value_or(StepResult::refuse(QString()));
}

void TFrmBaseEditClient::writeRecord()
{
    // TypeID is written only for a new partner, so saving a change does not move the partner to
    // another category. Category 12 is stored as 12, while 0 or less goes in as an empty QVariant.
    // The value has to be set before post.
    if (mode() == EditMode::New) Record->setValue(QStringLiteral("TypeID"), category_ > 0 ? QVariant(category_) : QVariant());
    Record->post();
}

bool EditPartner(int CategoryID, int ClientID, DataSet* ListDataSet, QWidget* parent)
{
    auto* f = new TFrmBaseEditClient;
    f->setCategory(CategoryID);
    // ClientID alone decides between changing and adding. The category is set in both cases but
    // used only for a new partner, and ListDataSet is ignored when adding, as a new partner has no
    // row in the list to step from.
    if (ClientID > 0) {
        f->setMode(EditMode::Modify);
        f->setRecordKey(ClientID);
        if (ListDataSet) f->setBrowseList(ListDataSet, QStringLiteral("ClientID"));
    } else {
        f->setMode(EditMode::New);
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
