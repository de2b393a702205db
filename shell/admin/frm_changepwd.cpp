/*
 * Shows the operators in a grid above four boxes and hands a typed password change to
 * PasswordSteps. The constructor builds the form and opens the list; a click on a row goes through
 * ChooseRow, which keeps the operator's code in chosen_, and OKClick sends that code with the
 * three typed texts to PasswordSteps::ChangePassword. What makes a change acceptable is decided by
 * that step, not here; the form shows its answer. chosen_ is empty until a row has been clicked,
 * and the step is then called with an empty target.
 */
#include "admin/frm_changepwd.h"

#include "Common.h"
#include "Guarded.h"
#include "admin/PasswordSteps.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_changepwd::Tfrm_changepwd(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("Tfrm_changepwd"));
    setCaption(QStringLiteral("修改密码"));
    auto* root = new QVBoxLayout(this);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = kit::named(new DataGrid, QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("操作员列表"));
    DBGrid1->addColumn(QStringLiteral("c_userid"), QStringLiteral("编号"), 90);
    DBGrid1->addColumn(QStringLiteral("c_username"), QStringLiteral("姓名"), 110);
    DBGrid1->addColumn(QStringLiteral("c_name"), QStringLiteral("所在部门"), 140);
    // TitleClick sorts the data set and writes the arrow into the title, so the grid's own sorting
    // on a title click is switched off.
    DBGrid1->setTitleClickSorts(false);
    DBGrid1->setDataSet(ADOQuery1);
    root->addWidget(DBGrid1, 1);

    auto* fields = new QGridLayout;
    auto edit = [](const QString& name, bool password) {
        auto* e = kit::named(new QLineEdit, name);
        kit::boundTo(e, PasswordSteps::kMaxLength);
        if (password) e->setEchoMode(QLineEdit::Password);
        return e;
    };
    EdtOperator = edit(QStringLiteral("EdtOperator"), false);
    // The lambda has already bound this box to the password length; the second call gives it the
    // length of a name instead.
    kit::boundTo(EdtOperator, 50);   // a name as the account keeps it
    EdtOperator->setReadOnly(true);
    EdtOldPwd = edit(QStringLiteral("EdtOldPwd"), true);
    EdtNewPwd = edit(QStringLiteral("EdtNewPwd"), true);
    EdtConfirmPwd = edit(QStringLiteral("EdtConfirmPwd"), true);
    kit::addField(fields, 0, 0, QStringLiteral("操作员："), EdtOperator);
    kit::addField(fields, 1, 0, QStringLiteral("原密码："), EdtOldPwd);
    kit::addField(fields, 2, 0, QStringLiteral("新密码："), EdtNewPwd);
    kit::addField(fields, 3, 0, QStringLiteral("确认密码："), EdtConfirmPwd);
    root->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = kit::button(QStringLiteral("BtnOK"), QStringLiteral("确定"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);
    resize(420, 440);

    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { ChooseRow(i.row()); });
    connect(DBGrid1, &DataGrid::titleClicked, this, &Tfrm_changepwd::TitleClick);
    connect(BtnOK, &QPushButton::clicked, this, &Tfrm_changepwd::OKClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);

    // The list is read last, when grid, boxes and buttons stand. If the read fails, the form still
    // opens with an inactive query, which ChooseRow and TitleClick test for before they touch a
    // row.
    guarded(QStringLiteral("uchangepwd"), QStringLiteral("FormCreate"), QStringLiteral("得到操作员密码信息"), [&] {
        const ListQuery q = PasswordSteps::OperatorList();
        ADOQuery1->open(q.sql(), q.params());
    });
}

Tfrm_changepwd::~Tfrm_changepwd() = default;

void Tfrm_changepwd::ChooseRow(int row)
{
    if (!ADOQuery1->isActive() || row < 0 || row >= ADOQuery1->recordCount()) return;
    // Emptied before the new operator is taken, so that a password typed for the operator chosen
    // before can't be sent with the new code.
    for (QLineEdit* e : {EdtOperator, EdtOldPwd, EdtNewPwd, EdtConfirmPwd}) e->clear();
    chosen_.clear();
    EdtOperator->setText(ADOQuery1->value(row, QStringLiteral("c_username")).toString().trimmed());
    chosen_ = ADOQuery1->value(row, QStringLiteral("c_userid")).toString().trimmed();
    // IsReset judges the code just stored, so chosen_ has to be set first. Both branches set the
    // read-only state and the placeholder, because the same box serves the next row clicked.
    if (PasswordSteps::IsReset(chosen_)) {
        // the administrator sets a new password; nobody reads the old one
        EdtOldPwd->setReadOnly(true);
        EdtOldPwd->setPlaceholderText(QStringLiteral("重置密码，无需原密码"));
        EdtNewPwd->setFocus();
    } else {
        EdtOldPwd->setReadOnly(false);
        EdtOldPwd->setPlaceholderText(QString());
        EdtOldPwd->setFocus();
    }
}

// The arrow at the end of the title is what remembers the direction. "姓名" has none, so the first
// click sorts ascending and writes "姓名↑"; the next finds "↑", sorts descending and writes "姓名↓"; a
// third finds "↓" and sorts ascending again.
void Tfrm_changepwd::TitleClick(int position)
{
    if (position < 0 || position >= DBGrid1->gridColumnCount() || !ADOQuery1->isActive()) return;
    QString title = DBGrid1->columns()[position].title;
    const QString field = DBGrid1->columns()[position].field;
    const bool descending = title.endsWith(QStringLiteral("↑"));
    if (title.endsWith(QStringLiteral("↑")) || title.endsWith(QStringLiteral("↓"))) title.chop(1);
    ADOQuery1->setSort(field + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    DBGrid1->setColumnTitleAt(position, title + (descending ? QStringLiteral("↓") : QStringLiteral("↑")));
}

void Tfrm_changepwd::OKClick()
{
    PasswordSteps::Change c;
    c.target = chosen_;
    c.oldPassword = EdtOldPwd->text();
    c.newPassword = EdtNewPwd->text();
    c.confirm = EdtConfirmPwd->text();
    // A step that was refused and one that failed both end as false here, and the boxes then keep
    // what was typed for another try.
    if (!guardedStep(QStringLiteral("uchangepwd"), QStringLiteral("BtnOKClick"), QStringLiteral("密码修改失败！"),
                     QStringLiteral("系统提示"), [&] { return showStep(PasswordSteps::ChangePassword(c)); })
             .value_or(false))
        return;
    // The operator's name and chosen_ stay, so a further change applies to the same operator
    // without a new click.
    for (QLineEdit* e : {EdtOldPwd, EdtNewPwd, EdtConfirmPwd}) e->clear();
    showHint(PasswordSteps::kDone);
}

void ShowChangePassword() { ShowFormModal(new Tfrm_changepwd); }
