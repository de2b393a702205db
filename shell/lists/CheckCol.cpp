/*
 * Lets the operator rearrange a grid's columns on a working copy held in a list. The constructor
 * turns each grid column into a list line, the buttons change only those lines, and saving
 * rebuilds the column set from them and hands it to the grid in one call. Until then the grid is
 * untouched, so closing the dialog discards the edits. The grid is held as a plain pointer and
 * used again on saving, so it must still exist then.
 */
#include "CheckCol.h"

#include "lists/GridLayout.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Without a parent the dialog belongs to the grid's window. A null grid is accepted: the list
// stays empty and saving merely closes the dialog.
TCheckCol::TCheckCol(DataGrid* grid, const QString& key, QWidget* parent)
    : QDialog(parent ? parent : (grid ? grid->window() : nullptr)), grid_(grid), key_(key)
{
    setObjectName(QStringLiteral("TCheckCol"));
    setWindowTitle(QStringLiteral("自定义列设置"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtnAll = kit::button(QStringLiteral("BtnAll"), QStringLiteral("全选"), this);
    BtnNone = kit::button(QStringLiteral("BtnNone"), QStringLiteral("全清"), this);
    BtnUp = kit::button(QStringLiteral("BtnUp"), QStringLiteral("上移"), this);
    BtnDown = kit::button(QStringLiteral("BtnDown"), QStringLiteral("下移"), this);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    BtnDefault = kit::button(QStringLiteral("BtnDefault"), QStringLiteral("默认"), this);
    BtnDefault->hide();
    for (QPushButton* b : {BtnAll, BtnNone, BtnUp, BtnDown, BtnSave, BtnClose, BtnDefault}) {
        // Push buttons in a QDialog are auto-default, so Enter could press one of them, for
        // instance while a title is being typed.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    root->addLayout(bar);

    auto* caption = new QLabel(QStringLiteral("显示列："), this);
    CheckListBox1 = kit::named(new QListWidget(this), QStringLiteral("CheckListBox1"));
    CheckListBox1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    caption->setBuddy(CheckListBox1);
    CheckListBox1->setAccessibleName(QStringLiteral("显示列"));
    root->addWidget(caption);
    root->addWidget(CheckListBox1, 1);
    Label1 = kit::named(new QLabel(QStringLiteral("说明：列的宽度直接在数据显示列表拉宽或移动位置后点\n自定义列后保存。"), this),
                        QStringLiteral("Label1"));
    root->addWidget(Label1);

    // every column is offered, in display order; the line remembers its field
    if (grid_) {
        for (const GridColumn& c : grid_->columns()) {
            auto* item = new QListWidgetItem(c.title, CheckListBox1);
            // Titles can be edited and lines moved, so neither text nor row identifies a column;
            // saving finds it by this field name.
            item->setData(Qt::UserRole, c.field);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
            item->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (CheckListBox1->count() > 0) CheckListBox1->setCurrentRow(0);
    resize(360, 460);

    connect(BtnAll, &QPushButton::clicked, this, &TCheckCol::AllClick);
    connect(BtnNone, &QPushButton::clicked, this, &TCheckCol::NoneClick);
    connect(BtnUp, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { MoveClick(1); });
    connect(BtnSave, &QPushButton::clicked, this, &TCheckCol::SaveClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnDefault, &QPushButton::clicked, this, &TCheckCol::DefaultClick);
}

void TCheckCol::AllClick()
{
    for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

void TCheckCol::NoneClick()
{
    for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
}

// Moves the current line by step. With five lines and row 3 current, a step of 1 gives row 4,
// while a second step would give 5 and is refused. No current line (-1) is refused too.
void TCheckCol::MoveClick(int step)
{
    const int from = CheckListBox1->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= CheckListBox1->count()) return;
    // takeItem gives up the list's ownership and insertItem returns it, so nothing may leave the
    // method in between. Tick, title and field travel with the item.
    QListWidgetItem* item = CheckListBox1->takeItem(from);
    CheckListBox1->insertItem(to, item);
    CheckListBox1->setCurrentRow(to);
}

// The lines give the columns their order, visibility and titles; widths stay.
void TCheckCol::SaveClick()
{
    if (grid_) {
        QVector<GridColumn> wanted;
        const QVector<GridColumn>& current = grid_->columns();
        for (int i = 0; i < CheckListBox1->count(); ++i) {
            const QListWidgetItem* item = CheckListBox1->item(i);
            const int p = grid_->positionOfField(item->data(Qt::UserRole).toString());
            // A field the grid no longer has is skipped, since -1 is no index into current.
            if (p < 0) continue;
            // Starting from a copy of the grid's own column keeps the width and whatever else this
            // dialog does not edit.
            GridColumn c = current[p];
            c.visible = item->checkState() == Qt::Checked;
            const QString title = item->text().trimmed();
            // A title left blank keeps the column's former one.
            if (!title.isEmpty()) c.title = title;
            wanted << c;
        }
        // Set once after the loop, because current refers to the grid's own columns and the
        // positions looked up above count on them being unchanged.
        grid_->setColumns(wanted);
    }
    accept();
}

// Works by the layout key alone; the lines shown here are not rebuilt and the dialog stays open.
void TCheckCol::DefaultClick() { ResetGridColumns(key_); }
