// Every form and dialog the command table opens, as the whole program registers them, walked
// offscreen with the keyboard's rules: a form opened as a tab has the focus inside it (so that
// its keys work at once) and Ctrl+Q closes it; every command a form or dialog offers is within
// reach of a key (its own, shown in its tool tip, or a Tab stop); a dialog opens on its first
// field in reading order and Tab runs from top to bottom; and every multi-line box met on the
// way (in the form, in a dialog it opens, in the editor its "新增" opens) and every table lets
// Tab and Shift+Tab leave; and no multi-line box of the program's sources is one that keeps
// Tab.
#include "FormWalk.h"

#include "FrmPlmsg.h"
#include "ProgramAreas.h"
#include "ShellServices.h"
#include "Startup.h"
#include "db/DataSet.h"
#include "lists/ListFormBase.h"
#include "nav/Commands.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <iostream>

namespace {

bool isPushed(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w);
}

// A field: where the operator types, ticks, chooses or reads rows; not a button, nor the tabs
// of pages.
bool isField(const QWidget* w) { return !isPushed(w) && !qobject_cast<const QTabBar*>(w); }

// A box that only shows what it holds (a number the program gives).
bool isReadOnlyBox(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->isReadOnly();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->isReadOnly();
    return false;
}

// The controls of a window that Tab stops at now.
QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window) && !w->focusProxy()
            && !w->isWindow() && w->window() == window)
            out << w;
    return out;
}

// Whether the focus on `focus` is on the control w (an editable combo's text box is the combo).
bool focusIsOn(const QWidget* focus, const QWidget* w)
{
    return focus && (focus == w || w->isAncestorOf(focus) || focus->focusProxy() == w);
}

// Where w stands in its window.
QRect placeOf(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

constexpr int kSlack = 4;   // boxes of one line may touch the line above or beside

bool onOneLine(const QRect& a, const QRect& b) { return a.bottom() >= b.top() + kSlack && b.bottom() >= a.top() + kSlack; }

// Whether Tab from one control to the next goes back against reading order: up the page (not
// up into a column or pane that begins right of it), or left along a line.
bool goesBack(const QWidget* from, const QWidget* to)
{
    const QRect a = placeOf(from), b = placeOf(to);
    if (onOneLine(a, b)) return b.right() <= a.left() + kSlack;
    if (b.bottom() < a.top() + kSlack) return b.left() < a.right() - kSlack;
    return false;
}

// The control a reader meets first: the topmost, or on its line the one most to the left.
QWidget* topLeft(const QList<QWidget*>& ws)
{
    QWidget* best = nullptr;
    for (QWidget* w : ws)
        if (!best || placeOf(w).top() < placeOf(best).top()) best = w;
    for (QWidget* w : ws)
        if (onOneLine(placeOf(w), placeOf(best)) && placeOf(w).left() < placeOf(best).left()) best = w;
    return best;
}

// The "…" beside a box: it belongs to the box, which takes typed text (and a double click),
// and it is not one of the form's commands.
bool isFieldHelper(const QAbstractButton* b)
{
    if (!qobject_cast<const QToolButton*>(b) || b->focusPolicy() != Qt::NoFocus || !b->parentWidget()) return false;
    for (const QObject* sibling : b->parentWidget()->children())
        if (qobject_cast<const QLineEdit*>(sibling) || qobject_cast<const QComboBox*>(sibling)
            || qobject_cast<const QAbstractSpinBox*>(sibling) || qobject_cast<const QPlainTextEdit*>(sibling))
            return true;
    return false;
}

// A control's own part (a grid's corner, a box's arrows or its button, the scroll buttons of
// tabs).
bool isPartOfControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QToolBar*>(p) || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QLineEdit*>(p)
            || qobject_cast<const QComboBox*>(p) || qobject_cast<const QTabBar*>(p) || qobject_cast<const QCalendarWidget*>(p))
            return true;
    return false;
}

// The keys a tool tip shows: "特权打印 (Alt+1)", "退出 (Alt+K, Ctrl+Q)".
QStringList keysShown(const QString& tip)
{
    static const QRegularExpression keys(QStringLiteral(R"(\(([^()]+)\)\s*$)"));
    const QRegularExpressionMatch m = keys.match(tip);
    return m.hasMatch() ? m.captured(1).split(QStringLiteral(", ")) : QStringList();
}

} // namespace

// The dialogs that open on a field of their own choosing, not on their first: the rights
// editor on the rights it denies; a complaint on its complainant (a complaint names a business
// number less often than not); a new other income or expense, application or claim on its
// name, its date being the day's.
const QHash<QString, QString> kOpensElsewhere = {
    {QStringLiteral("TfrmOperPower"), QStringLiteral("RightTree")},
    {QStringLiteral("TFrmKefuToushuEdit"), QStringLiteral("TsMan")},
    {QStringLiteral("TFrmFeiyongEdit"), QStringLiteral("SKtite")},
    {QStringLiteral("TFrmShouRuEdit"), QStringLiteral("SKtite")},
    {QStringLiteral("TFrmFyShenqingEdit"), QStringLiteral("SKtite")},
    {QStringLiteral("TFrmFyBaoxiaoEdit"), QStringLiteral("SKtite")},
};

class FormKeysTest : public FormWalkTest {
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

    // The tables of a window (its grids and the plain lists a form builds of its own): Tab and
    // Shift+Tab leave each (the ones that show, by the key, from inside; every one by its
    // setting, since a table without rows lets Tab go whatever its setting).
    void checkTables(QWidget* window)
    {
        QPointer<QWidget> focusBefore = QApplication::focusWidget();
        // a table that is the form's one Tab stop has nowhere to let Tab go
        QList<QWidget*> stops;
        for (QWidget* w : window->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisible() && !w->focusProxy()) stops << w;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if ((view->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || isPartOfControl(view, window)) continue;
            if (qobject_cast<QComboBox*>(view->parentWidget())) continue;   // a combo's own list
            const QString name = where(view);
            EXPECT_FALSE(view->tabKeyNavigation()) << name.toStdString() << " keeps Tab";
            if (!view->isVisible() || !view->isEnabled()
                || std::none_of(stops.begin(), stops.end(), [view](QWidget* w) { return w != view && !view->isAncestorOf(w); })) {
                seenTables << name;
                continue;
            }
            for (const bool forward : {true, false}) {
                view->setFocus(Qt::OtherFocusReason);
                if (QApplication::focusWidget() != view) break;   // a window not active: its setting said it
                if (view->model() && view->model()->rowCount() > 0 && !view->currentIndex().isValid())
                    view->setCurrentIndex(view->model()->index(0, 0));
                if (forward)
                    QTest::keyClick(view, Qt::Key_Tab);
                else
                    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_NE(QApplication::focusWidget(), view) << name.toStdString() << (forward ? " Tab" : " Shift+Tab");
            }
            seenTables << name + QStringLiteral(" (Tab)");
        }
        if (focusBefore) focusBefore->setFocus(Qt::OtherFocusReason);
    }

    // Every command a window offers can be reached by a key: each command of its tool bars
    // has one, which its tool tip shows and which no other action of the window holds (a key
    // two actions hold runs neither); a button has one, or Tab stops at it.
    void checkCommandKeys(QWidget* window, const QString& name)
    {
        QList<QAction*> actions = window->findChildren<QAction*>();
        actions << window->actions();
        auto holders = [&actions](const QString& key) {
            QSet<QAction*> out;
            for (QAction* a : actions)
                if (a->shortcutContext() != Qt::WidgetShortcut && a->shortcuts().contains(QKeySequence(key, QKeySequence::PortableText)))
                    out << a;
            return out.size();
        };
        auto reached = [&](const QString& tip, const QString& what) {
            const QStringList shown = keysShown(tip);
            EXPECT_FALSE(shown.isEmpty()) << name.toStdString() << ": " << what.toStdString() << " has no key";
            for (const QString& key : shown) {
                if (key == QStringLiteral("Esc") || key == QStringLiteral("Enter")) continue;   // the window's own keys
                EXPECT_EQ(holders(key), 1) << name.toStdString() << ": the key " << key.toStdString() << " of "
                                           << what.toStdString() << " is held by " << holders(key) << " actions";
            }
        };
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            if (!bar->isVisibleTo(window) || bar->window() != window->window()) continue;
            for (QAction* a : bar->actions())
                if (!a->isSeparator() && a->isVisible() && !qobject_cast<QWidgetAction*>(a))
                    reached(a->toolTip(), QStringLiteral("the command %1 (%2)").arg(a->text(), a->objectName()));
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!isPushed(b) || !b->isVisibleTo(window) || b->window() != window->window() || isPartOfControl(b, window)
                || isFieldHelper(b) || (b->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                continue;
            reached(b->toolTip(), QStringLiteral("the button %1 (%2)").arg(b->text(), b->objectName()));
        }
    }

    // Tab runs down a dialog in reading order (along a line, then on to the next, or on into a
    // column that begins beside), coming round to its top only after the last control; and
    // the dialog opens on the first field of that order that takes typing (else on its first
    // field).
    void checkDialogFocus(QDialog* d)
    {
        const QList<QWidget*> stops = tabStops(d);
        if (std::none_of(stops.begin(), stops.end(), isField)) return;   // buttons only
        const QString name = where(d);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && d->isAncestorOf(focus)) << name.toStdString() << " opens on " << where(focus).toStdString();
        QWidget* top = topLeft(stops);
        QList<QWidget*> walked{focus};
        bool cameRound = false;
        for (int i = 0; i <= stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            if (!next || next == walked.last() || walked.contains(next) || !d->isAncestorOf(next)) break;
            if (goesBack(walked.last(), next)) {
                if (focusIsOn(next, top) && !cameRound)
                    cameRound = true;   // after the last control, round to the top
                else
                    ADD_FAILURE() << name.toStdString() << ": Tab goes back from " << where(walked.last()).toStdString()
                                  << " to " << where(next).toStdString();
            }
            walked << next;
        }
        // the order from the top, and its first field
        const auto at = std::find_if(walked.begin(), walked.end(), [top](QWidget* w) { return focusIsOn(w, top); });
        if (at != walked.end()) std::rotate(walked.begin(), at, walked.end());
        QWidget* first = nullptr;
        for (QWidget* w : walked) {
            if (!isField(w)) continue;
            if (!first) first = w;
            if (!isReadOnlyBox(w)) {
                first = w;
                break;
            }
        }
        const QString chosen = kOpensElsewhere.value(where(first).section(QLatin1Char(' '), 0, 0));
        if (!chosen.isEmpty()) first = d->findChild<QWidget*>(chosen);
        EXPECT_TRUE(focusIsOn(focus, first)) << name.toStdString() << " opens on " << where(focus).toStdString()
                                             << ", not on its first field " << where(first).toStdString();
    }

    // A modal dialog of the walk: shown, its keys and boxes checked, then sent away.
    int visitDialog(QDialog* d)
    {
        seenDialogs << QString::fromLatin1(d->metaObject()->className()) + QLatin1Char(' ') + d->objectName();
        return lookAtDialog(d, [this](QDialog* shown) {
            EXPECT_EQ(QApplication::activeWindow(), shown) << where(shown).toStdString();
            checkCommandKeys(shown, where(shown));
            checkDialogFocus(shown);
            checkMultiLineBoxes(shown);
            checkTables(shown);
        });
    }

    QSet<QString> seenBoxes, seenDialogs, seenTables;
    int tabbed = 0;
};

TEST_F(FormKeysTest, EveryFormOpensWithTheKeyboardAndNoMultiLineBoxOrTableKeepsTab)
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
    WalkSeams seams([this](QDialog* d) { return visitDialog(d); });
    StrayModals strays;

    int lists = 0, added = 0;
    const Walked walked = walkCommands([&](const nav::CommandDef& c, BaseForm* opened) {
        const QString id = QString::fromLatin1(c.id);
        QPointer<BaseForm> form(opened);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && form->isAncestorOf(focus))
            << c.target << " opens with the focus on " << (focus ? where(focus).toStdString() : std::string("nothing"));
        checkCommandKeys(form, QString::fromLatin1(c.target));
        checkMultiLineBoxes(form);
        checkTables(form);
        if (qobject_cast<TListFormBase*>(form.data())) ++lists;
        // its keys work at once: Ctrl+Q closes every tab
        QTest::keySequence(focus && form->isAncestorOf(focus) ? focus : form.data(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        EXPECT_TRUE(!form || form->isClosed()) << c.target << ": Ctrl+Q does not close the tab";
        closeAll();
        // the editor or the document its 新增 opens, when it has one: opened again for it
        nav::RunCommand(id);
        form = MainTabHost()->findOpenForm(QString::fromLatin1(c.target));
        if (QAction* add = addCommand(form); add) {
            ++added;
            add->trigger();   // a modal editor comes to visitDialog
            for (BaseForm* f : openForms())
                if (f != form) {
                    checkMultiLineBoxes(f);
                    checkTables(f);
                }
        }
    });
    const int forms = walked.tabs, launchers = walked.launchers;

    std::cout << forms << " forms opened as tabs (" << lists << " lists, " << added << " with 新增), " << launchers
              << " dialogs by launcher, "
              << seenDialogs.size() << " kinds of dialog seen, " << seenBoxes.size() << " multi-line boxes, " << tabbed
              << " of them left by Tab and Shift+Tab, " << seenTables.size() << " tables\n";
    QStringList boxes(seenBoxes.cbegin(), seenBoxes.cend());
    boxes.sort();
    for (const QString& b : boxes) std::cout << "  " << b.toStdString() << "\n";
    std::cout.flush();
    EXPECT_TRUE(strays.names.isEmpty()) << strays.names.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(lists, 0);
    EXPECT_GT(tabbed, 0);
}

// The sending dialog opens from a list's rows, which the walk over an empty database does not
// have: its list of recipients lets Tab and Shift+Tab go on, with rows in it, and Space still
// ticks the row.
TEST_F(FormKeysTest, TheRecipientsOfAMessageLetTabGo)
{
    loginAdmin();
    DataSet rows;
    rows.createFields({FieldDef::of(QStringLiteral("CustomName"), FieldType::String, 50),
                       FieldDef::of(QStringLiteral("CustomTel"), FieldType::String, 50),
                       FieldDef::of(QStringLiteral("msgflag"), FieldType::Integer)});
    rows.setEditable(true);
    rows.appendRow({QStringLiteral("城东工地"), QStringLiteral("13800000001"), 0});
    rows.appendRow({QStringLiteral("城西工地"), QStringLiteral("13800000002"), 0});
    TFrmPlmsg f;
    f.setRecipients(&rows, 6, QString());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const bool forward : {true, false}) {
        f.DBGrid1->setFocus(Qt::OtherFocusReason);
        f.DBGrid1->setCurrentCell(1, 0);
        if (forward)
            QTest::keyClick(f.DBGrid1, Qt::Key_Tab);
        else
            QTest::keyClick(f.DBGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), f.DBGrid1) << (forward ? "Tab" : "Shift+Tab");
    }
    f.DBGrid1->setFocus(Qt::OtherFocusReason);
    f.DBGrid1->setCurrentCell(1, 0);
    QTest::keyClick(f.DBGrid1, Qt::Key_Space);
    EXPECT_TRUE(f.isTicked(1));
    EXPECT_EQ(rows.value(1, QStringLiteral("msgflag")).toInt(), 1);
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
