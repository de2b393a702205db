/*
 * Sends one text to many recipients through the outbox. The caller hands over its list, the kind
 * and the document number before the dialog is shown; showing it then copies names and phones into
 * the grid, sets the ticks and proposes the kind's template. Submitting collects a message for
 * each usable ticked row and queues them in one call. Grid row and list row share one index
 * throughout, so the list must keep its order while the dialog is open.
 */
#include "FrmPlmsg.h"

#include "Guarded.h"
#include "SmsQueue.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace service;

namespace {

// What differs between the kinds: the title, the list columns that give the name and the phone,
// and whether the recipients start out ticked.
struct KindSetup {
    int kind;
    const char* caption;
    const char* nameField;
    const char* phoneField;
    bool ticked;
};
// The position matters as well as the content: setupOf falls back to index 3, so the entry for
// kind 6 has to stay fourth.
constexpr KindSetup kKinds[] = {{1, "销售短信", "UserName", "UserTele", true},      {2, "销售送货短信", "UserName", "UserTele", true},
                                {3, "销售回访短信", "UserName", "UserTele", true},  {6, "客户群发短信", "CustomName", "CustomTel", false},
                                {7, "积分兑换短信", "CustomName", "CustomTel", true}, {8, "充值提现短信", "CustomName", "CustomTel", true},
                                {9, "员工短信", "C_name", "C_addtel", false}};

// Never fails: a kind missing from the table, such as 4, gets the setup of kind 6.
const KindSetup& setupOf(int kind)
{
    for (const KindSetup& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[3];
}

// The columns of the callers' lists that give each template field (the first one present).
const QHash<QString, QStringList>& templateFieldColumns()
{
    static const QHash<QString, QStringList> m{
        {QStringLiteral("销售单号"), {QStringLiteral("InOutNo")}},
        {QStringLiteral("销售日期"), {QStringLiteral("InOutDate")}},
        {QStringLiteral("门店"), {QStringLiteral("ClientName")}},
        {QStringLiteral("部门"), {QStringLiteral("DepartName")}},
        {QStringLiteral("用户姓名"), {QStringLiteral("UserName")}},
        {QStringLiteral("联系电话"), {QStringLiteral("UserTele")}},
        {QStringLiteral("用户地址"), {QStringLiteral("UserAddress")}},
        {QStringLiteral("销售员名称"), {QStringLiteral("SellManName"), QStringLiteral("SellMan")}},
        {QStringLiteral("销售员电话"), {QStringLiteral("SellManTel")}},
        {QStringLiteral("总数量"), {QStringLiteral("SumAmount"), QStringLiteral("Amount")}},
        {QStringLiteral("总应收款"), {QStringLiteral("SumMoneys")}},
        {QStringLiteral("总已收金额"), {QStringLiteral("SYmoneys")}},
        {QStringLiteral("送货日期"), {QStringLiteral("SonghuoDate")}},
        {QStringLiteral("车牌号"), {QStringLiteral("CarCode")}},
        {QStringLiteral("备注"), {QStringLiteral("Note"), QStringLiteral("Notes")}},
        {QStringLiteral("客户编号"), {QStringLiteral("CustomCode")}},
        {QStringLiteral("客户名称"), {QStringLiteral("CustomName")}},
        {QStringLiteral("客户生日"), {QStringLiteral("BirthDate")}},
        {QStringLiteral("客户积分"), {QStringLiteral("DanJifen")}},
        {QStringLiteral("客户余额"), {QStringLiteral("DanMoneys")}},
        {QStringLiteral("员工姓名"), {QStringLiteral("C_name")}},
        {QStringLiteral("员工生日"), {QStringLiteral("DT_birthday")}},
    };
    return m;
}

// The text of a list value as it goes into a message: null gives an empty string, a date with a
// time loses the time, money gets two decimals, and anything else is trimmed.
QString shown(const QVariant& v)
{
    if (v.isNull()) return QString();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default: break;
    }
    // Compared outside the switch because the id of a registered type is not a compile-time
    // constant and cannot be a case label.
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toString(2);
    return v.toString().trimmed();
}

} // namespace

TFrmPlmsg::TFrmPlmsg(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmPlmsg"));
    setCaption(QStringLiteral("短信发送"));
    auto* v = new QVBoxLayout(this);
    LabFixcode = kit::named(new QLabel(this), QStringLiteral("LabFixcode"));
    LabFixcode->hide();
    v->addWidget(LabFixcode);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    DBGrid1 = kit::named(new QTableWidget(0, 3, this), QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("姓名"), QStringLiteral("手机号码")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #e4e4e4; }"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setColumnWidth(0, 50);
    DBGrid1->setAccessibleName(QStringLiteral("收信人"));
    // the program's keys for a grid: Tab goes on to the text and the buttons; Space ticks
    // the row's 选择 as a click does
    GiveGridKeys(DBGrid1);
    left->addWidget(DBGrid1, 1);
    auto* ticks = new QHBoxLayout;
    BtnAll = kit::button(QStringLiteral("BtnAll"), QStringLiteral("全选"), this);
    BtnNone = kit::button(QStringLiteral("BtnNone"), QStringLiteral("全清"), this);
    ticks->addWidget(BtnAll);
    ticks->addWidget(BtnNone);
    left->addLayout(ticks);
    body->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* label = new QLabel(QStringLiteral("发送内容(根据模版默认显示 可以再修改后发送)"), this);
    Msg1 = kit::named(new MemoEdit(this), QStringLiteral("Msg1"));
    label->setBuddy(Msg1);
    right->addWidget(label);
    right->addWidget(Msg1, 1);
    right->addWidget(new QLabel(QStringLiteral("1.短信模版在 基础数据-短信模版设置"), this));
    right->addWidget(new QLabel(QStringLiteral("2.短信模版中如出现 &名称& 将根据实际客户数据进行替换。"), this));
    body->addLayout(right, 1);
    v->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnSubmit = kit::button(QStringLiteral("BtnSubmit"), QStringLiteral("提交"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("退出"), this);
    buttons->addWidget(BtnSubmit);
    buttons->addWidget(BtnClose);
    v->addLayout(buttons);

    connect(BtnAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(BtnNone, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(BtnSubmit, &QPushButton::clicked, this, &TFrmPlmsg::SubmitClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // The signal also fires when code changes an item, so filling_ marks those changes and only a
    // tick by the user gets through to setTicked.
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (filling_ || it->column() != 0) return;
        setTicked(it->row(), it->checkState() == Qt::Checked);
    });
    resize(760, 480);
}

void TFrmPlmsg::setRecipients(DataSet* Recipients, int Kind, const QString& DocCode)
{
    rows_ = Recipients;
    // The kind is stored as the table gives it back, so an unknown one becomes 6 here, and the
    // title, the template and the queued messages then agree on it.
    kind_ = setupOf(Kind).kind;
    docCode_ = DocCode.trimmed();
    LabFixcode->setText(QStringLiteral("单号：") + docCode_);
    LabFixcode->setVisible(!docCode_.isEmpty());
    setCaption(QString::fromUtf8(setupOf(kind_).caption));
}

// Rebuilds the grid from the list at each showing. With no list, or one that is not active, the
// grid stays empty and submitting ends with the hint to choose recipients.
void TFrmPlmsg::formShow()
{
    const KindSetup& k = setupOf(kind_);
    filling_ = true;
    DBGrid1->setRowCount(0);
    if (rows_ && rows_->isActive()) {
        DBGrid1->setRowCount(rows_->recordCount());
        for (int r = 0; r < rows_->recordCount(); ++r) {
            auto* tick = new QTableWidgetItem;
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // The state is set explicitly because an item without one shows no check box.
            tick->setCheckState(Qt::Unchecked);
            DBGrid1->setItem(r, 0, tick);
            DBGrid1->setItem(r, 1, new QTableWidgetItem(rows_->value(r, QString::fromLatin1(k.nameField)).toString().trimmed()));
            DBGrid1->setItem(r, 2, new QTableWidgetItem(rows_->value(r, QString::fromLatin1(k.phoneField)).toString().trimmed()));
        }
    }
    filling_ = false;
    // Must follow the release of filling_ and the creation of the cells. It sets more than the
    // boxes: each row's msgflag is written as well, so ticks the list came with give way to the
    // kind's default.
    tickAll(k.ticked);
    // Comes after the rows are filled, so if the settings cannot be read the recipients are still
    // there. The company's name and phone are kept for valuesOf, which would otherwise leave those
    // two fields empty.
    guarded(this, QStringLiteral("FormShow"), [&] {
        const SmsSettings s = loadSmsSettings(Connection::main());
        Msg1->setPlainText(s.templates.value(kind_));
        std::tie(company_, phone_) = companyNameAndPhone(Connection::main());
    });
}

bool TFrmPlmsg::isTicked(int row) const
{
    const QTableWidgetItem* it = DBGrid1->item(row, 0);
    return it && it->checkState() == Qt::Checked;
}

// Keeps the grid and the list in step. After a click the cell already has the new state, so only
// msgflag is written; when called from code, the cell is changed first, under filling_, so that
// the change does not call back into this method.
void TFrmPlmsg::setTicked(int row, bool on)
{
    if (QTableWidgetItem* it = DBGrid1->item(row, 0); it && (it->checkState() == Qt::Checked) != on) {
        filling_ = true;
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        filling_ = false;
    }
    // the tick is the list's own, as every list keeps its ticks
    if (rows_ && rows_->hasField(QStringLiteral("msgflag")) && row < rows_->recordCount())
        rows_->setValue(row, QStringLiteral("msgflag"), on ? 1 : 0);
}

// Repainting is held back until all rows are set. The current cell then goes to the first row,
// provided there is one.
void TFrmPlmsg::tickAll(bool on)
{
    DBGrid1->setUpdatesEnabled(false);
    for (int r = 0; r < DBGrid1->rowCount(); ++r) setTicked(r, on);
    DBGrid1->setUpdatesEnabled(true);
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(0, 0);
}

// Gathers the replacement for each template field of the kind. The first column the list has
// decides, even when its value is empty: 总数量 comes from SumAmount where that exists, and from
// Amount only where it does not. A field without a column still gets an entry, an empty one. The
// two company fields come last and override an entry of the same name.
QHash<QString, QString> TFrmPlmsg::valuesOf(int row) const
{
    QHash<QString, QString> values;
    for (const QString& name : smsTemplateFieldNames(kind_)) {
        QString value;
        for (const QString& field : templateFieldColumns().value(name))
            if (rows_ && rows_->hasField(field)) {
                value = shown(rows_->value(row, field));
                break;
            }
        values.insert(name, value);
    }
    values.insert(QStringLiteral("公司名称"), company_);
    values.insert(QStringLiteral("公司电话"), phone_);
    return values;
}

// Checks all ticked rows before anything is queued. A missing number only leaves its row out,
// while a faulty one stops the whole submission: with three ticked rows, one of them without a
// number and one with a bad number, nothing is sent and the result is -1. Without the bad number
// the other two would be queued and the third mentioned in the closing hint.
int TFrmPlmsg::SubmitClick()
{
    QVector<QueuedSms> messages;
    int noPhone = 0;
    QStringList wrong;   // ticked rows whose number is not one number: nothing is queued then
    const QString text = Msg1->toPlainText();
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        if (!isTicked(r)) continue;
        // The number comes from the grid as it was filled at showing, whereas the field values
        // below are read from the list now.
        const QString phone = DBGrid1->item(r, 2)->text().trimmed();
        if (phone.isEmpty()) {
            ++noPhone;
            continue;
        }
        if (const QString fault = smsPhoneFault(phone); !fault.isEmpty()) {
            wrong << QStringLiteral("第%1行 %2：").arg(r + 1).arg(DBGrid1->item(r, 1)->text().trimmed()) + fault;
            continue;
        }
        messages.append({phone, fillTemplateFields(text, valuesOf(r)), kind_, docCode_});
    }
    if (!wrong.isEmpty()) {
        showHint(QStringLiteral("以下收信人的手机号码不正确，请改正或取消选择后再提交：\n") + wrong.join(QLatin1Char('\n')));
        return -1;
    }
    // Faulty numbers have already returned above, so an empty collection means either that nothing
    // was ticked or that each ticked row lacked a number; the count tells the two apart.
    if (messages.isEmpty()) {
        showHint(noPhone > 0 ? QStringLiteral("选中的收信人都没有手机号码！") : QStringLiteral("请选择收信人！"));
        return -1;
    }
    const auto n = guarded(this, QStringLiteral("BtnSubmitClick"), [&] {
        return submitSms(Workstation::program(), messages, caption());
    });
    // Two layers are unpacked: an empty outer value means the guarded call did not complete, an
    // empty inner one means the submission was refused and carries its reason. Only past both is
    // there a count.
    if (!n) return -1;
    if (!*n) {
        showStep(n->refusal());
        return -1;
    }
    QString done = QStringLiteral("已提交%1条短信到发送队列！").arg(**n);
    if (noPhone > 0) done += QStringLiteral("（%1位收信人没有手机号码，未发送）").arg(noPhone);
    showHint(done);
    return **n;
}

void ShowSmsSend(DataSet* Recipients, int Kind, const QString& DocCode, QWidget* parent)
{
    auto* f = new TFrmPlmsg;
    // Must come before the showing, as formShow reads the list and the kind set here.
    f->setRecipients(Recipients, Kind, DocCode);
    ShowFormModal(f, parent);
}
