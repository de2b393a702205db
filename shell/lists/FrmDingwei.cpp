/*
 * Lets the operator pick a grid column and a text, then moves the current row of the grid's
 * DataSet to a match. The constructor offers a radio button for each column that is shown and
 * remembers its grid position in positions_, under the same index. ChooseColumn sets the match
 * mode from the field's type, and QueryClick turns column, text and mode into one locate call.
 * ShowQuickLocate runs the dialog modally and reads the outcome from located() afterwards.
 */
#include "FrmDingwei.h"

#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int ItemsPerColumn = 10;
constexpr int BaseWidth = 520;
}

// The grid is only borrowed and must outlive the dialog. Without a parent, the grid's window takes
// that part.
TFrmDingwei::TFrmDingwei(DataGrid* grid, int position, QWidget* parent)
    : QDialog(parent ? parent : (grid ? grid->window() : nullptr)), grid_(grid)
{
    setObjectName(QStringLiteral("TFrmDingwei"));
    setWindowTitle(QStringLiteral("快速定位查询"));
    auto* root = new QVBoxLayout(this);

    RadioGroup1 = kit::named(new QGroupBox(QStringLiteral("请选择一个列进行快速查询"), this), QStringLiteral("RadioGroup1"));
    auto* items = new QGridLayout(RadioGroup1);
    auto* itemGroup = new QButtonGroup(this);
    int preselect = -1;
    if (grid_) {
        const QVector<GridColumn>& cols = grid_->columns();
        for (int p = 0; p < cols.size(); ++p) {
            // Skipped columns make item numbers and grid positions drift apart: with position 1
            // hidden, positions 0 and 2 become items 0 and 1. Everything after this goes through
            // positions_ to get back to the grid.
            if (!cols[p].visible || grid_->sectionOfPosition(p) < 0) continue;
            const int i = int(ColumnItems.size());
            auto* rb = new QRadioButton(cols[p].title, RadioGroup1);
            rb->setObjectName(QStringLiteral("Column%1").arg(i));
            // Fills downwards first: item 13 lands in row 3 of the second column.
            items->addWidget(rb, i % ItemsPerColumn, i / ItemsPerColumn);
            itemGroup->addButton(rb, i);
            ColumnItems << rb;
            positions_ << p;
            if (p == position) preselect = i;
        }
    }
    // Rounds up, so 23 items need (23 + 9) / 10 = 3 columns; with no items the count is still 1.
    itemColumns_ = std::max(1, int((ColumnItems.size() + ItemsPerColumn - 1) / ItemsPerColumn));
    root->addWidget(RadioGroup1, 1);

    auto* modeBox = kit::named(new QGroupBox(QStringLiteral("查询方式"), this), QStringLiteral("RadioGroup2"));
    auto* modes = new QHBoxLayout(modeBox);
    RBExact = kit::named(new QRadioButton(QStringLiteral("精确定位"), modeBox), QStringLiteral("RBExact"));
    RBFuzzy = kit::named(new QRadioButton(QStringLiteral("模糊定位"), modeBox), QStringLiteral("RBFuzzy"));
    modes->addWidget(RBExact);
    modes->addWidget(RBFuzzy);
    modes->addStretch();
    RBFuzzy->setChecked(true);
    root->addWidget(modeBox);

    auto* line = new QHBoxLayout;
    Edit1 = kit::named(new QLineEdit(this), QStringLiteral("Edit1"));
    kit::addField(line, QStringLiteral("输入查询条件："), Edit1);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    // Enter in the text field runs the query, and the close button cannot take over as the default
    // when it gets the focus.
    BtnQuery->setDefault(true);
    BtnClose->setAutoDefault(false);
    line->addWidget(BtnQuery);
    line->addWidget(BtnClose);
    root->addLayout(line);

    // more than six columns of items: the dialog widens by 74 pixels per further column
    const int extra = itemColumns_ > 6 ? itemColumns_ * 74 - 444 : 0;
    // Seven columns give 7 * 74 - 444 = 74 extra pixels, a minimum width of 594.
    setMinimumWidth(BaseWidth + extra);

    // idClicked comes from clicks only, so the setChecked call in ChooseColumn does not lead back
    // into it.
    connect(itemGroup, &QButtonGroup::idClicked, this, &TFrmDingwei::ChooseColumn);
    connect(BtnQuery, &QPushButton::clicked, this, &TFrmDingwei::QueryClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    if (preselect >= 0) ChooseColumn(preselect);
    Edit1->setFocus();
}

// Exact matching for whole numbers, floats, money and date-times; containment for text and
// everything else; exact when the field cannot be told.
void TFrmDingwei::ChooseColumn(int item)
{
    if (item < 0 || item >= ColumnItems.size()) return;
    ColumnItems[item]->setChecked(true);
    const DataSet* ds = grid_ ? grid_->dataSet() : nullptr;
    // The section number serves as the field index in the DataSet; a negative one means the column
    // has no field to look at.
    const int f = grid_ ? grid_->sectionOfPosition(positions_[item]) : -1;
    bool exact = true;
    if (ds && f >= 0) {
        switch (ds->field(f).type) {
        case FieldType::Integer:
        case FieldType::Float:
        case FieldType::Money:
        case FieldType::DateTime:
            exact = true;
            break;
        default:
            exact = false;
        }
    }
    (exact ? RBExact : RBFuzzy)->setChecked(true);
}

void TFrmDingwei::QueryClick()
{
    int item = -1;
    for (int i = 0; i < ColumnItems.size(); ++i)
        if (ColumnItems[i]->isChecked()) item = i;
    if (item < 0) {
        ShowSysHint(QStringLiteral("请选择快速定位查询的列！"), this);
        return;
    }
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        ShowSysHint(QStringLiteral("请输入要查询的条件！"), this);
        Edit1->setFocus();
        return;
    }
    DataSet* ds = grid_ ? grid_->dataSet() : nullptr;
    const int f = grid_ ? grid_->sectionOfPosition(positions_[item]) : -1;
    if (ds && f >= 0) {
        // Case is ignored in both modes; the fuzzy one adds matching on part of the value.
        const int options = RBFuzzy->isChecked() ? (DataSet::PartialKey | DataSet::CaseInsensitive) : DataSet::CaseInsensitive;
        try {
            located_ = ds->locate(ds->field(f).name, text, options);
        } catch (const std::exception&) {
            located_ = false;   // a row being edited that cannot be posted: the row stays
        }
    }
    // Closes the dialog whether or not a record was found; only located_ tells the two apart.
    accept();
}

bool ShowQuickLocate(DataGrid* grid, int position)
{
    if (!grid || !grid->dataSet() || !grid->dataSet()->isActive()) return false;
    TFrmDingwei dlg(grid, position);
    execModal(&dlg);
    return dlg.located();
}
