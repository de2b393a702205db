/*
 * Collects a comment with contact details and hands it to feedback::SendFeedback. On success the
 * workstation is marked as having answered, both in its ini file and in the session, and the form
 * closes as accepted. A failure or a refusal leaves the form open with the entries in place.
 */
#include "FrmUserFeedback.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "admin/FeedbackSteps.h"
#include "nav/NavArt.h"
#include "ui/FormKit.h"
#include "ui/TextBound.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmUserFeedback::TFrmUserFeedback(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmUserFeedback"));
    setCaption(QStringLiteral("意见反馈"));
    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* picture = kit::named(new QLabel, QStringLiteral("Image1"));
    picture->setPixmap(nav::TopBarPicture(QSize(96, 64)));
    picture->setAccessibleName(QStringLiteral("Brixel"));
    head->addWidget(picture);
    auto* intro = new QLabel(QStringLiteral("欢迎您对Brixel砖厂行业管理系统提出意见和建议。\n联系邮箱：support@brixel.example"));
    intro->setObjectName(QStringLiteral("LabContact"));
    head->addWidget(intro, 1);
    root->addLayout(head);

    auto* form = new QFormLayout;
    // Builds a single-line input whose length is bounded by max; the name given here is also the
    // object name used to find it again after a refusal.
    auto line = [](const QString& name, int max) {
        auto* e = kit::named(new QLineEdit, name);
        kit::boundTo(e, max);
        return e;
    };
    ClientName = line(QStringLiteral("ClientName"), 80);
    Lianxiren = line(QStringLiteral("Lianxiren"), 50);
    TelePhone = line(QStringLiteral("TelePhone"), 50);
    QQ = line(QStringLiteral("QQ"), 20);
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setMinimumHeight(120);
    kit::addField(form, QStringLiteral("公司名称"), ClientName);
    kit::addField(form, QStringLiteral("联 系 人"), Lianxiren);
    kit::addField(form, QStringLiteral("联系电话"), TelePhone);
    kit::addField(form, QStringLiteral("QQ或微信"), QQ);
    kit::addField(form, QStringLiteral("意见内容"), Notes);
    root->addLayout(form, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = kit::button(QStringLiteral("BtnOk"), QStringLiteral("确定"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);
    resize(460, 380);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

bool TFrmUserFeedback::BtnOkClick()
{
    // The entry is filled by position, so this order must match the members of feedback::Entry:
    // company, contact, phone, QQ, comment.
    feedback::Entry e{ClientName->text(), Lianxiren->text(), TelePhone->text(), QQ->text(), Notes->toPlainText()};
    StepResult r;
    // after a failure the comment is not lost from the form: it stays open, and the
    // workstation is not marked as one that has sent feedback
    if (!guarded(QStringLiteral("UntUserFeedback"), QStringLiteral("BtnOkClick"), QStringLiteral("保存意见反馈出错"),
                 [&] { r = feedback::SendFeedback(e); }))
        return false;
    if (!r) {
        ShowInfoBox(r.message());
        // The step names the field to correct, and it is looked up by object name. Renaming an
        // input therefore also affects where the cursor goes after a refusal.
        if (auto* w = findChild<QLineEdit*>(r.focus())) w->setFocus();
        return false;
    }
    ShowInfoBox(QStringLiteral("非常感谢您的意见，我们将尽快联系您.."));
    // The comment has been sent by this point, so a missing data module skips the marking but
    // still counts as success.
    if (DM_data) {
        feedback::MarkFeedbackSent(DM_data->sysIni());
        // The ini entry lasts beyond this run; the flag makes the running program see the change
        // without reading the file again.
        DM_data->FeedbackFlag = QStringLiteral("1");
    }
    // Set before close(), so the modal call can end as accepted rather than as a plain close.
    setModalResult(QDialog::Accepted);
    close();
    return true;
}

void ShowFeedback() { ShowFormModal(new TFrmUserFeedback); }
