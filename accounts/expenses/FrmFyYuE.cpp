/*
 * Shows the expense balance of each member of staff with totals in the status bar. The constructor
 * builds the filter fields, grid columns and sum panes, formShow fills the combos and sets the
 * dates, and each query takes its conditions from filter(). After a refresh the totals are
 * computed from the loaded rows. One table of figures drives the columns, the blanking of zeros
 * and the panes, so these stay in step.
 */
#include "FrmFyYuE.h"
#include "core/SiteClock.h"

#include "Guarded.h"
#include "db/DataSet.h"
#include "lists/DocumentFilterPanel.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace accounts;

namespace {

// One money column of the grid: its field in the query, its heading, and the label of its total.
struct ClaimFigure {
    const char* field;
    const char* title;
    const char* sumText;   // nullptr: no total
};
// The order here is both the column order and the pane order. Adding a figure takes one entry,
// provided the balance query returns a field of that name.
const ClaimFigure kClaimFigures[] = {
    {"InitMoney", "上期期初", "上期期初："}, {"YwMoney", "申请金额", "申请金额："},   {"SkMoney", "抵扣金额", "抵扣金额："},
    {"Yue", "申请余额", "余额："},           {"InitBxMoney", "上期报销", nullptr},   {"InitSjbxMoneys", "上期实报", nullptr},
    {"BxMoney", "报销金额", "报销金额："},   {"SjbxMoneys", "实报金额", "实报金额："}, {"LJBxMoney", "累计报销", "累计报销："},
    {"LJSjbxMoneys", "累计实报", "累计实报："},
};

} // namespace

TFrmFyYuE::TFrmFyYuE(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFyYuE"));
    setCaption(QStringLiteral("费用余额"));
    setGridKey(QStringLiteral("DBGrid1_FeeYueSum"));
    setExportTitle(QStringLiteral("费用余额表"));
    setExportNeedsRight(false);

    DocumentFilterPanel p(this);
    const PickedCombo depart = p.addPickedCombo(0, 0, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"));
    DocumentFilterPanel::pickDepartments(depart);
    CMBDepartID = depart.combo;
    const PickedCombo person = p.addPickedCombo(0, 2, QStringLiteral("人员姓名"), QStringLiteral("SellMan"));
    DocumentFilterPanel::pickStaff(person);
    SellMan = person.combo;
    CBDate = p.addItems(0, 4, QStringLiteral("日期类型"), QStringLiteral("CBDate"),
                        {QStringLiteral("发生日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期")});
    InOutDate1 = kit::named(new DateEdit, QStringLiteral("InOutDate1"));
    InOutDate2 = kit::named(new DateEdit, QStringLiteral("InOutDate2"));
    p.field(1, 0, QStringLiteral("从"), InOutDate1);
    p.field(1, 2, QStringLiteral("至"), InOutDate2);
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInStrip(1, 4, 4, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))}, true);

    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 90);
    DBGrid1->addColumn(QStringLiteral("C_code"), QStringLiteral("人员编号"), 70);
    DBGrid1->addColumn(QStringLiteral("C_name"), QStringLiteral("人员姓名"), 80);
    DBGrid1->addColumn(QStringLiteral("C_addtel"), QStringLiteral("人员电话"), 90);
    for (const ClaimFigure& f : kClaimFigures) DBGrid1->addColumn(QString::fromLatin1(f.field), QString::fromUtf8(f.title), 80);
    // zero figures are drawn in the cell's own colour: they appear blank
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int column, bool, CellStyle& style) {
        const DataSet* ds = grid.dataSet();
        // The column is recognised by its field name, not its position; an index without a field
        // yields an empty name, which matches no figure.
        const QString field = ds->fieldNames().value(column);
        for (const ClaimFigure& f : kClaimFigures) {
            // Case is ignored because the database may return a column name in another case than
            // the table spells it.
            if (field.compare(QLatin1String(f.field), Qt::CaseInsensitive) != 0) continue;
            const QVariant v = ds->value(row, column);
            // Only the drawing changes, so the value stays 0 in the data set. Where the cell has
            // no background of its own, the grid's base colour serves.
            if (!v.isNull() && Currency::fromVariant(v).isZero())
                style.foreground = style.background.isValid() ? style.background : grid.palette().color(QPalette::Base);
        }
    });
    // Entries without a label get no pane, so pane numbers differ from table indexes: BxMoney is
    // entry 6 of the table, counted from 0, but pane 4.
    for (const ClaimFigure& f : kClaimFigures)
        if (f.sumText) SumPanes << addStatusPane(QStringLiteral("SP") + QString::fromLatin1(f.field));
    resize(1100, 650);
}

void TFrmFyYuE::formShow()
{
    TListFormBase::formShow();
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
    });
    // The form opens on a period of one day, today by the site's clock, with the first date type
    // chosen.
    InOutDate1->setDate(site::today());
    InOutDate2->setDate(site::today());
    CBDate->setCurrentIndex(0);
}

ExpenseBalanceFilter TFrmFyYuE::filter() const
{
    ExpenseBalanceFilter f;
    // A combo box without a selection reports -1, which is taken as the first date type.
    f.dateColumn = std::max(0, CBDate->currentIndex());
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    // A negative id, likewise, is passed on as 0.
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.staff = GetComboCode(SellMan);
    return f;
}

ListQuery TFrmFyYuE::listQuery() { return ExpenseBalanceQuery(filter()); }

void TFrmFyYuE::afterRefresh()
{
    // Counts only entries with a label, just as the constructor did when it added the panes; a
    // different test here would put totals under the wrong labels.
    int pane = 0;
    for (const ClaimFigure& f : kClaimFigures) {
        if (!f.sumText) continue;
        const Currency sum = columnSum(*ADOQuery1, QString::fromLatin1(f.field));
        SumPanes[pane++]->setText(QString::fromUtf8(f.sumText) + sum.toString(2));
    }
    // Leaves the data set on its first row once the sums are done.
    ADOQuery1->first();
}
