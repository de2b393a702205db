/*
 * Loads one record of company details into text boxes and writes them back as a whole. Showing the
 * form calls LoadInfo, and only a successful read enables the save button. BtnOkClick builds a
 * full Info from the boxes, the hidden one included, and passes it to the save step.
 * ShowEnterpriseInfo is the way in and opens the form only for users with the right.
 */
#include "Frmsys.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "admin/EnterpriseInfoSteps.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmsys::TFrmsys(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("Frmsys"));
    setCaption(QStringLiteral("企业基本信息"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // each box takes the length of its column (form styling)
    auto box = [&](const QString& caption, const QString& name, const char* column) {
        auto* e = kit::named(new QLineEdit, name);
        // The caller gives just the column and the table is added here: "tel" becomes
        // "sysinfo.tel".
        e->setProperty("dbColumn", QStringLiteral("sysinfo.") + QString::fromLatin1(column));
        e->setMinimumWidth(280);
        kit::addField(form, caption, e);
        return e;
    };
    EdtCOMname = box(QStringLiteral("公司名称:"), QStringLiteral("EdtCOMname"), "COMname");
    EdtLXpen = box(QStringLiteral("联 系 人:"), QStringLiteral("EdtLXpen"), "LXpen");
    EdtTel = box(QStringLiteral("联系电话:"), QStringLiteral("EdtTel"), "tel");
    EdtAdder = box(QStringLiteral("联系地址:"), QStringLiteral("EdtAdder"), "adder");
    EdtCZnum = box(QStringLiteral("传    真:"), QStringLiteral("EdtCZnum"), "CZnum");
    EdtYBnum = box(QStringLiteral("邮编:"), QStringLiteral("EdtYBnum"), "YBnum");
    EdtEmail = box(QStringLiteral("电子邮件:"), QStringLiteral("EdtEmail"), "Email");
    EdtZYinfo = box(QStringLiteral("公司主页:"), QStringLiteral("EdtZYinfo"), "ZYinfo");
    EdtSoftName = box(QStringLiteral("软件名称:"), QStringLiteral("EdtSoftName"), "SoftName");
    // The row is hidden but its box still works: LoadInfo fills it and BtnOkClick sends the same
    // text back, so a save carries the stored software name along.
    form->setRowVisible(EdtSoftName, false);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = kit::button(QStringLiteral("BtnOk"), QStringLiteral("确定"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);
    // Stays off until LoadInfo has filled the boxes.
    BtnOk->setEnabled(false);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmsys::formShow() { LoadInfo(); }

bool TFrmsys::LoadInfo()
{
    enterprise::Info i;
    // The first function does the read and the second runs when it fails. The boxes are filled
    // only after success, so a failed repeat leaves their texts alone but blocks saving.
    if (!guarded(QStringLiteral("Untsys"), QStringLiteral("FormShow"), QStringLiteral("读取企业信息出错"),
                 [&] { i = enterprise::LoadInfo(); },
                 // boxes left empty must not be saved over the stored texts
                 [&] { BtnOk->setEnabled(false); }))
        return false;
    EdtCOMname->setText(i.COMname);
    EdtLXpen->setText(i.LXpen);
    EdtTel->setText(i.tel);
    EdtAdder->setText(i.adder);
    EdtCZnum->setText(i.CZnum);
    EdtYBnum->setText(i.YBnum);
    EdtEmail->setText(i.Email);
    EdtZYinfo->setText(i.ZYinfo);
    EdtSoftName->setText(i.SoftName);
    BtnOk->setEnabled(true);
    return true;
}

bool TFrmsys::BtnOkClick()
{
    // Asked again at the save, although ShowEnterpriseInfo has asked before opening, because the
    // form can also be created without it.
    if (!HasRight(Right::EnterpriseInfo)) {
        showHint(QStringLiteral("你没有权限进行此操作！"));
        return false;
    }
    // The method is public and can be called without a click, so the button's state is tested here
    // too: disabled means that no record has been loaded.
    if (!BtnOk->isEnabled()) return false;
    // Every box read in LoadInfo has to be copied here as well; a field left out would go to
    // SaveInfo empty.
    enterprise::Info i;
    i.SoftName = EdtSoftName->text();
    i.COMname = EdtCOMname->text();
    i.LXpen = EdtLXpen->text();
    i.tel = EdtTel->text();
    i.adder = EdtAdder->text();
    i.CZnum = EdtCZnum->text();
    i.YBnum = EdtYBnum->text();
    i.Email = EdtEmail->text();
    i.ZYinfo = EdtZYinfo->text();
    // A breakdown gives no value and a refusal gives false; both end here with the form open and
    // the typed texts kept.
    if (!guardedStep(QStringLiteral("Untsys"), QStringLiteral("BtnOkClick"), QStringLiteral("设置失败!"), QStringLiteral("提示"),
                     [&] { return showStep(enterprise::SaveInfo(Workstation::program(), i)); })
             .value_or(false))
        return false;
    // The form stays open after a successful save as well; only "关闭" or the window itself closes
    // it.
    ShowInfoBox(QStringLiteral("设置成功!"));
    return true;
}

void ShowEnterpriseInfo()
{
    // Without the right nothing opens and no message appears.
    if (!HasRight(Right::EnterpriseInfo)) return;
    ShowFormModal(new TFrmsys);
}
