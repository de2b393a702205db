/*
 * Carries a report from two choices to a filled, printable grid. setChoices() fills the dimension
 * and measure boxes, and a later change in either closes the open result, so old rows don't stay
 * under a new choice. query() checks the filter boxes and the cost right, then lets the report's
 * load() fill ADOQuery1, which printResult() writes out as an HTML table. Export and printout both
 * take their title from resultTitle().
 */
#include "reports/GroupedReportForm.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "ui/Busy.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"

#include "print/Report.h"

#include <QAction>
#include <QPrinter>
#include <QTextDocument>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolBar>

namespace {

QComboBox* choiceBox(const QString& name, const QString& accessibleName)
{
    auto* box = kit::named(new QComboBox, name);
    box->setAccessibleName(accessibleName);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// Decides which cells are right-aligned in the printout and may have their zeros hidden; digits
// held in a text field count as text.
bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float || t == FieldType::Money;
}

} // namespace

TGroupedReportForm::TGroupedReportForm(QWidget* parent) : TListFormBase(parent), panel_(this, this)
{
    // the reports keep no saved layout and do not sort: the total row stays last
    BtnColumnsMenu->setVisible(false);
    DBGrid1->setTitleClickSorts(false);
    CBBoxType = choiceBox(QStringLiteral("CBBoxType"), QStringLiteral("统计内容"));
    RzCBPX = choiceBox(QStringLiteral("RzCBPX"), QStringLiteral("统计方式"));
    BtnPrint = new QAction(QStringLiteral("打印"), this);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    ToolBar1->insertAction(BtnExport, BtnPrint);
    connect(BtnPrint, &QAction::triggered, this, [this] { printResult(); });
    RzToolButton5 = addPanelToggle();
    connect(CBBoxType, &QComboBox::currentIndexChanged, this, [this] { dimensionChosen(); });
    connect(RzCBPX, &QComboBox::currentIndexChanged, this, [this] { measureChosen(); });

    // blankZeros_ is read at each call, so a report can switch it on after this constructor has
    // run. With it on, 12.50 returns early and keeps its colours, while 0.00 or a null in a
    // numeric column goes on to be painted over.
    DBGrid1->setCellStyler([this](const DataGrid& grid, int row, int column, bool selected, CellStyle& style) {
        if (!blankZeros_) return;
        const DataSet* ds = grid.dataSet();
        if (!ds || column < 0 || column >= ds->fieldCount() || !isNumeric(ds->field(column).type)) return;
        const QVariant v = ds->value(row, column);
        if (!v.isNull() && v.isValid() && !Currency::fromVariant(v).isZero()) return;
        // zeros are not to be seen: the text takes the cell's own background
        style.foreground = style.background.isValid()
            ? style.background
            : grid.palette().color(selected ? QPalette::Highlight : QPalette::Base);
    });
}

void TGroupedReportForm::setChoices(const Choices& c)
{
    choices_ = c;
    // Filling the boxes emits currentIndexChanged, which would run the two choice handlers on
    // half-filled boxes and call the report's choiceChanged() too early. The blockers last to the
    // end of the method, so the start indexes set below are silent as well.
    const QSignalBlocker b1(CBBoxType), b2(RzCBPX);
    CBBoxType->clear();
    CBBoxType->addItems(c.dimensions);
    RzCBPX->clear();
    RzCBPX->addItems(c.measures);
    auto place = [this](QComboBox* box, const QString& label) {
        // a report without dimensions (measures) shows no box for them
        if (box->count() == 0) return;
        if (!label.isEmpty()) {
            auto* l = new QLabel(label);
            l->setBuddy(box);
            ToolBar1->insertWidget(BtnPrint, l);
            // "排名内容 → " becomes "排名内容": removing the arrow leaves a blank at the end, which the
            // outer trim takes off.
            box->setAccessibleName(label.trimmed().remove(QStringLiteral("→")).trimmed());
        }
        ToolBar1->insertWidget(BtnPrint, box);
    };
    place(CBBoxType, c.dimensionLabel);
    place(RzCBPX, c.measureLabel);
    CBBoxType->setCurrentIndex(c.dimension);
    RzCBPX->setCurrentIndex(c.measure);
    lastMeasure_ = c.measure;
    setExportTitle(resultTitle());
}

QPushButton* TGroupedReportForm::addQueryButton()
{
    BtnChaxun = panel_.queryButton([this] { query(); });
    return BtnChaxun;
}

QPushButton* TGroupedReportForm::addCloseButton()
{
    BtnCloseForm = panel_.closeButton(QStringLiteral("BtnClose"));
    return BtnCloseForm;
}

// An empty box has index -1, which reads as choice 0 here.
int TGroupedReportForm::dimension() const { return std::max(0, CBBoxType->currentIndex()); }
int TGroupedReportForm::measure() const { return std::max(0, RzCBPX->currentIndex()); }

QString TGroupedReportForm::resultTitle() const
{
    return exportPrefix_ + CBBoxType->currentText() + QStringLiteral("(") + RzCBPX->currentText() + QStringLiteral(")表");
}

bool TGroupedReportForm::canViewCost() const { return HasRight(Right::ViewCost); }

void TGroupedReportForm::formShow()
{
    const QDate today = GetServerDateTime().date();
    for (DateEdit* d : {InOutDate1, InOutDate2, InOutDate3, InOutDate4})
        if (d) d->setDate(today);
    // setChoices() blocks the signals, so the report gets its call for the start choices from
    // here.
    choiceChanged();
}

void TGroupedReportForm::closeResult()
{
    ADOQuery1->close();
    updateCount();
}

void TGroupedReportForm::dimensionChosen()
{
    closeResult();
    setExportTitle(resultTitle());
    choiceChanged();
}

void TGroupedReportForm::measureChosen()
{
    // The box goes back under a blocker, otherwise setCurrentIndex() would run this handler a
    // second time. The lines after it serve whichever measure then stands: with costMeasures {2},
    // fallbackMeasure 0 and no right, choosing 2 ends at measure 0 with its title and a closed
    // result. The fallback has to lie outside costMeasures, or query() refuses it too.
    if (choices_.costMeasures.contains(measure()) && !canViewCost()) {
        ShowInfoBox(choices_.costRefusal);
        const QSignalBlocker b(RzCBPX);
        RzCBPX->setCurrentIndex(choices_.fallbackMeasure);
    }
    lastMeasure_ = measure();
    closeResult();
    setExportTitle(resultTitle());
    choiceChanged();
}

bool TGroupedReportForm::query()
{
    // The first check that refuses ends the query, before load() has touched the result on screen.
    if (!personAccepted() || !figuresTaken() || !picksTaken()) return false;
    // the measure is checked again: the box is not the only way to a cost figure
    if (choices_.costMeasures.contains(measure()) && !canViewCost()) {
        ShowInfoBox(choices_.costRefusal);
        return false;
    }
    bool ok = false;
    {
        const BusyCursor busy;
        ok = guarded(this, QStringLiteral("BtnChaxunClick"), [&] { load(*ADOQuery1); }, [&] { ADOQuery1->close(); });
    }
    // Stands before the return so that the count also follows the result after a failure.
    updateCount();
    if (!ok) return false;
    setExportTitle(resultTitle());
    afterLoad();
    return true;
}

bool TGroupedReportForm::printResult()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(this);
    if (!printer) return false;
    QString html = QStringLiteral("<h3 align=\"center\">") + resultTitle().toHtmlEscaped()
        + QStringLiteral("</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
    QList<int> shown;
    for (int pos = 0; pos < DBGrid1->gridColumnCount(); ++pos)
        if (DBGrid1->columns()[pos].visible) shown << pos;
    for (int pos : shown) html += QStringLiteral("<th>") + DBGrid1->columns()[pos].title.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (int row = 0; row < ADOQuery1->recordCount(); ++row) {
        html += QStringLiteral("<tr>");
        for (int pos : shown) {
            // Titles and cell texts go by the position in the grid, field types and values by the
            // data set's column, so the position is translated first. A negative column is printed
            // as plain text.
            const int col = DBGrid1->sectionOfPosition(pos);
            QString text = DBGrid1->cellText(row, pos);
            const bool number = col >= 0 && isNumeric(ADOQuery1->field(col).type);
            if (blankZeros_ && number && Currency::fromVariant(ADOQuery1->value(row, col)).isZero()) text.clear();
            html += (number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + text.toHtmlEscaped()
                + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(printer.get());
    return true;
}
