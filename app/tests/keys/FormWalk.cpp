/*
 * Drives the application's own windows from a test. walkCommands runs the commands of the menu
 * table, hands each form that stays open to a callback and clears the tab host before the next
 * one. A WalkSeams alive around the walk answers the messages, file choices and modal dialogs met
 * on the way, and lookAtDialog is what its dialog callback can use to show a dialog and reject it.
 * StrayModals catches modal windows that take another road. Commands are found by their Chinese
 * captions, so a renamed button changes what the helpers find.
 */
#include "FormWalk.h"

#include "nav/Commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

QString where(const QWidget* w)
{
    if (!w) return QStringLiteral("nothing");
    const QWidget* form = w->window();
    // The search starts at the widget itself, so a BaseForm passed in names itself; the nearest
    // form wins over the outer window that hosts it.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const BaseForm*>(p)) {
            form = p;
            break;
        }
    }
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(form->metaObject()->className()), w->objectName());
}

QString labelOf(const QWidget* box)
{
    for (const QLabel* l : box->window()->findChildren<QLabel*>()) {
        if (l->buddy() != box) continue;
        QString c;
        // Drops blanks and mnemonic marks, then trailing colons, plain or full-width: "客 户(&K)："
        // gives "客户(K)".
        for (const QChar ch : l->text())
            if (!ch.isSpace() && ch != QLatin1Char('&')) c += ch;
        while (c.endsWith(QLatin1Char(':')) || c.endsWith(QChar(0xFF1A))) c.chop(1);
        return c;
    }
    return box->accessibleName().remove(QLatin1Char(' '));
}

void type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        // keyClick takes a plain char, so only codes below 128 go through it; any other character
        // is committed alone in its own input method event.
        if (c.unicode() < 128) {
            QTest::keyClick(box, char(c.unicode()));
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(box, &commit);
    }
}

bool open(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

WalkSeams::WalkSeams(std::function<int(QDialog*)> visitDialog, std::function<void(const QString&)> heard)
{
    // The setter returns the handler it replaces, which the destructor puts back. A missing
    // listener is allowed, hence the test before heard is called.
    messages_ = setMessageHandler([heard = std::move(heard)](const MessageRequest& r) {
        if (heard) heard(r.text);
        if (r.buttons == MsgButtons::Ok) return MsgResult::Ok;
        return r.buttons == MsgButtons::OkCancel ? MsgResult::Cancel : MsgResult::No;
    });
    files_ = setFileHandler([](const FileRequest&) { return QString(); });
    modals_ = setModalHandler(std::move(visitDialog));
}

WalkSeams::~WalkSeams()
{
    setModalHandler(modals_);
    setFileHandler(files_);
    setMessageHandler(messages_);
}

StrayModals::StrayModals()
{
    // A modal window blocks its caller in a nested event loop, yet timers still fire there. The
    // name is taken before close, and one window goes per tick, so stacked ones unwind from the
    // top.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            names << QString::fromLatin1(m->metaObject()->className()) + QLatin1Char(' ') + m->windowTitle();
            m->close();
        }
    });
    timer_.start(200);
}

FormWalkTest::Walked FormWalkTest::walkCommands(const std::function<void(const nav::CommandDef&, BaseForm*)>& visitTab)
{
    Walked walked;
    for (const nav::CommandDef& c : nav::MenuCommands()) {
        if (!nav::CommandAvailable(c) || !nav::CommandAllowed(c)) continue;
        const QString id = QString::fromLatin1(c.id);
        SCOPED_TRACE((QString::fromUtf8(c.caption) + QStringLiteral(" (") + id + QLatin1Char(')')).toStdString());
        if (c.kind == nav::CmdKind::Launcher) {
            ++walked.launchers;
            nav::RunCommand(id);
            closeAll();
            continue;
        }
        if (c.kind != nav::CmdKind::Tab) continue;
        nav::RunCommand(id);
        // The guarded pointer goes null if the form is deleted; such a form, or one already
        // closed, is not counted or visited.
        const QPointer<BaseForm> form = MainTabHost()->findOpenForm(QString::fromLatin1(c.target));
        if (!form || form->isClosed()) continue;
        ++walked.tabs;
        visitTab(c, form);
        closeAll();
    }
    return walked;
}

int FormWalkTest::lookAtDialog(QDialog* d, const std::function<void(QDialog*)>& look)
{
    QWidget* back = QApplication::activeWindow();
    d->show();
    QApplication::setActiveWindow(d);
    // The look may delete the dialog, so it is hidden only if it still exists.
    const QPointer<QDialog> alive(d);
    look(d);
    if (alive) d->hide();
    QApplication::setActiveWindow(back);
    return QDialog::Rejected;
}

QAction* FormWalkTest::addCommand(const BaseForm* form)
{
    if (!form) return nullptr;
    for (QAction* a : form->findChildren<QAction*>()) {
        const QString text = a->text().remove(QLatin1Char('&')).trimmed();
        if ((text == QStringLiteral("新增") || text == QStringLiteral("添加")) && a->isEnabled() && a->isVisible() && !a->menu())
            return a;
    }
    return nullptr;
}

QObject* FormWalkTest::command(QWidget* form, const std::function<bool(const QString&)>& is)
{
    for (QAction* a : form->findChildren<QAction*>())
        if (a->isEnabled() && a->isVisible() && !a->menu() && is(a->text().remove(QLatin1Char('&')).trimmed())) return a;
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (open(b) && is(b->text().remove(QLatin1Char('&')).trimmed())) return b;
    return nullptr;
}

QObject* FormWalkTest::saveCommand(QWidget* form)
{
    // Three passes from strict to loose: "保存" wins over "完工保存", and a confirm button serves only
    // when neither pass finds a save.
    if (QObject* c = command(form, [](const QString& t) { return t == QStringLiteral("保存"); })) return c;
    if (QObject* c = command(form, [](const QString& t) {
            return t.contains(QStringLiteral("保存")) && !t.contains(QStringLiteral("打印")) && !t.contains(QStringLiteral("设置"));
        }))
        return c;
    return command(form, [](const QString& t) { return t == QStringLiteral("确认") || t == QStringLiteral("确定"); });
}

void FormWalkTest::run(QObject* command)
{
    if (auto* a = qobject_cast<QAction*>(command)) a->trigger();
    else if (auto* b = qobject_cast<QAbstractButton*>(command)) b->click();
}

QList<BaseForm*> FormWalkTest::openForms() const
{
    QList<BaseForm*> out;
    QTabWidget* pages = MainTabHost()->pages();
    // Page 0 is the home page and is skipped.
    for (int i = 1; i < pages->count(); ++i) {
        auto* sheet = qobject_cast<TDockTabSheet*>(pages->widget(i));
        if (sheet && sheet->DockedForm && !sheet->DockedForm->isClosed()) out << sheet->DockedForm.data();
    }
    return out;
}

void FormWalkTest::closeAll()
{
    for (BaseForm* f : openForms()) f->closeNow();
    MainTabHost()->CloseActiveTab();
    // Deferred deletions wait for an event loop; delivering them here destroys the closed forms
    // before the next command runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
