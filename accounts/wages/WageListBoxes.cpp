/*
 * Supplies the filter boxes and the zero blanking shared by the wage lists. A form first creates
 * the boxes with addParties() and, where it needs a month, addMonth(); fill() then loads the
 * entries, and the value methods read the current choice. Forms without addMonth() must not call
 * yearValue() or monthValue(), as those pointers stay null.
 */
#include "WageListBoxes.h"
#include "core/SiteClock.h"

#include "core/Currency.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/IdComboBox.h"

#include <QPalette>

void WagePartyBoxes::addParties(DocumentFilterPanel& p, int row, int col)
{
    depart = p.addPickedCombo(row, col, QStringLiteral("部门"), QStringLiteral("CMBDepartID"));
    person = p.addPickedCombo(row, col + 2, QStringLiteral("人员"), QStringLiteral("CMBPerson"));
    DocumentFilterPanel::pickDepartments(depart);
    DocumentFilterPanel::pickStaff(person);
}

void WagePartyBoxes::addMonth(DocumentFilterPanel& p, int row, int col)
{
    const QDate today = site::today();
    QStringList years, months;
    // The list holds 21 years, so index 10 is the current one: in 2024 it runs from 2014 to 2034.
    // Months count from 1 but entries from 0, so March selects index 2, "03".
    for (int y = today.year() - 10; y <= today.year() + 10; ++y) years << QString::number(y);
    for (int m = 1; m <= 12; ++m) months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    year = p.addItems(row, col, QStringLiteral("年份"), QStringLiteral("CMBYear"), years, 10);
    month = p.addItems(row, col + 2, QStringLiteral("月份"), QStringLiteral("CMBMonth"), months, today.month() - 1);
}

void WagePartyBoxes::fill() const
{
    FillComboByKind(depart.combo, ComboKind::Departments);
    FillStaffCombo(person.combo, StaffRole::Any);
    // Clears the selection after loading, so that a list does not start out narrowed to some
    // entry.
    depart.combo->setCurrentIndex(-1);
    person.combo->setCurrentIndex(-1);
}

int WagePartyBoxes::departId() const
{
    // Blank text counts as no department whatever entry is still selected, and a negative id is
    // raised to 0 as well.
    return depart.combo->currentText().trimmed().isEmpty() ? 0 : std::max(0, GetComboObjectId(depart.combo));
}

QString WagePartyBoxes::personCode() const
{
    return person.combo->currentText().trimmed().isEmpty() ? QString() : GetComboCode(person.combo);
}

int WagePartyBoxes::yearValue() const { return year->currentText().toInt(); }
int WagePartyBoxes::monthValue() const { return month->currentText().toInt(); }

void drawZeroFiguresBlank(DataGrid* grid, const QStringList& fields)
{
    // The styler runs at each later drawing, so it holds its own copy of the field names. Only the
    // text colour changes; the value stays in the data set and in the totals. Null cells are left
    // alone.
    grid->setCellStyler([fields](const DataGrid& g, int row, int column, bool, CellStyle& style) {
        const DataSet* ds = g.dataSet();
        if (!ds || !fields.contains(ds->fieldNames().value(column), Qt::CaseInsensitive)) return;
        const QVariant v = ds->value(row, column);
        if (!v.isNull() && Currency::fromVariant(v).isZero())
            style.foreground = style.background.isValid() ? style.background : g.palette().color(QPalette::Base);
    });
}
