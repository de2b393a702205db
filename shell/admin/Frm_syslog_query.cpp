/*
 * Collects the conditions for searching the operation log and hands them back as one Filter.
 * AskSysLogFilter opens the dialog and takes the conditions as it closes. OKClick must run before
 * they are used, because it checks the dates and turns the operator box into the hidden code that
 * filter() reads. The operator can be typed or taken from a pick list.
 */
#include "admin/Frm_syslog_query.h"

#include "Common.h"
#include "Guarded.h"
#include "admin/frm_select.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_syslog_query::TFrm_syslog_query(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("TFrm_syslog_query"));
    setCaption(QStringLiteral("查询条件设置"));
    setLogVisits(false);
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;

    EdtOperator = kit::named(new QLineEdit, QStringLiteral("EdtOperator"));
    BtnPick = kit::button(QStringLiteral("BtnPick"), QStringLiteral("..."));
    BtnPick->setAccessibleName(QStringLiteral("选择操作员"));
    BtnPick->setFixedWidth(32);
    EdtCode = kit::named(new QLineEdit, QStringLiteral("EdtCode"));
    EdtCode->setAccessibleName(QStringLiteral("操作员编号"));
    // Holds the code between OKClick and filter(); the user works with EdtOperator only.
    EdtCode->hide();
    kit::addField(g, 0, 0, QStringLiteral("操作员"), EdtOperator);
    g->addWidget(BtnPick, 0, 2);
    EdtRemark = kit::named(new QLineEdit, QStringLiteral("EdtRemark"));
    kit::addField(g, 1, 0, QStringLiteral("操作内容"), EdtRemark, 2);
    // each shows its day and keeps the time of day it was given (DateEdit::moment)
    auto picker = [](const QString& name) { return kit::named(new DateEdit, name); };
    DtpFrom = picker(QStringLiteral("DtpFrom"));
    DtpTo = picker(QStringLiteral("DtpTo"));
    kit::addField(g, 2, 0, QStringLiteral("操作日期"), DtpFrom, 2);
    kit::addField(g, 3, 0, QStringLiteral("至"), DtpTo, 2);
    root->addLayout(g);
    // from ten days ago to now (the server's clock, which dates the log), each with its time of day
    const QDateTime now = GetServerDateTime();
    // If the server says 15 March 14:30, the search starts on 5 March at 14:30, not at midnight.
    DtpFrom->setMoment(now.addDays(-10));
    DtpTo->setMoment(now);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    RzBitBtn1 = kit::button(QStringLiteral("RzBitBtn1"), QStringLiteral("确定(&O)"));
    RzBitBtn2 = kit::button(QStringLiteral("RzBitBtn2"), QStringLiteral("返回(&C)"));
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    root->addLayout(buttons);

    connect(BtnPick, &QPushButton::clicked, this, &TFrm_syslog_query::PickClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrm_syslog_query::OKClick);
    // Leaves without the checks of OKClick, so bad dates can't keep the user in the dialog.
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { closeWithResult(QDialog::Rejected); });
}

void TFrm_syslog_query::PickClick()
{
    QString head, tail;
    // Leaving the list without a choice keeps both boxes as they were.
    if (!PickFromList(QStringLiteral("SELECT C_userid, C_username FROM z_sys_user ORDER BY C_userid"), QStringLiteral("C_userid"),
                      QStringLiteral("C_username"), &head, &tail))
        return;
    EdtOperator->setText(head);
    // Not final: OKClick works the code out again from the operator box.
    EdtCode->setText(tail.trimmed());
}

void TFrm_syslog_query::OKClick()
{
    // a day typed that is none is named, and an emptied box is no period to search
    if (!figuresTaken()) return;
    // The first empty date gets the hint and the focus, and the dialog stays open.
    for (DateEdit* d : {DtpFrom, DtpTo}) {
        if (d->isEmpty()) {
            showHint(QStringLiteral("请输入操作日期！"));
            d->setFocus();
            return;
        }
    }
    if (EdtOperator->text().trimmed().isEmpty()) {
        // Drops a code left from an earlier pick, which would otherwise still narrow the search
        // after the operator box was emptied.
        EdtCode->clear();
    } else {
        // The typed text is looked up at each OK, so the code fits the box even when it was
        // changed after a pick. If the lookup breaks down, the dialog stays open with its entries.
        if (!guarded(QStringLiteral("Usyslog_query"), QStringLiteral("RzBitBtn1Click"), QStringLiteral("显示操作员信息！"),
                     [&] { EdtCode->setText(SysLogSteps::OperatorCodeFor(EdtOperator->text())); }))
            return;
    }
    closeWithResult(QDialog::Accepted);
}

// Only reads the boxes and checks nothing, so its result is meant for use after OKClick has
// accepted them.
SysLogSteps::Filter TFrm_syslog_query::filter() const
{
    SysLogSteps::Filter f;
    f.active = true;
    f.operatorCode = EdtCode->text().trimmed();
    f.remark = EdtRemark->text().trimmed();
    f.from = DtpFrom->moment();
    f.to = DtpTo->moment();
    return f;
}

bool AskSysLogFilter(SysLogSteps::Filter* filter, QWidget* parent)
{
    auto* f = new TFrm_syslog_query;
    SysLogSteps::Filter chosen;
    // The conditions are copied while the form is closing, so f isn't read after ShowFormModal
    // returns. The copy is made on "返回" too, but is then thrown away.
    QObject::connect(f, &BaseForm::formClosed, f, [f, &chosen] { chosen = f->filter(); });
    if (ShowFormModal(f, parent) != QDialog::Accepted) return false;
    // The caller's filter is written only after OK and keeps its old content otherwise; a null
    // pointer is allowed.
    if (filter) *filter = chosen;
    return true;
}
