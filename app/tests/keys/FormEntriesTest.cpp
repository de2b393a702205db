// The pickers and the text boxes of every form and dialog the command table opens, as the
// whole program registers them (and of what their "新增" opens), typed into as careless clerks
// type:
// - a picker (department, partner, person, type) holding text that names none of its items is
//   refused by the step it narrows, naming the box with the focus on it: only an empty picker
//   means "every", so a query, a report or a clearing never widens to every row for a typo;
// - a text longer than any column, typed into every text box of an editor, is either not
//   taken beyond the box's column or refused naming a box: the save never fails with a
//   message that names no box, the server's "value too long" unseen.
#include "FormWalk.h"

#include "ProgramAreas.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "Startup.h"
#include "lists/ListFormBase.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MemoEdit.h"
#include "ui/MoneyEdit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <iostream>

namespace {

// A combo whose items carry ids or codes (a picker over master data, also while its list is
// still empty); a combo of free text with suggestions (a title, a summary) is none.
bool isPicker(const QComboBox* c)
{
    for (int i = 0; i < c->count(); ++i) {
        const int type = c->itemData(i, idcombo::DataRole).typeId();
        if (type == QMetaType::Int || type == QMetaType::QString) return true;
    }
    return c->count() == 0 && qobject_cast<const IdComboBox*>(c);
}

// What the check of a staff picker says of a name or code of nobody (a code it resolves into
// the person's name), before any step runs; the focus on the picker names it.
const QString kNobody = QStringLiteral("此人员不存在!");

// Longer than any column of the database (varchar(2000) the longest).
const QString kLongText = QString(2100, QChar(0x957F));   // 长

} // namespace

class FormEntriesTest : public FormWalkTest {
protected:
    void startProgram()
    {
        InstallShellServices();
        AddProgramAreas();
        RegisterAllAreas();
        loginAdmin();
        TFrmMain& w = showMain(false);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Walks every form and dialog of the command table, and what their 新增 opens, with look.
    void walkAll(const std::function<void(QWidget*)>& look)
    {
        WalkSeams seams(
            [&look](QDialog* d) {
                return lookAtDialog(d, [&look](QDialog* shown) {
                    QWidget* form = shown;
                    if (BaseForm* f = shown->findChild<BaseForm*>()) form = f;
                    look(form);
                });
            },
            [this](const QString& text) { said << text; });
        StrayModals strays;
        walkCommands([this, &look](const nav::CommandDef&, BaseForm* opened) {
            QPointer<BaseForm> form(opened);
            look(form);
            if (form && !form->isClosed()) {
                if (QAction* add = addCommand(form); add) {
                    add->trigger();   // a modal editor comes to the dialog seam; a document starts anew
                    for (BaseForm* f : openForms())
                        if (f != form) look(f);
                }
            }
        });
        EXPECT_TRUE(strays.names.isEmpty()) << strays.names.join(QStringLiteral("; ")).toStdString();
    }

    // The command that runs a step the pickers narrow: a list's or a report's query (its pickers
    // filter it), a clearing. A document's or an editor's "查询" finds the record to show, and its
    // pickers are what it saves.
    static QObject* narrowedStep(QWidget* form)
    {
        if (qobject_cast<TListFormBase*>(form))
            return command(form, [](const QString& t) {
                return t == QStringLiteral("查询") || t == QStringLiteral("刷新") || t == QStringLiteral("统计");
            });
        return command(form, [](const QString& t) { return t == QStringLiteral("清理"); });
    }

    // Types text that names nothing into every picker of the form, one at a time, and runs the
    // step the pickers narrow.
    void typeIntoPickers(QWidget* formWidget)
    {
        QPointer<QWidget> form(formWidget);
        QObject* step = narrowedStep(form);
        if (!step) return;
        QList<QPointer<QComboBox>> pickers;
        for (QComboBox* c : form->findChildren<QComboBox*>())
            if (open(c) && c->isEditable() && c->lineEdit() && isPicker(c)) pickers << c;
        if (pickers.isEmpty()) return;
        walked << QString::fromLatin1(form->metaObject()->className());
        for (const QPointer<QComboBox>& c : pickers) {
            if (!form || !c || !open(c)) break;
            const QString caption = labelOf(c);
            const QString typed = QStringLiteral("无此项") + caption + QStringLiteral("X");
            SCOPED_TRACE((where(c) + QStringLiteral(" ← ") + typed).toStdString());
            const int index = c->currentIndex();
            const QString before = c->currentText();
            c->setFocus(Qt::OtherFocusReason);
            c->lineEdit()->clear();
            type(c->lineEdit(), typed);
            ASSERT_EQ(c->currentText(), typed);
            said.clear();
            run(step);
            ++steps;
            if (!form || !c) {
                ADD_FAILURE() << "the form closed";
                return;
            }
            const QString first = said.isEmpty() ? QString() : said.first();
            const bool staffRefused = first == kNobody;
            EXPECT_TRUE(staffRefused || (!caption.isEmpty() && first.contains(caption) && first.contains(typed)))
                << "caption \"" << caption.toStdString() << "\", said: " << said.join(QStringLiteral(" / ")).toStdString();
            EXPECT_TRUE(QApplication::focusWidget() == c || QApplication::focusWidget() == c->lineEdit())
                << "the focus is on " << where(QApplication::focusWidget()).toStdString();
            c->setCurrentIndex(index);
            c->setEditText(before);
        }
    }

    // The boxes of a form the operator types text into that a save may write.
    static QList<QPointer<QWidget>> textBoxes(QWidget* form)
    {
        QList<QPointer<QWidget>> out;
        for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
            if (!open(e) || e->isReadOnly() || qobject_cast<MoneyEdit*>(e) || qobject_cast<CodeLookupEdit*>(e)
                || qobject_cast<DateBox*>(e) || !e->inputMask().isEmpty() || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                continue;
            if (auto* c = qobject_cast<QComboBox*>(e->parentWidget()); c && isPicker(c)) continue;
            out << e;
        }
        for (MemoEdit* m : form->findChildren<MemoEdit*>())
            if (open(m) && !m->isReadOnly()) out << m;
        return out;
    }

    static int lengthOf(const QWidget* box)
    {
        if (const auto* e = qobject_cast<const QLineEdit*>(box)) return int(e->text().size());
        return int(static_cast<const MemoEdit*>(box)->toPlainText().size());
    }

    // The caption of a box the sentence names, among the form's fields (the longest: "被投诉人",
    // not "投诉人"); empty when it names none of them.
    static QString boxNamedIn(QWidget* form, const QString& sentence)
    {
        QString named;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString c = labelOf(w);
            if (c.size() >= 2 && c.size() > named.size() && sentence.contains(c)) named = c;
        }
        return named;
    }

    // Types the long text into every text box of the form and saves; a refusal that names one
    // of them gives that box its own text back, and the form saves again.
    void typeLongTexts(QWidget* formWidget)
    {
        QPointer<QWidget> form(formWidget);
        QObject* save = saveCommand(form);
        if (!save) return;
        const QList<QPointer<QWidget>> boxes = textBoxes(form);
        if (boxes.isEmpty()) return;
        const QString name = QString::fromLatin1(form->metaObject()->className());
        walked << name;
        QHash<QWidget*, QString> before;
        for (const QPointer<QWidget>& b : boxes) {
            before.insert(b, qobject_cast<QLineEdit*>(b) ? static_cast<QLineEdit*>(b.data())->text()
                                                          : static_cast<MemoEdit*>(b.data())->toPlainText());
            if (auto* e = qobject_cast<QLineEdit*>(b)) e->clear();
            else static_cast<MemoEdit*>(b.data())->clear();
            b->setFocus(Qt::OtherFocusReason);
            QInputMethodEvent commit;   // a pasted or committed text, all at once
            commit.setCommitString(kLongText);
            QApplication::sendEvent(b, &commit);
        }
        QHash<QWidget*, int> named;
        for (int round = 0; round < 8 && form; ++round) {
            said.clear();
            run(save);
            ++steps;
            if (said.isEmpty() || !form) break;
            const QString first = said.first();
            const QString caption = boxNamedIn(form, first);
            const bool failed = first.contains(QStringLiteral("失败")) || first.contains(QStringLiteral("出错"))
                || first.contains(QStringLiteral("错误"));
            if (caption.isEmpty()) {
                if (failed) {
                    QStringList unbounded;
                    for (const QPointer<QWidget>& b : boxes)
                        if (b && lengthOf(b) == kLongText.size()) unbounded << where(b);
                    ADD_FAILURE() << name.toStdString() << ": said \"" << said.join(QStringLiteral(" / ")).toStdString()
                                  << "\" for texts its boxes took; boxes that took them whole: "
                                  << unbounded.join(QStringLiteral(", ")).toStdString();
                }
                break;
            }
            // refused by name: the box is put right as a clerk would (a text given back, then a
            // short one; a date, a figure, the first item chosen), and the save tried again, so
            // that every text box is met by the save
            if (!putRight(form, caption, before, named)) break;
        }
        if (!form) return;
        for (const QPointer<QWidget>& b : boxes) {
            if (!b) continue;
            if (auto* e = qobject_cast<QLineEdit*>(b)) e->setText(before.value(b));
            else static_cast<MemoEdit*>(b.data())->setPlainText(before.value(b));
        }
    }

    // Puts right the fields the caption names; false when there is none it can put right.
    static bool putRight(QWidget* form, const QString& caption, const QHash<QWidget*, QString>& before, QHash<QWidget*, int>& named)
    {
        bool changed = false;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!open(w) || labelOf(w) != caption) continue;
            const int times = named[w]++;
            if (times >= 2) continue;
            if (auto* d = qobject_cast<DateEdit*>(w)) {
                d->setValue(QDateTime::currentDateTime());
            } else if (auto* d = qobject_cast<DateTimeEdit*>(w)) {
                d->setValue(QDateTime::currentDateTime());
            } else if (auto* m = qobject_cast<MoneyEdit*>(w)) {
                m->setText(QStringLiteral("1"));
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                e->setText(times == 0 ? before.value(w) : QStringLiteral("1"));
            } else if (auto* memo = qobject_cast<MemoEdit*>(w)) {
                memo->setPlainText(times == 0 ? before.value(w) : QStringLiteral("1"));
            } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->count() > 0) {
                c->setCurrentIndex(std::min(times + (c->itemText(0).trimmed().isEmpty() ? 1 : 0), c->count() - 1));
            } else {
                continue;
            }
            changed = true;
        }
        return changed;
    }

    void report(const char* what)
    {
        QStringList done(walked.cbegin(), walked.cend());
        done.sort();
        std::cout << walked.size() << " forms " << what << ", " << steps << " steps run: " << done.join(QStringLiteral(", ")).toStdString()
                  << "\n";
    }

    QStringList said;
    QSet<QString> walked;
    int steps = 0;
};

TEST_F(FormEntriesTest, NoPickerReadsTextThatNamesNothingAsEvery)
{
    startProgram();
    walkAll([this](QWidget* form) { typeIntoPickers(form); });
    report("with pickers walked");
    EXPECT_FALSE(walked.isEmpty());
}

TEST_F(FormEntriesTest, NoTextBoxTakesMoreThanItsColumnKeeps)
{
    // a person of every role in the operator's department, a warehouse, a customer, a
    // supplier and goods: what the editors ask for before they save their texts
    const QVariant depart = scalar(QStringLiteral("SELECT min(DepartID) FROM Department"));
    seed::staff(db(), {.code = QStringLiteral("S01"), .name = QStringLiteral("业务小李"), .roles = 127, .depart = depart});
    seed::warehouse(db(), {.code = QStringLiteral("W01"), .name = QStringLiteral("成品库"), .kind = 2});
    seed::partner(db(), {.code = QStringLiteral("C01"), .name = QStringLiteral("城东工地"), .kind = 1});
    seed::partner(db(), {.code = QStringLiteral("G01"), .name = QStringLiteral("原料供应"), .kind = 0});
    seed::goods(db(), {.code = QStringLiteral("B01"), .name = QStringLiteral("标准砖"), .type = 1});
    startProgram();
    walkAll([this](QWidget* form) { typeLongTexts(form); });
    report("with text boxes walked");
    EXPECT_FALSE(walked.isEmpty());
}
