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

#include <QAction>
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
    RzToolButton5 = addPanelToggle();
    connect(CBBoxType, &QComboBox::currentIndexChanged, this, [this] { dimensionChosen(); });
    connect(RzCBPX, &QComboBox::currentIndexChanged, this, [this] { measureChosen(); });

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
            ToolBar1->insertWidget(BtnExport, l);
            box->setAccessibleName(label.trimmed().remove(QStringLiteral("→")).trimmed());
        }
        ToolBar1->insertWidget(BtnExport, box);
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
    if (!personAccepted()) return false;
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
    updateCount();
    if (!ok) return false;
    setExportTitle(resultTitle());
    afterLoad();
    return true;
}
