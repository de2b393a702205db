/*
 * Shows one visited party with its earlier visits and collects a new visit for saving. setVisit
 * stores the key, the mode and the caller's list and has to run before the form is shown, because
 * formShow fills the combos and then calls LoadRecord for that key. SaveClick gathers the input
 * through visit(), saves it and loads again. PriorClick and NextClick move the current row of the
 * caller's own list and take the new key from it, while that list's afterScroll signal keeps the
 * two buttons up to date.
 */
#include "FrmHuifangEdit.h"

#include "Common.h"
#include "Guarded.h"
#include "lists/ComboFillers.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "DataModule.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace service;

namespace {

QLineEdit* shownField(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    // Read-only rather than disabled, so the text can still be selected and copied.
    e->setReadOnly(true);
    return e;
}

} // namespace

TFrmHuifangEdit::TFrmHuifangEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmHuifangEdit"));
    setCaption(QStringLiteral("客户回访"));
    auto* v = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    BtnPrior = kit::button(QStringLiteral("BtnPrior"), QStringLiteral("上一条"), this);
    BtnNext = kit::button(QStringLiteral("BtnNext"), QStringLiteral("下一条"), this);
    LabFixcode = kit::named(new QLabel(this), QStringLiteral("LabFixcode"));
    head->addWidget(BtnPrior);
    head->addWidget(BtnNext);
    head->addSpacing(10);
    head->addWidget(LabFixcode);
    head->addStretch(1);
    v->addLayout(head);

    auto* party = new QGroupBox(QStringLiteral("客户信息"), this);
    auto* g = new QGridLayout(party);
    CustomCode = shownField(QStringLiteral("CustomCode"));
    CustomName = shownField(QStringLiteral("CustomName"));
    CustomType = kit::named(new IdComboBox, QStringLiteral("CustomType"));
    CustomSex = kit::named(new QComboBox, QStringLiteral("CustomSex"));
    CustomSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    CustomTel = shownField(QStringLiteral("CustomTel"));
    CustomAdder = shownField(QStringLiteral("CustomAdder"));
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    BirthDate = kit::named(new DateEdit, QStringLiteral("BirthDate"));
    DanJifen = shownField(QStringLiteral("DanJifen"));
    DanMoneys = shownField(QStringLiteral("DanMoneys"));
    Notes = shownField(QStringLiteral("Notes"));
    // These show the party and are not input: visit() reads none of them. They are disabled as the
    // counterpart of the read-only text fields.
    for (QWidget* w : std::initializer_list<QWidget*>{CustomType, CustomSex, DepartID, BirthDate}) w->setEnabled(false);
    kit::addField(g, 0, 0, QStringLiteral("客户编号"), CustomCode);
    kit::addField(g, 0, 2, QStringLiteral("客户名称"), CustomName);
    kit::addField(g, 0, 4, QStringLiteral("客户类型"), CustomType);
    kit::addField(g, 1, 0, QStringLiteral("性别"), CustomSex);
    kit::addField(g, 1, 2, QStringLiteral("客户电话"), CustomTel);
    kit::addField(g, 1, 4, QStringLiteral("所属部门"), DepartID);
    kit::addField(g, 2, 0, QStringLiteral("客户地址"), CustomAdder, 3);
    kit::addField(g, 2, 4, QStringLiteral("生日"), BirthDate);
    kit::addField(g, 3, 0, QStringLiteral("当前积分"), DanJifen);
    kit::addField(g, 3, 2, QStringLiteral("当前金额"), DanMoneys);
    kit::addField(g, 3, 4, QStringLiteral("备注"), Notes);
    v->addWidget(party);

    auto* visitBox = new QGroupBox(QStringLiteral("回访内容"), this);
    auto* vg = new QGridLayout(visitBox);
    Hflist1 = kit::named(new QListWidget, QStringLiteral("Hflist1"));
    Hflist1->setAccessibleName(QStringLiteral("回访选项"));
    Hflist1->setMaximumHeight(180);
    vg->addWidget(Hflist1, 0, 0, 5, 1);
    HuifangMan1 = shownField(QStringLiteral("HuifangMan1"));
    HuifangDate1 = kit::named(new DateEdit, QStringLiteral("HuifangDate1"));
    YewuHuifangResult = kit::named(new QComboBox, QStringLiteral("YewuHuifangResult"));
    // The blank first entry lets a visit be saved without a grade; visit() then passes an empty
    // text.
    YewuHuifangResult->addItem(QString());
    YewuHuifangResult->addItems(followUpGrades());
    HfNote = kit::named(new MemoEdit, QStringLiteral("HfNote"));
    HfNote->setFixedHeight(70);
    kit::addField(vg, 0, 1, QStringLiteral("回访人员"), HuifangMan1);
    kit::addField(vg, 1, 1, QStringLiteral("回访日期"), HuifangDate1);
    kit::addField(vg, 2, 1, QStringLiteral("服务人员"), YewuHuifangResult);
    kit::addField(vg, 3, 1, QStringLiteral("回访说明"), HfNote);
    v->addWidget(visitBox);

    v->addWidget(new QLabel(QStringLiteral("回访记录>>"), this));
    ADOQuery1 = new DataSet(this);
    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    DBGrid1->setLayoutKey(QStringLiteral("DBGrid1_HuifangEdit"));
    const std::pair<const char*, const char*> cols[] = {
        {"HuifangDate", "回访日期"},   {"HuifangManName", "回访人员"}, {"YewuHuifangResult", "服务人员"}, {"HuifangNote1", "好评情况"},
        {"HuifangNote2", "差评情况"}, {"HuifangNote3", "建议情况"},   {"Dancode", "业务单号"},           {"Notes", "回访说明"}};
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 100);
    v->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnClose);
    v->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmHuifangEdit::SaveClick);
    connect(BtnPrior, &QPushButton::clicked, this, &TFrmHuifangEdit::PriorClick);
    connect(BtnNext, &QPushButton::clicked, this, &TFrmHuifangEdit::NextClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 680);
}

// The caller's list can outlive the editor. Cutting the link here means no scroll signal reaches
// listScrolled once the members are gone; QObject's own clean-up comes later, in the base
// destructor.
TFrmHuifangEdit::~TFrmHuifangEdit() { QObject::disconnect(follow_); }

// May be called again with another list: the old link is dropped before a new one is made, so one
// move never triggers listScrolled twice. Rows is not owned and is held in a QPointer, which turns
// null if the list is destroyed. Without a list the step buttons are hidden. The closing call to
// listScrolled sets their first state, since no signal has arrived yet.
void TFrmHuifangEdit::setVisit(int Key, int Mode, DataSet* Rows)
{
    key_ = Key;
    mode_ = followUpMode(Mode);
    rows_ = Rows;
    BtnPrior->setVisible(Rows != nullptr);
    BtnNext->setVisible(Rows != nullptr);
    LabFixcode->setVisible(mode_ == FollowUpMode::Sales);
    if (mode_ == FollowUpMode::Sales) setCaption(QStringLiteral("销售回访"));
    // the list tells the editor of every move while it is open
    QObject::disconnect(follow_);
    if (Rows) follow_ = connect(Rows, &DataSet::afterScroll, this, &TFrmHuifangEdit::listScrolled);
    listScrolled();
}

void TFrmHuifangEdit::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        // Both combos must be filled before LoadRecord, which selects their entries by id with
        // indexOfId and would find nothing in empty boxes.
        FillComboByKind(DepartID, ComboKind::Departments);
        FillMemberTypeCombo(CustomType);
        LoadRecord();
    });
}

void TFrmHuifangEdit::formClose()
{
    // the list stops telling a closed editor
    QObject::disconnect(follow_);
}

void TFrmHuifangEdit::listScrolled()
{
    if (!rows_ || !rows_->isActive()) return;
    const int row = rows_->currentRow(), n = rows_->recordCount();
    // With 3 rows, row 0 enables only BtnNext, row 1 both and row 2 only BtnPrior. A single row
    // disables both, and so does a current row of -1.
    BtnPrior->setEnabled(row > 0);
    BtnNext->setEnabled(row >= 0 && row < n - 1);
}

void TFrmHuifangEdit::LoadRecord()
{
    // Key 0 means that no party was set; the form then stays blank, and SaveClick refuses for the
    // same reason.
    if (key_ == 0) return;
    Connection& db = Connection::main();
    const FollowUpSubject s = loadFollowUpSubject(db, mode_, key_);
    LabFixcode->setText(QStringLiteral("销售单号：") + s.docNumber);
    CustomCode->setText(s.code);
    CustomName->setText(s.name);
    // A sales document need not belong to a member. With memberId 0 the type, points, balance and
    // notes stay blank, while name, phone and address are still shown.
    CustomType->setCurrentIndex(s.memberId > 0 ? CustomType->indexOfId(s.typeId) : -1);
    CustomSex->setCurrentIndex(CustomSex->findText(s.sex));
    CustomTel->setText(s.phone);
    CustomAdder->setText(s.address);
    DepartID->setCurrentIndex(s.departId > 0 ? DepartID->indexOfId(s.departId) : -1);
    BirthDate->setDate(s.birth);
    // A null amount becomes an empty text, so it can be told apart from a real 0.00.
    const auto number = [](const QVariant& v) { return v.isNull() ? QString() : Currency::fromVariant(v).toString(2); };
    DanJifen->setText(s.memberId > 0 ? number(s.points) : QString());
    DanMoneys->setText(s.memberId > 0 ? number(s.balance) : QString());
    Notes->setText(s.memberId > 0 ? s.notes : QString());

    const ListQuery h = followUpHistoryQuery(mode_, key_, s.memberId);
    ADOQuery1->open(h.sql(), h.params());

    // the check list: three groups under their headers, nothing ticked
    const FollowUpItems items = loadFollowUpItems(db);
    // The list is rebuilt on each load, which also drops the ticks of the previous visit or party.
    // Items built with Hflist1 as parent append themselves, so creation order is row order.
    Hflist1->clear();
    const auto header = [&](const QString& text) {
        auto* it = new QListWidgetItem(text, Hflist1);
        // Leaving out the checkable flag gives the header no tick box and is also how visit()
        // recognises and skips it.
        it->setFlags(Qt::ItemIsEnabled);
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
    };
    const auto group = [&](const QStringList& values) {
        for (const QString& value : values) {
            auto* it = new QListWidgetItem(value, Hflist1);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            it->setCheckState(Qt::Unchecked);
        }
    };
    header(QStringLiteral("<好评选项>"));
    group(items.praise);
    // The group limits are row numbers and must be taken right after each group is added. With 3
    // praise and 2 complaint items, the praise header is row 0 and its items rows 1 to 3, so
    // praiseEnd_ is 3. The next header is row 4, its items are rows 5 and 6, and complaintEnd_ is
    // 6. An empty praise group gives 0, the header's own row.
    praiseEnd_ = Hflist1->count() - 1;
    header(QStringLiteral("<差评选项>"));
    group(items.complaints);
    complaintEnd_ = Hflist1->count() - 1;
    header(QStringLiteral("<服务建议>"));
    group(items.suggestions);
    HuifangMan1->setText(DM_data ? DM_data->OperatorName : QString());
    // The proposed date comes from the server, so a wrong workstation clock does not affect it.
    HuifangDate1->setDate(GetServerDateTime().date());
}

FollowUpVisit TFrmHuifangEdit::visit() const
{
    FollowUpVisit v;
    v.mode = mode_;
    v.key = key_;
    v.grade = YewuHuifangResult->currentText();
    v.notes = HfNote->toPlainText();
    const QDate d = HuifangDate1->date();
    // An invalid date is not copied, so v.date keeps its default value.
    if (d.isValid()) v.date = d.startOfDay();
    // The row number alone decides the group, so the list must keep the order LoadRecord gave it.
    // With praiseEnd_ 3 and complaintEnd_ 6, a ticked row 2 is praise, row 5 a complaint and row 8
    // a suggestion.
    for (int i = 0; i < Hflist1->count(); ++i) {
        const QListWidgetItem* it = Hflist1->item(i);
        if (!(it->flags() & Qt::ItemIsUserCheckable) || it->checkState() != Qt::Checked) continue;
        (i <= praiseEnd_ ? v.praise : i <= complaintEnd_ ? v.complaints : v.suggestions) << it->text().trimmed();
    }
    return v;
}

bool TFrmHuifangEdit::SaveClick()
{
    if (key_ == 0) return false;
    // The input is collected once before the save starts, so the step works on a fixed copy.
    const FollowUpVisit v = visit();
    // A step that yields no value and one that yields false both count as not saved. The method
    // then returns before the reload, so ticks and remark stay for another try.
    if (!guardedStep(this, QStringLiteral("BtnSaveClick"), followuptext::Failed, [&] { return showStep(saveFollowUp(Workstation::program(), v)); })
             .value_or(false))
        return false;
    showHint(followuptext::Saved);
    // The reload brings the new visit into the history and clears the ticks. It has a separate
    // guard because the visit is already stored: the result stays true whatever happens here.
    guarded(this, QStringLiteral("LoadRecord"), [&] { LoadRecord(); });
    return true;
}

bool TFrmHuifangEdit::move(bool forward)
{
    if (!rows_ || !rows_->isActive()) return false;
    const int row = rows_->currentRow();
    // The ends are checked here as well as through the button states. With 5 rows, going forward
    // from row 4 meets 4 >= 4 and shows the hint. An empty list with row -1 also stops in either
    // direction.
    if (!forward && row <= 0) {
        ShowSysHint(followuptext::First, this);
        return false;
    }
    if (forward && row >= rows_->recordCount() - 1) {
        ShowSysHint(followuptext::Last, this);
        return false;
    }
    rows_->setCurrentRow(row + (forward ? 1 : -1));
    // The key must be read after the row has moved. The caller's list has to carry InOutRecnum for
    // sales visits and CustomID for member visits.
    key_ = rows_->asInteger(mode_ == FollowUpMode::Sales ? QStringLiteral("InOutRecnum") : QStringLiteral("CustomID"));
    guarded(this, QStringLiteral("LoadRecord"), [&] { LoadRecord(); });
    return true;
}

bool TFrmHuifangEdit::PriorClick() { return move(false); }
bool TFrmHuifangEdit::NextClick() { return move(true); }

void ShowFollowUpVisit(int Key, int Mode, DataSet* Rows, QWidget* parent)
{
    auto* f = new TFrmHuifangEdit;
    // Key and list must be in place before the form is shown, because formShow loads the record.
    f->setVisit(Key, Mode, Rows);
    ShowFormModal(f, parent);
}
