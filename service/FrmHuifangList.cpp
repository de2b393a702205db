/*
 * Lists members on one page and their visits on a second, both under one set of filter boxes. The
 * base form runs listQuery for the member page; afterRefresh then opens the visit page with the
 * same scopes and filter, so the two belong together. HuifangClick opens the visit editor on the
 * current member and lends it ADOQuery1, so stepping in the editor moves this list's current row.
 * When the editor returns, both pages are queried again.
 */
#include "FrmHuifangList.h"
#include "core/SiteClock.h"

#include "DataModule.h"
#include "FrmHuifangEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "lists/PagedGrids.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

using namespace service;

TFrmHuifangList::TFrmHuifangList(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmHuifangList"));
    setCaption(QStringLiteral("客户回访"));
    setGridKey(QStringLiteral("DBGrid1_CustomHuifang1"));
    setExportTitle(QStringLiteral("客户回访信息表"));
    BtnHuifang = addCommand(QStringLiteral("BtnHuifang"), QStringLiteral("执行回访"));

    DocumentFilterPanel p(this);
    CustomCode = p.addText(0, 0, QStringLiteral("客户编号"), QStringLiteral("CustomCode"));
    CustomName = p.addText(0, 2, QStringLiteral("客户名称"), QStringLiteral("CustomName"));
    CustomTel = p.addText(0, 4, QStringLiteral("客户电话"), QStringLiteral("CustomTel"));
    CustomAdder = p.addText(0, 6, QStringLiteral("联系地址"), QStringLiteral("CustomAdder"));
    // The blank first entry means no choice: filter() passes the text as it stands, so it arrives
    // empty.
    CustomSex = p.addItems(1, 0, QStringLiteral("性别"), QStringLiteral("CustomSex"), {QString(), QStringLiteral("男"), QStringLiteral("女")});
    CustomType = kit::named(new IdComboBox, QStringLiteral("CustomType"));
    p.field(1, 2, QStringLiteral("客户类型"), CustomType);
    DepartID = p.addPickedCombo(1, 4, QStringLiteral("部门"), QStringLiteral("DepartID"));
    DocumentFilterPanel::pickDepartments(DepartID);
    // filter() passes the index and not the text, so the order matters: 全部 is 0, 正常 is 1 and 停用 is
    // 2.
    CustomFlag = p.addItems(1, 6, QStringLiteral("客户状态"), QStringLiteral("CustomFlag"),
                            {QStringLiteral("全部"), QStringLiteral("正常"), QStringLiteral("停用")}, 1);
    HuifangResult = p.addText(2, 0, QStringLiteral("回访结果"), QStringLiteral("HuifangResult"));
    HuifangNote = p.addText(2, 2, QStringLiteral("回访说明"), QStringLiteral("HuifangNote"));
    HuifangDate1 = kit::named(new DateEdit, QStringLiteral("HuifangDate1"));
    HuifangDate2 = kit::named(new DateEdit, QStringLiteral("HuifangDate2"));
    p.field(2, 4, QStringLiteral("回访日期"), HuifangDate1);
    p.field(2, 6, QStringLiteral("至"), HuifangDate2);
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInCells(2, 8, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    const std::pair<const char*, const char*> members[] = {
        {"DepartName", "部门"},       {"TypeName", "客户类型"},     {"CustomCode", "客户编号"},     {"CustomName", "客户名称"},
        {"CustomSex", "性别"},        {"CustomTel", "电话"},        {"CustomByTel", "备用电话"},   {"CustomAdder", "客户地址"},
        {"Zhengjian", "证件名称"},    {"ZhengjianCode", "证件号码"}, {"BirthDate", "生日"},         {"BirthDay", "距生日天数"},
        {"DisCount", "折扣"},         {"InitMoneys", "初始金额"},   {"DanMoneys", "当前金额"},     {"InitJifen", "初始积分"},
        {"DanJifen", "当前积分"},     {"CustomGs", "公司名称"},     {"GSBankInfo", "公司账户"},     {"DanbaoRen", "担保人"},
        {"JszCode", "介绍人员"},      {"CustomFlagName", "状态"},   {"Notes", "备注"}};
    for (const auto& [f, t] : members) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 90);

    const SecondPage second = AddSecondGridPage(this, QStringLiteral("客户信息"), QStringLiteral("回访明细"), QStringLiteral("DBGrid2_CustomHuifang1"));
    PageControl1 = second.pages;
    DBGrid2 = second.grid;
    ADOQuery2 = second.data;
    const std::pair<const char*, const char*> visits[] = {
        {"DepartName", "部门"},         {"TypeName", "客户类型"},       {"CustomCode", "客户编号"},       {"CustomName", "客户名称"},
        {"CustomSex", "性别"},          {"CustomTel", "电话"},          {"HuifangDate", "回访日期"},      {"HuifangManName", "回访人员"},
        {"HuifangEnd", "对驾驶员"},     {"YewuHuifangResult", "对业务员"}, {"HuifangNote1", "好评情况"},  {"HuifangNote2", "差评情况"},
        {"HuifangNote3", "建议情况"},   {"Notes", "回访说明"}};
    for (const auto& [f, t] : visits) DBGrid2->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 90);

    // 搜索, 设置显示列, 恢复默认列 and 导出 act on the grid of the page in front
    ActOnShownPage(this, PageControl1, DBGrid2, QStringLiteral("客户回访信息表"), QStringLiteral("客户回访明细表"));
    connect(BtnHuifang, &QAction::triggered, this, &TFrmHuifangList::HuifangClick);
    // There is no member to visit before the first query; afterRefresh enables the command once
    // rows are there.
    BtnHuifang->setEnabled(false);
    resize(1100, 640);
}

// Picks the grid by the page in front, so a caller gets DBGrid1 or DBGrid2 according to what the
// user sees.
DataGrid* TFrmHuifangList::shownGrid() const { return ShownPageGrid(PageControl1, DBGrid1, DBGrid2); }

void TFrmHuifangList::formShow()
{
    TListFormBase::formShow();
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillMemberTypeCombo(CustomType);
        // The blank row has to go in after the fill, to stand above the loaded types. Selecting it
        // makes the form start without a chosen type.
        CustomType->insertItem(0, QString());
        CustomType->setCurrentIndex(0);
        FillComboByKind(DepartID.combo, ComboKind::Departments);
    });
    // Set outside the guarded block, so the date boxes get their values even when loading the
    // combos fails.
    HuifangDate1->setDate(site::today());
    HuifangDate2->setDate(site::today());
}

FollowUpMemberFilter TFrmHuifangList::filter() const
{
    FollowUpMemberFilter f;
    f.code = CustomCode->text();
    f.name = CustomName->text();
    f.phone = CustomTel->text();
    f.address = CustomAdder->text();
    f.sex = CustomSex->currentText();
    // Negative ids are raised to 0 here and for the department: an id of -1 goes out as 0, while a
    // real id such as 7 is unchanged.
    f.typeId = qMax(0, CustomType->currentId());
    f.departId = qMax(0, GetComboObjectId(DepartID.combo));
    f.status = CustomFlag->currentIndex();
    f.grade = HuifangResult->text();
    f.notes = HuifangNote->text();
    // These dates have no tick box, so both are handed over exactly as they stand in the boxes.
    f.from = HuifangDate1->date();
    f.to = HuifangDate2->date();
    return f;
}

ListQuery TFrmHuifangList::listQuery() { return followUpMemberQuery(OperatorScopes(), filter()); }

void TFrmHuifangList::afterRefresh()
{
    // Built from the boxes again rather than kept from listQuery, so both pages depend on the same
    // filter() and a new filter field has to be added in just one place.
    const ListQuery h = followUpMemberVisitsQuery(OperatorScopes(), filter());
    // The last function runs on failure: closing ADOQuery2 keeps visits of an earlier query from
    // standing beside the new members.
    guarded(
        this, QStringLiteral("BtnChaxunClick"),
        [&] {
            ADOQuery2->open(h.sql(), h.params());
            SetFieldDisplayFormats(*ADOQuery2, 0);
        },
        [&] { ADOQuery2->close(); });
    // An inactive or empty member list disables the command, even if the visit page has rows.
    BtnHuifang->setEnabled(ADOQuery1->isActive() && !ADOQuery1->isEmpty());
    // The visit count is appended to the member count; 12 visits give ", 12条". The suffix must be
    // set before updateCount so that the text shown includes it.
    setCountSuffix(QStringLiteral(", %1条").arg(ADOQuery2->recordCount()));
    updateCount();
}

bool TFrmHuifangList::HuifangClick()
{
    // The right is checked here and not only on the command, because a double click also ends up
    // in this method. The row checks repeat for the same reason, as a double click does not depend
    // on whether BtnHuifang is enabled.
    if (!HasRight(Right::CustomerFollowUp)) return false;
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return false;
    // Mode 1 selects a member's visit, so the key is CustomID, which the editor also reads from
    // ADOQuery1 when it steps.
    ShowFollowUpVisit(ADOQuery1->asInteger(QStringLiteral("CustomID")), 1, ADOQuery1, this);
    // Runs after the modal editor closes, whether or not a visit was saved, so that a new visit
    // shows on the second page.
    refresh();
    return true;
}

void TFrmHuifangList::rowDoubleClicked(int row)
{
    // The row number is not needed, as HuifangClick works on the current row of ADOQuery1.
    Q_UNUSED(row);
    HuifangClick();
}
