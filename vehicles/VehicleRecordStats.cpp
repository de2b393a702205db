/*
 * Builds a statistics form from a VehicleStatsSetup and runs its queries. The constructor creates
 * just those optional filter boxes and the second grid that the setup asks for; the pointers of
 * the others stay null, and later methods test them before use. formShow fills the combos and then
 * clears their selection. A query starts in QueryClick with refresh: listQuery supplies the
 * per-vehicle statement for ADOQuery1, and afterRefresh opens the second statement and writes the
 * counts and sums. Both statements take their conditions from filter(). countText_ keeps the last
 * count text so that a reset of the model can put it back.
 */
#include "VehicleRecordStats.h"
#include "core/SiteClock.h"

#include "core/Utf8.h"

#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// The setup is moved into setup_, so the body must read setup_ and not the emptied parameter.
// Descriptions passed in as const char* are turned into strings here or on later use, so they must
// outlive the form, as string literals do.
TVehicleRecordStats::TVehicleRecordStats(VehicleStatsSetup setup, QWidget* parent)
    : TListFormBase(parent), setup_(std::move(setup))
{
    using vehicles::RecordType;
    const RecordType k = setup_.kind;
    setObjectName(QString::fromLatin1(setup_.objectName));
    setCaption(u(setup_.caption));
    setGridKey(QString::fromLatin1(setup_.gridKey1));
    setExportTitle(u(setup_.exportTitle1));
    setDisplayDecimals(0);
    // these statistics export without the export right
    setExportNeedsRight(false);
    addPanelToggle();

    DocumentFilterPanel p(this);
    Dates = p.addDateRange(0, 0, 4, false, vehicles::statsDateKinds(k), DocumentFilterPanel::DateLook::Document, u("制单日期"));
    Dates.check->setChecked(true);
    // The index refers to the list from statsDateKinds for the same kind, so the two functions
    // must agree on the order.
    Dates.column->setCurrentIndex(vehicles::statsDefaultDateKind(k));
    const PickedCombo depart = p.addPickedCombo(0, 4, u(setup_.departCaption), QStringLiteral("CMBDepart"));
    CMBDepart = depart.combo;
    SPDepart = depart.picker;
    DocumentFilterPanel::pickDepartments(depart);
    CMBCarCPH = p.typedBox(QStringLiteral("CMBCarCPH"));
    p.field(0, 6, u("车 牌 号"), CMBCarCPH);
    int row = 1, col = 0;
    // Moves to the next free cell. A caption and its box take two columns, so a row holds four
    // fields: starting at row 1, fields land at columns 0, 2, 4 and 6, and the fourth step reaches
    // 8 and wraps to row 2, column 0. Call it after each field placed, or the next one lands on
    // the same cell.
    const auto next = [&] {
        col += 2;
        if (col >= 8) {
            col = 0;
            ++row;
        }
    };
    if (setup_.partnerCaption) {
        CMBPartner = DocumentFilterPanel::editableCombo(QStringLiteral("CMBPartner"));
        p.field(row, col, u(setup_.partnerCaption), CMBPartner);
        next();
    }
    if (setup_.insurerCaption) {
        CMBInsurer = DocumentFilterPanel::editableCombo(QStringLiteral("CMBInsurer"));
        p.field(row, col, u(setup_.insurerCaption), CMBInsurer);
        next();
    }
    if (setup_.staffCaption) {
        const PickedCombo staff = p.addPickedCombo(row, col, u(setup_.staffCaption), QStringLiteral("CMBStaff"));
        CMBStaff = staff.combo;
        SPStaff = staff.picker;
        DocumentFilterPanel::pickStaff(staff, -1);
        next();
    }
    if (setup_.typeCaption) {
        CMBType = DocumentFilterPanel::editableCombo(QStringLiteral("CMBType"));
        p.field(row, col, u(setup_.typeCaption), CMBType);
        next();
    }
    if (setup_.numberAndContent) {
        EditNumber = p.addText(row, col, u("单据编号"), QStringLiteral("EditNumber"));
        next();
        EditContent = p.addText(row, col, u("维保内容"), QStringLiteral("EditContent"));
        next();
    }
    EditNotes = p.addText(row, col, u("备    注"), QStringLiteral("EditNotes"));
    next();
    // A kind gets either separate check and print boxes or one combined state box, never both;
    // filter() relies on the unused pointers staying null.
    if (vehicles::statsHasTwoStateBoxes(k)) {
        CMBCheck = p.addItems(row, col, u("审核状态"), QStringLiteral("CMBCheck"), vehicles::statsCheckStates());
        next();
        CMBPrint = p.addItems(row, col, u("打印状态"), QStringLiteral("CMBPrint"), vehicles::statsPrintStates());
        next();
    } else {
        CMBState = p.addItems(row, col, u("单据状态"), QStringLiteral("CMBState"), vehicles::statsStates(k));
        next();
    }
    // The person row starts on a fresh line. When col is already 0, next() has just wrapped and
    // the row is free, so stepping again would leave an empty row.
    if (col != 0) {
        col = 0;
        ++row;
    }
    CMBRole = p.addBare(row, 0, DocumentFilterPanel::itemsBox(QStringLiteral("CMBRole"), vehicles::statsPersonRoles()), u("人员类别"));
    CMBPerson = DocumentFilterPanel::editableCombo(QStringLiteral("CMBPerson"));
    SPPerson = searchPickerButton(QStringLiteral("SPPerson"), u("人员选择"));
    p.addBarePicked(row, 1, CMBPerson, SPPerson, u("人员"));
    // Captures this and not p, because p is a local that ends with the constructor while the click
    // comes later.
    connect(SPPerson, &QToolButton::clicked, this, [this] { masterpick::staff(CMBPerson, -1); });
    BtnChaxun = p.queryButton([this] { QueryClick(); });
    BtnGuanbi = p.closeButton(QStringLiteral("BtnGuanbi"));
    p.placeInCells(row, 4, {BtnChaxun, BtnGuanbi});

    for (const VehicleStatsColumn& c : setup_.columns1) DBGrid1->addColumn(QString::fromLatin1(c.field), u(c.title), 90);
    // A null gridKey2 leaves PageControl1, DBGrid2 and ADOQuery2 null together; the other methods
    // take any one of them as the sign of a second tab.
    if (setup_.gridKey2) {
        PageControl1 = kit::named(new QTabWidget(this), QStringLiteral("PageControl1"));
        setGridContainer(PageControl1);
        PageControl1->addTab(DBGrid1, u("常规统计"));
        ADOQuery2 = new DataSet(this);
        ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
        DBGrid2 = kit::named(new DataGrid(this), QStringLiteral("DBGrid2"));
        DBGrid2->setDataSet(ADOQuery2);
        DBGrid2->setLayoutKey(QString::fromLatin1(setup_.gridKey2));
        for (const VehicleStatsColumn& c : setup_.columns2) DBGrid2->addColumn(QString::fromLatin1(c.field), u(c.title), 90);
        PageControl1->addTab(DBGrid2, u(setup_.secondTab));
        PageControl1->setCurrentIndex(0);
        // 搜索, 列设置 and 导出 act on the grid of the tab shown
        for (QAction* a : {BtnSearch, BtnColumns, BtnResetColumns, BtnExport}) disconnect(a, &QAction::triggered, this, nullptr);
        connect(BtnSearch, &QAction::triggered, this, [this] { ShowQuickLocate(shownGrid(), shownGrid()->currentPosition()); });
        connect(BtnColumns, &QAction::triggered, this, [this] {
            DataGrid* g = shownGrid();
            // The first grid's layout is stored under the form's own key, the second's under the
            // key set on the grid. The captions go under the same key with "_sx" added.
            const QString key = g == DBGrid1 ? gridKey() : g->layoutKey();
            ShowColumnChooser(g, key);
            SaveGridColumns(g, key);
            SaveGridCaptions(g, key + QStringLiteral("_sx"));
        });
        connect(BtnResetColumns, &QAction::triggered, this,
                [this] { ResetGridColumns(shownGrid() == DBGrid1 ? gridKey() : DBGrid2->layoutKey()); });
        connect(BtnExport, &QAction::triggered, this, [this] {
            DataGrid* g = shownGrid();
            // Nothing is exported before the first query or when the shown tab has no rows.
            if (!g->dataSet()->isActive() || g->dataSet()->isEmpty()) return;
            ExportGrid(g, g == DBGrid1 ? u(setup_.exportTitle1) : u(setup_.exportTitle2), false, this);
        });
    }
    // a sort by a title keeps the form's own count
    connect(ADOQuery1, &QAbstractItemModel::modelReset, this, [this] {
        // countText_ is empty until the first afterRefresh, so earlier resets leave the status
        // text alone.
        if (!countText_.isEmpty() && ADOQuery1->isActive()) StatusCount->setText(countText_);
    });
    // Panes is filled in the order of setup_.panes; afterRefresh pairs the two by index.
    for (const VehicleStatsPane& pane : setup_.panes) Panes << addStatusPane(QStringLiteral("Status") + QString::fromLatin1(pane.field));
}

DataGrid* TVehicleRecordStats::shownGrid() const
{
    return PageControl1 && PageControl1->currentIndex() == 1 ? DBGrid2 : DBGrid1;
}

void TVehicleRecordStats::formShow()
{
    Dates.setToday(site::today());
    // The second grid's saved columns are loaded here, under the same key the column chooser saves
    // to.
    if (DBGrid2) LoadGridColumns(DBGrid2, DBGrid2->layoutKey());
    if (CMBType) FillComboFromDictionary(CMBType, setup_.typeList, DictionaryMode::Values);
    FillCarPlateCombo(CMBCarCPH);
    guarded(this, QStringLiteral("formShow"), [&] {
        FillComboByKind(CMBDepart, ComboKind::Departments);
        if (CMBPartner)
            FillComboByKind(CMBPartner, ComboKind::Partners, QStringLiteral(" and LeixingFlag = %1").arg(setup_.partnerKind));
        // Insurers are partners with the fixed LeixingFlag 2, whereas the partner box takes its
        // flag from the setup.
        if (CMBInsurer) FillComboByKind(CMBInsurer, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 2"));
        if (CMBStaff) FillStaffCombo(CMBStaff, StaffRole::Any);
        FillStaffCombo(CMBPerson, StaffRole::Any);
    });
    // Clears the selection after the fills, so that no entry narrows the first query. The casts
    // give the list one element type, which a braced list in a range-for needs, and the null test
    // skips boxes this kind lacks. The state and role boxes are left out and keep their current
    // item.
    for (QComboBox* c : {static_cast<QComboBox*>(CMBDepart), CMBCarCPH, static_cast<QComboBox*>(CMBPartner),
                         static_cast<QComboBox*>(CMBInsurer), CMBStaff, static_cast<QComboBox*>(CMBType), CMBPerson})
        if (c) c->setCurrentIndex(-1);
}

vehicles::RecordStatsFilter TVehicleRecordStats::filter() const
{
    // Fields whose box does not exist keep the default of RecordStatsFilter. Department and type
    // are passed as ids, staff and person as codes, and plate, partner and insurer as the text in
    // the box, so a typed entry counts there too.
    vehicles::RecordStatsFilter f;
    f.dateOn = Dates.check->isChecked();
    f.dateKind = Dates.column->currentIndex();
    f.from = Dates.from->date();
    f.to = Dates.to->date();
    f.departId = GetComboObjectId(CMBDepart);
    f.plate = CMBCarCPH->currentText();
    if (CMBPartner) f.partner = CMBPartner->currentText();
    if (CMBInsurer) f.insurer = CMBInsurer->currentText();
    if (CMBStaff) f.staff = GetComboCode(CMBStaff);
    if (CMBType) f.typeId = GetComboObjectId(CMBType);
    if (EditNumber) f.number = EditNumber->text();
    if (EditContent) f.content = EditContent->text();
    f.notes = EditNotes->text();
    // State, check, print and role are passed as list positions, so reordering those item lists
    // changes what the query selects.
    if (CMBState) f.state = CMBState->currentIndex();
    if (CMBCheck) f.checkState = CMBCheck->currentIndex();
    if (CMBPrint) f.printState = CMBPrint->currentIndex();
    f.person = GetComboCode(CMBPerson);
    f.personRole = CMBRole->currentIndex();
    return f;
}

ListQuery TVehicleRecordStats::listQuery()
{
    return vehicles::recordStatsPerVehicle(OperatorScopes(), setup_.kind, filter());
}

void TVehicleRecordStats::QueryClick() { refresh(); }

void TVehicleRecordStats::afterRefresh()
{
    // Stays 0 if the second statement fails, so the count then reads, for example, "合计：12条,0条"
    // while the first grid keeps its rows.
    int second = 0;
    if (ADOQuery2) {
        const ListQuery q = vehicles::recordStatsSecond(OperatorScopes(), setup_.kind, filter());
        if (guarded(this, QStringLiteral("QueryClick"), [&] { ADOQuery2->open(q.sql(), q.params()); })) {
            SetFieldDisplayFormats(*ADOQuery2, 0);
            second = ADOQuery2->recordCount();
        }
    }
    const int rows = ADOQuery1->recordCount();
    countText_ = ADOQuery2 ? u("合计：%1条,%2条").arg(rows).arg(second) : u("合计：%1条").arg(rows);
    StatusCount->setText(countText_);
    for (int i = 0; i < setup_.panes.size(); ++i) {
        const QString field = QString::fromLatin1(setup_.panes[i].field);
        QString value;
        // YearSum is added up as whole numbers and shown without decimals: rows of 3, 0 and 5 give
        // "8". Other columns go through columnSum and show two decimals.
        if (field == QLatin1String("YearSum")) {
            qint64 n = 0;
            for (int r = 0; r < rows; ++r) n += ADOQuery1->value(r, field).toLongLong();
            value = QString::number(n);
        } else {
            value = columnSum(*ADOQuery1, field).toString(2);
        }
        Panes[i]->setText(u(setup_.panes[i].caption) + value);
    }
}
