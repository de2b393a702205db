/*
 * Runs a filtered query over member journal rows and lets the operator open a row's member or
 * print the row again. filter() reads the boxes, listQuery() fills in missing dates and hands the
 * result with the operator's scopes to historyQuery(), and the rows are then held in ADOQuery1.
 * updateButtons() judges both commands by the current row after a refresh or a scroll, and each
 * command runs it once more before acting. What a reprint prints is settled by journalReprint(),
 * not by the values on display.
 */
#include "FrmCustomListXiaofei.h"
#include "core/SiteClock.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MemberJournal.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "print/DocumentPrint.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace members;

TFrmCustomListXiaofei::TFrmCustomListXiaofei(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCustomListXiaofei"));
    setCaption(QStringLiteral("消费明细"));
    setGridKey(QStringLiteral("DBGrid1_CustomXiaofei"));
    setExportTitle(QStringLiteral("客户消费信息表"));
    BtnCustomer = addCommand(QStringLiteral("BtnCustomer"), QStringLiteral("客户信息"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("特权打印"));

    DocumentFilterPanel p(this);
    CustomCode = p.addText(0, 0, QStringLiteral("客户编号"), QStringLiteral("CustomCode"));
    CustomName = p.addText(0, 2, QStringLiteral("客户名称"), QStringLiteral("CustomName"));
    CustomTel = p.addText(0, 4, QStringLiteral("客户电话"), QStringLiteral("CustomTel"));
    CustomAdder = p.addText(0, 6, QStringLiteral("联系地址"), QStringLiteral("CustomAdder"));
    CustomSex = p.addText(1, 0, QStringLiteral("性别"), QStringLiteral("CustomSex"));
    Notes = p.addText(1, 2, QStringLiteral("消费说明"), QStringLiteral("Notes"));
    CustomType = kit::named(new IdComboBox, QStringLiteral("CustomType"));
    p.field(1, 4, QStringLiteral("客户类型"), CustomType);
    PickedCombo depart = p.addPickedCombo(1, 6, QStringLiteral("部门"), QStringLiteral("DepartID"));
    DepartID = depart.combo;
    SPDepartID = depart.picker;
    DocumentFilterPanel::pickDepartments(depart);
    CustomFlag = p.addItems(2, 0, QStringLiteral("客户状态"), QStringLiteral("CustomFlag"),
                            {QStringLiteral("全部"), QStringLiteral("正常"), QStringLiteral("停用")}, 1);
    XFtype = p.addItems(2, 2, QStringLiteral("查询类型"), QStringLiteral("XFtype"), historyKindNames());
    DateBegin = kit::named(new DateEdit, QStringLiteral("DateBegin"));
    DateEnd = kit::named(new DateEdit, QStringLiteral("DateEnd"));
    p.field(2, 4, QStringLiteral("发生日期"), DateBegin);
    p.field(2, 6, QStringLiteral("至"), DateEnd);
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInCells(3, 0, {BtnChaxun, p.closeButton(QStringLiteral("BtnClose"))});

    struct Col { const char* field; const char* title; int width; };
    const Col cols[] = {
        {"DepartName", "部门", 80},        {"TypeName", "客户类型", 70},       {"CustomCode", "客户编号", 80},
        {"CustomName", "客户名称", 100},   {"CustomSex", "性别", 40},         {"CustomTel", "电话", 90},
        {"XFtypeName", "消费类型", 70},    {"XFDate", "消费日期", 110},        {"XFCode", "单号", 100},
        {"OldJifen", "原积分", 70},        {"Jifen", "发生积分", 70},          {"OldCzMoneys", "原金额", 70},
        {"CzMoneys", "发生金额", 70},      {"DhGoodsName", "兑换商品", 90},     {"DhNumber", "兑换数量", 60},
        {"ClDepartName", "处理部门", 80},  {"JsManName", "经办人", 60},        {"PrintManName", "打印人员", 60},
        {"PrintDate", "打印日期", 110},    {"PrintNum", "打印次数", 60},       {"Notes", "说明", 150},
    };
    // Field names are plain ASCII, but the titles are Chinese text in narrow literals and need
    // fromUtf8; fromLatin1 would turn each of their bytes into a separate character.
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);

    connect(BtnCustomer, &QAction::triggered, this, &TFrmCustomListXiaofei::CustomerClick);
    connect(BtnPrint, &QAction::triggered, this, &TFrmCustomListXiaofei::PrintClick);
    // Whether a row can be printed depends on its own XFtype and XFSource, so the buttons are
    // worked out again when the current row changes.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmCustomListXiaofei::updateButtons);
    updateButtons();
}

void TFrmCustomListXiaofei::formShow()
{
    FillMemberTypeCombo(CustomType);
    // Clears any choice that filling the box may have left, so the first query is not narrowed to
    // one member type.
    CustomType->setCurrentIndex(-1);
    guarded(this, QStringLiteral("FormShow"), [&] { FillComboByKind(DepartID, ComboKind::Departments); });
    // Both ends start on the server's date, so the first query covers a single day.
    const QDate today = GetServerDateTime().date();
    DateBegin->setDate(today);
    DateEnd->setDate(today);
}

// Takes the boxes exactly as they stand, so either date may be invalid here. listQuery() fills the
// gaps in its own copy and leaves the boxes alone.
HistoryFilter TFrmCustomListXiaofei::filter() const
{
    HistoryFilter f;
    f.from = DateBegin->date();
    f.to = DateEnd->date();
    f.code = CustomCode->text();
    f.name = CustomName->text();
    f.phone = CustomTel->text();
    f.address = CustomAdder->text();
    f.sex = CustomSex->text();
    f.notes = Notes->text();
    // A negative id is raised to 0, so that no choice has one form in the filter: -1 becomes 0,
    // while 7 stays 7.
    f.CustomType = std::max(0, GetComboObjectId(CustomType));
    f.DepartID = std::max(0, GetComboObjectId(DepartID));
    // These two are list positions. With the items set in the constructor, 0 is 全部, 1 is 正常 and 2
    // is 停用; reordering them, or the names from historyKindNames(), changes what the query asks
    // for.
    f.state = CustomFlag->currentIndex();
    f.kind = XFtype->currentIndex();
    return f;
}

ListQuery TFrmCustomListXiaofei::listQuery()
{
    // the date range is always applied: a box left empty reads as today
    HistoryFilter f = filter();
    const QDate today = site::today();
    // Each end is filled on its own: two empty boxes give today to today, and an empty DateEnd
    // alone gives the chosen first day to today.
    if (!f.from.isValid()) f.from = today;
    if (!f.to.isValid()) f.to = today;
    return historyQuery(f, OperatorScopes());
}

void TFrmCustomListXiaofei::updateButtons()
{
    const bool rows = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    BtnCustomer->setEnabled(rows && HasRight(int(Right::ConsumptionDetailsCustomer)));
    // rows is tested first, so XFtype and XFSource are read only when there is a row to read them
    // from.
    BtnPrint->setEnabled(rows
                         && reprintKind(ADOQuery1->value(QStringLiteral("XFtype")).toInt(),
                                        ADOQuery1->value(QStringLiteral("XFSource")).toInt())
                         && HasRight(int(Right::ConsumptionDetailsPrivilegedPrint)));
}

void TFrmCustomListXiaofei::rowDoubleClicked(int) { CustomerClick(); }

void TFrmCustomListXiaofei::CustomerClick()
{
    // A double click arrives here without going through the action, so the enabled state is
    // refreshed and then serves as the check for both the row and the right.
    updateButtons();
    if (!BtnCustomer->isEnabled()) return;
    const int id = ADOQuery1->value(QStringLiteral("CustomID")).toInt();
    if (!HasLauncher(QStringLiteral("EditMember"))) return;   // the member editor is the member records'
    CallLauncher(QStringLiteral("EditMember"), {id, 1});
    refresh();
}

void TFrmCustomListXiaofei::PrintClick()
{
    updateButtons();
    if (!BtnPrint->isEnabled()) return;
    // the row as it stands decides what is printed, and whether anything is
    const int row = ADOQuery1->value(QStringLiteral("XFRecnum")).toInt();
    // There are three ways on from here: an empty optional means the guarded call did not finish,
    // a refusal is shown to the operator, and only a good result goes on to printing.
    const std::optional<Result<JournalReprint>> r = guarded(this, QStringLiteral("BtnPrintClick"),
                                                            [&] { return journalReprint(Workstation::program(), row); });
    if (!r) return;
    if (!r->ok()) {
        showStep(r->refusal());
        return;
    }
    // The first star opens the optional, the second the Result inside it; both have been checked
    // above.
    const JournalReprint what = **r;
    if (guardedStep<std::exception>(this, QStringLiteral("BtnPrintClick"), QStringLiteral("打印出错！"),
                                    [&] { PrintDocument(what.XFCode, what.kind, 0, QString(), this); }))
        refresh();
}
