/*
 * Takes the progress an operator types for the process steps of one order and saves the rows that
 * differ from what was loaded. Loading tests the order, has missing rows created, opens the step
 * query and keeps a text snapshot of each row in shown_. Every edit signals dataChanged, which
 * recalculates the contributions and the total. Saving compares each row with its snapshot and
 * sends the different ones with their row version. order_ starts at -1, so nothing can be saved
 * until a load has got past its tests.
 */
#include "FrmMadeGXRate.h"

#include "Guarded.h"
#include "LoginState.h"
#include "floor/ProgressOrder.h"
#include "ProgressOrderHeader.h"
#include "floor/ProgressSteps.h"
#include "db/DataSet.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace production;

namespace {

// This list decides both which cells are tinted and which fields loadOrder leaves writable.
// typedOf and SaveClick name the same four fields by hand, so a field added only here could be
// typed into but would be neither compared nor sent.
const QStringList kProgressEditable = {QStringLiteral("BeginDate"), QStringLiteral("EndDate"), QStringLiteral("SetIDMixOf"),
                                       QStringLiteral("TypeNote")};

} // namespace

TFrmMadeGXRate::TFrmMadeGXRate(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmMadeGXRate"));
    setCaption(QStringLiteral("工序进度"));
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存进度"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("退出"));
    bar->addWidget(BtnSave);
    bar->addWidget(BtnClose);
    bar->addStretch();
    v->addLayout(bar);
    Header = kit::named(new TProgressOrderHeader, QStringLiteral("Header"));
    v->addWidget(Header);
    ADOQuery1 = new DataSet(Connection::main(), this);
    DBGrid1 = kit::named(new DataGrid, QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("工序进度明细"));
    DBGrid1->setLayoutKey(QStringLiteral("DBGrid1_MadeGXRateKd"));
    DBGrid1->addColumn(QStringLiteral("MadeTypeCode"), QStringLiteral("工序编号"), 70);
    DBGrid1->addColumn(QStringLiteral("MadeTypeName"), QStringLiteral("工序名称"), 100);
    DBGrid1->addColumn(QStringLiteral("MadeTypeNote"), QStringLiteral("工序描述"), 120);
    DBGrid1->addColumn(QStringLiteral("SetPrice"), QStringLiteral("工序单价"), 70);
    DBGrid1->addColumn(QStringLiteral("SetMixOf"), QStringLiteral("进度占比(%)"), 80);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("负责部门"), 80);
    DBGrid1->addColumn(QStringLiteral("SellManName"), QStringLiteral("负责人"), 70);
    DBGrid1->addColumn(QStringLiteral("BeginDate"), QStringLiteral("开始日期"), 90);
    DBGrid1->addColumn(QStringLiteral("EndDate"), QStringLiteral("结束日期"), 90);
    DBGrid1->addColumn(QStringLiteral("SetIDMixOf"), QStringLiteral("进度(%)"), 70);
    DBGrid1->addColumn(QStringLiteral("WcMixOf"), QStringLiteral("总进度(%)"), 70);
    DBGrid1->addColumn(QStringLiteral("UpdateManName"), QStringLiteral("最后跟进人员"), 80);
    DBGrid1->addColumn(QStringLiteral("UpdateDate"), QStringLiteral("最后跟进日期"), 120);
    DBGrid1->addColumn(QStringLiteral("TypeNote"), QStringLiteral("跟进说明"), 200);
    DBGrid1->setDataSet(ADOQuery1);
    // Runs for each cell drawn, also while the data set is closed, hence the test of the column
    // against the field count. Selected cells keep their selection colour. The hex value in the
    // note below has blue first, so its E6 is the last argument of QColor.
    DBGrid1->setCellStyler([this](const DataGrid&, int, int column, bool selected, CellStyle& style) {
        // the cells the operator types into, on pale yellow ($00E6FFFF)
        if (!selected && column >= 0 && column < ADOQuery1->fieldCount()
            && kProgressEditable.contains(ADOQuery1->field(column).name, Qt::CaseInsensitive))
            style.background = QColor(0xFF, 0xFF, 0xE6);
    });
    // The title is put together when the export is chosen, so it carries the number of the order
    // loaded at that moment.
    AddDetailGridMenu(DBGrid1, [this] {
        ExportGrid(DBGrid1, caption() + QStringLiteral("明细表(") + number_ + QLatin1Char(')'), false, this);
    });
    v->addWidget(DBGrid1, 1);
    auto* status = new QStatusBar;
    StatusCount = kit::named(new QLabel, QStringLiteral("StatusCount"));
    ProgressTotal = kit::named(new QProgressBar, QStringLiteral("ProgressTotal"));
    ProgressTotal->setRange(0, 100);
    ProgressTotal->setValue(0);
    ProgressTotal->setAccessibleName(QStringLiteral("总进度"));
    StatusInput = kit::named(new QLabel, QStringLiteral("StatusInput"));
    status->addWidget(StatusCount);
    status->addWidget(new QLabel(QStringLiteral("总进度")));
    status->addWidget(ProgressTotal);
    status->addWidget(StatusInput);
    v->addWidget(status);
    // Stays off until loadOrder succeeds for the first time; a later refusal does not turn it off
    // again, because the earlier order is still loaded.
    BtnSave->setEnabled(false);

    connect(Header, &TProgressOrderHeader::lookup, this, [this](const QString& n) { lookup(n); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { closeWithResult(0); });
    connect(ADOQuery1, &QAbstractItemModel::dataChanged, this, [this] { recompute(); });
    resize(1000, 620);
}

// Two layers of failure: an empty optional means the guarded call gave no result, while a failed
// Result inside it carries a refusal whose message is shown here. A blank number returns false
// without any hint.
bool TFrmMadeGXRate::lookup(const QString& number)
{
    if (number.trimmed().isEmpty()) return false;
    const std::optional<Result<int>> found = guarded(this, QStringLiteral("RzToolButton3Click"), [&] {
        return findOrderForStep(Workstation::program(), number, HubStep::Progress);
    });
    if (!found) return false;
    if (!*found) {
        showHint(found->message());
        return false;
    }
    return loadOrder(found->value());
}

// Both tests come before any member changes, so a refused or missing order leaves the previous one
// on screen and still open to saving.
bool TFrmMadeGXRate::loadOrder(int ScRecNum)
{
    const std::optional<bool> loaded = guarded(this, QStringLiteral("LoadOrder"), [&] {
        Connection& db = Connection::main();
        if (const StepResult ready = orderReadyFor(db, ScRecNum, HubStep::Progress); !ready) {
            showHint(orderRefusalFor(HubStep::Progress));
            return false;
        }
        DataSet head(db);
        const ListQuery hq = orderHeaderQuery(ScRecNum);
        head.open(hq.sql(), hq.params());
        if (head.isEmpty()) return false;
        order_ = ScRecNum;
        number_ = head.asString(QStringLiteral("InOutNo"));
        // The snapshots belong to the order shown before and must go before the new rows are
        // recorded.
        shown_.clear();
        Header->show(head);
        StatusInput->setText(QStringLiteral("制单：") + head.asString(QStringLiteral("InputManName")));
        const int folder = head.asInteger(QStringLiteral("GXID"));
        // Closed first because an order whose GXID is below 1 opens nothing: the list then stays
        // empty and recompute counts 0 rows.
        ADOQuery1->close();
        if (folder >= 1) {
            // the rows are made outside any transaction; a failure leaves the steps without
            // a row to show, and the save then says so
            StepResult made;
            // Has its own guard inside the outer one, so that a failure here does not abandon the
            // load. It must run before the query below, which is to read the rows just made.
            guarded(this, QStringLiteral("CreateRows"), [&] { made = createProgressRows(Workstation::program(), ScRecNum, folder); });
            showStep(made);
            const ListQuery q = progressQuery(ScRecNum, folder);
            ADOQuery1->open(q.sql(), q.params());
            for (int i = 0; i < ADOQuery1->fieldCount(); ++i)
                ADOQuery1->field(i).readOnly = !kProgressEditable.contains(ADOQuery1->field(i).name, Qt::CaseInsensitive);
            ADOQuery1->setEditable(true);
            // The snapshot holds typed fields only. recompute, called next, writes WcMixOf, which
            // is not among them, so recalculating does not make a row look changed.
            for (int r = 0; r < ADOQuery1->recordCount(); ++r)
                shown_.insert(ADOQuery1->value(r, QStringLiteral("CkRecNum")).toInt(), typedOf(r));
        }
        BtnSave->setEnabled(true);
        recompute();
        return true;
    });
    return loaded.value_or(false);
}

// Reads the bar, so the result stays within 0 to 100 even where the text on the bar shows more.
int TFrmMadeGXRate::total() const { return ProgressTotal->value(); }

// Brings the values to one spelling before comparing: 50 typed as a number or as text gives the
// same four-decimal text, and a null progress equals a blank one. An unset date becomes empty
// text. The separator keeps the positions apart, so a row with only a start date differs from one
// with only that same end date.
QString TFrmMadeGXRate::typedOf(int row) const
{
    const QVariant progress = ADOQuery1->value(row, QStringLiteral("SetIDMixOf"));
    const bool none = progress.isNull() || (progress.typeId() == QMetaType::QString && progress.toString().trimmed().isEmpty());
    return QStringList{none ? QString() : Currency::fromVariant(progress).toString(4),
                       ADOQuery1->value(row, QStringLiteral("BeginDate")).toDate().toString(Qt::ISODate),
                       ADOQuery1->value(row, QStringLiteral("EndDate")).toDate().toString(Qt::ISODate),
                       ADOQuery1->value(row, QStringLiteral("TypeNote")).toString()}
        .join(QChar(0x1f));
}

void TFrmMadeGXRate::recompute()
{
    QVector<Currency> parts;
    const int rows = ADOQuery1->isActive() ? ADOQuery1->recordCount() : 0;
    // This method is itself connected to dataChanged, and without the blocker the setValue below
    // could call it again for each row. The grid hears nothing meanwhile either, which is why its
    // viewport is repainted at the end.
    const QSignalBlocker quiet(ADOQuery1);
    for (int r = 0; r < rows; ++r) {
        const Currency c = stepContribution(ADOQuery1->value(r, QStringLiteral("SetMixOf")), ADOQuery1->value(r, QStringLiteral("SetIDMixOf")));
        ADOQuery1->setValue(r, QStringLiteral("WcMixOf"), c.toVariant());
        parts << c;
    }
    StatusCount->setText(QStringLiteral("合计：%1").arg(rows));
    const int t = totalProgress(parts);
    // The bar is held within its range but the text is not: a total of 104 fills the bar to 100
    // and reads 104%.
    ProgressTotal->setValue(qBound(0, t, 100));
    ProgressTotal->setFormat(QStringLiteral("%1%").arg(t));
    DBGrid1->viewport()->update();
}

bool TFrmMadeGXRate::SaveClick()
{
    if (order_ <= 0) return false;
    if (!entriesTaken()) return false;   // a cell holding what it cannot take is named
    // Brings a cell still being edited into the data set; it has to come before the rows are read,
    // or the last value typed would be missed.
    DBGrid1->commitEdit();
    // only the steps the operator changed, each with the version it was shown at: a step
    // another workstation saved meanwhile is not set back to what this list shows
    QVector<ProgressEntry> entries;
    const int rows = ADOQuery1->isActive() ? ADOQuery1->recordCount() : 0;
    for (int r = 0; r < rows; ++r) {
        ProgressEntry e;
        e.CkRecNum = ADOQuery1->value(r, QStringLiteral("CkRecNum")).toInt();
        // A row without a snapshot is sent as well. If no row differs, saveProgress is still
        // called, with an empty list.
        if (shown_.contains(e.CkRecNum) && shown_.value(e.CkRecNum) == typedOf(r)) continue;
        e.progress = ADOQuery1->value(r, QStringLiteral("SetIDMixOf"));
        e.begin = ADOQuery1->value(r, QStringLiteral("BeginDate")).toDate();
        e.end = ADOQuery1->value(r, QStringLiteral("EndDate")).toDate();
        e.note = ADOQuery1->value(r, QStringLiteral("TypeNote")).toString();
        e.version = ADOQuery1->value(r, QStringLiteral("RowVersion")).toString();
        entries << e;
    }
    // nothing is asked while the transaction is open; the answer is shown after it
    const std::optional<Result<int>> saved = guardedStep(formClassName(), QStringLiteral("BtnSaveClick"), progresstext::Failed,
                                                         QStringLiteral("系统提示"),
                                                         [&] { return saveProgress(Workstation::program(), order_, entries); });
    if (!saved) return false;
    // On a refusal the form stays open with the typed values, so the operator can go on from
    // there.
    if (!*saved) {
        showHint(saved->message());
        return false;
    }
    ShowMessage(progresstext::Saved, QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, this);
    closeWithResult(1);
    return true;
}

void ShowProcessProgress(int ScRecNum, QWidget* parent)
{
    auto* f = new TFrmMadeGXRate;
    // The form opens even if this load is refused; saving is then off and another number can be
    // looked up in the header.
    if (ScRecNum > 0) f->loadOrder(ScRecNum);
    ShowFormModal(f, parent);
}
