// Every number box, date box and number or date cell of a grid of every form and dialog the
// command table opens, as the whole program registers them (and of what their "新增" opens),
// typed into as careless clerks type, then saved: a box keeps what was typed (full-width
// digits become the digits they are), and a save never takes a figure or date other than the
// one typed, nor reports success for one it cannot keep: it is refused, naming the box, with
// the focus on it, and the form stays as it was. A refused cell survives its message as a
// real message box leaves it (another window takes the keyboard meanwhile): the form lives
// on, the cell open again with what was typed.
#include "FormWalk.h"

#include "DeliverySteps.h"
#include "ProgramAreas.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "Startup.h"
#include "Workstation.h"
#include "docs/KindState.h"
#include "names/Documents.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/TextBound.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QTest>
#include <QTreeWidget>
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

// What a clerk types into a date box: a day the calendar lacks is refused by the box's name,
// a short date is the day it says.
const char* const kBadDate = "2026-02-30";
const char* const kShortDate = "2026-12-1";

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
        // a number or date box that is not the platform's is one no save names: a spin box (it
        // drops the keys it does not take: "1e5" is 15, "-5" is 5, "2026-12-1" another day), a
        // plain box whose validator or key filter drops keys, or one a binder reads as a number;
        // editable later counts as editable (a box on a page not shown, or enabled by a tick)
        for (QAbstractSpinBox* spin : form->findChildren<QAbstractSpinBox*>())
            if (!spin->isReadOnly())
                strangers << where(spin) + (qobject_cast<QDateTimeEdit*>(spin) ? QStringLiteral(" (date spin box)") : QStringLiteral(" (spin box)"));
        for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
            if (qobject_cast<MoneyEdit*>(e) || e->isReadOnly() || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
            // a length bound is the one validator a text box has (it counts characters, and never
            // drops a key within the bound); the toolkit's own maximum counts units and cuts an
            // emoji in two
            if (e->validator() && kit::boundOf(e) == 0) {
                strangers << where(e) + QStringLiteral(" (validator)");
                continue;
            }
            if (e->inputMask().isEmpty() && e->maxLength() < 32767) strangers << where(e) + QStringLiteral(" (bounded by units)");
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
    // as far as its length lets it; the box is given back its text after. A box with a mask,
    // a date box, a code box that looks its code up, and a combo's text are no number boxes.
    static bool keepsEveryKey(QLineEdit* e)
    {
        if (!e->inputMask().isEmpty() || qobject_cast<DateBox*>(e) || qobject_cast<CodeLookupEdit*>(e) || qobject_cast<QComboBox*>(e->parentWidget())) return true;
        const QString before = e->text();
        const QString keys = QStringLiteral("a1.-").left(std::min(4, kit::boundOf(e) > 0 ? kit::boundOf(e) : e->maxLength()));
        const QSignalBlocker quiet(e);   // no search runs for the walk's keys
        e->clear();
        e->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(e, keys);
        const bool kept = e->text() == keys;
        e->setText(before);
        return kept;
    }

    // The date boxes of a form that the operator can type into.
    static QList<DateBox*> dateBoxes(QWidget* form)
    {
        QList<DateBox*> out;
        for (DateBox* d : form->findChildren<DateBox*>())
            if (open(d) && !d->isReadOnly() && !qobject_cast<QAbstractItemView*>(d->parentWidget()->parentWidget())) out << d;
        return out;
    }

    // A number or date cell of a grid the operator can type into (the first row's).
    struct Cell {
        QPointer<DataGrid> grid;
        QPersistentModelIndex index;
        QString title;
        bool date;
    };
    static QList<Cell> gridCells(QWidget* form)
    {
        QList<Cell> out;
        for (DataGrid* g : form->findChildren<DataGrid*>()) {
            DataSet* ds = g->dataSet();
            if (!open(g) || !ds || !ds->isActive() || ds->rowCount() == 0 || g->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            for (int p = 0; p < g->gridColumnCount(); ++p) {
                const int col = g->sectionOfPosition(p);
                if (!g->columns().at(p).visible || col < 0 || g->isColumnHidden(col)) continue;
                const FieldType t = ds->field(col).type;
                const bool number = t == FieldType::Money || t == FieldType::Integer || t == FieldType::LargeInt;
                const bool date = t == FieldType::Date || t == FieldType::DateTime;
                const QModelIndex cell = ds->index(0, col);
                if ((!number && !date) || !(ds->flags(cell) & Qt::ItemIsEditable)) continue;
                out << Cell{g, cell, QString(g->columns().at(p).title).remove(QLatin1Char(' ')), date};
            }
        }
        return out;
    }

    // Whether the form has a command that saves, enabled or not yet (a list only shows).
    static bool savesAtAll(QWidget* form)
    {
        const auto saves = [](QString t) {
            t = t.remove(QLatin1Char('&')).trimmed();
            return t.contains(QStringLiteral("保存")) || t == QStringLiteral("确认") || t == QStringLiteral("确定");
        };
        for (QAction* a : form->findChildren<QAction*>())
            if (a->isVisible() && saves(a->text())) return true;
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(form) && saves(b->text())) return true;
        return false;
    }

    // Whether a grid of the form shows a row the operator may type into.
    static bool hasCellToType(QWidget* form)
    {
        for (DataGrid* g : form->findChildren<DataGrid*>()) {
            DataSet* ds = g->dataSet();
            if (!open(g) || !ds || !ds->isActive() || ds->rowCount() == 0) continue;
            for (int c = 0; c < ds->fieldCount(); ++c)
                if (ds->flags(ds->index(0, c)) & Qt::ItemIsEditable) return true;
        }
        return false;
    }

    // A form whose grid is empty as it opens is filled as the operator fills it: its first
    // category chosen, its warehouse, a seeded order's number looked up, then 查询, and 盘点
    // where it takes a stocktake to count into.
    void fillLists(QWidget* form)
    {
        if (form->findChildren<DataGrid*>().isEmpty() || !savesAtAll(form) || hasCellToType(form)) return;
        const QPointer<QWidget> alive(form);
        for (QTreeWidget* t : form->findChildren<QTreeWidget*>()) {
            if (!open(t) || t->topLevelItemCount() == 0) continue;
            QTreeWidgetItem* item = t->topLevelItem(0);
            while (item->childCount() > 0) item = item->child(0);
            t->setCurrentItem(item);
        }
        if (!alive || hasCellToType(form)) return;
        if (auto* store = form->findChild<IdComboBox*>(QStringLiteral("CMBStore")); store && open(store) && store->currentId() <= 0)
            for (int i = 0; i < store->count(); ++i)
                if (store->itemId(i) > 0) {
                    store->setCurrentIndex(i);
                    break;
                }
        const auto isQuery = [](const QString& t) { return t == QStringLiteral("查询"); };
        if (auto* number = form->findChild<QLineEdit*>(QStringLiteral("InOutNoCode")); number && open(number)) {
            for (const QString& n : seededNumbers) {
                QObject* query = command(form, isQuery);
                if (!query || !alive) break;
                number->setText(n);
                run(query);
                if (!alive || hasCellToType(form)) return;
            }
        } else if (QObject* query = command(form, isQuery)) {
            run(query);
        }
        if (!alive || hasCellToType(form)) return;
        if (QObject* take = command(form, [](const QString& t) { return t == QStringLiteral("盘点"); })) run(take);
    }

    // Types every case into every number box, a bad and a short date into every date box, and
    // a bad figure or date into every number or date cell of the form, and saves.
    void walk(QWidget* formWidget)
    {
        QPointer<QWidget> form(formWidget);
        const QString name = QString::fromLatin1(form->metaObject()->className());
        fillLists(form);
        if (!form) return;
        QObject* save = saveCommand(form);
        if (!save) save = findDocument(form);
        const QList<MoneyEdit*> boxes = numberBoxes(form);
        const QList<DateBox*> dates = dateBoxes(form);
        const QList<Cell> cells = gridCells(form);
        if (boxes.isEmpty() && dates.isEmpty() && cells.isEmpty()) return;
        if (!save) {
            unsaved << name;
            return;
        }
        walked << name;
        walkDates(form, save, dates);
        walkCells(form, save, cells);
        if (!form) return;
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

    void walkDates(const QPointer<QWidget>& form, QObject* save, const QList<DateBox*>& dates)
    {
        for (DateBox* box : dates) {
            const QPointer<DateBox> alive(box);
            if (!form || !alive || !open(box) || box->isReadOnly()) continue;
            SCOPED_TRACE(where(box).toStdString());
            const QString before = box->text();
            const QString caption = labelOf(box);
            ++dateCount;
            box->clear();
            box->setFocus(Qt::OtherFocusReason);
            type(box, QString::fromUtf8(kShortDate));
            const auto shortRead = box->read();
            EXPECT_TRUE(shortRead && *shortRead && (*shortRead)->date() == QDate(2026, 12, 1)) << box->text().toStdString();
            box->clear();
            type(box, QString::fromUtf8(kBadDate));
            EXPECT_EQ(box->text(), QString::fromUtf8(kBadDate));
            said.clear();
            run(save);
            ++saves;
            if (!form || !alive) {
                ADD_FAILURE() << "the form closed: it took " << kBadDate;
                return;
            }
            const QString first = said.isEmpty() ? QString() : said.first();
            EXPECT_TRUE(first.contains(caption) && !caption.isEmpty())
                << "caption \"" << caption.toStdString() << "\", said: " << said.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), box) << "the focus is on " << where(QApplication::focusWidget()).toStdString();
            EXPECT_EQ(box->text(), QString::fromUtf8(kBadDate));
            box->setText(before);
        }
    }

    // A cell refused: its message up as a real box is (another window has the keyboard, and
    // what the toolkit frees meanwhile is freed), then the form must live on, the cell open
    // again with what was typed, the focus in it.
    void walkCells(const QPointer<QWidget>& form, QObject* save, const QList<Cell>& cells)
    {
        for (const Cell& c : cells) {
            if (!form || !c.grid || !c.index.isValid() || !open(c.grid)) continue;
            const QString typed = c.date ? QString::fromUtf8(kBadDate) : QStringLiteral("1e5");
            SCOPED_TRACE((where(c.grid) + QLatin1Char(' ') + c.title + QStringLiteral(" ← ") + typed).toStdString());
            c.grid->setFocus(Qt::OtherFocusReason);
            c.grid->setCurrentIndex(c.index);
            c.grid->edit(c.index);
            auto* editor = qobject_cast<QLineEdit*>(c.grid->indexWidget(c.index));
            if (!editor) continue;   // the form keeps this cell from being typed into now
            ++cellCount;
            editor->setFocus(Qt::OtherFocusReason);
            editor->selectAll();
            type(editor, typed);
            const QVariant before = c.index.data(Qt::EditRole);
            said.clear();
            modalLike = true;
            run(save);
            modalLike = false;
            ++saves;
            if (!form || !c.grid) {
                ADD_FAILURE() << "the form closed: it took " << typed.toStdString();
                return;
            }
            EXPECT_EQ(c.index.data(Qt::EditRole), before) << "the cell took it";
            const QString first = said.isEmpty() ? QString() : said.first();
            if (!first.contains(c.title)) {
                // the save stops before it reads the cells (nothing loaded to save): noted
                cellsNotReached << QString::fromLatin1(form->metaObject()->className()) + QLatin1Char(' ') + c.title + QStringLiteral(": ")
                        + said.join(QStringLiteral(" / "));
            } else {
                cellsRefused << QString::fromLatin1(form->metaObject()->className()) + QLatin1Char(' ') + c.title;
                auto* now = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                EXPECT_TRUE(now && now == c.grid->indexWidget(c.index)) << "the focus is on " << where(QApplication::focusWidget()).toStdString();
                if (now) EXPECT_EQ(now->text(), typed);
            }
            if (auto* open = qobject_cast<QLineEdit*>(c.grid->indexWidget(c.index))) QTest::keyClick(open, Qt::Key_Escape);
        }
    }

    // A message as a real box shows it: another window takes the keyboard, what the toolkit
    // frees meanwhile is freed, and the keyboard comes back.
    void likeAModalBox()
    {
        QWidget* back = QApplication::activeWindow();
        standIn.setWindowTitle(QStringLiteral("系统提示"));
        standIn.show();
        QApplication::setActiveWindow(&standIn);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        standIn.hide();
        if (back) QApplication::setActiveWindow(back);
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
    QStringList cellsRefused, cellsNotReached;
    int boxCount = 0, dateCount = 0, cellCount = 0, saves = 0;
    bool modalLike = false;
    QWidget standIn;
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
    const int category = scalar(QStringLiteral("INSERT INTO TYClient (TypeName, ParentID, Paths) VALUES ('工地', 0, '') RETURNING TypeID")).toInt();
    const int customer = seed::partner(db(), {.code = QStringLiteral("C01"), .name = QStringLiteral("城东工地"), .kind = 1, .category = category});
    const int supplier = seed::partner(db(), {.code = QStringLiteral("G01"), .name = QStringLiteral("鲁中页岩矿"), .kind = 0, .category = category});
    const int made = scalar(QStringLiteral("INSERT INTO MadeInfoMaster (InOutNo, InOutType, InOutFlags, MadeGoodscode, MadeNumber, MadePrice)"
                                           " VALUES ('SCD00001', 0, 6, :g, 100, 2) RETURNING ScRecNum"),
                            {{QStringLiteral(":g"), brick}})
                         .toInt();
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, ClientID) VALUES ('XSD00001', 16, 1, :s, :c)"),
        {{QStringLiteral(":s"), store}, {QStringLiteral(":c"), customer}});
    seededNumbers = {QStringLiteral("SCD00001"), QStringLiteral("XSD00001")};
    // for the lists a clerk types into: the goods in stock (a stocktake counts it), the
    // production order's product in a folder with process steps (its progress is typed), the
    // customer's opening balance
    seed::stockMove(db(), {.store = store, .goods = brick, .qty = QStringLiteral("500"), .stamped = true});
    const int folder = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName, Paths) VALUES ('砖', '') RETURNING MuluID")).toInt();
    sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = :f WHERE GoodsCode = :g"), {{QStringLiteral(":f"), folder}, {QStringLiteral(":g"), brick}});
    for (const char* code : {"01", "02"})
        sql(QStringLiteral("INSERT INTO MadeTypeSet (MuluID, MadeTypeCode, MadeTypeName, SetMixOf) VALUES (:f, :c, '成型', 50)"),
            {{QStringLiteral(":f"), folder}, {QStringLiteral(":c"), QString::fromLatin1(code)}});
    // the order's material (prepared, issued, used), an asset depreciated by its workload
    sql(QStringLiteral("INSERT INTO MadeInfo_Stuff (ScRecNum, GoodsCode, GoodsState, Amount) VALUES (:r, :g, '成品', 100)"),
        {{QStringLiteral(":r"), made}, {QStringLiteral(":g"), brick}});
    sql(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName, ZheOldType) VALUES ('GD01', '搅拌机', '工作量法')"));
    // a sale on a delivery trip with a porter (its settlement and correction type fees)
    seed::staff(db(), {.code = QStringLiteral("D01"), .name = QStringLiteral("赵司机"), .roles = staffrole::Driver, .onDuty = 1});
    seed::staff(db(), {.code = QStringLiteral("P01"), .name = QStringLiteral("孙搬运"), .roles = staffrole::Porter, .onDuty = 1});
    const int vehicle = scalar(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName, JsyMan) VALUES ('鲁A10001', '自卸车一', 'D01')"
                                              " RETURNING Recnum")).toInt();
    const delivery::DeliverySteps trips(Workstation::program());
    // a document needing transport (a sale delivered, a purchase picked up) on a trip of its own
    const auto onTrip = [&](int type, const QString& number, delivery::TripClass c) {
        const bool out = type == 16;
        const int r = seed::stockMove(db(), {.store = store, .goods = brick, .qty = QStringLiteral("10"), .type = type,
                                             .direction = out ? 1 : 0, .number = number, .stamped = true});
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :c, YewuFlag = 1, ZDMan = 'admin', SonghuoDate = localtimestamp,"
                           " SongHuoCheckDate = localtimestamp, SongHuoCheckMan = 'admin' WHERE InOutRecnum = :r"),
            {{QStringLiteral(":c"), out ? customer : supplier}, {QStringLiteral(":r"), r}});
        delivery::DispatchInput in;
        in.tripClass = c;
        in.documents << delivery::DispatchDocument{r, number, type};
        in.vehicles << delivery::DispatchVehicle{vehicle, QStringLiteral("鲁A10001"), QString()};
        in.porters << delivery::Porter{QStringLiteral("P01"), QString(), std::nullopt};
        delivery::DispatchOutcome sent;
        const StepResult done = trips.dispatch(in, sent);
        EXPECT_TRUE(done.ok() && sent.trips.size() == 1) << done.message().toStdString();
        return sent.trips.value(0);
    };
    onTrip(16, QStringLiteral("XSD00002"), delivery::TripClass::Delivery);
    onTrip(11, QStringLiteral("CGRK00002"), delivery::TripClass::Pickup);
    // and one delivered already (its correction types fees again)
    delivery::TripInput arrived;
    arrived.DelID = onTrip(16, QStringLiteral("XSD00003"), delivery::TripClass::Delivery);
    arrived.vehicleId = vehicle;
    arrived.CarCPH = QStringLiteral("鲁A10001");
    arrived.SongLaMan = QStringLiteral("D01");
    arrived.result = delivery::TripInput::Result::Delivered;
    arrived.resultDate = scalar(QStringLiteral("SELECT date_trunc('minute', localtimestamp) + interval '1 minute'")).toDateTime();
    arrived.porters << delivery::Porter{QStringLiteral("P01"), QString(), std::nullopt};
    arrived.seen = lifecycle::SeenState::ofVersion(
        scalar(QStringLiteral("SELECT xmin::text FROM CarDelivery WHERE DelID = :d"), {{QStringLiteral(":d"), arrived.DelID}}).toString());
    const StepResult settled = trips.settle(delivery::TripClass::Delivery, arrived);
    ASSERT_TRUE(settled.ok()) << settled.message().toStdString();
    TFrmMain& w = showMain(false);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    WalkSeams seams([this](QDialog* d) { return visitDialog(d); }, [this](const QString& text) {
        said << text;
        if (modalLike) likeAModalBox();
    });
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

    std::cout << walked.size() << " forms walked, " << boxCount << " number boxes, " << dateCount << " date boxes, " << cellCount
              << " grid cells, " << saves << " saves, in " << clock.elapsed() / 1000.0 << " s\n";
    std::cout << "grid cells refused by name: " << cellsRefused.join(QStringLiteral(", ")).toStdString() << "\n";
    std::cout << "grid cells whose save stops before it reads them: " << cellsNotReached.join(QStringLiteral("; ")).toStdString() << "\n";
    QStringList left(unsaved.cbegin(), unsaved.cend());
    left.sort();
    std::cout << "number boxes without a save in reach: " << left.join(QStringLiteral(", ")).toStdString() << "\n";
    QStringList done(walked.cbegin(), walked.cend());
    done.sort();
    std::cout << "walked: " << done.join(QStringLiteral(", ")).toStdString() << "\n";
    // the grids the walk fills as a clerk does: each of their number and date cells refused by
    // name, the form alive and the cell open again
    for (const char* f : {"TFrm_CONSet", "TFrmKehuInit", "TFrmGysInit", "TFrmMadeGXRate", "TFrmStorePandian", "TFrmStoreInit",
                          "TFrmSongHesuan", "TFrmLahuoHesuan", "TFrmDeliveryUpdate", "TFrmFixedWorkValue", "TFrmMadeBeiLiao"})
        EXPECT_TRUE(cellsRefused.join(QLatin1Char(',')).contains(QString::fromLatin1(f) + QLatin1Char(' '))) << f << " was not reached";
    QStringList odd(strangers.cbegin(), strangers.cend());
    odd.sort();
    EXPECT_TRUE(odd.isEmpty()) << "number boxes that are not the platform's:\n" << odd.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(strays.names.isEmpty()) << strays.names.join(QStringLiteral("; ")).toStdString();
}
