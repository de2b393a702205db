// The date, date-time, money and multi-line boxes and the field binder, offscreen, on an
// in-memory row.
#include "TestSupport.h"

#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/TextBound.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MemoEdit.h"
#include "ui/MoneyEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>

namespace {

FieldDef field(const QString& name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// A focusable window holding the box under test and a second box to leave to.
struct Window {
    Window()
    {
        w.setLayout(new QGridLayout);
        w.layout()->addWidget(&other);
        w.show();
        QApplication::setActiveWindow(&w);
    }
    template <class E>
    E* add(E* e)
    {
        w.layout()->addWidget(e);
        return e;
    }
    void enter(QWidget* box)
    {
        box->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    void leave()
    {
        other.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    QWidget w;
    QLineEdit other;
};

} // namespace

// A date box reads what was typed, the short way too, and nothing else: every key stays,
// text that is no date stays as typed and is refused by the box's caption before a save,
// never read as another date nor as none.
TEST(Edits, DateBoxesReadWhatWasTyped)
{
    Window win;
    auto* grid = new QGridLayout;
    static_cast<QGridLayout*>(win.w.layout())->addLayout(grid, 1, 0);
    auto* d = kit::named(new DateEdit, QStringLiteral("ZDdate"));
    auto* dt = kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate"));
    kit::addField(grid, 0, 0, QStringLiteral("销售日期"), d);
    kit::addField(grid, 1, 0, QStringLiteral("送货日期"), dt);
    const QString dateHint = QStringLiteral("输入错误！（请按 年-月-日 输入，如 2026-12-01）");
    const QString timeHint = QStringLiteral("输入错误！（请按 年-月-日 时:分 输入，如 2026-12-01 09:30）");
    const QString range = QStringLiteral("超出范围（1901-01-02到9999-12-30）！");
    struct Case {
        DateBox* box;
        const char* typed;
        const char* read;   // what it reads ("yyyy-MM-dd HH:mm"), and shows after leaving; null: refused
        QString refusal;
    };
    const Case cases[] = {
        {d, "2026-12-1", "2026-12-01 00:00", {}},
        {d, "2026-12-01", "2026-12-01 00:00", {}},
        {d, "2026/12/1", "2026-12-01 00:00", {}},
        {d, "2026-1-5", "2026-01-05 00:00", {}},
        {d, "20200306", "2020-03-06 00:00", {}},   // typed through, as the masked box took it
        {d, "２０２６－１２－１", "2026-12-01 00:00", {}},   // an input method's full-width characters
        {d, "2026-02-30", nullptr, QStringLiteral("销售日期") + dateHint},
        {d, "2026-13-01", nullptr, QStringLiteral("销售日期") + dateHint},
        {d, "2026/12-1", nullptr, QStringLiteral("销售日期") + dateHint},
        {d, "12,5", nullptr, QStringLiteral("销售日期") + dateHint},
        {d, "2026-12-1 10:00", nullptr, QStringLiteral("销售日期") + dateHint},   // no time in a date box
        {d, "1900-01-01", nullptr, QStringLiteral("销售日期") + range},
        {dt, "2026-12-1 10:00", "2026-12-01 10:00", {}},
        {dt, "2026-12-20 9:00", "2026-12-20 09:00", {}},
        {dt, "2026/12/1 9:30", "2026-12-01 09:30", {}},
        {dt, "2026-12-1", "2026-12-01 00:00", {}},   // a day alone: its start
        {dt, "202612010930", "2026-12-01 09:30", {}},
        {dt, "9:30", nullptr, QStringLiteral("送货日期") + timeHint},   // a time names no day
        {dt, "2026-12-1 25:00", nullptr, QStringLiteral("送货日期") + timeHint},
        {dt, "2026-12-1 9:5", nullptr, QStringLiteral("送货日期") + timeHint},
        {dt, "2026-12-1 9:30:15", nullptr, QStringLiteral("送货日期") + timeHint},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        d->clear();
        dt->clear();
        win.enter(c.box);
        for (const QChar ch : typed) {
            if (ch.unicode() < 128) {
                QTest::keyClick(c.box, char(ch.unicode()));
                continue;
            }
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(c.box, &commit);
        }
        const auto r = c.box->read();
        QLineEdit* named = nullptr;
        const StepResult check = CheckTypedFigures(&win.w, &named);
        win.leave();
        if (c.read) {
            ASSERT_TRUE(r) << r.message().toStdString();
            ASSERT_TRUE(r->has_value());
            EXPECT_EQ((*r)->toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::fromUtf8(c.read));
            EXPECT_TRUE(check.ok()) << check.message().toStdString();
            EXPECT_EQ(c.box->text(), QString::fromUtf8(c.read).left(c.box == d ? 10 : 16));   // shown the one way
            EXPECT_TRUE(c.box->toolTip().isEmpty());
            continue;
        }
        EXPECT_EQ(r.message(), c.refusal);
        EXPECT_EQ(check.message(), c.refusal);
        EXPECT_EQ(check.focus(), c.box->objectName());
        EXPECT_EQ(named, c.box);
        // kept as typed, marked, and read as no date by the form's getters
        EXPECT_EQ(c.box->text(), typed);
        EXPECT_EQ(c.box->toolTip(), c.refusal);
        EXPECT_TRUE(c.box == d ? d->value().isNull() : dt->value().isNull());
    }
    d->clear();
    dt->clear();
    EXPECT_TRUE(CheckTypedFigures(&win.w).ok());   // empty is no date, not a refusal
}

// The conventions besides the reading: the empty box shows the form to type and stays empty
// when entered; a double click fills today only into an editable box without a date; a stored
// date before 1901-01-02 counts as none; a moment keeps its time of day behind the day shown.
TEST(Edits, DateBoxesFollowTheConventions)
{
    Window win;
    auto* d = win.add(new DateEdit);
    auto* dt = win.add(new DateTimeEdit);
    DateEdit::setClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 41, 30)); });

    win.enter(d);
    EXPECT_TRUE(d->text().isEmpty());
    EXPECT_EQ(d->placeholderText(), QStringLiteral("年-月-日"));
    EXPECT_EQ(dt->placeholderText(), QStringLiteral("年-月-日 时:分"));
    win.leave();

    d->setValue(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(d->isEmpty());
    d->setValue(QDateTime(QDate(1999, 12, 31), QTime(23, 0)));
    EXPECT_EQ(d->value(), QVariant(QDate(1999, 12, 31)));
    d->setValue(QStringLiteral("2001-02-03 04:05:06"));
    EXPECT_EQ(d->date(), QDate(2001, 2, 3));

    QTest::mouseDClick(d, Qt::LeftButton);
    EXPECT_EQ(d->date(), QDate(2001, 2, 3));
    d->setText(QStringLiteral("2024-02-30"));   // no date: a double click replaces it as it would an empty box
    d->setReadOnly(true);
    QTest::mouseDClick(d, Qt::LeftButton);
    EXPECT_EQ(d->text(), QStringLiteral("2024-02-30"));
    d->setReadOnly(false);
    QTest::mouseDClick(d, Qt::LeftButton);
    EXPECT_EQ(d->date(), QDate(2024, 5, 17));
    QTest::mouseDClick(dt, Qt::LeftButton);
    EXPECT_EQ(dt->dateTime(), QDateTime(QDate(2024, 5, 17), QTime(9, 41)));

    d->setMoment(QDateTime(QDate(2024, 5, 17), QTime(9, 41, 30)));
    EXPECT_EQ(d->text(), QStringLiteral("2024-05-17"));
    d->setText(QStringLiteral("2024-6-1"));
    EXPECT_EQ(d->moment(), QDateTime(QDate(2024, 6, 1), QTime(9, 41, 30)));
    DateEdit::setClock(nullptr);
}

// A multi-line box is left with Tab and Shift+Tab like every other box, whether it is being
// edited or only shows a text; what was typed stays as typed, and Enter starts a new line.
TEST(Edits, TabAndShiftTabLeaveAMultiLineBox)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        Window win;
        auto* memo = win.add(new MemoEdit(QStringLiteral("说明")));
        memo->setReadOnly(readOnly);
        auto* after = win.add(new QLineEdit);
        win.enter(memo);
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
        win.enter(memo);
        QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), &win.other);
        if (!readOnly) {
            win.enter(memo);
            memo->moveCursor(QTextCursor::End);
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, QStringLiteral("x"));
            EXPECT_EQ(QApplication::focusWidget(), memo);
        }
        EXPECT_EQ(memo->toPlainText(), readOnly ? QStringLiteral("说明") : QStringLiteral("说明\nx"));
    }
}

TEST(Edits, MoneyBoxesAreExactAndRefuseWhatIsNoAmount)
{
    MoneyEdit::setMoneyDecimalsSource([] { return 2; });
    Window win;
    auto* price = win.add(new MoneyEdit(MoneyEdit::Money));
    auto* qty = win.add(new MoneyEdit(MoneyEdit::Quantity));
    auto* cost = win.add(new MoneyEdit(MoneyEdit::Money));
    auto* rows = win.add(new MoneyEdit(MoneyEdit::Count));
    price->setCaption(QStringLiteral("商品单价"));
    qty->setCaption(QStringLiteral("商品数量"));
    cost->setCaption(QStringLiteral("损耗成本"));
    cost->setAllowNegative(false);
    rows->setCaption(QStringLiteral("导入起始行"));
    auto* day = win.add(new MoneyEdit(MoneyEdit::Count));
    day->setCaption(QStringLiteral("从上月"));
    day->setRange(Currency::fromInt(1), Currency::fromInt(31));
    const QString beyond = QStringLiteral("超出范围（金额的绝对值须小于1,000,000,000,000）！");
    const QString commas = QStringLiteral("（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）");
    // Every key stays where it was typed: the box shows what the operator typed, and reads
    // it as an amount or refuses it, naming its caption; an input method's full-width digits
    // are the digits they are.
    struct Case {
        MoneyEdit* box;
        const char* typed;
        const char* shown;
        const char* amount;    // read as this amount, or
        QString refusal;       // refused with this
    };
    const Case cases[] = {
        {price, "12.345", "12.345", "12.345", {}},   // shown with two decimals, kept as typed
        {price, ".5", ".5", "0.5", {}},
        {price, "1.2.3", "1.2.3", nullptr, QStringLiteral("商品单价输入错误！")},
        {price, "8a+b 9", "8a+b 9", nullptr, QStringLiteral("商品单价输入错误！")},
        {price, "1e5", "1e5", nullptr, QStringLiteral("商品单价输入错误！")},
        {price, "-3.10", "-3.10", "-3.1", {}},
        {price, "999999999999.99", "999999999999.99", "999999999999.99", {}},
        {price, "9999999999999.5", "9999999999999.5", nullptr, QStringLiteral("商品单价") + beyond},
        {price, "1000000000000", "1000000000000", nullptr, QStringLiteral("商品单价") + beyond},
        {qty, "-12.3456", "-12.3456", "-12.3456", {}},   // the minus of returns, four decimals
        {qty, "-12.34567", "-12.34567", nullptr, QStringLiteral("商品数量输入错误！（小数点后最多4位数字）")},
        {qty, "-12345678901234", "-12345678901234", nullptr, QStringLiteral("商品数量") + beyond},
        {qty, "12,5", "12,5", nullptr, QStringLiteral("商品数量输入错误！") + commas},
        {qty, "１２．５", "12.5", "12.5", {}},
        {qty, "－１，５００", "-1,500", "-1500", {}},
        {cost, "-5", "-5", nullptr, QStringLiteral("损耗成本不能为负数！")},
        {rows, "12", "12", "12", {}},
        {rows, "12.5", "12.5", nullptr, QStringLiteral("导入起始行输入错误！（只能输入整数）")},
        {day, "31", "31", "31", {}},
        {day, "45", "45", nullptr, QStringLiteral("从上月超出范围（1到31）！")},
        {day, "0", "0", nullptr, QStringLiteral("从上月超出范围（1到31）！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->clear();
        win.enter(c.box);
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            if (ch.unicode() < 128) {
                QTest::keyClick(c.box, char(ch.unicode()));
                continue;
            }
            QInputMethodEvent commit;   // what an input method in full-width mode gives
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(c.box, &commit);
        }
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shown));
        const Result<std::optional<Currency>> read = c.box->read();
        if (c.amount) {
            ASSERT_TRUE(read) << read.message().toStdString();
            EXPECT_EQ(*read, Currency::parse(QString::fromUtf8(c.amount)));
            EXPECT_TRUE(c.box->toolTip().isEmpty());
        } else {
            EXPECT_EQ(read.message(), c.refusal);
            EXPECT_EQ(read.focus(), c.box->objectName());
            EXPECT_FALSE(c.box->value().has_value());
            // marked while it stands: the reason in the tool tip, the text in red
            EXPECT_EQ(c.box->toolTip(), c.refusal);
            EXPECT_NE(c.box->palette().color(QPalette::Text), win.other.palette().color(QPalette::Text));
        }
    }
    day->clear();
    // put right, the mark goes
    cost->setText(QStringLiteral("5"));
    EXPECT_TRUE(cost->toolTip().isEmpty());
    EXPECT_EQ(cost->palette().color(QPalette::Text), win.other.palette().color(QPalette::Text));
    // a form's check finds the first box, in the order Tab walks them, that does not take its
    // text; a box that is read-only or disabled is not typed into and counts for nothing
    for (MoneyEdit* b : {price, qty, cost, rows}) b->clear();
    rows->setText(QStringLiteral("1.5"));
    cost->setText(QStringLiteral("-1"));
    QWidget::setTabOrder(price, qty);
    QWidget::setTabOrder(qty, cost);
    QWidget::setTabOrder(cost, rows);
    QLineEdit* refused = nullptr;
    EXPECT_EQ(CheckTypedFigures(&win.w, &refused).message(), QStringLiteral("损耗成本不能为负数！"));
    EXPECT_EQ(refused, cost);
    cost->setReadOnly(true);
    EXPECT_EQ(CheckTypedFigures(&win.w, &refused).message(), QStringLiteral("导入起始行输入错误！（只能输入整数）"));
    rows->setEnabled(false);
    EXPECT_TRUE(CheckTypedFigures(&win.w, &refused).ok());
    EXPECT_EQ(refused, nullptr);
    cost->setReadOnly(false);
    rows->setEnabled(true);
    for (MoneyEdit* b : {price, qty, cost, rows}) b->clear();
    // backspace works at the limit, a digit before the point too
    price->setText(QStringLiteral("1.25"));
    win.enter(price);
    price->setCursorPosition(0);
    QTest::keyClick(price, Qt::Key_9);
    EXPECT_EQ(price->text(), QStringLiteral("91.25"));
    price->setCursorPosition(5);
    QTest::keyClick(price, Qt::Key_Backspace);
    EXPECT_EQ(price->text(), QStringLiteral("91.2"));

    // an amount set with more decimals than shown keeps them until the operator changes the
    // text: the open 30.864 proposed as "30.86" pays 30.864, a typed "30.86" pays 30.86
    price->setValue(*Currency::parse(QStringLiteral("30.864")));
    EXPECT_EQ(price->text(), QStringLiteral("30.86"));
    EXPECT_EQ(price->value(), Currency::parse(QStringLiteral("30.864")));
    win.enter(price);
    price->end(false);
    QTest::keyClick(price, Qt::Key_Backspace);
    QTest::keyClick(price, Qt::Key_6);
    EXPECT_EQ(price->text(), QStringLiteral("30.86"));
    EXPECT_EQ(price->value(), Currency::parse(QStringLiteral("30.86")));   // typed: what it says
    price->setValue(*Currency::parse(QStringLiteral("5")));
    price->clear();
    EXPECT_FALSE(price->value().has_value());

    // exact: three tenths are three tenths, never 0.30000000000000004
    Currency sum;
    for (int i = 0; i < 3; ++i) {
        qty->setText(QStringLiteral("0.1"));
        sum += *qty->value();
    }
    EXPECT_EQ(sum, *Currency::parse(QStringLiteral("0.3")));
    // text that is no amount reads as none (the form's check names it)
    for (const QString& bad : {QStringLiteral("1-2"), QStringLiteral("-"), QStringLiteral("1e3"), QStringLiteral("1,5")}) {
        qty->setText(bad);
        EXPECT_FALSE(qty->value().has_value()) << bad.toStdString();
    }
    // group separators are typed and read as every amount of the program is read: between
    // groups of three before the point, else no amount, and the refusal says why
    qty->clear();
    win.enter(qty);
    QTest::keyClicks(qty, QStringLiteral("1,500.25"));
    EXPECT_EQ(qty->text(), QStringLiteral("1,500.25"));
    EXPECT_EQ(qty->value(), Currency::parse(QStringLiteral("1500.25")));
    EXPECT_EQ(qty->refusal(QStringLiteral("商品数量输入错误！")), QStringLiteral("商品数量输入错误！"));
    qty->setText(QStringLiteral("12,34,5"));
    EXPECT_FALSE(qty->value().has_value());
    EXPECT_EQ(qty->refusal(QStringLiteral("商品数量输入错误！")),
              QStringLiteral("商品数量输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"));
    price->setValue(*Currency::parse(QStringLiteral("1234.5678")));
    EXPECT_EQ(price->text(), QStringLiteral("1234.57"));
    qty->setValue(*Currency::parse(QStringLiteral("12.5000")));
    EXPECT_EQ(qty->text(), QStringLiteral("12.5"));
    qty->setVariant(QVariant());
    EXPECT_EQ(qty->variant(), QVariant());
    MoneyEdit::setMoneyDecimalsSource(nullptr);
}

// A box takes no more characters than its column keeps: the binder bounds a line box and a
// note by their columns, a note typed, pasted or committed past its bound keeps what fits
// (what the program put in stays), and a count box bound to a whole-number column is refused
// by name beyond what the column holds.
TEST(Edits, BoxesTakeNoMoreThanTheirColumnsKeep)
{
    DataSet ds;
    ds.createFields({field(QStringLiteral("Notes"), FieldType::String, 6), field(QStringLiteral("Seats"), FieldType::Integer)});
    ds.appendRow({QStringLiteral("备注"), 5});
    Window win;
    auto* grid = new QGridLayout;
    static_cast<QGridLayout*>(win.w.layout())->addLayout(grid, 1, 0);
    FieldBinder b;
    b.setDataSet(&ds);
    auto* notes = b.add(grid, 0, 0, QStringLiteral("说明"), kit::named(new MemoEdit, QStringLiteral("EdNotes")), QStringLiteral("Notes"));
    auto* seats = b.add(grid, 1, 0, QStringLiteral("座位数"), kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("EdSeats")),
                        QStringLiteral("Seats"));
    b.load();
    EXPECT_EQ(notes->maxLength(), 6);
    win.enter(notes);
    notes->moveCursor(QTextCursor::End);
    for (const QChar ch : QStringLiteral("一二三四五")) {   // typed through an input method, one by one
        QInputMethodEvent typed;
        typed.setCommitString(QString(ch));
        QApplication::sendEvent(notes, &typed);
    }
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("备注一二三四"));
    notes->setPlainText(QStringLiteral("一"));
    notes->moveCursor(QTextCursor::End);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("二三四五六七"));
    QApplication::sendEvent(notes, &commit);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("一二三四五六"));
    notes->setPlainText(QStringLiteral("一二三四五六七八"));   // set by the program: kept
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("一二三四五六七八"));

    const struct {
        const char* typed;
        const char* refusal;   // empty: taken
    } counts[] = {
        {"2147483647", ""},
        {"2147483648", "座位数超出范围（-2147483648到2147483647）！"},
        {"12", ""},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.typed);
        seats->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(b.check().message(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(b.refusedBox(), *c.refusal ? seats : nullptr);
    }
}

// A bound counts characters as its column does, never UTF-16 units: a column of 10 takes 10
// emoji, and a character of two units typed, pasted or committed past the bound is left out
// whole, never cut in half (a half is text the database refuses at the save). The same for a
// bound line box, an editable combo, a note and a grid's text cell.
TEST(Edits, BoundsCountCharactersAndKeepThemWhole)
{
    const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");   // an emoji: two units
    const QString nineCjk = QStringLiteral("一二三四五六七八九");
    DataSet ds;
    ds.createFields({field(QStringLiteral("Name"), FieldType::String, 10), field(QStringLiteral("Kind"), FieldType::String, 10),
                     field(QStringLiteral("Notes"), FieldType::String, 10)});
    ds.setEditable(true);
    ds.appendRow({QVariant(), QVariant(), QVariant()});
    Window win;
    auto* grid = new QGridLayout;
    static_cast<QGridLayout*>(win.w.layout())->addLayout(grid, 1, 0);
    FieldBinder b;
    b.setDataSet(&ds);
    auto* name = b.add(grid, 0, 0, QStringLiteral("名称"), kit::named(new QLineEdit, QStringLiteral("EdName")), QStringLiteral("Name"));
    auto* kind = b.addCombo(grid, 1, 0, QStringLiteral("类型"), kit::named(new QComboBox, QStringLiteral("CBKind")), QStringLiteral("Kind"),
                            ComboValue::Text);
    kind->setEditable(true);
    auto* notes = b.add(grid, 2, 0, QStringLiteral("说明"), kit::named(new MemoEdit, QStringLiteral("EdNotes")), QStringLiteral("Notes"));
    auto* cells = win.add(new DataGrid);
    cells->setDataSet(&ds);
    b.load();

    // the box a case types into; a grid's cell editor is opened on the Name cell
    const auto boxOf = [&](const char* which) -> QWidget* {
        const QString w = QString::fromLatin1(which);
        if (w == QLatin1String("line")) return name;
        if (w == QLatin1String("combo")) return kind->lineEdit();
        if (w == QLatin1String("memo")) return notes;
        const QModelIndex cell = ds.index(0, ds.fieldIndex(QStringLiteral("Name")));
        cells->setCurrentIndex(cell);
        cells->edit(cell);
        for (QLineEdit* l : cells->viewport()->findChildren<QLineEdit*>())
            if (l->isVisible()) return l;
        return nullptr;
    };
    const auto textOf = [](QWidget* box) {
        auto* memo = qobject_cast<QPlainTextEdit*>(box);
        return memo ? memo->toPlainText() : static_cast<QLineEdit*>(box)->text();
    };
    enum class How { Typed, Pasted, Committed };
    const struct {
        const char* box;
        QString held;
        How how;
        QString put;   // typed one character at a time, pasted or committed at once
        QString kept;
    } cases[] = {
        {"line", QString(), How::Typed, e.repeated(11), e.repeated(10)},   // 10 characters, 20 units
        {"line", nineCjk, How::Typed, e + e, nineCjk + e},
        {"line", nineCjk, How::Pasted, e + e, nineCjk + e},
        {"line", QStringLiteral("abcdefghi"), How::Pasted, QStringLiteral("红") + e, QStringLiteral("abcdefghi红")},
        {"line", e.repeated(9), How::Committed, QStringLiteral("砖") + e, e.repeated(9) + QStringLiteral("砖")},
        {"combo", nineCjk, How::Pasted, e + e, nineCjk + e},
        {"combo", nineCjk, How::Typed, e, nineCjk + e},
        {"memo", QString(), How::Typed, e.repeated(11), e.repeated(10)},
        {"memo", nineCjk, How::Pasted, e + e, nineCjk + e},
        {"memo", nineCjk, How::Committed, e + QStringLiteral("砖"), nineCjk + e},
        {"cell", nineCjk, How::Typed, e + e, nineCjk + e},
        {"cell", QStringLiteral("abcdefghi"), How::Pasted, e + e, QStringLiteral("abcdefghi") + e},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + std::to_string(int(c.how)) + " " + c.put.toStdString());
        QWidget* box = boxOf(c.box);
        ASSERT_NE(box, nullptr);
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->setText(c.held);
            line->end(false);
        } else {
            notes->setPlainText(c.held);
            notes->moveCursor(QTextCursor::End);
        }
        win.enter(box);
        if (c.how == How::Typed) {
            // a key whose text is one whole character, as the keyboard sends it
            for (qsizetype at = 0; at < c.put.size();) {
                const qsizetype n = c.put.at(at).isHighSurrogate() ? 2 : 1;
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.put.mid(at, n));
                QApplication::sendEvent(box, &key);
                at += n;
            }
        } else if (c.how == How::Pasted) {
            QApplication::clipboard()->setText(c.put);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c.put);
            QApplication::sendEvent(box, &commit);
        }
        EXPECT_EQ(textOf(box), c.kept);
        if (QString::fromLatin1(c.box) == QLatin1String("cell")) {
            QTest::keyClick(box, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(ds.value(0, QStringLiteral("Name")).toString(), c.kept);
        }
    }
    // the bound is the column's, in characters
    EXPECT_EQ(kit::boundOf(name), 10);
    EXPECT_EQ(kit::boundOf(kind), 10);
    EXPECT_EQ(kit::boundOf(notes), 10);
}

TEST(Edits, BinderShowsWritesOnlyChangesAndLocks)
{
    DataSet ds;
    ds.createFields({field(QStringLiteral("Code"), FieldType::String, 6), field(QStringLiteral("Name"), FieldType::String, 20),
                     field(QStringLiteral("Phone"), FieldType::String, 20), field(QStringLiteral("Born"), FieldType::DateTime),
                     field(QStringLiteral("Price"), FieldType::Money), field(QStringLiteral("Age"), FieldType::Integer),
                     field(QStringLiteral("Flags"), FieldType::Integer), field(QStringLiteral("Kind"), FieldType::Integer),
                     field(QStringLiteral("Memo"), FieldType::String)});
    ds.appendRow({QStringLiteral("A01  "), QStringLiteral("红砖"), QVariant(), QDateTime(QDate(1980, 5, 1), QTime(0, 0)),
                  Currency::fromInt(3).toVariant(), 40, 4, 2, QStringLiteral("备注")});
    QWidget form;
    auto* grid = new QGridLayout(&form);
    FieldBinder b;
    b.setDataSet(&ds);
    auto* code = b.add(grid, 0, 0, QStringLiteral("编号："), kit::named(new QLineEdit, QStringLiteral("EdCode")), QStringLiteral("Code"));
    auto* name = b.add(grid, 1, 0, QStringLiteral("名称："), kit::named(new QLineEdit, QStringLiteral("EdName")), QStringLiteral("Name"));
    auto* phone = b.add(grid, 2, 0, QStringLiteral("电话："), kit::named(new QLineEdit, QStringLiteral("EdPhone")), QStringLiteral("Phone"));
    auto* born = b.add(grid, 3, 0, QStringLiteral("出生日期："), kit::named(new DateEdit, QStringLiteral("EdBorn")), QStringLiteral("Born"));
    auto* price = b.add(grid, 4, 0, QStringLiteral("单价："), kit::named(new MoneyEdit, QStringLiteral("EdPrice")), QStringLiteral("Price"));
    auto* age = b.add(grid, 5, 0, QStringLiteral("年龄："), kit::named(new QLineEdit, QStringLiteral("EdAge")), QStringLiteral("Age"));
    auto* stop = b.bindBit(kit::named(new QCheckBox(QStringLiteral("停用")), QStringLiteral("CBStop")), QStringLiteral("Flags"), 1);
    auto* neg = b.bindBit(kit::named(new QCheckBox(QStringLiteral("允许负库存")), QStringLiteral("CBNeg")), QStringLiteral("Flags"), 2);
    auto* kind = b.addCombo(grid, 6, 0, QStringLiteral("类型："), kit::named(new QComboBox, QStringLiteral("CBKind")), QStringLiteral("Kind"),
                            ComboValue::Index);
    kind->addItems({QStringLiteral("辅料"), QStringLiteral("商品"), QStringLiteral("样品")});
    auto* memo = b.add(grid, 7, 0, QStringLiteral("备注："), kit::named(new QPlainTextEdit, QStringLiteral("EdMemo")), QStringLiteral("Memo"));
    grid->addWidget(stop, 8, 0);
    grid->addWidget(neg, 8, 1);
    EXPECT_TRUE(kit::unlabelledInputs(&form).isEmpty()) << kit::unlabelledInputs(&form).join(QLatin1Char(',')).toStdString();

    b.load();
    EXPECT_EQ(code->text(), QStringLiteral("A01"));
    EXPECT_EQ(kit::boundOf(code), 6);                 // the column's length
    EXPECT_TRUE(phone->text().isEmpty());
    EXPECT_EQ(born->date(), QDate(1980, 5, 1));
    EXPECT_EQ(price->text(), MoneyEdit::format(Currency::fromInt(3), MoneyEdit::Money));
    EXPECT_EQ(age->text(), QStringLiteral("40"));
    EXPECT_FALSE(stop->isChecked());
    EXPECT_FALSE(neg->isChecked());
    EXPECT_EQ(kind->currentIndex(), 2);
    EXPECT_FALSE(b.isModified());

    // a number box holding what its column cannot take is named before anything is stored: a
    // plain box on a number column is read as strictly as the money box
    const struct {
        QLineEdit* box;
        const char* text;
        const char* refusal;   // empty: taken
    } checks[] = {
        {age, "1e2", "年龄输入错误！"},  {age, "4.5", "年龄输入错误！"}, {age, "99999999999", "年龄输入错误！"},
        {age, "４０", ""},               {age, "-3", ""},               {price, "12,5", "单价输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"},
        {price, "1e5", "单价输入错误！"}, {price, "7", ""},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.text);
        c.box->setText(QString::fromUtf8(c.text));
        const StepResult r = b.check();
        EXPECT_EQ(r.message(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(b.refusedBox(), *c.refusal ? c.box : nullptr);
        if (*c.refusal) EXPECT_EQ(r.focus(), c.box->objectName());
        c.box->setText(c.box == age ? QStringLiteral("40") : MoneyEdit::format(Currency::fromInt(3), MoneyEdit::Money));
    }
    EXPECT_FALSE(b.isModified());

    // the operator changes three fields; a number that is none becomes NULL; the other bits stay
    name->setText(QStringLiteral(" 空心砖 "));
    age->setText(QStringLiteral("四十"));
    stop->setChecked(true);
    EXPECT_TRUE(b.isModified());
    EXPECT_EQ(b.check().message(), QStringLiteral("年龄输入错误！"));
    ds.edit();
    b.store();
    EXPECT_EQ(ds.value(QStringLiteral("Name")), QVariant(QStringLiteral("空心砖")));
    EXPECT_TRUE(ds.isNull(QStringLiteral("Age")));
    EXPECT_EQ(ds.asInteger(QStringLiteral("Flags")), 5);
    // unchanged fields are not written: the padded code and the NULL phone stay as stored
    EXPECT_EQ(ds.value(QStringLiteral("Code")), QVariant(QStringLiteral("A01  ")));
    EXPECT_TRUE(ds.isNull(QStringLiteral("Phone")));
    ds.post();

    // read-only: edits read-only, the rest disabled
    b.setReadOnly(true);
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(kind->isEnabled());
    b.setReadOnly(false);

    // a new row: every field with a value is written, an empty one stays NULL
    ds.append();
    b.clear();
    code->setText(QStringLiteral("B02"));
    price->setText(QStringLiteral("0.0001"));
    b.store();
    ds.post();
    EXPECT_EQ(ds.value(QStringLiteral("Code")), QVariant(QStringLiteral("B02")));
    EXPECT_EQ(ds.asCurrency(QStringLiteral("Price")).raw(), 1);
    EXPECT_TRUE(ds.isNull(QStringLiteral("Name")));
    EXPECT_EQ(ds.asInteger(QStringLiteral("Flags")), 0);
}
