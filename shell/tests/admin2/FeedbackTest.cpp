// "意见反馈", "关于..", and the commands of the main window that open the settings forms.
#include "AdminFixture.h"

#include "DockUtils.h"
#include "FrmMain.h"
#include "db/DataSet.h"
#include "Launchers.h"
#include "admin/FrmABOUT.h"
#include "admin/FrmDataBackup.h"
#include "admin/FrmFixImageInfo.h"
#include "admin/FrmInsert.h"
#include "admin/FrmNoticeSet.h"
#include "admin/FrmSysInfoSet.h"
#include "admin/FrmUserFeedback.h"
#include "admin/Frm_BJSZ.h"
#include "admin/Frm_CONSet.h"
#include "admin/Frmsys.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/FormKit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Fills the feedback form shown in the dialog and presses 确定.
void sendFeedback(testsupport::ModalScript& script, const QString& company, const QString& phone, const QString& notes = QString())
{
    // The texts are captured by copy since the handler runs later, when the dialog opens, and the
    // arguments may be temporaries.
    script.then([=](QDialog* d) {
        // The form sits inside a host dialog, so it is searched for among the children instead of
        // casting the dialog.
        auto* f = d->findChild<TFrmUserFeedback*>();
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        f->ClientName->setText(company);
        f->Lianxiren->setText(QStringLiteral("王工"));
        f->TelePhone->setText(phone);
        // The blanks are there to be trimmed; the stored value is expected as 12345.
        f->QQ->setText(QStringLiteral(" 12345 "));
        f->Notes->setPlainText(notes);
        f->BtnOk->click();
        // The click has already done the saving, so the dialog's own code carries nothing the
        // tests look at.
        return int(QDialog::Rejected);
    });
}

} // namespace

TEST_F(AdminTest, FeedbackRefusesMissingCompanyOrPhone)
{
    loginAdmin();
    TFrmUserFeedback f;
    f.show();
    struct Case {
        QString company, phone, message;
    };
    // Each case leaves one field blank and fills the other, so a message can only come from the
    // check on its own field. Fields holding just blanks count as empty.
    for (const Case& c : {Case{QStringLiteral("  "), QStringLiteral("138"), QStringLiteral("公司名称不能为空")},
                          Case{QStringLiteral("红星"), QStringLiteral(" "), QStringLiteral("联系电话不能为空")}}) {
        f.ClientName->setText(c.company);
        f.TelePhone->setText(c.phone);
        EXPECT_FALSE(f.BtnOkClick());
        EXPECT_EQ(messages->last(), c.message);
        EXPECT_EQ(messages->entries().last().caption, QStringLiteral("提示"));
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM UserFeedback")).toInt(), 0);
    EXPECT_FALSE(dm->sysIni().valueExists(QStringLiteral("Self_Set"), QStringLiteral("FeedbackFlag")));
    // a failed write: the error box, the form open, the workstation not marked
    sql(QStringLiteral("ALTER TABLE UserFeedback RENAME TO UserFeedback_away"));
    f.ClientName->setText(QStringLiteral("红星"));
    f.TelePhone->setText(QStringLiteral("138"));
    EXPECT_FALSE(f.BtnOkClick());
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("数据库操作错误")));
    EXPECT_TRUE(f.isVisible());
    // The flag is looked at in memory and in SYS.INI. Marking the workstation before the row is
    // stored would end the asking although no feedback had arrived.
    EXPECT_NE(dm->FeedbackFlag, QStringLiteral("1"));
    EXPECT_FALSE(dm->sysIni().valueExists(QStringLiteral("Self_Set"), QStringLiteral("FeedbackFlag")));
}

TEST_F(AdminTest, FeedbackOfferedOnceByTheMainWindow)
{
    // Set before the login and before the window exists, whose TimerYijian is expected to be
    // running once it is shown.
    sql(QStringLiteral("UPDATE SysSetInfo SET Yjtsflag = 1"));
    // An entry in another section, read again below to show that writing the feedback flag leaves
    // the rest of the file alone.
    writeSysIni("[ModemSet]\nRecordDir=/srv/calls\n");
    loginAdmin();
    testsupport::ModalScript script;
    {
        TFrmMain w;
        // Stopped so that this other timer cannot fire while the loop below processes events.
        w.TimerTishi.stop();
        w.show();
        ASSERT_TRUE(w.TimerYijian.isActive());
        sendFeedback(script, QStringLiteral(" 红星砖厂 "), QStringLiteral(" 0571-88 "));   // an empty comment is accepted
        // Restarting with an interval of 0 makes the timer due at the next pass of the event loop,
        // so the test does not sit through the real delay.
        w.TimerYijian.start(0);
        // The loop ends as soon as a dialog was seen and after 20 passes at the latest, so a
        // dialog that does not open fails the test instead of hanging it.
        for (int i = 0; i < 20 && script.seen().isEmpty(); ++i) QCoreApplication::processEvents();
        EXPECT_EQ(script.seen(), QStringList{QStringLiteral("FrmUserFeedback_host")});
        EXPECT_FALSE(w.TimerYijian.isActive());
    }
    EXPECT_TRUE(messages->contains(QStringLiteral("非常感谢您的意见，我们将尽快联系您..")));
    SqlResult q = db().run(QStringLiteral("SELECT ClientName, Lianxiren, TelePhone, QQ, Notes FROM UserFeedback"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("红星砖厂"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("0571-88"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("12345"));
    EXPECT_EQ(q.value(4).toString(), QString());
    // Exactly one row: the form sent once and the timer did not bring it up again.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(dm->FeedbackFlag, QStringLiteral("1"));
    EXPECT_EQ(dm->sysIni().readString(QStringLiteral("ModemSet"), QStringLiteral("RecordDir")), QStringLiteral("/srv/calls"));

    // after a restart the workstation is not asked again
    dm.reset();
    dm = std::make_unique<TDM_data>();
    dm->DataModuleCreate();
    // The flag in memory went with the old module, so the 1 found here was read back from the
    // saved settings.
    EXPECT_EQ(dm->FeedbackFlag, QStringLiteral("1"));
    loginAdmin();
    TFrmMain w;
    w.TimerTishi.stop();
    w.show();
    EXPECT_FALSE(w.TimerYijian.isActive());
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(AdminTest, SettingsCommandsOpenTheirForms)
{
    loginAdmin();
    for (const char* id : {"N70", "N22", "N23", "N49", "N250", "N11"}) {
        const nav::CommandDef* c = nav::FindCommand(QString::fromLatin1(id));
        // Fatal, because the pointer is dereferenced on the next line.
        ASSERT_NE(c, nullptr) << id;
        EXPECT_TRUE(nav::CommandAvailable(*c)) << id;
    }
    EXPECT_TRUE(HasLauncher(QStringLiteral("ShowPictures")));

    testsupport::ModalScript script;
    QString product;
    // Capturing by reference is fine here: the handler runs inside the RunCommand call below,
    // while product is in scope.
    script.then([&](QDialog* d) {
        d->show();
        if (auto* l = d->findChild<QLabel*>(QStringLiteral("LabProduct"))) product = l->text();
        if (auto* b = d->findChild<QPushButton*>(QStringLiteral("BtnClose"))) b->click();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N11")));
    EXPECT_EQ(product, QStringLiteral("Brixel砖厂行业管理系统"));
    // One handler for each of the next three commands, queued ahead because each RunCommand
    // returns only after its dialog has been answered.
    script.then([](QDialog*) { return int(QDialog::Rejected); });
    script.then([](QDialog*) { return int(QDialog::Rejected); });
    script.then([](QDialog*) { return int(QDialog::Rejected); });
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N250")));
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N70")));
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N49")));
    // The names come in the order the commands were run: N11, N250, N70, N49.
    EXPECT_EQ(script.seen(), (QStringList{QStringLiteral("FrmABOUT_host"), QStringLiteral("FrmUserFeedback_host"),
                                          QStringLiteral("FrmSysInfoSet_host"), QStringLiteral("Frmsys_host")}));
    EXPECT_TRUE(log.contains(QStringLiteral("关于../进入关于..")));

    // the two tab forms open in the main window's tab host
    TFrmMain w;
    w.TimerTishi.stop();
    w.show();
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N22")));
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N23")));
    // The open form is looked up by class name, and the cast then confirms the type before its
    // members are used.
    auto* params = qobject_cast<TFrm_CONSet*>(MainTabHost()->findOpenForm(QStringLiteral("TFrm_CONSet")));
    auto* dictionary = qobject_cast<TFrm_BJSZ*>(MainTabHost()->findOpenForm(QStringLiteral("TFrm_BJSZ")));
    ASSERT_NE(params, nullptr);
    ASSERT_NE(dictionary, nullptr);
    // A form could open and stay empty, so both are also checked for loaded rows.
    EXPECT_GT(params->ADOQuery1->recordCount(), 0);
    EXPECT_GT(dictionary->TreeView1->topLevelItemCount(), 0);
    params->close();
    EXPECT_TRUE(log.contains(QStringLiteral("参数配置值/退出参数配置值")));
}

TEST_F(AdminTest, EveryFieldHasItsCaption)
{
    loginAdmin();
    TFrmUserFeedback feedback;
    TFrmABOUT about;
    TFrmSysInfoSet settings;
    TFrm_CONSet params;
    TFrm_BJSZ dictionary;
    TFrmsys enterprise;
    // This form takes constructor arguments, so it is built with placeholder values; the test
    // looks only at its captions.
    TFrmFixImageInfo pictures(1, QString(), 1, false);
    TFrmInsert input;
    TFrmNoticeSet notice;
    TFrmDataBackup backup;
    // The element type is spelled out because pointers to different form classes give the compiler
    // no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{&feedback, &about, &settings, &params, &dictionary, &enterprise, &pictures, &input,
                                                      &notice, &backup})
        EXPECT_EQ(kit::unlabelledInputs(w), QStringList()) << w->objectName().toStdString();
}
