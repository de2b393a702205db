/*
 * Shows the members under a set of filters and starts the work on them, partly in this program
 * unit and partly through launchers looked up by name. filter() gathers the boxes into one struct,
 * listQuery() turns it into the statement, and afterRefresh() sets the buttons from the rows that
 * came back. currentMember() gives the actions on a single member their id, with 0 for none.
 * Rights are applied when the buttons are set, and several handlers test them again. The picker
 * uses the same statement with a much smaller filter and hands back a code, not an id.
 */
#include "FrmCustomList.h"
#include "core/SiteClock.h"

#include "MemberImport.h"
#include "bases/RowsImportDialog.h"

#include "DataModule.h"
#include "FrmCustomListEdit.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace members;

namespace {

const QString kRechargeLauncher = QStringLiteral("ShowRechargeRedeem");
const QString kClearingLauncher = QStringLiteral("ShowPointsClearing");

// Shared by both grids: the list passes true and gets 23 columns, the picker passes false and
// stops after the first 12, so balances, bank details and notes do not appear while choosing a
// member. A column added to the first table shows up in both places.
void addMemberColumns(DataGrid* grid, bool balances)
{
    const char* const cols[][2] = {
        {"DepartName", "部门"},       {"TypeName", "客户类型"},     {"CustomCode", "客户编号"},   {"CustomName", "客户名称"},
        {"CustomSex", "性别"},        {"CustomTel", "电话"},        {"CustomByTel", "备用电话"},  {"CustomAdder", "客户地址"},
        {"Zhengjian", "证件名称"},    {"ZhengjianCode", "证件号码"}, {"BirthDate", "生日"},       {"BirthDay", "距生日天数"}};
    for (const auto& c : cols) grid->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 90);
    if (!balances) return;
    const char* const more[][2] = {
        {"DisCount", "折扣"},       {"InitMoneys", "初始金额"},   {"DanMoneys", "当前金额"},    {"InitJifen", "初始积分"},
        {"DanJifen", "当前积分"},   {"CustomGs", "公司名称"},     {"GSBankInfo", "公司账户"},   {"DanbaoRen", "担保人"},
        {"JszCode", "介绍人员"},    {"CustomFlagName", "状态"},   {"Notes", "备注"}};
    for (const auto& c : more) grid->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 90);
}

} // namespace

TFrmCustomList::TFrmCustomList(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCustomList"));
    setCaption(QStringLiteral("客户档案"));
    setGridKey(QStringLiteral("DBGrid1_CustomList"));
    setExportTitle(QStringLiteral("客户信息表"));

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnJifenClear = addCommand(QStringLiteral("BtnJifenClear"), QStringLiteral("积分清理"));
    BtnChongzhi = addCommand(QStringLiteral("BtnChongzhi"), QStringLiteral("充值提现"));
    BtnDuihuan = addCommand(QStringLiteral("BtnDuihuan"), QStringLiteral("积分兑换"));
    BtnSms = addCommand(QStringLiteral("BtnSms"), QStringLiteral("短信"));

    DocumentFilterPanel p(this);
    dates = p.addDateRange(0, 0, 4, false, {QStringLiteral("制单日期")}, DocumentFilterPanel::DateLook::Document,
                           QStringLiteral("制单日期"));
    dates.check->setChecked(true);
    EDCode = p.addText(0, 4, QStringLiteral("客户编号"), QStringLiteral("EDCode"));
    EDName = p.addText(0, 6, QStringLiteral("客户名称"), QStringLiteral("EDName"));
    EDTel = p.addText(1, 0, QStringLiteral("客户电话"), QStringLiteral("EDTel"));
    EDAdder = p.addText(1, 2, QStringLiteral("联系地址"), QStringLiteral("EDAdder"));
    CBSex = p.addItems(1, 4, QStringLiteral("性别"), QStringLiteral("CBSex"), {QString(), QStringLiteral("男"), QStringLiteral("女")});
    EDJsr = p.addText(1, 6, QStringLiteral("介绍人员"), QStringLiteral("EDJsr"));
    EDDanbao = p.addText(2, 0, QStringLiteral("担保人员"), QStringLiteral("EDDanbao"));
    EDNotes = p.addText(2, 2, QStringLiteral("备注"), QStringLiteral("EDNotes"));
    CBType = kit::named(new IdComboBox, QStringLiteral("CBType"));
    p.field(2, 4, QStringLiteral("客户类型"), CBType);
    depart = p.addPickedCombo(2, 6, QStringLiteral("部门"), QStringLiteral("CMBDepartID"));
    DocumentFilterPanel::pickDepartments(depart);
    CBState = p.addItems(3, 0, QStringLiteral("客户状态"), QStringLiteral("CBState"),
                         {QStringLiteral("全部"), QStringLiteral("正常"), QStringLiteral("停用")}, 1);
    // filter() passes on the position in this list, not its text: 0 is blank, 1 is 今日, and 最近n天
    // stands at n + 1, so 最近3天 is item 4. Inserting or reordering items changes what
    // memberListQuery() is asked for.
    QStringList births{QString(), QStringLiteral("今日")};
    for (int n = 1; n <= 10; ++n) births << QStringLiteral("最近%1天").arg(n);
    CBBirth = p.addItems(3, 2, QStringLiteral("近期生日"), QStringLiteral("CBBirth"), births);
    CBXiaofei = p.addItems(3, 4, QStringLiteral("消费情况"), QStringLiteral("CBXiaofei"),
                           {QString(), QStringLiteral("有消费"), QStringLiteral("无消费")});
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInCells(3, 6, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    addMemberColumns(DBGrid1, true);
    // The birthday is tested first, so a stopped member whose birthday is 7 days away is blue, not
    // red; at 8 days the same row turns red. A member without a birth date has a null BirthDay and
    // goes on to the flag test, where only bit 1 counts.
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int, bool, CellStyle& style) {
        const DataSet* ds = grid.dataSet();
        if (!ds) return;
        const QVariant days = ds->value(row, QStringLiteral("BirthDay"));
        if (!days.isNull() && days.toInt() <= 7) style.foreground = Qt::blue;
        else if (ds->value(row, QStringLiteral("CustomFlag")).toInt() & 1) style.foreground = Qt::red;
    });
    addStatusPane(QStringLiteral("StatusLegend"))->setText(QStringLiteral("颜色提示：红色停用、蓝色为7天内生日客户"));

    connect(BtnAdd, &QAction::triggered, this, &TFrmCustomList::AddClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmCustomList::ImportClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmCustomList::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmCustomList::DeleteClick);
    connect(BtnJifenClear, &QAction::triggered, this, &TFrmCustomList::PointsClearingClick);
    connect(BtnChongzhi, &QAction::triggered, this, [this] { RechargeClick(1); });
    connect(BtnDuihuan, &QAction::triggered, this, [this] { RechargeClick(2); });
    connect(BtnSms, &QAction::triggered, this, &TFrmCustomList::SmsClick);
    // No query has run yet, so only 新增 and 导入 can come on here, given the right.
    updateButtons();
    resize(1100, 640);
}

void TFrmCustomList::formShow()
{
    TListFormBase::formShow();
    const QDate today = site::today();
    // Both ends are set, so the default range spans a year back from the site's own date, not from
    // the workstation clock directly.
    dates.from->setDate(today.addDays(-365));
    dates.to->setDate(today);
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillMemberTypeCombo(CBType);
        FillComboByKind(depart.combo, ComboKind::Departments, QStringLiteral(" and DepartFlag = 0"));
    });
    updateButtons();
}

MemberListFilter TFrmCustomList::filter() const
{
    MemberListFilter f;
    f.dateOn = dates.check->isChecked();
    f.from = dates.from->date();
    f.to = dates.to->date();
    f.code = EDCode->text();
    f.name = EDName->text();
    f.phone = EDTel->text();
    f.address = EDAdder->text();
    f.sex = CBSex->currentText();
    f.introducer = EDJsr->text();
    f.guarantor = EDDanbao->text();
    f.notes = EDNotes->text();
    // A combo with nothing chosen can report a negative id or index; it is raised to 0, the value
    // for no restriction. The same is done for the department, birthday and consumption items
    // below.
    f.typeId = std::max(0, GetComboObjectId(CBType));
    f.departId = std::max(0, GetComboObjectId(depart.combo));
    // The position itself is the code: 0 全部, 1 正常, 2 停用. The picker relies on this too when it
    // sets state to 1.
    f.state = CBState->currentIndex();
    f.birthdayItem = std::max(0, CBBirth->currentIndex());
    f.consumption = std::max(0, CBXiaofei->currentIndex());
    return f;
}

ListQuery TFrmCustomList::listQuery() { return memberListQuery(OperatorScopes(), filter()); }

void TFrmCustomList::afterRefresh() { updateButtons(); }

// Called from the constructor, from formShow() and after each refresh, so the buttons follow both
// rights and rows. Import shares the right of 新增, and these two are the only buttons that work on
// an empty list. A missing launcher disables its button even when the operator holds the right.
void TFrmCustomList::updateButtons()
{
    const bool rows = ADOQuery1->isActive() && ADOQuery1->recordCount() > 0;
    BtnAdd->setEnabled(HasRight(Right::CustomerRecordAdd));
    BtnImport->setEnabled(HasRight(Right::CustomerRecordAdd));
    BtnEdit->setEnabled(rows && HasRight(Right::CustomerRecordEdit));
    BtnDel->setEnabled(rows && HasRight(Right::CustomerRecordDelete));
    BtnJifenClear->setEnabled(rows && HasRight(Right::PointsClearing) && HasLauncher(kClearingLauncher));
    BtnChongzhi->setEnabled(rows && HasRight(Right::RechargeWithdraw) && HasLauncher(kRechargeLauncher));
    BtnDuihuan->setEnabled(rows && HasRight(Right::PointsRedemption) && HasLauncher(kRechargeLauncher));
    BtnSms->setEnabled(rows && HasRight(Right::CustomerRecordSms) && HasLauncher(launchername::ShowSmsSend));
}

// Returns 0 when no query is open or no row is current, before any field is read. Callers treat an
// id of 0 or less as nothing to do.
int TFrmCustomList::currentMember() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->value(QStringLiteral("CustomID")).toInt();
}

void TFrmCustomList::AddClick()
{
    if (!HasRight(Right::CustomerRecordAdd)) return;
    // Id 0 opens the editor for a new member, and without a list there are no neighbours to browse
    // to.
    EditMember(0, 0, nullptr, this);
    // Adding a member before the first query must not start one; an open list is queried again so
    // that the new member can appear, if the filters admit it.
    if (ADOQuery1->isActive()) refresh();
}

// Also reached by double click, which does not depend on the state of the 修改 button. The right is
// not tested here because the editor is given its own modify right and narrows itself by it.
void TFrmCustomList::EditClick()
{
    const int id = currentMember();
    if (id <= 0) return;
    EditMember(id, 0, ADOQuery1, this);
    // Runs whatever the editor's outcome, since the operator may have browsed through the list and
    // saved several members before closing it.
    refresh();
}

void TFrmCustomList::rowDoubleClicked(int row)
{
    Q_UNUSED(row);
    EditClick();
}

void TFrmCustomList::DeleteClick()
{
    // A refused delete is explained with a hint, while the launcher actions simply return.
    if (!HasRight(Right::CustomerRecordDelete)) {
        showHint(membertext::NoRight);
        return;
    }
    const int id = currentMember();
    if (id <= 0) return;
    if (!askQuestion(QStringLiteral("确定要删除客户“%1”吗？").arg(ADOQuery1->asString(QStringLiteral("CustomName"))))) return;
    // The lambda yields true only when removeMember() went through and showStep() accepted its
    // result. If the step failed with an error there is no value, value_or() makes it false, and
    // the list stays as it was.
    const bool removed = guardedStep(this, QStringLiteral("DeleteClick"), QStringLiteral("删除失败,请重新操作!"),
                                     [&] { return showStep(removeMember(Workstation::program(), id)); })
                             .value_or(false);
    if (removed) refresh();
}

// Takes no member along: the clearing dialog is opened without arguments, although its button
// wants rows in the list.
void TFrmCustomList::PointsClearingClick()
{
    if (!HasRight(Right::PointsClearing) || !HasLauncher(kClearingLauncher)) return;
    CallLauncher(kClearingLauncher, {});
}

void TFrmCustomList::RechargeClick(int kind)
{
    // One launcher serves both dialogs, and kind is passed on as its mode. Kind 1 is checked
    // against the recharge right, any other value against the redemption right.
    if (!HasRight(kind == 1 ? Right::RechargeWithdraw : Right::PointsRedemption) || !HasLauncher(kRechargeLauncher)) return;
    const int id = currentMember();
    if (id <= 0) return;
    // the list keeps its balances until the next query
    CallLauncher(kRechargeLauncher, {id, kind});
}

void TFrmCustomList::SmsClick()
{
    // The whole dataset is handed over, not the current row, so the filters decide which members
    // the SMS dialog is given.
    if (!HasRight(Right::CustomerRecordSms) || !HasLauncher(launchername::ShowSmsSend) || ADOQuery1->isEmpty()) return;
    CallLauncher(launchername::ShowSmsSend, {QVariant::fromValue<QObject*>(ADOQuery1), 6, QString()});
}

// ---------------------------------------------------------------------------- the picker

TFrmCustomSelect::TFrmCustomSelect(QWidget* parent) : TPickerBase(parent)
{
    setObjectName(QStringLiteral("FrmCustomSelect"));
    setCaption(QStringLiteral("客户档案"));
    BtnChoose->setText(QStringLiteral("选择"));
    EDCode = addSearchBox(QStringLiteral("客户编号"), QStringLiteral("EDCode"), 0, 0);
    EDName = addSearchBox(QStringLiteral("客户名称"), QStringLiteral("EDName"), 0, 2);
    EDTel = addSearchBox(QStringLiteral("客户电话"), QStringLiteral("EDTel"), 0, 4);
    // Each box asks for a new query through the base, which calls listQuery() and so reads all
    // three texts afresh.
    for (QLineEdit* e : {EDCode, EDName, EDTel}) requeryOn(e);
    addMemberColumns(Grid, false);
    resize(900, 520);
}

// Leaves the date range off so that a member is found whatever the date of the record, and fixes
// the state at 1 (正常). Fields not set here keep the defaults of MemberListFilter.
ListQuery TFrmCustomSelect::listQuery()
{
    MemberListFilter f;
    f.dateOn = false;
    f.state = 1;
    f.code = EDCode->text();
    f.name = EDName->text();
    f.phone = EDTel->text();
    return memberListQuery(OperatorScopes(), f);
}

QString SelectMember(QWidget* parent)
{
    // The form is handed to pick() and not deleted here. A closed picker gives a result with count
    // 0, which becomes an empty string.
    const PickResult r = TPickerBase::pick(new TFrmCustomSelect, parent);
    return r.count() ? r.text(QStringLiteral("CustomCode")) : QString();
}

void TFrmCustomList::ImportClick()
{
    if (!HasRight(Right::CustomerRecordAdd)) {
        showHint(membertext::NoAddRight);
        return;
    }
    ItemsImportSetup s;
    s.objectName = QStringLiteral("FrmCustomImport");
    s.caption = QStringLiteral("客户导入");
    s.settingsSection = QStringLiteral("CustomInfoInput");
    s.unit = QStringLiteral("个客户");
    // The first string of each entry is the key under which the import step below looks the cell
    // up, so a renamed key has to be changed in both places.
    s.fields = {{QStringLiteral("CMBCustomCode"), QStringLiteral("客户编号"), true},
                {QStringLiteral("CMBCustomName"), QStringLiteral("客户名称"), true},
                {QStringLiteral("CMBCustomType"), QStringLiteral("客户类型"), true},
                {QStringLiteral("CMBCustomTel"), QStringLiteral("客户电话"), true},
                {QStringLiteral("CMBDepart"), QStringLiteral("部门"), true},
                {QStringLiteral("CMBCustomSex"), QStringLiteral("性别"), false},
                {QStringLiteral("CMBCustomAdder"), QStringLiteral("地址"), false},
                {QStringLiteral("CMBBirthDate"), QStringLiteral("出生日期"), false},
                {QStringLiteral("CMBNotes"), QStringLiteral("备注"), false}};
    // Captures nothing from this method, so it stays valid after s is moved into the dialog. It
    // returns the number of members added and the lines to report.
    s.import = [](const QVector<SheetItemRow>& rows) {
        QVector<MemberImportRow> members;
        for (const SheetItemRow& r : rows) {
            const auto v = [&](const char* key) { return r.values.value(QString::fromLatin1(key)); };
            // Filled by position: the order must stay that of the fields of MemberImportRow. The
            // sheet row travels along so that a problem can be tied to its line in the workbook.
            members.append({r.sheetRow, v("CMBCustomCode"), v("CMBCustomName"), v("CMBCustomType"), v("CMBCustomTel"), v("CMBDepart"),
                            v("CMBCustomSex"), v("CMBCustomAdder"), v("CMBBirthDate"), v("CMBNotes")});
        }
        const Result<MemberImportResult> done = importMembers(Workstation::program(), members);
        // When the import fails as a whole, the count is 0 and its message is the single problem
        // line; otherwise the problems are those collected beside the added members.
        if (!done) return std::pair{0, QStringList{done.message()}};
        return std::pair{done->added, done->problems};
    };
    if (ShowRowsImport(std::move(s), this)) refresh();
}
