// Every number box of every form and dialog the command table opens, as the whole program
// registers them (and of what their "新增" opens), typed into as careless clerks type, then
// saved: a box keeps what was typed (full-width digits become the digits they are), and a
// save never takes a figure other than the one typed, nor reports success for one it cannot
// keep: it is refused, naming the box, with the focus on it, and the form stays as it was.
#include "FormWalk.h"

#include "ProgramAreas.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "Startup.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/FieldBinder.h"
#include "ui/MoneyEdit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QTest>
#include <functional>
#include <iostream>

namespace figures {

// What a careless clerk types. refused: the save must refuse it, naming the box; else the
// box shows `shown` and reads `amount`.
struct Typed {
    const char* text;
    bool refused;
    bool onlyWithoutSign;   // refused only where the box takes no negative amount
    const char* shown;
    const char* amount;
};
const Typed kTyped[] = {
    {"12,5", true, false, nullptr, nullptr},           // a decimal comma
    {"1e5", true, false, nullptr, nullptr},            // an exponent
    {"1.2.3", true, false, nullptr, nullptr},          // two points
    {"-5", true, true, nullptr, nullptr},              // a sign where none is taken
    {"1000000000000", true, false, nullptr, nullptr},  // the bound itself (thirteen digits)
    {"１２", false, false, "12", "12"},                // full-width digits of an input method
};

} // namespace figures

using namespace figures;

class FormFiguresTest : public FormWalkTest {
protected:
    // A form that saves only the document it has found by its number (完工及成本, 销售特权修改)
    // is given one of the documents the walk seeded: its number typed, then "查询".
    QObject* findDocument(QWidget* form)
    {
        auto* number = form->findChild<QLineEdit*>(QStringLiteral("InOutNoCode"));
        if (!number || !open(number)) return nullptr;
        for (const QString& n : seededNumbers) {
            QObject* query = command(form, [](const QString& t) { return t == QStringLiteral("查询"); });
            if (!query) return nullptr;
            number->setText(n);
            said.clear();
            run(query);
            if (QObject* save = saveCommand(form)) return save;
        }
        return nullptr;
    }

    // The boxes of a form that take a number and that the operator can type into.
    QList<MoneyEdit*> numberBoxes(QWidget* form)
    {
        QList<MoneyEdit*> out;
        for (MoneyEdit* m : form->findChildren<MoneyEdit*>())
            if (open(m) && !m->isReadOnly()) out << m;
        // a number box that is not the platform's is one no save names: a spin box (it drops
        // the keys it does not take: "1e5" is 15, "-5" is 5), a plain box whose validator or key
        // filter drops keys, or one a binder reads as a number; editable later counts as
        // editable (a box on a page not shown, or enabled by a tick)
        for (QAbstractSpinBox* spin : form->findChildren<QAbstractSpinBox*>())
            if (!qobject_cast<QDateTimeEdit*>(spin) && !spin->isReadOnly()) strangers << where(spin) + QStringLiteral(" (spin box)");
        for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
            if (qobject_cast<MoneyEdit*>(e) || e->isReadOnly() || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
            if (e->validator()) {
                strangers << where(e) + QStringLiteral(" (validator)");
                continue;
            }
            if (open(e) && !keepsEveryKey(e)) strangers << where(e) + QStringLiteral(" (drops keys)");
        }
        for (const FieldBinder* b : form->findChildren<FieldBinder*>()) {
            if (!b->dataSet()) continue;
            for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
                const QString field = b->fieldOf(e);
                if (field.isEmpty() || qobject_cast<MoneyEdit*>(e) || !open(e) || e->isReadOnly()) continue;
                const int col = b->dataSet()->fieldIndex(field);
                if (col < 0) continue;
                const FieldType t = b->dataSet()->field(col).type;
                if (t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float || t == FieldType::Money)
                    strangers << where(e) + QStringLiteral(" (bound to ") + field + QLatin1Char(')');
            }
        }
        return out;
    }

    // Whether a plain box keeps every key typed into it (a letter, a digit, a point, a sign),
    // as far as its length lets it; the box is given back its text after. A box with a mask
    // (a date), a code box that looks its code up, and a combo's text are no number boxes.
    static bool keepsEveryKey(QLineEdit* e)
    {
        if (!e->inputMask().isEmpty() || qobject_cast<CodeLookupEdit*>(e) || qobject_cast<QComboBox*>(e->parentWidget())) return true;
        const QString before = e->text();
        const QString keys = QStringLiteral("a1.-").left(std::min(4, e->maxLength()));
        const QSignalBlocker quiet(e);   // no search runs for the walk's keys
        e->clear();
        e->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(e, keys);
        const bool kept = e->text() == keys;
        e->setText(before);
        return kept;
    }

    // Types every case into every number box of the form and saves.
    void walk(QWidget* formWidget)
    {
        QPointer<QWidget> form(formWidget);
        const QString name = QString::fromLatin1(form->metaObject()->className());
        QObject* save = saveCommand(form);
        if (!save) save = findDocument(form);
        const QList<MoneyEdit*> boxes = numberBoxes(form);
        if (boxes.isEmpty()) return;
        if (!save) {
            unsaved << name;
            return;
        }
        walked << name;
        for (MoneyEdit* box : boxes) {
            const QPointer<MoneyEdit> alive(box);
            const QString before = box->text();
            const QString caption = labelOf(box);
            ++boxCount;
            for (const Typed& t : kTyped) {
                if (!form || !alive || !open(box) || box->isReadOnly()) break;
                const QString typed = QString::fromUtf8(t.text);
                SCOPED_TRACE((where(box) + QStringLiteral(" ← ") + typed).toStdString());
                box->clear();
                box->setFocus(Qt::OtherFocusReason);
                type(box, typed);
                if (!t.refused) {
                    EXPECT_EQ(box->text(), QString::fromUtf8(t.shown));
                    EXPECT_EQ(box->value(), Currency::parse(QString::fromUtf8(t.amount)));
                    continue;
                }
                // the box keeps every key
                EXPECT_EQ(box->text(), typed);
                if (t.onlyWithoutSign && box->allowsNegative()) continue;
                said.clear();
                run(save);
                ++saves;
                if (!form || !alive) {
                    ADD_FAILURE() << "the form closed: it took " << typed.toStdString();
                    return;
                }
                const QString first = said.isEmpty() ? QString() : said.first();
                EXPECT_TRUE(first.contains(caption) && !caption.isEmpty())
                    << "caption \"" << caption.toStdString() << "\", said: " << said.join(QStringLiteral(" / ")).toStdString();
                EXPECT_EQ(QApplication::focusWidget(), box) << "the focus is on " << where(QApplication::focusWidget()).toStdString();
                EXPECT_EQ(box->text(), typed);
            }
            if (form && alive) box->setText(before);
        }
    }

    // A modal dialog: shown, walked, sent away.
    int visitDialog(QDialog* d)
    {
        return lookAtDialog(d, [this](QDialog* shown) {
            QWidget* form = shown;
            if (BaseForm* f = shown->findChild<BaseForm*>()) form = f;
            walk(form);
        });
    }

    QStringList said;
    QStringList seededNumbers;
    QSet<QString> walked, unsaved, strangers;
    int boxCount = 0, saves = 0;
};

TEST_F(FormFiguresTest, NoFormStoresAFigureOtherThanTheOneTyped)
{
    InstallShellServices();
    AddProgramAreas();
    RegisterAllAreas();
    loginAdmin();
    // an approved production order and a sales document, for the forms that save a document
    // found by its number
    const int store = seed::warehouse(db(), {.code = QStringLiteral("W01"), .name = QStringLiteral("成品库"), .kind = 2});
    const int brick = seed::goods(db(), {.code = QStringLiteral("B01"), .name = QStringLiteral("标准砖"), .type = 1});
    const int customer = seed::partner(db(), {.code = QStringLiteral("C01"), .name = QStringLiteral("城东工地"), .kind = 1});
    sql(QStringLiteral("INSERT INTO MadeInfoMaster (InOutNo, InOutType, InOutFlags, MadeGoodscode, MadeNumber, MadePrice)"
                       " VALUES ('SCD00001', 0, 6, :g, 100, 2)"),
        {{QStringLiteral(":g"), brick}});
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, ClientID) VALUES ('XSD00001', 16, 1, :s, :c)"),
        {{QStringLiteral(":s"), store}, {QStringLiteral(":c"), customer}});
    seededNumbers = {QStringLiteral("SCD00001"), QStringLiteral("XSD00001")};
    TFrmMain& w = showMain(false);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    WalkSeams seams([this](QDialog* d) { return visitDialog(d); }, [this](const QString& text) { said << text; });
    StrayModals strays;

    QElapsedTimer clock;
    clock.start();
    walkCommands([this](const nav::CommandDef&, BaseForm* opened) {
        QPointer<BaseForm> form(opened);
        walk(form);
        if (form && !form->isClosed()) {
            if (QAction* add = addCommand(form); add) {
                add->trigger();   // a modal editor comes to visitDialog; a document starts anew
                for (BaseForm* f : openForms()) walk(f);
            }
        }
    });

    std::cout << walked.size() << " forms walked, " << boxCount << " number boxes, " << saves << " saves, in "
              << clock.elapsed() / 1000.0 << " s\n";
    QStringList left(unsaved.cbegin(), unsaved.cend());
    left.sort();
    std::cout << "number boxes without a save in reach: " << left.join(QStringLiteral(", ")).toStdString() << "\n";
    QStringList done(walked.cbegin(), walked.cend());
    done.sort();
    std::cout << "walked: " << done.join(QStringLiteral(", ")).toStdString() << "\n";
    QStringList odd(strangers.cbegin(), strangers.cend());
    odd.sort();
    EXPECT_TRUE(odd.isEmpty()) << "number boxes that are not the platform's:\n" << odd.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(strays.names.isEmpty()) << strays.names.join(QStringLiteral("; ")).toStdString();
}
