/*
 * Changes chosen attributes of several persons in one step. The constructor pairs each value with
 * a tick box that says whether to change it, and apply() gathers the ticked ones into a
 * StaffBatchChange that StaffSteps::applyBatch() carries out for the codes given at construction.
 * The dialog closes as accepted only after that step succeeds; a refusal or failure returns false
 * before the close.
 */
#include "FrmPensonBatch.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "StaffSteps.h"
#include "Workstation.h"
#include "names/Documents.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPensonBatch::TFrmPensonBatch(const QStringList& codes, QWidget* parent) : BaseForm(parent), codes_(codes)
{
    setObjectName(QStringLiteral("FrmPensonBatch"));
    setCaption(QStringLiteral("人员属性批量修改"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);
    int row = 0;
    // Adds one row with the value box in column 0 and its change box in column 2. The change box
    // is named after the value box, CBStopped giving CBStoppedChange. Its accessible name includes
    // the attribute, since the visible caption is the same on each row.
    const auto item = [&](const char* name, const char* caption) {
        Item i;
        i.value = kit::named(new QCheckBox(QString::fromUtf8(caption)), QString::fromLatin1(name));
        i.change = kit::named(new QCheckBox(QStringLiteral("修改此项")), QString::fromLatin1(name) + QStringLiteral("Change"));
        i.change->setAccessibleName(QString::fromUtf8(caption) + QStringLiteral("修改此项"));
        g->addWidget(i.value, row, 0);
        g->addWidget(i.change, row, 2);
        ++row;
        return i;
    };
    Operator = item("CBOperator", "系统操作员");
    Driver = item("CBJIashi", "驾驶员");
    Stopped = item("CBStopped", "人员停用");
    Salesman = item("CBYewu", "业务员");
    Finance = item("CBcaiwu", "财务人员");
    Storekeeper = item("CBXinxi", "库房人员");
    Other = item("CBonther", "其他人员");
    Porter = item("CBBanyun", "搬运员");
    Production = item("CBMadeMan", "生产员");
    // The amount counterpart of item(): it shares the row counter, so the amounts continue below
    // the roles. The change box goes out through the pointer because the return value is the edit
    // itself.
    const auto amount = [&](const char* name, const char* caption, QCheckBox** change) {
        auto* m = kit::named(new MoneyEdit, QString::fromLatin1(name));
        m->setAllowNegative(false);
        kit::addField(g, row, 0, QString::fromUtf8(caption), m);
        *change = kit::named(new QCheckBox(QStringLiteral("修改此项")), QString::fromLatin1(name) + QStringLiteral("Change"));
        (*change)->setAccessibleName(QString::fromUtf8(caption) + QStringLiteral("修改此项"));
        g->addWidget(*change, row, 2);
        ++row;
        return m;
    };
    BasicSalary = amount("BasicSalary", "基本工资", &ChangeBasicSalary);
    OntherM = amount("OntherM", "其他补贴", &ChangeOntherM);
    ywtc = amount("ywtc", "业务提成", &Changeywtc);
    // The counter already points past the last amount: nine attributes take rows 0 to 8 and three
    // amounts 9 to 11, so row is 12 and the percent sign belongs on 11.
    g->addWidget(new QLabel(QStringLiteral("%")), row - 1, 3);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    BtnOk = kit::button(QStringLiteral("BtnOk"), QStringLiteral("确认"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    bar->addWidget(BtnOk);
    bar->addWidget(BtnClose);
    root->addLayout(bar);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmPensonBatch::apply);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
}

bool TFrmPensonBatch::apply()
{
    if (!HasRight(Right::ModifyBaseData)) {
        showHint(QStringLiteral("没有修改基础资料权限！"));
        return false;
    }
    // Must come before the amounts are read below; a false result ends the attempt with nothing
    // applied.
    if (!entriesTaken()) return false;
    StaffBatchChange c;
    if (Operator.change->isChecked()) c.isOperator = Operator.value->isChecked();
    if (Stopped.change->isChecked()) c.stopped = Stopped.value->isChecked();
    // Operator and Stopped are not in this table because they have their own members in the
    // change; the others are passed as a role bit with its new state.
    const std::pair<const Item*, int> roles[] = {{&Driver, staffrole::Driver},          {&Salesman, staffrole::Salesman},
                                                 {&Finance, staffrole::Finance},        {&Storekeeper, staffrole::Storekeeper},
                                                 {&Other, staffrole::Other},            {&Porter, staffrole::Porter},
                                                 {&Production, staffrole::ProductionWorker}};
    // A ticked change box with a clear value box adds {bit, false}, which takes the role away. An
    // unticked one adds nothing, so that role is left out of the change.
    for (const auto& [i, bit] : roles)
        if (i->change->isChecked()) c.roles << std::pair{bit, i->value->isChecked()};
    c.setBasicSalary = ChangeBasicSalary->isChecked();
    c.setOtherAllowance = ChangeOntherM->isChecked();
    c.setCommission = Changeywtc->isChecked();
    // The amounts are copied even when their boxes are clear; the set flags above tell whether
    // they are meant, so a 0 with its flag set is a real change to zero.
    c.basicSalary = BasicSalary->value();
    c.otherAllowance = OntherM->value();
    c.commission = ywtc->value();
    const bool any = c.isOperator || c.stopped || !c.roles.isEmpty() || c.setBasicSalary || c.setOtherAllowance || c.setCommission;
    if (!any) {
        showHint(QStringLiteral("请勾选需要修改的项目!"));
        return false;
    }
    QList<std::pair<QString, QString>> created;
    // A guarded step that yields no value counts as failed, like one that returns false. The new
    // operators' codes and passwords come back through created.
    if (!guardedStep(this, QStringLiteral("apply"), QStringLiteral("数据保存失败!"),
                     [&] { return showStep(StaffSteps::applyBatch(codes_, c, Workstation::program(), &created)); })
             .value_or(false))
        return false;
    // Filled when the batch created operator accounts. The message has to come before the dialog
    // closes, as created is local and the passwords are gone once apply() returns.
    if (!created.isEmpty()) {
        // the initial passwords, shown once: only their hashes are kept
        QString text = QStringLiteral("新建操作员的初始密码：");
        for (const auto& [code, pw] : created) text += QLatin1Char('\n') + code + QStringLiteral("：") + pw;
        text += QStringLiteral("\n请通知本人登录后立即修改密码。");
        ShowMessage(text, QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
    }
    showHint(QStringLiteral("数据保存成功!"));
    closeWithResult(QDialog::Accepted);
    return true;
}

bool ShowStaffBatchEditor(const QStringList& codes, QWidget* parent)
{
    return ShowFormModal(new TFrmPensonBatch(codes), parent) == QDialog::Accepted;
}
