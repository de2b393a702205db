/*
 * Assigns production workers to an order and records their hours for a shift. The form works on
 * two datasets: ADOQuery1 holds the workers read for the chosen department, and ADOQuery2 is built
 * in memory and holds those dispatched with their hours and work content. Double clicks move rows
 * between them through dispatchRow and recallRow. Saving needs a loaded order, so lookup or
 * loadOrder comes first; SaveClick then collects the rows of ADOQuery2, hands them over in one
 * call and, on success, empties the list.
 */
#include "FrmMadeDispatchGs.h"
#include "core/SiteClock.h"

#include "floor/DispatchHoursSteps.h"
#include "Guarded.h"
#include "LoginState.h"
#include "floor/ProgressOrder.h"
#include "ProgressOrderHeader.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace production;

// Builds the form and reads the first worker list. Most widgets are created without a parent and
// receive one when their layout or splitter takes them in, so a widget added here must also be
// placed.
TFrmMadeDispatchGs::TFrmMadeDispatchGs(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmMadeDispatchGs"));
    setCaption(QStringLiteral("生产派工及工时"));
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存派工"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("退出"));
    bar->addWidget(BtnSave);
    bar->addWidget(BtnClose);
    bar->addStretch();
    v->addLayout(bar);
    Header = kit::named(new TProgressOrderHeader, QStringLiteral("Header"));
    v->addWidget(Header);

    auto* filters = new QGridLayout;
    CMBDepartID2 = kit::named(new IdComboBox, QStringLiteral("CMBDepartID2"));
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    auto* departCell = new QWidget;
    auto* dh = new QHBoxLayout(departCell);
    dh->setContentsMargins(0, 0, 0, 0);
    dh->addWidget(CMBDepartID2, 1);
    dh->addWidget(SPDepartID);
    kit::addField(filters, 0, 0, QStringLiteral("部门过滤"), departCell);
    WorkTimeDuan = kit::named(new QComboBox, QStringLiteral("WorkTimeDuan"));
    kit::addField(filters, 0, 2, QStringLiteral("工作时段"), WorkTimeDuan);
    PaiDanDate = kit::named(new DateTimeEdit, QStringLiteral("PaiDanDate"));
    PaiDanDate->setEnabled(false);
    PaiDanDate->setDateTime(site::now());
    kit::addField(filters, 0, 4, QStringLiteral("派单日期"), PaiDanDate);
    v->addLayout(filters);

    ADOQuery1 = new DataSet(Connection::main(), this);
    DBGrid1 = kit::named(new DataGrid, QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("生产员列表"));
    DBGrid1->addColumn(QStringLiteral("C_code"), QStringLiteral("人员编号"), 80);
    DBGrid1->addColumn(QStringLiteral("C_name"), QStringLiteral("人员姓名"), 100);
    DBGrid1->setDataSet(ADOQuery1);
    // the dispatched workers live only here until the save
    ADOQuery2 = new DataSet(Connection::main(), this);
    // The fields are declared by hand because no query fills this dataset. Their order matters:
    // dispatchRow appends its values by position, and the lines below address code and name as 0
    // and 1. BCGs is text, so the hours travel to the save as typed.
    ADOQuery2->createFields({FieldDef::of(QStringLiteral("C_code"), FieldType::String, 50),
                             FieldDef::of(QStringLiteral("C_name"), FieldType::String, 50),
                             FieldDef::of(QStringLiteral("BCGs"), FieldType::String, 20),
                             FieldDef::of(QStringLiteral("WorkNotes"), FieldType::String, 500)});
    // The whole dataset is made editable below, so code and name are locked one by one, which
    // leaves hours and work content for typing.
    ADOQuery2->field(0).readOnly = true;
    ADOQuery2->field(1).readOnly = true;
    ADOQuery2->setEditable(true);
    DBGrid2 = kit::named(new DataGrid, QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("已派人员"));
    DBGrid2->addColumn(QStringLiteral("C_code"), QStringLiteral("人员编号"), 80);
    DBGrid2->addColumn(QStringLiteral("C_name"), QStringLiteral("人员姓名"), 100);
    DBGrid2->addColumn(QStringLiteral("BCGs"), QStringLiteral("本次工时"), 80);
    DBGrid2->addColumn(QStringLiteral("WorkNotes"), QStringLiteral("工作内容"), 240);
    DBGrid2->setDataSet(ADOQuery2);
    // Tints the two columns that can be typed in. The numbers 2 and 3 are positions among the
    // columns added above, so a column inserted before BCGs would shift the tint. Selected rows
    // keep their own colour, and an empty list stays plain.
    DBGrid2->setCellStyler([this](const DataGrid&, int, int column, bool selected, CellStyle& style) {
        if (!selected && (column == 2 || column == 3) && ADOQuery2->recordCount() > 0) style.background = QColor(0xFF, 0xFF, 0xE6);
    });
    auto* split = new QSplitter;
    split->addWidget(DBGrid1);
    split->addWidget(DBGrid2);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);
    auto* status = new QStatusBar;
    StatusInput = kit::named(new QLabel(QStringLiteral("制单：")), QStringLiteral("StatusInput"));
    status->addWidget(StatusInput);
    status->addWidget(new QLabel(dispatchtext::Hint));
    v->addWidget(status);
    BtnSave->setEnabled(false);

    guarded(this, QStringLiteral("FormCreate"), [&] { FillComboByKind(CMBDepartID2, ComboKind::Departments); });
    FillComboFromDictionary(WorkTimeDuan, 24, DictionaryMode::Values);
    // Called by hand because the combo's signal is connected only further down; filling the combo
    // therefore does not start a read of its own.
    readWorkers();

    connect(Header, &TProgressOrderHeader::lookup, this, [this](const QString& n) { lookup(n); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { closeWithResult(0); });
    connect(CMBDepartID2, &QComboBox::currentIndexChanged, this, [this] { readWorkers(); });
    // The list is read again explicitly, which also covers a pick that leaves the combo's index
    // unchanged and so sends no signal.
    connect(SPDepartID, &QToolButton::clicked, this, [this] {
        masterpick::department(CMBDepartID2);
        readWorkers();
    });
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &TFrmMadeDispatchGs::dispatchRow);
    connect(DBGrid2, &DataGrid::rowDoubleClicked, this, &TFrmMadeDispatchGs::recallRow);
    resize(900, 640);
}

// Replaces the left list with the workers of the chosen department, passing 0 when the combo gives
// a negative id. The query knows nothing of ADOQuery2, so a worker already dispatched can turn up
// on the left again; dispatchRow deals with that.
void TFrmMadeDispatchGs::readWorkers()
{
    guarded(this, QStringLiteral("CMBDepartID2Change"), [&] {
        const ListQuery q = productionWorkersQuery(std::max(0, GetComboObjectId(CMBDepartID2)));
        ADOQuery1->open(q.sql(), q.params());
    });
}

// Turns a typed order number into an order id and loads it. A blank number is ignored without a
// message.
bool TFrmMadeDispatchGs::lookup(const QString& number)
{
    if (number.trimmed().isEmpty()) return false;
    const std::optional<Result<int>> found = guarded(this, QStringLiteral("RzToolButton3Click"), [&] {
        return findOrderForStep(Workstation::program(), number, HubStep::Dispatch);
    });
    // Two layers of failure are told apart: an empty optional means the guarded call itself
    // failed, while a failed Result inside it is a refusal whose message is shown. The optional
    // has to be tested first, since it may not be dereferenced when empty.
    if (!found) return false;
    if (!*found) {
        showHint(found->message());
        return false;
    }
    return loadOrder(found->value());
}

// Everything runs inside one guarded call, so an error at any point comes out as false through
// value_or. The order is tested before its header is read, and a refused or missing order leaves
// order_ and the displayed header unchanged.
bool TFrmMadeDispatchGs::loadOrder(int ScRecNum)
{
    return guarded(this, QStringLiteral("LoadOrder"), [&] {
               Connection& db = Connection::main();
               if (!orderReadyFor(db, ScRecNum, HubStep::Dispatch)) {
                   showHint(orderRefusalFor(HubStep::Dispatch));
                   return false;
               }
               DataSet head(db);
               const ListQuery hq = orderHeaderQuery(ScRecNum);
               head.open(hq.sql(), hq.params());
               if (head.isEmpty()) return false;
               order_ = ScRecNum;
               Header->show(head);
               StatusInput->setText(QStringLiteral("制单：") + head.asString(QStringLiteral("InputManName")));
               // the hours are recorded for the day the order was loaded, at the server's time
               PaiDanDate->setDateTime(db.scalar(QStringLiteral("SELECT localtimestamp")).toDateTime());
               BtnSave->setEnabled(true);
               return true;
           })
        .value_or(false);
}

// Moves a worker to the right list. Code and name are copied first because the row is deleted at
// the end, and deleteCurrent works on the current row, hence setCurrentRow. If the code is already
// on the right, that row keeps its typed hours and only the left one goes.
void TFrmMadeDispatchGs::dispatchRow(int row)
{
    if (row < 0 || row >= ADOQuery1->recordCount()) return;
    const QString code = ADOQuery1->value(row, QStringLiteral("C_code")).toString();
    const QString name = ADOQuery1->value(row, QStringLiteral("C_name")).toString();
    if (ADOQuery2->findRow(QStringLiteral("C_code"), code) < 0) ADOQuery2->appendRow({code, name, QVariant(), QVariant()});
    ADOQuery1->setCurrentRow(row);
    ADOQuery1->deleteCurrent();
}

// Gives a worker back to the left list, at its end. Only code and name are carried over, in the
// order of the left list's fields.
void TFrmMadeDispatchGs::recallRow(int row)
{
    if (row < 0 || row >= ADOQuery2->recordCount()) return;
    ADOQuery1->appendRow({ADOQuery2->value(row, QStringLiteral("C_code")), ADOQuery2->value(row, QStringLiteral("C_name"))});
    ADOQuery2->setCurrentRow(row);
    ADOQuery2->deleteCurrent();
}

// Collects the dispatched rows and saves them in one call. Nothing is removed from the list until
// the save has succeeded, so a refusal or an error can be corrected and saved again.
bool TFrmMadeDispatchGs::SaveClick()
{
    if (order_ <= 0) return false;
    if (!entriesTaken()) return false;   // a cell holding what it cannot take is named
    // A value still open in the grid's editor has to reach ADOQuery2 before the loop below reads
    // it.
    DBGrid2->commitEdit();
    QVector<DispatchedWorker> workers;
    for (int r = 0; r < ADOQuery2->recordCount(); ++r)
        workers << DispatchedWorker{ADOQuery2->value(r, QStringLiteral("C_code")).toString(),
                                    ADOQuery2->value(r, QStringLiteral("C_name")).toString(),
                                    ADOQuery2->value(r, QStringLiteral("BCGs")).toString(),
                                    ADOQuery2->value(r, QStringLiteral("WorkNotes")).toString()};
    // The shift id counts only when an entry is selected and its text is not blank; otherwise -1
    // is passed. With index 0 on a blank entry the shift is -1, with index 2 on a named one it is
    // that entry's id.
    const int index = WorkTimeDuan->currentIndex();
    const int shift = index >= 0 && !WorkTimeDuan->currentText().trimmed().isEmpty() ? idcombo::itemId(WorkTimeDuan, index) : -1;
    // This is the time of loading, not of saving: an order loaded at 23:50 and saved at 00:10 is
    // recorded under the earlier day.
    const QDateTime when = PaiDanDate->dateTime();
    const std::optional<StepResult> saved = guardedStep(formClassName(), QStringLiteral("BtnSaveClick"), dispatchtext::Failed,
                                                        QStringLiteral("系统提示"), [&] {
                                                            return saveDispatchHours(Workstation::program(), order_, shift,
                                                                                     WorkTimeDuan->currentText(), when, workers);
                                                        });
    if (!saved) return false;   // the dispatched list keeps its rows and typed values
    if (!*saved) {
        showHint(saved->message());
        return false;
    }
    // The rows go back after the message is closed. Row 0 is recalled each time because a deletion
    // moves the rest up, so three workers take three passes. order_ stays set, and another shift
    // can follow for the same order.
    ShowMessage(dispatchtext::Saved, QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, this);
    while (ADOQuery2->recordCount() > 0) recallRow(0);
    return true;
}

// The order is loaded before the form is shown, and the result is ignored: after a refusal the
// form still opens, with saving disabled.
void ShowDispatchHours(int ScRecNum, QWidget* parent)
{
    auto* f = new TFrmMadeDispatchGs;
    if (ScRecNum > 0) f->loadOrder(ScRecNum);
    ShowFormModal(f, parent);
}
