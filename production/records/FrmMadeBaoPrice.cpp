/*
 * Lists the production quotations and offers printing and approval for the current row. The
 * constructor builds the filter boxes and columns, filter() copies the boxes into a
 * QuotationFilter, and listQuery() makes the query from it with the operator's scopes. Adding and
 * changing go to the quotation editor, removal to the record steps. Print and approval both
 * recheck their button first and requery with the row's id afterwards, whatever the outcome.
 */
#include "FrmMadeBaoPrice.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmMadeBaoPriceEdit.h"
#include "Guarded.h"
#include "docs/LifeCycle.h"
#include "LoginState.h"
#include "ProductionRecordPrint.h"
#include "records/ProductionRecordSteps.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace production;

TFrmMadeBaoPrice::TFrmMadeBaoPrice(QWidget* parent)
    : TProductionRecordList(production::recordKind(RecordKind::Quotation).life, QStringLiteral("PriceID"), parent)
{
    setObjectName(QStringLiteral("FrmMadeBaoPrice"));
    setCaption(QStringLiteral("生产报价"));
    setGridKey(QStringLiteral("DBGrid1_MadeBaoPrice"));
    setExportTitle(QStringLiteral("生产报价表"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnCheck = addCommand(QStringLiteral("BtnCheck"), QStringLiteral("审核"));

    DocumentFilterPanel p(this);
    buildSharedFilters(p, quotationDateColumns(), 1, {1, 0}, quotationPersonRoles(), {2, 4}, 3);
    // The customer box is this list's own addition to the shared filters; it gets its entries in
    // formShow(), not here.
    CMBClientID = p.addPickedCombo(0, 6, QStringLiteral("门    店"), QStringLiteral("CMBClientID"));
    DocumentFilterPanel::pickClients(CMBClientID, 1);
    Notes = p.addText(1, 2, QStringLiteral("备    注"), QStringLiteral("Notes"));
    MadeBaoCode = p.addText(1, 4, QStringLiteral("报价单号"), QStringLiteral("MadeBaoCode"));
    UserName = p.addText(1, 6, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
    UserTele = p.addText(2, 0, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserAddress = p.addText(2, 2, QStringLiteral("用户地址"), QStringLiteral("UserAddress"));
    CBState = p.addItems(3, 6, QStringLiteral("审核打印"), QStringLiteral("CBState"), quotationStates());

    struct Col { const char* field; const char* title; int width; };
    // The order of this table is the order of the grid's columns. Field names are plain ASCII, but
    // titles are UTF-8 and must be converted as such.
    const Col cols[] = {
        {"DepartName", "部门", 80},        {"SellManName", "报价人员", 60},  {"DanDate", "制单日期", 110},
        {"BaoPriceDate", "报价日期", 110}, {"MadeBaoCode", "报价单号", 100}, {"SelfCode", "商品编号", 80},
        {"GoodsName", "商品名称", 120},    {"Model", "商品型号", 80},        {"ClientName", "门店", 100},
        {"UserName", "客户姓名", 70},      {"UserTele", "联系电话", 90},     {"UserAddress", "联系地址", 150},
        {"BaoPrice", "报价", 70},          {"BaoNumber", "报价数量", 70},    {"SuccPrice", "成交价", 70},
        {"SuccNumber", "成交数", 70},      {"SuccDate", "成交日期", 90},     {"SuccNote", "成交情况", 120},
        {"InputManName", "制单人", 60},    {"PrintManName", "打印人员", 60}, {"PrintDate", "打印日期", 110},
        {"PrintNum", "打印次数", 60},      {"CheckManName", "审核人员", 60}, {"CheckDate", "审核日期", 110},
        {"Notes", "备注", 120},
    };
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);

    connect(BtnPrint, &QAction::triggered, this, &TFrmMadeBaoPrice::PrintClick);
    connect(BtnCheck, &QAction::triggered, this, &TFrmMadeBaoPrice::CheckClick);
    // Sets the commands for a list with no row chosen; both actions have to be created by now.
    updateButtons();
}

void TFrmMadeBaoPrice::formShow()
{
    TProductionRecordList::formShow();
    // The text starts with " and" because it is added to a condition. It narrows the partners to
    // LeixingFlag 1, the same limit the quotation editor uses, so both offer the same customers.
    guarded(this, QStringLiteral("FormShow"),
            [&] { FillComboByKind(CMBClientID.combo, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1")); });
    // Stands outside the guarded step, so the box starts with no customer chosen even when the
    // filling failed.
    CMBClientID.combo->setCurrentIndex(-1);
}

QuotationFilter TFrmMadeBaoPrice::filter() const
{
    QuotationFilter f;
    f.dateOn = dates.check->isChecked();
    f.dateColumn = dates.column->currentIndex();
    f.from = dates.from->date();
    f.to = dates.to->date();
    f.departId = std::max(0, GetComboObjectId(CMBDepartID.combo));
    // Negative ids become 0 here, as for the department: -1 is passed on as 0, 25 stays 25.
    f.clientId = std::max(0, GetComboObjectId(CMBClientID.combo));
    f.goodsCode = productCode();
    f.notes = Notes->text();
    f.number = MadeBaoCode->text();
    f.userName = UserName->text();
    f.userTele = UserTele->text();
    f.userAddress = UserAddress->text();
    f.personRole = CBpenson->currentIndex();
    f.person = GetComboCode(SellMan);
    // A position in quotationStates(), the list the box was filled from; the query has to count
    // the states in the same order.
    f.state = CBState->currentIndex();
    return f;
}

ListQuery TFrmMadeBaoPrice::listQuery() { return quotationQuery(filter(), OperatorScopes()); }

void TFrmMadeBaoPrice::updateButtons()
{
    const lifecycle::RowCommands c = setCommands(life());
    // Printing needs a row and the print right but does not look at the approval state; the
    // approve button leaves that decision to the life cycle.
    BtnPrint->setEnabled(currentId() > 0 && HasRight(life().rights.print));
    BtnCheck->setEnabled(c.approve);
}

bool TFrmMadeBaoPrice::openEditor(int id) { return ShowProductionQuotationEditor(id, this); }

Result<QString> TFrmMadeBaoPrice::removeRecord(int id) { return production::remove(RecordKind::Quotation, id, Workstation::program()); }

void TFrmMadeBaoPrice::PrintClick()
{
    updateButtons();
    if (!BtnPrint->isEnabled()) return;
    // The id is kept before printing, so that the requery can name the same row afterwards.
    const int id = currentId();
    PrintProductionQuotation(currentText(QStringLiteral("MadeBaoCode")), this);
    requery(id);
}

void TFrmMadeBaoPrice::CheckClick()
{
    updateButtons();
    if (!BtnCheck->isEnabled()) return;
    const int id = currentId();
    // The state as displayed is captured before the approval and handed to it, so the step can
    // tell what the operator saw when clicking.
    const lifecycle::SeenState shown = lifecycle::shown(life(), *ADOQuery1);
    const std::optional<bool> done = guardedStep(this, QStringLiteral("CheckClick"), QStringLiteral("审核出错！"), [&] {
        return showStep(approveQuotation(id, Workstation::program(), shown));
    });
    // No hint appears for a refused step or for one that gave no result at all; both count as
    // false here.
    if (done.value_or(false)) showHint(QStringLiteral("审核成功!"));
    requery(id);
}
