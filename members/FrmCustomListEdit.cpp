/*
 * Edits one member's record, or shows it without changes, on top of a base that loads, browses and
 * saves. setMember() picks the mode before the form is shown; applyRights() then narrows the boxes
 * each time the base has opened them. A save runs validate(), beforeWrite() and writeRecord(): the
 * row is locked first, the two current balances of an existing member are moved as a difference,
 * and the remaining columns are written without them. That difference starts from the balances
 * remembered by recordLoaded(), so these must be renewed after each load and each save.
 */
#include "FrmCustomListEdit.h"

#include "FrmDiqu.h"
#include "Guarded.h"
#include "admin/FrmFixImageInfo.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "names/Rights.h"
#include "LoginState.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace members;

namespace {

QComboBox* memberSexBox(const QString& name)
{
    auto* c = kit::named(new QComboBox, name);
    c->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    return c;
}

// The combo takes all spare width and the button keeps its own; the zero margins line the cell up
// with the plain boxes in the grid.
QWidget* memberPickCell(QWidget* combo, QToolButton* picker)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(combo, 1);
    h->addWidget(picker);
    return w;
}

} // namespace

TFrmCustomListEdit::TFrmCustomListEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmCustomListEdit"));
    setCaption(QStringLiteral("客户基础信息"));
    setLogName(QStringLiteral("客户基础信息"));
    setNewCaption(QStringLiteral("客户基础信息添加"));
    setTable(QStringLiteral("CustomInfo"), QStringLiteral("CustomID"));
    // lockMemberSave compares the version read, and says so when it was the balances that moved
    setVersionCheck(VersionCheck::ByStep);
    setModifyRight(Right::CustomerRecordEdit);
    setSaveMessages(membertext::Saved, membertext::SaveFailed);

    QGridLayout* g = fieldsLayout();
    // One string serves as the box's object name and as the column it is bound to, so changing it
    // changes which column is read and written.
    auto line = [&](int row, int col, const char* caption, const char* field, int span = 1) {
        return Fields->add(g, row, col, QString::fromUtf8(caption), kit::named(new QLineEdit, QLatin1String(field)),
                           QLatin1String(field), span);
    };
    auto money = [&](int row, int col, const char* caption, const char* field) {
        auto* m = kit::named(new MoneyEdit(MoneyEdit::Money), QLatin1String(field));
        // Only the current stored value may be typed below zero; points, discount and opening
        // amounts may not.
        m->setAllowNegative(QLatin1String(field) == QLatin1String("DanMoneys"));
        return Fields->add(g, row, col, QString::fromUtf8(caption), m, QLatin1String(field));
    };
    CustomCode = line(0, 0, "客户编号", "CustomCode");
    CustomName = line(0, 2, "客户名称", "CustomName");
    CustomType = Fields->addCombo(g, 0, 4, QStringLiteral("客户类型"), kit::named(new IdComboBox, QStringLiteral("CustomType")),
                                  QStringLiteral("CustomType"), ComboValue::Id);
    CustomSex = Fields->addCombo(g, 1, 0, QStringLiteral("性别"), memberSexBox(QStringLiteral("CustomSex")), QStringLiteral("CustomSex"),
                                 ComboValue::Text);
    CustomTel = line(1, 2, "客户电话", "CustomTel");
    CustomByTel = line(1, 4, "备用电话", "CustomByTel");
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    // Bound separately from its placement because the combo shares its grid cell with the picker
    // button.
    Fields->bindCombo(DepartID, QStringLiteral("DepartID"), ComboValue::Id);
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    kit::addField(g, 2, 0, QStringLiteral("所属部门"), memberPickCell(DepartID, SPDepartID));
    CustomAdder = line(2, 2, "客户地址", "CustomAdder", 3);
    QQ = line(3, 0, "QQ  号码", "QQ");
    Weixin = line(3, 2, "微信帐号", "Weixin");
    Email = line(3, 4, "电子邮箱", "Email");
    Zhengjian = line(4, 0, "证件名称", "Zhengjian");
    ZhengjianCode = line(4, 2, "证件号码", "ZhengjianCode");
    BirthDate = Fields->add(g, 4, 4, QStringLiteral("生日"), kit::named(new DateEdit, QStringLiteral("BirthDate")), QStringLiteral("BirthDate"));
    CustomGs = line(5, 0, "公司名称", "CustomGs");
    Faren = line(5, 2, "法人代表", "Faren");
    GSRegCode = line(5, 4, "注册编号", "GSRegCode");
    Zhucezhijin = line(6, 0, "注册资金", "Zhucezhijin");
    GSChuZhenCode = line(6, 2, "传真号码", "GSChuZhenCode");
    GSBankInfo = line(6, 4, "银行账户", "GSBankInfo");
    GSAdder = line(7, 0, "公司地址", "GSAdder", 3);
    JszCode = line(7, 4, "介绍人员", "JszCode");
    DanbaoRen = line(8, 0, "担 保 人", "DanbaoRen");
    DanbaoSex = Fields->addCombo(g, 8, 2, QStringLiteral("性别"), memberSexBox(QStringLiteral("DanbaoSex")), QStringLiteral("DanbaoSex"),
                                 ComboValue::Text);
    DanbaoSex->setAccessibleName(QStringLiteral("担保人性别"));
    DanbaoTel = line(8, 4, "担保电话", "DanbaoTel");
    DanbaoAdder = line(9, 0, "担保地址", "DanbaoAdder", 3);
    DanbaoZJ = line(9, 4, "担保证件", "DanbaoZJ");
    DanbaoGs = line(10, 0, "担保公司", "DanbaoGs", 3);
    DanbaoZJCode = line(10, 4, "证件号码", "DanbaoZJCode");
    DanbaoZJCode->setAccessibleName(QStringLiteral("担保证件号码"));
    DisCount = money(11, 0, "折    扣", "DisCount");
    InitJifen = money(11, 2, "初始积分", "InitJifen");
    DanJifen = money(11, 4, "当前积分", "DanJifen");
    InitMoneys = money(12, 0, "初始金额", "InitMoneys");
    DanMoneys = money(12, 2, "当前金额", "DanMoneys");
    // Two boxes share the CustomFlag column, one bit each: 1 means stopped, 2 blacklisted, so 3 is
    // both. The second box is hidden but remains bound.
    CBStop = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("停用")), QStringLiteral("CBStop")), QStringLiteral("CustomFlag"), 1);
    CBHeimingdan = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("黑名单")), QStringLiteral("CBHeimingdan")),
                                   QStringLiteral("CustomFlag"), 2);
    CBHeimingdan->setVisible(false);
    kit::addField(g, 12, 4, QStringLiteral("当前状态"), CBStop);
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setFixedHeight(60);
    Fields->add(g, 13, 0, QStringLiteral("备    注"), Notes, QStringLiteral("Notes"), 5);

    BtnSaveClose = addSaveButton(QStringLiteral("BtnSaveClose"), QStringLiteral("保存|关闭"), AfterSave::Close);
    BtnSaveNew = addSaveButton(QStringLiteral("BtnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    BtnSave = addSaveButton(QStringLiteral("BtnSave"), QStringLiteral("保存"), AfterSave::Stay);
    BtnPicture = kit::button(QStringLiteral("BtnPicture"), QStringLiteral("人员图片"));
    buttonBar()->addWidget(BtnPicture);
    BtnClose = addCloseButton(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    connect(BtnPicture, &QPushButton::clicked, this, &TFrmCustomListEdit::PictureClick);
    connect(SPDepartID, &QToolButton::clicked, this, [this] {
        if (!Fields->isReadOnly()) masterpick::department(DepartID);
    });
    // the base shows every box writable after loading a member; the rights then narrow it
    for (QPushButton* b : {btnLeft, btnNext, BtnSave, BtnSaveNew}) connect(b, &QPushButton::clicked, this, [this] { applyRights(); });
    // A line edit has no double click signal, so the two address boxes are watched through
    // eventFilter().
    CustomAdder->installEventFilter(this);
    GSAdder->installEventFilter(this);
    resize(820, 520);
}

// To be called before the form is shown. An id of 0 or less means a new member, and Mode and List
// are then ignored; otherwise Mode 1 is view only and any other value allows changes. Without a
// list there is no browsing.
void TFrmCustomListEdit::setMember(int CustomID, int Mode, DataSet* List)
{
    if (CustomID <= 0) {
        setMode(EditMode::New);
        return;
    }
    setRecordKey(CustomID);
    viewOnly_ = Mode == 1;
    setMode(viewOnly_ ? EditMode::View : EditMode::Modify);
    if (List) setBrowseList(List, QStringLiteral("CustomID"));
}

// The combos are filled before the base's formShow() because they are bound by id and need their
// items when a record is shown in them. applyRights() comes last, since the base makes the boxes
// writable and would undo it.
void TFrmCustomListEdit::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillMemberTypeCombo(CustomType);
        FillComboByKind(DepartID, ComboKind::Departments, QStringLiteral(" and DepartFlag = 0"));
    });
    if (viewOnly_) setCaption(QStringLiteral("客户基础信息(查看信息)"));
    else if (mode() == EditMode::Modify && !lacksRight()) setCaption(QStringLiteral("客户基础信息修改"));
    for (QPushButton* b : {BtnSaveClose, BtnSaveNew, BtnSave, BtnPicture}) b->setVisible(!viewOnly_);
    if (mode() == EditMode::Modify && lacksRight()) BtnPicture->setVisible(false);
    TRecordEditorBase::formShow();
    applyRights();
}

void TFrmCustomListEdit::applyRights()
{
    BtnPicture->setEnabled(HasRight(Right::CustomerPictures));
    // A new member's boxes stay open regardless of these rights. The read-only case must also
    // leave here: for an operator who holds a right, the calls below would pass false to
    // setReadOnly() and open a box in a form meant only for viewing.
    if (mode() == EditMode::New || isReadOnly()) return;
    CustomCode->setReadOnly(!HasRight(Right::CustomerCodeEditable));
    const bool amounts = HasRight(Right::CustomerAmountsEditable);
    for (MoneyEdit* m : {DisCount, InitJifen, DanJifen, InitMoneys, DanMoneys}) m->setReadOnly(!amounts);
}

// After 保存|新增 the boxes may still carry the locks applyRights() set for the previous member. They
// are lifted here, because a new member's code and amounts may be typed without the special
// rights.
void TFrmCustomListEdit::newRecord()
{
    for (QLineEdit* e : {CustomCode}) e->setReadOnly(false);
    for (MoneyEdit* m : {DisCount, InitJifen, DanJifen, InitMoneys, DanMoneys}) m->setReadOnly(false);
    BtnPicture->setEnabled(HasRight(Right::CustomerPictures));
    CustomCode->setFocus();
}

// Collects what both the check and the lock need. The id is 0 for a new member, whatever key the
// form last held. The version and the two balances are those read earlier, not those typed, so
// that a change made meanwhile can be noticed.
MemberInput TFrmCustomListEdit::input() const
{
    MemberInput in;
    in.customId = mode() == EditMode::New ? 0 : recordKey().toInt();
    in.code = CustomCode->text();
    in.name = CustomName->text();
    in.tel = CustomTel->text();
    in.typeId = GetComboObjectId(CustomType);
    in.typeName = CustomType->currentText().trimmed();
    in.departId = GetComboObjectId(DepartID);
    in.version = shownState().version;
    in.readJifen = readJifen_;
    in.readMoneys = readMoneys_;
    return in;
}

StepResult TFrmCustomListEdit::validate()
{
    // If the check itself fails with an error there is no result, and the save is refused rather
    // than let through. The refusal has an empty text because the failure message went to
    // guardedStep().
    return guardedStep(this, QStringLiteral("validate"), membertext::SaveFailed, [&] { return checkMember(input()); })
        .value_or(StepResult::refuse(QString()));
}

// Keeps the balances as read, before the operator types over them; they are the starting point of
// balanceEdit().
void TFrmCustomListEdit::recordLoaded()
{
    readJifen_ = Currency::fromVariant(Record->value(QStringLiteral("DanJifen")));
    readMoneys_ = Currency::fromVariant(Record->value(QStringLiteral("DanMoneys")));
}

// Pairs the balances read with those now in the record. With 500 read and 450 typed the pair
// stands for a move of -50, not for a new balance of 450. The typed values come from Record, so
// the boxes must have been stored there first.
members::MemberBalanceEdit TFrmCustomListEdit::balanceEdit() const
{
    members::MemberBalanceEdit e;
    e.customId = recordKey().toInt();
    e.readJifen = readJifen_;
    e.readMoneys = readMoneys_;
    e.typedJifen = Currency::fromVariant(Record->value(QStringLiteral("DanJifen")));
    e.typedMoneys = Currency::fromVariant(Record->value(QStringLiteral("DanMoneys")));
    return e;
}

StepResult TFrmCustomListEdit::beforeWrite()
{
    // The lock comes before anything else: the balances are moved and the stored columns read back
    // only while the row is held. A refusal ends the save here. A new member also leaves at the
    // next line, since the opening balances are inserted with the record.
    const StepResult ready = lockMemberSave(input());
    if (!ready || mode() == EditMode::New) return ready;
    // an existing member's balances move by what was typed over what was read, with their
    // journal row, or not at all when another workstation changed them meanwhile; without
    // right 300104 the boxes were read-only and nothing moves
    if (!HasRight(Right::CustomerAmountsEditable)) return ready;
    return adjustMemberBalances(Workstation::program(), balanceEdit());
}

void TFrmCustomListEdit::writeRecord()
{
    if (mode() == EditMode::New) {
        // Set only on insert, so a later edit by another operator does not replace it.
        Record->setValue(QStringLiteral("InputMan"), Workstation::program().operatorId);
        // Replaces the column list an earlier save of an existing member may have left on the same
        // dataset; that list lacks the two balances, which a new member's record has to carry.
        Record->setUpdateFields({});
    } else {
        // an existing member's balances were moved by beforeWrite: the record never writes them
        QStringList columns;
        // Builds the update list from the fields actually opened, minus the two balances, so a
        // column added to the table is included by itself. Names are compared without regard to
        // case.
        for (int c = 0; c < Record->fieldCount(); ++c) {
            const QString& name = Record->field(c).name;
            if (name.compare(QStringLiteral("DanJifen"), Qt::CaseInsensitive) != 0
                && name.compare(QStringLiteral("DanMoneys"), Qt::CaseInsensitive) != 0)
                columns << name;
        }
        Record->setUpdateFields(columns);
        // its code and the other amounts change only by right: without it the stored values
        // (the row is locked by beforeWrite) go back into the record
        QStringList kept;
        if (!HasRight(Right::CustomerCodeEditable)) kept << QStringLiteral("CustomCode");
        if (!HasRight(Right::CustomerAmountsEditable))
            kept << QStringLiteral("DisCount") << QStringLiteral("InitJifen") << QStringLiteral("InitMoneys");
        // An operator with neither right gets CustomCode, DisCount, InitJifen and InitMoneys
        // selected and put back over whatever the record holds. With both rights the list is
        // empty, and the query is skipped because it would have no columns.
        if (!kept.isEmpty()) {
            DataSet stored(Connection::main());
            stored.open(QStringLiteral("select %1 from CustomInfo where CustomID = :id").arg(kept.join(QStringLiteral(", "))),
                        {{QStringLiteral(":id"), recordKey()}});
            for (const QString& f : kept) Record->setValue(f, stored.value(f));
        }
    }
    TRecordEditorBase::writeRecord();
}

// Needed when the form stays open: with 100 read and 130 saved, a second save would otherwise
// still start from 100 and ask for the same 30 again.
void TFrmCustomListEdit::recordSaved(AfterSave after)
{
    Q_UNUSED(after);
    // what stands in the boxes now is what the member holds (a new member's reload reads it again)
    recordLoaded();
}

// A unique violation during the write is reported as a duplicate code and tied to the code box. It
// covers the case where another workstation took the code after validate() had passed. done()
// means that no refusal was made of the error.
StepResult TFrmCustomListEdit::failureAsRefusal(const DbError& error) const
{
    if (error.isUniqueViolation()) return StepResult::refuse(membertext::DuplicateCode, QStringLiteral("CustomCode"));
    return StepResult::done();
}

void TFrmCustomListEdit::PictureClick()
{
    if (viewOnly_ || !HasRight(Right::CustomerPictures)) return;
    // Pictures are filed under the member's id, which does not exist until the first save.
    if (mode() == EditMode::New) {
        showHint(QStringLiteral("请保存后，才添加图片.."));
        return;
    }
    ShowPictures(recordKey().toInt(), CustomCode->text().trimmed(), 2, 0);
}

bool TFrmCustomListEdit::eventFilter(QObject* watched, QEvent* e)
{
    // Both watched objects are line edits, which makes the cast below valid. Returning true
    // consumes the double click, so the box does not also select the word under the cursor; in a
    // read-only form it passes through as usual.
    if (e->type() == QEvent::MouseButtonDblClick && !Fields->isReadOnly() && (watched == CustomAdder || watched == GSAdder)) {
        ShowRegionDropDown(static_cast<QLineEdit*>(watched));
        return true;
    }
    return TRecordEditorBase::eventFilter(watched, e);
}

// The mode has to be set before showing, because formShow() chooses the caption and buttons by it.
// The form is created without a parent and handed to ShowFormModal(); nothing here deletes it.
void EditMember(int CustomID, int Mode, DataSet* List, QWidget* parent)
{
    auto* f = new TFrmCustomListEdit;
    f->setMember(CustomID, Mode, List);
    ShowFormModal(f, parent);
}
