// The input box: its texts, the refusal of a blank entry, the untrimmed result and cancel.
#include "AdminFixture.h"

#include "InputText.h"
#include "admin/FrmInsert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Calls InputText() while a queued handler plays the user: a blank entry is refused, a padded one
// is returned as typed, and a second call is cancelled.
TEST_F(AdminTest, InputBoxReturnsTheTypedTextAndRefusesBlank)
{
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        auto* f = qobject_cast<TFrmInsert*>(d);
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("工作岗位"));
        EXPECT_EQ(f->LabCaption->text(), QStringLiteral("工作岗位"));
        EXPECT_EQ(f->LabHint->text(), QStringLiteral("新增提示：请输入数据内容..."));
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("司机"));
        EXPECT_EQ(f->LabCaption->buddy(), f->Edit1);
        f->Edit1->setText(QStringLiteral("   "));
        f->BtnOk->click();   // blank: refused, the box stays
        EXPECT_EQ(messages->last(), QStringLiteral("请输入内容后保存！"));
        EXPECT_EQ(messages->entries().last().caption, QStringLiteral("系统提示"));
        // The refused entry must leave no result behind, or the box could hand back blanks.
        EXPECT_EQ(f->result(), QString());
        f->Edit1->setText(QStringLiteral(" 叉车司机 "));
        f->BtnOk->click();
        return f->result().isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    EXPECT_EQ(InputText(QStringLiteral("工作岗位"), QStringLiteral("新增提示：请输入数据内容..."), QStringLiteral("司机")),
              QStringLiteral(" 叉车司机 "));   // as typed, not trimmed
    // Only the refusal of the blank entry spoke; the accepted one adds no message.
    EXPECT_EQ(messages->entries().size(), 1);

    // cancelled: empty, whatever the box held
    script.then([](QDialog* d) {
        auto* f = qobject_cast<TFrmInsert*>(d);
        // Text is typed before cancelling, so the empty return cannot simply come from an empty
        // box.
        f->Edit1->setText(QStringLiteral("文本"));
        f->BtnCancel->click();
        // Called through QDialog, this is the dialog's integer code, not the text that result()
        // gives on a TFrmInsert.
        return d->result();
    });
    EXPECT_EQ(InputText(QStringLiteral("查找"), QString(), QString()), QString());
    EXPECT_EQ(script.unexpected(), 0);
}
