// The command keys of the forms: a command's key runs it wherever the focus is in its form,
// a text box's own editing key included, and every command of a tool bar gets a key.
#include "TestSupport.h"

#include "ui/BaseForm.h"
#include "ui/CommandKeys.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A text box that edits with Ctrl+E, as every text box does on X11 (the end of the line):
// asked before a key becomes a shortcut, it claims the key for itself.
class EndOfLineBox : public QLineEdit {
public:
    int endKeys = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride && isEndOfLine(static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (isEndOfLine(e)) {
            ++endKeys;
            end(false);
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

private:
    static bool isEndOfLine(const QKeyEvent* e) { return e->key() == Qt::Key_E && e->modifiers() == Qt::ControlModifier; }
};

class KeysForm : public BaseForm {
public:
    KeysForm()
    {
        setLogVisits(false);
        auto* v = new QVBoxLayout(this);
        bar = kit::named(new QToolBar, QStringLiteral("ToolBar1"));
        v->addWidget(bar);
        box = kit::named(new EndOfLineBox, QStringLiteral("Box"));
        box->setReadOnly(true);   // a document being viewed
        v->addWidget(box);
    }
    QAction* command(const QString& name, const QString& caption)
    {
        QAction* a = bar->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, name] { ran << name; });
        return a;
    }
    QToolBar* bar;
    EndOfLineBox* box;
    QStringList ran;
};

void pressAt(QWidget* w, const QKeySequence& key)
{
    w->setFocus();
    ASSERT_TRUE(w->hasFocus());
    QTest::keySequence(w, key);
}

} // namespace

// 修改 on Ctrl+E, as its tool tip says, while the focus is in a text box of the document: the
// command takes the key while it may run; while it is disabled or hidden the box keeps its key.
TEST(CommandKeys, ACommandsKeyRunsItWhereATextBoxKnowsTheSameKey)
{
    enum class Bound { Action, Button };
    enum class State { Live, Disabled, Hidden };
    const struct {
        Bound bound;
        State state;
    } cases[] = {
        {Bound::Action, State::Live},     {Bound::Action, State::Disabled}, {Bound::Action, State::Hidden},
        {Bound::Button, State::Live},     {Bound::Button, State::Disabled}, {Bound::Button, State::Hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.bound) * 10 + int(c.state));
        KeysForm f;
        int edits = 0;
        QWidget* control = nullptr;
        if (c.bound == Bound::Action) {
            QAction* a = f.command(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
            keys::bind(a, keys::of(keys::Command::Edit), &f);
            QObject::connect(a, &QAction::triggered, [&edits] { ++edits; });
            if (c.state == State::Disabled) a->setEnabled(false);
            if (c.state == State::Hidden) a->setVisible(false);
            EXPECT_EQ(a->toolTip(), QStringLiteral("修改 (Ctrl+E)"));
        } else {
            auto* b = kit::button(QStringLiteral("BtnEdit"), QStringLiteral("修改"), &f);
            f.layout()->addWidget(b);
            keys::bind(b, keys::of(keys::Command::Edit), &f);
            QObject::connect(b, &QPushButton::clicked, [&edits] { ++edits; });
            control = b;
        }
        f.show();
        QApplication::setActiveWindow(&f);
        if (control && c.state == State::Disabled) control->setEnabled(false);
        if (control && c.state == State::Hidden) control->hide();
        pressAt(f.box, QKeySequence(Qt::CTRL | Qt::Key_E));
        const bool live = c.state == State::Live;
        EXPECT_EQ(edits, live ? 1 : 0);
        EXPECT_EQ(f.box->endKeys, live ? 0 : 1);
    }
}

// Every command of a form's tool bars has a key once the form shows: the program's own key
// for its caption where there is one, else Alt and a digit in the bar's order; a command with
// a key keeps it; a drop-down's key opens its menu. Each key runs its command, and its tool tip
// shows it after the hint its form gave it, or after its caption.
TEST(CommandKeys, EveryCommandOfAToolBarGetsAKeyThatRunsIt)
{
    KeysForm f;
    f.command(QStringLiteral("BtnCustomer"), QStringLiteral("客户信息"));
    f.command(QStringLiteral("BtnAdd"), QStringLiteral("新增"))->setToolTip(QStringLiteral("增加枚举值"));   // its form's hint
    f.command(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"));
    QAction* own = f.command(QStringLiteral("BtnClear"), QStringLiteral("清除"));
    own->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
    auto* menu = new QMenu(&f);
    QAction* tickAll = menu->addAction(QStringLiteral("全选"));
    QAction* more = f.command(QStringLiteral("BtnTick"), QStringLiteral("选择"));
    more->setMenu(menu);
    QAction* columns = f.command(QStringLiteral("BtnColumnsMenu"), QStringLiteral("列设置"));
    columns->setMenu(new QMenu(&f));
    f.command(QStringLiteral("BtnClose"), QStringLiteral("退出"));
    f.show();
    QApplication::setActiveWindow(&f);

    const std::pair<const char*, const char*> shown[] = {
        {"BtnCustomer", "客户信息 (Alt+1)"}, {"BtnAdd", "增加枚举值 (Ctrl+N)"},  {"BtnTequan", "特权打印 (Alt+2)"},
        {"BtnClear", "清除 (Alt+A)"},        {"BtnTick", "选择 (Alt+3)"},      {"BtnColumnsMenu", "列设置 (Ctrl+Shift+L)"},
        {"BtnClose", "退出 (Ctrl+Q)"},
    };
    for (const auto& [name, tip] : shown) {
        auto* a = f.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(tip)) << name;
    }
    for (const char* key : {"Alt+1", "Alt+2", "Ctrl+N", "Alt+A", "Ctrl+Q"}) pressAt(f.box, QKeySequence(QLatin1String(key)));
    EXPECT_EQ(f.ran, (QStringList{QStringLiteral("BtnCustomer"), QStringLiteral("BtnTequan"), QStringLiteral("BtnAdd"),
                                  QStringLiteral("BtnClear"), QStringLiteral("BtnClose")}));

    // the drop-down's key opens its menu under its button, and the menu takes the keys
    QPointer<QWidget> opened;
    QTimer::singleShot(0, [&opened, menu] {
        opened = QApplication::activePopupWidget();
        if (menu->isVisible()) menu->close();
    });
    bool chosen = false;
    QObject::connect(tickAll, &QAction::triggered, [&chosen] { chosen = true; });
    pressAt(f.box, QKeySequence(QStringLiteral("Alt+3")));
    EXPECT_EQ(opened, menu);
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(f.ran.contains(QStringLiteral("BtnTick")));
}
