// The operator's view of slow work: the busy cursor and where it is lifted, and the progress
// dialog of long work.
#include "TestSupport.h"

#include "ui/Busy.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <stdexcept>

namespace busytest {

// Checks the wait cursor through Qt's override cursor and the progress dialog through the pointer
// WorkProgress hands out. The handlers for message, file and modal dialogs and the dialog's delay
// are settings outside the tests, and each setter returns the old value, so a test swaps them in,
// lets the code run and puts the old ones back. The handlers stand in for the person and note the
// cursor at the moment of asking. The database test covers work inside an open transaction.
Qt::CursorShape cursorNow()
{
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

// Shows every dialog of the work at once and restores the delay afterwards.
struct ShowAtOnce {
    // Constructing the guard zeroes the delay and keeps the old one, so it needs a name: a
    // temporary would restore the delay at once.
    int previous = WorkProgress::setShowAfter(0);
    ~ShowAtOnce() { WorkProgress::setShowAfter(previous); }
};

} // namespace busytest

using busytest::cursorNow;

TEST(Busy, TheCursorIsBusyForTheWorkAndNormalWhileAPersonIsAsked)
{
    std::vector<Qt::CursorShape> asked;
    const MessageHandler previousBox = setMessageHandler([&](const MessageRequest&) {
        asked.push_back(cursorNow());
        return MsgResult::Yes;
    });
    const FileHandler previousFile = setFileHandler([&](const FileRequest&) {
        asked.push_back(cursorNow());
        return QString();
    });
    const ModalHandler previousModal = setModalHandler([&](QDialog*) {
        asked.push_back(cursorNow());
        return int(QDialog::Rejected);
    });
    {
        const BusyCursor busy;
        EXPECT_EQ(cursorNow(), Qt::WaitCursor);
        {
            const BusyCursor inner;   // work within work
            ShowQuestionBox(QStringLiteral("继续？"));
            AskSaveFileName(QStringLiteral("导出"), QString(), QString());
            QDialog dlg;
            execModal(&dlg);
            EXPECT_EQ(cursorNow(), Qt::WaitCursor);
        }
        EXPECT_EQ(cursorNow(), Qt::WaitCursor);
    }
    // Asks for no override at all, since a leftover arrow override would look the same to
    // cursorNow().
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // One entry for each question, so this also proves that each handler ran exactly once.
    EXPECT_EQ(asked, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor, Qt::ArrowCursor}));
    // The handlers hold asked by reference and must be gone before it is.
    setMessageHandler(previousBox);
    setFileHandler(previousFile);
    setModalHandler(previousModal);

    // work that fails gives the cursor back as it leaves
    EXPECT_THROW(
        {
            const BusyCursor busy;
            throw std::runtime_error("disk full");
        },
        std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Busy, LongWorkShowsItsProgressAndOffersCancelOnlyWhereAllowed)
{
    QWidget form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    {
        // short work: no dialog
        WorkProgress quick(&form, QStringLiteral("打印 送货单"));
        // The usual delay still applies here, because the guard comes only after this block.
        EXPECT_TRUE(quick.step(1, 2));
        EXPECT_EQ(quick.dialog(), nullptr);
    }
    const busytest::ShowAtOnce atOnce;
    {
        WorkProgress printing(&form, QStringLiteral("打印 送货单"));
        printing.setPart(QStringLiteral("正在打印"), QStringLiteral("页"));
        EXPECT_TRUE(printing.step(1, 40));
        QProgressDialog* d = printing.dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->parentWidget(), &form);
        EXPECT_TRUE(d->isModal());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("打印 送货单"));
        EXPECT_EQ(d->labelText(), QStringLiteral("正在打印"));
        EXPECT_EQ(d->maximum(), 40);
        EXPECT_EQ(d->findChild<QPushButton*>(), nullptr);   // the pages already sent stay sent
        d->close();                                          // nor does the frame's button stop it
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(printing.step(40, 40));
        // QProgressDialog by default resets itself at its maximum and value() then gives -1; 40
        // shows that it did not.
        EXPECT_EQ(d->value(), 40);
    }
    // Looked up before events run, so a dialog left to deleteLater() would still be found.
    EXPECT_EQ(form.findChild<QProgressDialog*>(), nullptr);   // gone with the work
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &form);           // and the keyboard back with the form

    WorkProgress exporting(&form, QStringLiteral("导出 商品信息表"), WorkProgress::Cancel::Allowed);
    EXPECT_TRUE(exporting.step(10, 1000));
    ASSERT_NE(exporting.dialog(), nullptr);
    QPushButton* cancel = exporting.dialog()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    cancel->click();
    // The click shows in the next step's answer: false tells the work to stop.
    EXPECT_FALSE(exporting.step(11, 1000));
    EXPECT_TRUE(exporting.cancelled());
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the fixture needs one other than
// Busy.
class BusyDbTest : public testsupport::DbTest {};

TEST_F(BusyDbTest, WorkInsideATransactionShowsNoDialog)
{
    // With no delay, a missing dialog can only be due to the transaction, not to quick work.
    const busytest::ShowAtOnce atOnce;
    QWidget form;
    Transaction t(db());
    WorkProgress progress(&form, QStringLiteral("导入"), WorkProgress::Cancel::Allowed);
    // The open transaction outweighs Cancel::Allowed.
    EXPECT_FALSE(progress.cancellable());
    EXPECT_TRUE(progress.step(1, 10));
    EXPECT_EQ(progress.dialog(), nullptr);
}
