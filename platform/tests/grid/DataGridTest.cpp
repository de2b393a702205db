#include "TestSupport.h"

#include "db/DataSet.h"
#include "ui/BaseForm.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/MoneyEdit.h"

#include <QAccessible>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

FieldDef def(const QString& name, FieldType type)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

// An in-memory list: code, name, amount (money), made (date-time), note (calculated).
void fill(DataSet& ds)
{
    ds.createFields({def(QStringLiteral("code"), FieldType::String), def(QStringLiteral("name"), FieldType::String),
                     def(QStringLiteral("money"), FieldType::Money), def(QStringLiteral("made"), FieldType::DateTime)});
    ds.addCalculatedField(QStringLiteral("note"), FieldType::String);
    const QDateTime t(QDate(2024, 3, 1), QTime(8, 0));
    ds.appendRow({QStringLiteral("B2"), QStringLiteral("空心砖"), Currency::fromRaw(25000).toVariant(), t});
    ds.appendRow({QStringLiteral("A1"), QStringLiteral("红砖"), Currency::fromRaw(15000).toVariant(), t.addDays(1)});
    ds.appendRow({QStringLiteral("C3"), QStringLiteral("砌块"), Currency::fromRaw(35000).toVariant(), t.addDays(2)});
    ds.first();
}

struct GridFixture : ::testing::Test {
    void SetUp() override
    {
        fill(ds);
        grid.addColumn(QStringLiteral("Name"), QStringLiteral("名称"), 120);
        grid.addColumn(QStringLiteral("CODE"), QStringLiteral("编号"), 80);
        grid.addColumn(QStringLiteral("money"), QStringLiteral("金额"), 90, false);
        grid.addColumn(QStringLiteral("note"), QStringLiteral("备注"), 70);
        grid.setDataSet(&ds);
        grid.resize(500, 300);
    }
    DataSet ds;
    DataGrid grid;
};

} // namespace

TEST_F(GridFixture, ColumnsFollowTheDesignAndTheOperatorsDragging)
{
    QHeaderView* head = grid.horizontalHeader();
    // designed order, fields matched without regard to case; unbound fields stay hidden
    EXPECT_EQ(head->logicalIndex(0), ds.fieldIndex(QStringLiteral("name")));
    EXPECT_EQ(head->logicalIndex(1), ds.fieldIndex(QStringLiteral("code")));
    EXPECT_TRUE(head->isSectionHidden(ds.fieldIndex(QStringLiteral("money"))));
    EXPECT_TRUE(head->isSectionHidden(ds.fieldIndex(QStringLiteral("made"))));
    EXPECT_EQ(head->sectionSize(ds.fieldIndex(QStringLiteral("name"))), 120);
    EXPECT_EQ(ds.headerData(ds.fieldIndex(QStringLiteral("code")), Qt::Horizontal).toString(), QStringLiteral("编号"));

    // the operator drags 编号 to the front and widens it
    head->moveSection(1, 0);
    head->resizeSection(ds.fieldIndex(QStringLiteral("code")), 150);
    ASSERT_EQ(grid.gridColumnCount(), 4);
    EXPECT_EQ(grid.columns()[0].field, QStringLiteral("CODE"));
    EXPECT_EQ(grid.columns()[0].width, 150);
    EXPECT_EQ(grid.columns()[1].field, QStringLiteral("Name"));

    // a re-open keeps the layout
    ds.clearRows();
    EXPECT_EQ(head->logicalIndex(0), ds.fieldIndex(QStringLiteral("code")));
    EXPECT_EQ(grid.currentPosition(), -1);
}

TEST_F(GridFixture, CurrentRowIsSharedBothWays)
{
    ds.setCurrentRow(2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.selectedRows(), QList<int>{2});
    grid.setCurrentIndex(ds.index(1, ds.fieldIndex(QStringLiteral("code"))));
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(grid.currentPosition(), 1);
    ds.locate(QStringLiteral("name"), QStringLiteral("砌块"));
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

TEST_F(GridFixture, TitleClickTogglesTheSort)
{
    QHeaderView* head = grid.horizontalHeader();
    auto clickTitle = [&](const QString& field) {
        const int logical = ds.fieldIndex(field);
        const QPoint at(head->sectionViewportPosition(logical) + head->sectionSize(logical) / 2, head->height() / 2);
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, at);
    };
    grid.show();
    ds.setCurrentRow(0);   // 空心砖 stays current through the sorts
    clickTitle(QStringLiteral("code"));
    EXPECT_EQ(ds.sort(), QStringLiteral("code ASC"));
    EXPECT_EQ(ds.value(0, QStringLiteral("code")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(ds.asString(QStringLiteral("name")), QStringLiteral("空心砖"));
    EXPECT_EQ(grid.currentIndex().row(), ds.currentRow());
    clickTitle(QStringLiteral("code"));
    EXPECT_EQ(ds.sort(), QStringLiteral("code DESC"));
    clickTitle(QStringLiteral("name"));   // another column starts opposite to the sort in force
    EXPECT_EQ(ds.sort(), QStringLiteral("name ASC"));
    clickTitle(QStringLiteral("name"));
    EXPECT_EQ(ds.sort(), QStringLiteral("name DESC"));

    // a calculated column and a closed list are left alone
    EXPECT_FALSE(grid.toggleSort(grid.positionOfField(QStringLiteral("note"))));
    EXPECT_EQ(ds.sort(), QStringLiteral("name DESC"));
    ds.close();
    EXPECT_FALSE(grid.toggleSort(0));
}

TEST_F(GridFixture, CellsArePaintedByTheSharedLookThenTheFormsRules)
{
    DataGrid::setDefaultCellStyler([](const DataGrid&, int row, int, bool selected, CellStyle& s) {
        s.background = (row + 1) % 2 == 0 ? QColor(0x11, 0x22, 0x33) : QColor(0xee, 0xee, 0xee);
        s.foreground = selected ? QColor(Qt::white) : QColor(Qt::black);
        if (selected) s.background = QColor(0x80, 0, 0);
    });
    grid.setCellStyler([](const DataGrid& g, int row, int column, bool, CellStyle& s) {
        if (g.dataSet()->value(row, QStringLiteral("code")).toString() == QLatin1String("C3") && column == 0) s.bold = true;
    });
    EXPECT_EQ(grid.cellStyle(0, 0, false).background, QColor(0xee, 0xee, 0xee));
    EXPECT_EQ(grid.cellStyle(1, 0, false).background, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(grid.cellStyle(1, 0, true).background, QColor(0x80, 0, 0));
    EXPECT_EQ(grid.cellStyle(1, 0, true).foreground, QColor(Qt::white));
    EXPECT_TRUE(grid.cellStyle(2, 0, false).bold);

    // the delegate paints with it: row 2 striped, the current row (3rd) selected
    grid.show();
    ds.setCurrentRow(2);
    const QImage img = grid.viewport()->grab().toImage();
    const int x = grid.columnViewportPosition(ds.fieldIndex(QStringLiteral("name"))) + 3;
    EXPECT_EQ(img.pixelColor(x, grid.rowViewportPosition(0) + 2), QColor(0xee, 0xee, 0xee));
    EXPECT_EQ(img.pixelColor(x, grid.rowViewportPosition(1) + 2), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(img.pixelColor(x, grid.rowViewportPosition(2) + 2), QColor(0x80, 0, 0));
    DataGrid::setDefaultCellStyler(nullptr);
}

namespace {

QStringList columnTitles(QAccessibleTableInterface* t)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c) out << t->columnDescription(c);
    return out;
}

} // namespace

TEST_F(GridFixture, AReaderSeesTheShownColumnsInTheirOrderByTheirCaptions)
{
    grid.setAccessibleName(QStringLiteral("砖品"));
    grid.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Table);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("砖品"));
    QAccessibleTableInterface* t = a->tableInterface();
    ASSERT_NE(t, nullptr);

    // the hidden amount and the field no column shows are not there, under any name
    EXPECT_EQ(columnTitles(t), (QStringList{QStringLiteral("名称"), QStringLiteral("编号"), QStringLiteral("备注")}));
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(a->childCount(), 4 * 3);
    QAccessibleInterface* header = a->child(1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), QStringLiteral("编号"));
    QAccessibleInterface* cell = t->cellAt(1, 1);   // 红砖's number
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("A1"));
    EXPECT_EQ(a->indexOfChild(cell), 2 * 3 + 1);
    EXPECT_EQ(a->child(2 * 3 + 1), cell);
    EXPECT_EQ(cell->tableCellInterface()->columnHeaderCells().value(0), header);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);

    // the operator drags 编号 to the front and hides 备注: the reader follows
    grid.horizontalHeader()->moveSection(1, 0);
    grid.setColumnVisibleAt(grid.positionOfField(QStringLiteral("note")), false);
    EXPECT_EQ(columnTitles(t), (QStringList{QStringLiteral("编号"), QStringLiteral("名称")}));
    EXPECT_EQ(t->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("B2"));

    // the current cell is the one a reader is at
    ds.setCurrentRow(2);
    QAccessibleInterface* current = a->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->tableCellInterface()->rowIndex(), 2);
    EXPECT_EQ(current->text(QAccessible::Name), ds.value(2, grid.sectionOfPosition(grid.currentPosition())).toString());
}

TEST_F(GridFixture, TheKeyboardOpensARowAndTheGridsMenuAndTabLeavesTheGrid)
{
    grid.show();
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy opened(&grid, &DataGrid::rowDoubleClicked);
    QSignalSpy menu(&grid, &QWidget::customContextMenuRequested);
    ds.setCurrentRow(1);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().toInt(), 1);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}, std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}})
        QTest::keyClick(&grid, key, modifiers);
    ASSERT_EQ(menu.count(), 2);
    // at the current row, in the viewport's coordinates
    const QPoint at = menu.first().first().toPoint();
    EXPECT_EQ(grid.indexAt(at).row(), 1);

    // Tab goes on to the next control, not to the next cell
    QWidget form;
    auto* g = new DataGrid(&form);
    g->setDataSet(&ds);
    auto* next = new QLineEdit(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
}

// A money cell typed into as a money box is, a date cell as a date box is: every key stays,
// what the cell cannot take is never written (nor another figure or date in its place) and
// keeps its editor open, so that the form's check names the column; what it takes is written
// exactly.
TEST_F(GridFixture, ACellKeepsWhatIsTypedAndTakesOnlyWhatItsColumnKeeps)
{
    QWidget form;
    auto* g = new DataGrid(&form);
    g->addColumn(QStringLiteral("name"), QStringLiteral("名称"), 120);
    g->addColumn(QStringLiteral("money"), QStringLiteral("金    额"), 90);
    g->addColumn(QStringLiteral("made"), QStringLiteral("制单日期"), 90);
    g->setDataSet(&ds);
    ds.setEditable(true);
    form.show();
    QApplication::setActiveWindow(&form);
    const QString timeHint = QStringLiteral("制单日期输入错误！（请按 年-月-日 时:分 输入，如 2026-12-01 09:30）");
    const struct {
        const char* field;
        const char* typed;
        const char* stored;   // null: refused, the cell as it was
        QString refusal;
    } cases[] = {
        {"money", "1e5", nullptr, QStringLiteral("金额输入错误！")},
        {"money", "12,5", nullptr, QStringLiteral("金额输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）")},
        {"money", "1.23456", nullptr, QStringLiteral("金额输入错误！（小数点后最多4位数字）")},
        {"money", "1000000000000", nullptr, QStringLiteral("金额超出范围（金额的绝对值须小于1,000,000,000,000）！")},
        {"money", "-12.3456", "-12.3456", {}},
        {"money", "1,500.25", "1500.25", {}},
        {"made", "2026-02-30", nullptr, timeHint},
        {"made", "12,5", nullptr, timeHint},
        {"made", "2026-12-1 9:30", "2026-12-01 09:30", {}},
        {"made", "2026/2/3", "2026-02-03 00:00", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString field = QString::fromLatin1(c.field);
        const bool money = field == QStringLiteral("money");
        const QModelIndex cell = ds.index(0, ds.fieldIndex(field));
        const auto stored = [&] {
            return money ? Currency::fromVariant(ds.value(0, field)).toString(4)
                         : ds.value(0, field).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        };
        const QString before = stored();
        g->setCurrentIndex(cell);
        g->edit(cell);
        QPointer<QLineEdit> editor;
        for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        const auto open = [&] { return editor && editor->isVisible(); };
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        if (c.stored) {
            EXPECT_FALSE(open());
            if (money) EXPECT_EQ(Currency::fromVariant(ds.value(0, field)), *Currency::parse(QString::fromUtf8(c.stored)));
            else EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
            continue;
        }
        // Enter leaves nothing: the editor stays with what was typed, the cell as it was
        ASSERT_TRUE(open());
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.typed));
        EXPECT_FALSE(g->commitEdit());
        EXPECT_EQ(stored(), before);
        QLineEdit* named = nullptr;
        EXPECT_EQ(CheckTypedFigures(&form, &named).message(), c.refusal);
        EXPECT_EQ(named, editor);
        QTest::keyClick(editor, Qt::Key_Escape);   // dropped by the operator
        QApplication::processEvents();
        EXPECT_FALSE(open());
    }
    // a cell set from elsewhere is read as strictly
    const QModelIndex cell = ds.index(0, ds.fieldIndex(QStringLiteral("money")));
    EXPECT_FALSE(ds.setData(cell, QStringLiteral("1e5")));
    EXPECT_FALSE(ds.setData(cell, QStringLiteral("0.12345")));
    EXPECT_TRUE(ds.setData(cell, QStringLiteral("0.1234")));
}

// A form's refusal of a cell puts the operator back into that cell with what he typed, once
// the message has gone: whether the grid kept the cell's editor open while the message had the
// keyboard, or closed and freed it meanwhile (the focus moved on) — never through an editor
// that is gone.
TEST_F(GridFixture, ARefusedCellIsOpenAgainAfterItsMessage)
{
    BaseForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* g = new DataGrid;
    auto* elsewhere = new QLineEdit;
    layout->addWidget(g);
    layout->addWidget(elsewhere);
    g->addColumn(QStringLiteral("name"), QStringLiteral("名称"), 120);
    g->addColumn(QStringLiteral("money"), QStringLiteral("金额"), 90);
    g->addColumn(QStringLiteral("made"), QStringLiteral("制单日期"), 90);
    g->setDataSet(&ds);
    ds.setEditable(true);
    form.show();
    QApplication::setActiveWindow(&form);

    enum class Away { ToTheMessage, ElsewhereInTheForm };
    Away away = Away::ToTheMessage;
    QWidget box;   // the message's window
    QStringList said;
    const MessageHandler before = setMessageHandler([&](const MessageRequest& r) {
        said << r.text;
        if (away == Away::ToTheMessage) {
            box.show();
            QApplication::setActiveWindow(&box);
        } else {
            elsewhere->setFocus();
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (away == Away::ToTheMessage) {
            box.hide();
            QApplication::setActiveWindow(&form);
        }
        return MsgResult::Ok;
    });
    const struct {
        const char* field;
        const char* typed;
        Away away;
        const char* refusal;
    } cases[] = {
        {"money", "1e5", Away::ToTheMessage, "金额输入错误！"},
        {"money", "12,5x", Away::ElsewhereInTheForm, "金额输入错误！"},
        {"made", "2026-02-30", Away::ToTheMessage, "制单日期输入错误！（请按 年-月-日 时:分 输入，如 2026-12-01 09:30）"},
        {"made", "2026-12-1 9:5", Away::ElsewhereInTheForm, "制单日期输入错误！（请按 年-月-日 时:分 输入，如 2026-12-01 09:30）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        away = c.away;
        const QModelIndex cell = ds.index(1, ds.fieldIndex(QString::fromLatin1(c.field)));
        g->setCurrentIndex(cell);
        g->edit(cell);
        QLineEdit* editor = qobject_cast<QLineEdit*>(g->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        EXPECT_FALSE(form.figuresTaken());
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.last(), QString::fromUtf8(c.refusal));
        auto* now = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now, g->indexWidget(cell));
        EXPECT_EQ(now->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(now->selectedText(), QString::fromUtf8(c.typed));
        EXPECT_EQ(g->currentIndex(), cell);
        QTest::keyClick(now, Qt::Key_Escape);
        QApplication::processEvents();
    }
    setMessageHandler(before);
}

TEST(IdCombo, SelectedIdFollowsWhatTheComboShows)
{
    IdComboBox c;
    c.setEditable(true);
    c.addItem(QStringLiteral("全部"));
    c.addIdItem(QStringLiteral("一号库"), 7);
    c.addIdItem(QStringLiteral("二号库"), 9);
    c.setCurrentIndex(2);
    EXPECT_EQ(c.currentId(), 9);
    EXPECT_EQ(c.indexOfId(7), 1);
    EXPECT_EQ(c.indexOfId(5), -1);
    c.setEditText(QStringLiteral("三号库"));   // typed, matches no item
    EXPECT_EQ(c.currentId(), -1);
    c.setCurrentIndex(1);
    c.setEditText(QString());                  // selected, then the text erased
    EXPECT_EQ(c.currentId(), -1);
    c.setCurrentIndex(0);                      // the leading item carries no id
    EXPECT_EQ(c.currentId(), 0);
}

// A picker whose typed text names none of its items is told apart from an empty one: only the
// empty picker means "every", and the check before a step names the first that names none,
// by its caption and the text; a name typed in full is that item, whatever was selected.
TEST(IdCombo, APickerTellsTextThatNamesNothingFromAnEmptyBox)
{
    QWidget form;
    auto* g = new QGridLayout(&form);
    auto* depart = new IdComboBox;
    depart->setObjectName(QStringLiteral("DepartID"));
    depart->setEditable(true);
    depart->addIdItem(QStringLiteral("一店"), 3);
    depart->addIdItem(QStringLiteral("二店"), 4);
    auto* title = new QComboBox;   // free text with suggestions
    title->setEditable(true);
    title->addItems({QStringLiteral("运费"), QStringLiteral("装卸费")});
    auto* empty = new IdComboBox;   // a picker whose list is still empty
    empty->setObjectName(QStringLiteral("ClientID"));
    empty->setEditable(true);
    kit::addField(g, 0, 0, QStringLiteral("部    门："), depart);
    kit::addField(g, 1, 0, QStringLiteral("摘要"), title);
    kit::addField(g, 2, 0, QStringLiteral("往来单位"), empty);
    const struct {
        const char* departText;
        int selected;          // the item selected before the text was typed
        int id;                // what the box gives
        bool namesNothing;
    } cases[] = {
        {"", 0, -1, false},        // empty: every department
        {"二店X", 1, -1, true},    // a typo: neither the department nor every one
        {"二店", 0, 4, false},     // typed in full over another selection: that department
        {" 一店 ", -1, 3, false},  // blanks around the name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.departText);
        depart->setCurrentIndex(c.selected);
        depart->setEditText(QString::fromUtf8(c.departText));
        EXPECT_EQ(depart->currentId(), c.id);
        EXPECT_EQ(idcombo::namesNothing(depart), c.namesNothing);
        QComboBox* named = nullptr;
        const StepResult r = CheckTypedPicks(&form, &named);
        EXPECT_EQ(r.ok(), !c.namesNothing);
        if (c.namesNothing) {
            EXPECT_EQ(r.message(), QStringLiteral("部门“二店X”不存在！"));
            EXPECT_EQ(r.focus(), QStringLiteral("DepartID"));
            EXPECT_EQ(named, depart);
        }
    }
    depart->setEditText(QString());
    title->setEditText(QStringLiteral("过路费"));   // any text is a title
    EXPECT_TRUE(CheckTypedPicks(&form).ok());
    empty->setEditText(QStringLiteral("城东"));      // no partner of the list, for there is none
    EXPECT_EQ(CheckTypedPicks(&form).message(), QStringLiteral("往来单位“城东”不存在！"));
    empty->setEnabled(false);                       // not typed into: counts for nothing
    EXPECT_TRUE(CheckTypedPicks(&form).ok());
}

// A text cell takes no more characters than its column keeps; a plain table a form builds
// of its own takes the grid's keys: Tab leaves it, Enter on a row opens it as a double click.
TEST(GridKeys, TextCellsAreBoundedAndPlainTablesLetTabGo)
{
    DataSet ds;
    FieldDef note = def(QStringLiteral("note"), FieldType::String);
    note.size = 5;
    ds.createFields({note});
    ds.setEditable(true);
    ds.appendRow({QStringLiteral("a")});
    QWidget form;
    auto* g = new DataGrid(&form);
    g->setDataSet(&ds);
    auto* table = new QTableWidget(2, 2, &form);
    GiveGridKeys(table);
    auto* next = new QLineEdit(&form);
    form.setLayout(new QVBoxLayout);
    for (QWidget* w : {static_cast<QWidget*>(g), static_cast<QWidget*>(table), static_cast<QWidget*>(next)}) form.layout()->addWidget(w);
    form.show();
    QApplication::setActiveWindow(&form);

    const QModelIndex cell = ds.index(0, 0);
    g->setCurrentIndex(cell);
    g->edit(cell);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1234567"));
    EXPECT_EQ(editor->text(), QStringLiteral("12345"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ds.value(0, QStringLiteral("note")).toString(), QStringLiteral("12345"));

    QSignalSpy opened(table, &QAbstractItemView::doubleClicked);
    table->setFocus();
    table->setCurrentCell(1, 0);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().toModelIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    table->setFocus();
    table->setCurrentCell(1, 1);
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), g);
}
