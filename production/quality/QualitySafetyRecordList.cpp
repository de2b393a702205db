/*
 * Shows the quality or the safety check records in one list class: the kind given to the
 * constructor decides the captions, filter boxes, columns, query and editor. For a search,
 * filter() copies the boxes into a plain filter and listQuery() turns that into the query,
 * together with the operator's scopes. Print and approval follow one path: refresh the buttons,
 * stop if the command is disabled, act on the current row, then requery with its id. Both commands
 * must exist before updateButtons() runs, because it uses them without a test.
 */
#include "QualitySafetyRecordList.h"

#include "DataModule.h"
#include "FrmMadeMassEdit.h"
#include "FrmMadeSafeEdit.h"
#include "Guarded.h"
#include "docs/LifeCycle.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using production::CheckKind;

namespace {

// Lookup list of the inspection types.
constexpr int kRecordInspectionTypes = 33;

} // namespace

// The base constructor runs before kind_ is set and cannot reach the overrides of this class, so
// what depends on the kind is set up in this body, which ends with its own updateButtons() call.
TQualitySafetyRecordList::TQualitySafetyRecordList(CheckKind kind, QWidget* parent)
    : TProductionRecordList(production::checkRecord(kind).life, QStringLiteral("FuRecNum"), parent),
      kind_(kind)
{
    const bool quality = kind == CheckKind::Quality;
    const QString caption = production::checkRecord(kind).listCaption;
    setCaption(caption);
    setHintCaption(QStringLiteral("系统提示"));
    setGridKey(quality ? QStringLiteral("DBGrid1_MadeMassList") : QStringLiteral("DBGrid1_MadeSafeList"));
    setExportTitle(caption + QStringLiteral("表"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnCheck = addCommand(QStringLiteral("BtnCheck"), QStringLiteral("审核"));

    // The word in which the two kinds' labels differ. Joined with 结果 it gives 检查结果 for quality and
    // 巡检结果 for safety.
    const QString verb = quality ? QStringLiteral("检查") : QStringLiteral("巡检");
    DocumentFilterPanel p(this);
    buildSharedFilters(p, production::checkRecordDateColumns(kind), 1, {1, 0}, production::checkRecordPersonRoles(), {3, 2}, 4);
    // The date filter starts switched on; filter() passes this tick on as dateOn.
    dates.check->setChecked(true);
    Notes = p.addText(1, 2, QStringLiteral("备    注"), QStringLiteral("Notes"));
    Danhao = p.addText(1, 4, QStringLiteral("单据编号"), QStringLiteral("Danhao"));
    InfoCode = p.addText(1, 6, QStringLiteral("生产单号"), QStringLiteral("InfoCode"));
    FuNotes = p.addText(2, 0, verb + QStringLiteral("说明"), QStringLiteral("FuNotes"));
    ChuliResult = p.addText(2, 2, verb + QStringLiteral("结果"), QStringLiteral("ChuliResult"));
    DanLianxiName = p.addText(2, 4, verb + QStringLiteral("人员"), QStringLiteral("DanLianxiName"));
    ChuliMan = p.addText(2, 6, QStringLiteral("负 责 人"), QStringLiteral("ChuliMan"));
    CBState = p.addItems(3, 0, QStringLiteral("单据状态"), QStringLiteral("CBState"), production::checkRecordStates());
    // For quality RanyouType stays null, so code that uses it must test it first, as formShow()
    // and filter() do.
    if (!quality) {
        RanyouType = DocumentFilterPanel::editableCombo(QStringLiteral("RanyouType"));
        p.field(3, 4, QStringLiteral("巡检类型"), RanyouType);
    }

    struct Col { const char* field; const char* title; int width; };
    const QString dateTitle = verb + QStringLiteral("日期");
    // A null title marks a column whose title depends on the kind; the loop below fills it in by
    // field name. A new column with a null title needs its own line there, or its title stays
    // empty.
    QVector<Col> cols{{"DepartName", "部门", 80}, {"DanDate", "制单日期", 110}, {"Danhao", "单据编号", 100},
                      {"SelfCode", "商品编号", 80}, {"GoodsName", "商品名称", 120}, {"Model", "商品型号", 80},
                      {"BeginDate", nullptr, 110}, {"EndDate", "结束日期", 90}, {"InfoCode", "生产单号", 100}};
    // Columns reach the grid in the order they are pushed, so those of one kind are added at their
    // place: 巡检类型 after 生产单号 for safety, the two quantities after 负责人 for quality.
    if (!quality) cols.push_back({"RanyouTypeName", "巡检类型", 80});
    cols.push_back({"DanLianxiName", nullptr, 70});
    cols.push_back({"ChuliMan", "负责人", 70});
    if (quality) {
        cols.push_back({"CheckNumber", "检查数量", 70});
        cols.push_back({"HegeNumber", "合格数量", 70});
    }
    cols.push_back({"ChuliResult", nullptr, 100});
    cols.push_back({"FuNotes", nullptr, 120});
    for (const Col& c : std::initializer_list<Col>{{"InoutName", "单据状态", 90},  {"InputManName", "制单人", 60},
                                                   {"JsManName", "经办人", 60},    {"CheckManName", "审核人", 60},
                                                   {"CheckDate", "审核日期", 110}, {"PrintManName", "打印人", 60},
                                                   {"PrintDate", "打印日期", 110}, {"PrintNum", "打印次数", 60},
                                                   {"Notes", "备注", 120}})
        cols.push_back(c);
    for (const Col& c : cols) {
        const QString field = QString::fromLatin1(c.field);
        // Titles hold Chinese text and need fromUtf8(); fromLatin1() would turn each of their
        // bytes into a separate character.
        QString title = c.title ? QString::fromUtf8(c.title) : QString();
        if (field == QLatin1String("BeginDate")) title = dateTitle;
        if (field == QLatin1String("DanLianxiName")) title = verb + QStringLiteral("人员");
        if (field == QLatin1String("ChuliResult")) title = verb + QStringLiteral("结果");
        if (field == QLatin1String("FuNotes")) title = verb + QStringLiteral("说明");
        DBGrid1->addColumn(field, title, c.width);
    }

    connect(BtnPrint, &QAction::triggered, this, &TQualitySafetyRecordList::PrintClick);
    connect(BtnCheck, &QAction::triggered, this, &TQualitySafetyRecordList::CheckClick);
    updateButtons();
}

void TQualitySafetyRecordList::formShow()
{
    TProductionRecordList::formShow();
    if (RanyouType) {
        FillComboFromDictionary(RanyouType, kRecordInspectionTypes, DictionaryMode::Values);
        // Filling may leave an entry chosen; index -1 empties the box, which filter() reads as no
        // inspection type.
        RanyouType->setCurrentIndex(-1);
    }
}

QString TQualitySafetyRecordList::logMenu() const { return production::checkRecord(kind_).listCaption; }

production::CheckRecordFilter TQualitySafetyRecordList::filter() const
{
    production::CheckRecordFilter f;
    f.dateOn = dates.check->isChecked();
    f.dateColumn = dates.column->currentIndex();
    f.from = dates.from->date();
    f.to = dates.to->date();
    // A negative id is raised to 0, so -1 from the box reaches the query as 0.
    f.departId = std::max(0, GetComboObjectId(CMBDepartID.combo));
    f.goodsCode = productCode();
    f.notes = Notes->text();
    f.number = Danhao->text();
    f.orderNumber = InfoCode->text();
    f.explanation = FuNotes->text();
    f.result = ChuliResult->text();
    f.inspector = DanLianxiName->text();
    f.personInCharge = ChuliMan->text();
    // The state travels as its position in checkRecordStates(), so a reordering of that list
    // changes what a position means to the query.
    f.state = CBState->currentIndex();
    f.personRole = CBpenson->currentIndex();
    f.person = GetComboCode(SellMan);
    // Blankness is judged by the text, because the box is editable and its index alone does not
    // tell what it shows. A missing box or one holding just spaces gives -1.
    f.inspectionType = RanyouType && !RanyouType->currentText().trimmed().isEmpty() ? RanyouType->currentId() : -1;
    return f;
}

ListQuery TQualitySafetyRecordList::listQuery() { return production::checkRecordQuery(kind_, filter(), OperatorScopes()); }

// Approval follows what the life cycle allows for the row, while printing asks only for a current
// row and the print right, so a record already printed can be printed again.
void TQualitySafetyRecordList::updateButtons()
{
    const lifecycle::RowCommands c = setCommands(life());
    BtnPrint->setEnabled(currentId() > 0 && HasRight(life().rights.print));
    BtnCheck->setEnabled(c.approve);
}

// Passes on the editor's answer. Mode 0 opens the record for change, where a double click passes 1
// to view it. A database error becomes false, so it does not travel on into the caller.
bool TQualitySafetyRecordList::openEditor(int id)
{
    try {
        return kind_ == CheckKind::Quality ? ShowQualityRecordEdit(id, 0, this) : ShowSafetyRecordEdit(id, 0, this);
    } catch (const DbError&) {
        return false;   // the editor has shown and logged its failure
    }
}

void TQualitySafetyRecordList::rowDoubleClicked(int)
{
    const int id = currentId();
    // Without a current row there is nothing to view, and the editor takes id 0 as a new record.
    if (id <= 0) return;
    try {
        kind_ == CheckKind::Quality ? ShowQualityRecordEdit(id, 1, this) : ShowSafetyRecordEdit(id, 1, this);
    } catch (const DbError&) {
    }
}

Result<QString> TQualitySafetyRecordList::removeRecord(int id) { return production::removeRecord(kind_, id, Workstation::program()); }

void TQualitySafetyRecordList::PrintClick()
{
    // The state is worked out afresh, so a call that does not come from the button meets the same
    // conditions as a click.
    updateButtons();
    if (!BtnPrint->isEnabled()) return;
    const int id = currentId();
    PrintCheckRecord(kind_, currentText(QStringLiteral("Danhao")), this);
    // Runs whether or not the print succeeded, since printing changes the print columns shown in
    // the row.
    requery(id);
}

void TQualitySafetyRecordList::CheckClick()
{
    updateButtons();
    if (!BtnCheck->isEnabled()) return;
    const int id = currentId();
    // Taken from the loaded rows before the step starts, so approveRecord() receives the state the
    // operator was looking at and not one read later.
    const lifecycle::SeenState shown = lifecycle::shown(life(), *ADOQuery1);
    const std::optional<bool> done = guardedStep(this, QStringLiteral("CheckClick"), QStringLiteral("审核出错！"), [&] {
        return showStep(production::approveRecord(kind_, id, Workstation::program(), shown));
    });
    // An empty result counts as false, so the success hint appears only after a step that reported
    // true. The requery below runs in either case.
    if (done.value_or(false)) showHint(QStringLiteral("审核成功!"));
    requery(id);
}
