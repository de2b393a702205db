/*
 * Edits the notice text and the flag that asks for feedback. The constructor reads the stored
 * notice into the form, and each text change refreshes the character count. Saving passes both
 * values to notice::SaveNotice; after success the main window is given the new text directly.
 * Reading and writing run inside guarded, which names the operation and the error text to report.
 */
#include "FrmNoticeSet.h"

#include "FrmMain.h"
#include "Guarded.h"
#include "Marquee.h"
#include "Workstation.h"
#include "admin/NoticeSteps.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmNoticeSet::TFrmNoticeSet(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmNoticeSet"));
    setCaption(QStringLiteral("通告设置"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Memo1 = kit::named(new MemoEdit, QStringLiteral("Memo1"));
    Memo1->setMinimumHeight(140);
    kit::addField(form, QStringLiteral("通告内容"), Memo1);
    LabCount = kit::named(new QLabel, QStringLiteral("LabCount"));
    LabCount->setAlignment(Qt::AlignRight);
    form->addRow(QString(), LabCount);
    ChkYijian = kit::named(new QCheckBox(QStringLiteral("征求意见")), QStringLiteral("ChkYijian"));
    ChkYijian->setToolTip(QStringLiteral("选中后，尚未反馈意见的终端启动时请操作员填写意见反馈"));
    form->addRow(QString(), ChkYijian);
    root->addLayout(form, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);
    resize(480, 300);

    // If the read fails, the form still opens with whatever had been set by then, and the count
    // below matches that state.
    guarded(QStringLiteral("UntNoticeSet"), QStringLiteral("FormCreate"), QStringLiteral("读取通告错误！"), [&] {
        const notice::Notice n = notice::ReadNotice(Workstation::program());
        Memo1->setPlainText(n.text);
        ChkYijian->setChecked(n.askFeedback);
    });
    // Called once by hand because textChanged is connected after the notice has been loaded, so
    // loading does not trigger it.
    updateCount();
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { updateCount(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmNoticeSet::updateCount()
{
    // Measured on the trimmed text, so leading and trailing blanks do not use up the limit. A
    // length of 12 shows as "12/" followed by kMaxNoticeLength.
    const int n = notice::NoticeLength(Memo1->toPlainText().trimmed());
    LabCount->setText(QStringLiteral("%1/%2").arg(n).arg(notice::kMaxNoticeLength));
}

bool TFrmNoticeSet::BtnSaveClick()
{
    // A snapshot of the form with the text untrimmed; the same snapshot is saved and later shown
    // in the main window.
    const notice::Notice n{Memo1->toPlainText(), ChkYijian->isChecked()};
    // Two outcomes end without saving: guarded returns false when the step itself failed, and a
    // false r means the step ran but refused the notice with a message.
    StepResult r;
    if (!guarded(QStringLiteral("UntNoticeSet"), QStringLiteral("BtnSaveClick"), QStringLiteral("保存通告错误！"),
                 [&] { r = notice::SaveNotice(Workstation::program(), n); }))
        return false;
    if (!r) {
        ShowInfoBox(r.message());
        // The memo is the one text input here, so a refusal that names a field puts the cursor
        // there.
        if (!r.focus().isEmpty()) Memo1->setFocus();
        return false;
    }
    // Trimmed for display; skipped when there is no main window.
    if (FrmMain) FrmMain->ShowNotice(n.text.trimmed());
    ShowInfoBox(QStringLiteral("通告已保存"));
    return true;
}

void ShowNoticeSettings() { ShowFormModal(new TFrmNoticeSet); }
