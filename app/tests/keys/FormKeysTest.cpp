// Every form and dialog the command table opens, as the whole program registers them, walked
// offscreen with the keyboard's rules: a form opened as a tab has the focus inside it (so that
// its keys work at once, its 退出 key closing a list), and every multi-line box met on the way
// (in the form, in a dialog it opens, in the editor its "新增" opens) lets Tab and Shift+Tab
// leave; and no multi-line box of the program's sources is one that keeps Tab.
#include "NavFixture.h"

#include "ProgramAreas.h"
#include "ShellServices.h"
#include "Startup.h"
#include "lists/ListFormBase.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <iostream>

namespace {

// Where a widget is, for the messages: its window's class and its own name.
QString where(const QWidget* w)
{
    if (!w) return QStringLiteral("nothing");
    const QWidget* form = w->window();
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const BaseForm*>(p)) {
            form = p;
            break;
        }
    }
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(form->metaObject()->className()), w->objectName());
}

} // namespace

class FormKeysTest : public NavTest {
protected:
    // The multi-line boxes of a window: each leaves on Tab (the ones that show, by the key;
    // the ones on a page not shown, by their setting).
    void checkMultiLineBoxes(QWidget* window)
    {
        QList<QWidget*> boxes;
        for (QPlainTextEdit* p : window->findChildren<QPlainTextEdit*>()) boxes << p;
        for (QTextEdit* t : window->findChildren<QTextEdit*>()) boxes << t;
        for (QWidget* box : boxes) {
            const QString name = where(box);
            auto* plain = qobject_cast<QPlainTextEdit*>(box);
            auto* rich = qobject_cast<QTextEdit*>(box);
            const bool leaves = plain ? plain->tabChangesFocus() : rich->tabChangesFocus();
            EXPECT_TRUE(leaves) << name.toStdString() << " keeps Tab";
            if (!box->isVisible() || !box->isEnabled()) {
                seenBoxes << name;
                continue;
            }
            const QString before = plain ? plain->toPlainText() : rich->toPlainText();
            for (const bool forward : {true, false}) {
                box->setFocus(Qt::OtherFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), box)
                    << name.toStdString() << ": the focus stays on " << where(QApplication::focusWidget()).toStdString()
                    << " in the active window " << where(QApplication::activeWindow()).toStdString() << ", the box "
                    << (box->isVisible() ? "shows" : "hidden") << (box->isEnabled() ? "" : ", disabled");
                if (forward)
                    QTest::keyClick(box, Qt::Key_Tab);
                else
                    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_NE(QApplication::focusWidget(), box) << name.toStdString() << (forward ? " Tab" : " Shift+Tab");
            }
            ++tabbed;
            EXPECT_EQ(plain ? plain->toPlainText() : rich->toPlainText(), before) << name.toStdString();
            seenBoxes << name + QStringLiteral(" (Tab)");
        }
    }

    // A modal dialog of the walk: shown, its boxes checked, then sent away.
    int visitDialog(QDialog* d)
    {
        seenDialogs << QString::fromLatin1(d->metaObject()->className()) + QLatin1Char(' ') + d->objectName();
        QWidget* back = QApplication::activeWindow();
        d->show();
        QApplication::setActiveWindow(d);
        EXPECT_EQ(QApplication::activeWindow(), d) << where(d).toStdString();
        checkMultiLineBoxes(d);
        d->hide();
        QApplication::setActiveWindow(back);
        return QDialog::Rejected;
    }

    // The command of a list that opens its editor or a new document (新增, 添加), when it
    // has one that may run.
    static QAction* addCommand(const BaseForm* form)
    {
        if (!form) return nullptr;
        for (QAction* a : form->findChildren<QAction*>()) {
            const QString text = a->text().remove(QLatin1Char('&')).trimmed();
            if ((text == QStringLiteral("新增") || text == QStringLiteral("添加")) && a->isEnabled() && a->isVisible() && !a->menu())
                return a;
        }
        return nullptr;
    }

    // The forms open in the tab host besides the home page.
    QList<BaseForm*> openForms() const
    {
        QList<BaseForm*> out;
        QTabWidget* pages = MainTabHost()->pages();
        for (int i = 1; i < pages->count(); ++i) {
            auto* sheet = qobject_cast<TDockTabSheet*>(pages->widget(i));
            if (sheet && sheet->DockedForm && !sheet->DockedForm->isClosed()) out << sheet->DockedForm.data();
        }
        return out;
    }

    void closeAll()
    {
        for (BaseForm* f : openForms()) f->closeNow();
        MainTabHost()->CloseActiveTab();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QSet<QString> seenBoxes, seenDialogs;
    int tabbed = 0;
};

TEST_F(FormKeysTest, EveryFormOpensWithTheKeyboardAndNoMultiLineBoxKeepsTab)
{
    InstallShellServices();
    AddProgramAreas();
    RegisterAllAreas();
    loginAdmin();
    TFrmMain& w = showMain(false);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // questions are answered No, file dialogs cancelled, dialogs looked at and sent away, as
    // the operator who only looks around would
    const MessageHandler messagesBefore = setMessageHandler([](const MessageRequest& r) {
        if (r.buttons == MsgButtons::Ok) return MsgResult::Ok;
        return r.buttons == MsgButtons::OkCancel ? MsgResult::Cancel : MsgResult::No;
    });
    const FileHandler filesBefore = setFileHandler([](const FileRequest&) { return QString(); });
    const ModalHandler modalsBefore = setModalHandler([this](QDialog* d) { return visitDialog(d); });
    // a window that a form runs outside the seams would wait for ever: it is named and closed
    QStringList strays;
    QTimer stray;
    QObject::connect(&stray, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            strays << QString::fromLatin1(m->metaObject()->className()) + QLatin1Char(' ') + m->windowTitle();
            m->close();
        }
    });
    stray.start(200);

    int forms = 0, lists = 0, launchers = 0, added = 0;
    for (const nav::CommandDef& c : nav::MenuCommands()) {
        if (!nav::CommandAvailable(c) || !nav::CommandAllowed(c)) continue;
        const QString id = QString::fromLatin1(c.id);
        const QString caption = QString::fromUtf8(c.caption);
        SCOPED_TRACE((caption + QStringLiteral(" (") + id + QLatin1Char(')')).toStdString());
        if (c.kind == nav::CmdKind::Launcher) {
            ++launchers;
            nav::RunCommand(id);   // its dialogs come to visitDialog
            closeAll();
            continue;
        }
        if (c.kind != nav::CmdKind::Tab) continue;
        nav::RunCommand(id);
        QPointer<BaseForm> form = MainTabHost()->findOpenForm(QString::fromLatin1(c.target));
        if (!form || form->isClosed()) continue;   // it said why and went (配送审批 without approvals)
        ++forms;
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && form->isAncestorOf(focus))
            << c.target << " opens with the focus on " << (focus ? where(focus).toStdString() : std::string("nothing"));
        checkMultiLineBoxes(form);
        if (auto* list = qobject_cast<TListFormBase*>(form.data())) {
            ++lists;
            // its keys work at once: the key of its 退出 (Ctrl+Q on almost every list) closes it
            const QKeySequence close = list->BtnClose->shortcut();
            EXPECT_FALSE(close.isEmpty()) << c.target;
            QTest::keySequence(focus ? focus : form.data(), close);
            EXPECT_TRUE(!form || form->isClosed())
                << c.target << ": " << close.toString().toStdString() << " does not close the list";
        }
        closeAll();
        // the editor or the document its 新增 opens, when it has one: opened again for it
        nav::RunCommand(id);
        form = MainTabHost()->findOpenForm(QString::fromLatin1(c.target));
        if (QAction* add = addCommand(form); add) {
            ++added;
            add->trigger();   // a modal editor comes to visitDialog
            for (BaseForm* f : openForms())
                if (f != form) checkMultiLineBoxes(f);
        }
        closeAll();
    }
    stray.stop();
    setModalHandler(modalsBefore);
    setFileHandler(filesBefore);
    setMessageHandler(messagesBefore);

    std::cout << forms << " forms opened as tabs (" << lists << " lists, " << added << " with 新增), " << launchers
              << " dialogs by launcher, "
              << seenDialogs.size() << " kinds of dialog seen, " << seenBoxes.size() << " multi-line boxes, " << tabbed
              << " of them left by Tab and Shift+Tab\n";
    QStringList boxes(seenBoxes.cbegin(), seenBoxes.cend());
    boxes.sort();
    for (const QString& b : boxes) std::cout << "  " << b.toStdString() << "\n";
    std::cout.flush();
    EXPECT_TRUE(strays.isEmpty()) << strays.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(lists, 0);
    EXPECT_GT(tabbed, 0);
}

// The walk reaches the dialogs that open on an empty database; an editor behind a tree or a
// chosen row it does not. Every multi-line box the program builds is therefore the platform's
// MemoEdit, which lets Tab go: a text box of the toolkit made anywhere else would keep Tab.
TEST(FormKeysSources, EveryMultiLineBoxIsTheOneThatLetsTabGo)
{
    const QDir root(QStringLiteral(BRIXEL_SOURCE_DIR));
    const QRegularExpression made(QStringLiteral(
        R"(\bnew\s+Q(?:PlainText|Text)Edit\b|\bQ(?:PlainText|Text)Edit\s+\w+\s*[({;]|<\s*Q(?:PlainText|Text)Edit\s*>\s*\(|public\s+Q(?:PlainText|Text)Edit\b)"));
    QStringList found;
    int files = 0;
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        if (path.startsWith(QLatin1String("build")) || path.startsWith(QLatin1Char('.')) || path.contains(QLatin1String("/tests/"))
            || path.contains(QLatin1String("/testing/")) || path.startsWith(QLatin1String("platform/ui/MemoEdit.")))
            continue;
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            if (made.match(lines[i]).hasMatch()) found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
    }
    EXPECT_GT(files, 500);   // the program's sources were read
    EXPECT_TRUE(found.isEmpty()) << "multi-line boxes that are not MemoEdit:\n" << found.join(QLatin1Char('\n')).toStdString();
}
