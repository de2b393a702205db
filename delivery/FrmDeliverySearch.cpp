/*
 * Searches trips through a filter panel, sums their fees and offers two actions on the current
 * row. A query runs from QueryClick through refresh, with listQuery combining the operator's
 * scopes and the filter; afterRefresh then writes the totals from the loaded rows. updateButtons
 * decides which actions the current row allows, and both click handlers call it again before they
 * act.
 */
#include "FrmDeliverySearch.h"

#include "DataModule.h"
#include "Common.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "names/SysParams.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QLabel>

using namespace deliverylists;

TFrmDeliverySearch::TFrmDeliverySearch(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmDeliverySearch"));
    setCaption(QStringLiteral("配送查询"));
    setGridKey(QStringLiteral("DBGrid1_DeliverySearchCX"));
    setExportTitle(QStringLiteral("配送查询表"));
    setDisplayDecimals(2);
    BtnUpdate = addCommand(QStringLiteral("BtnUpdate"), QStringLiteral("特权打印"));
    BtnDanju = addCommand(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"));
    addPanelToggle();
    // The panel gets QueryClick as its callback, so a search started there takes the same way as
    // any other call of QueryClick.
    Filter = std::make_unique<TripFilterPanel>(this, [this] { QueryClick(); });

    struct Col { const char* field; const char* title; int width; };
    const Col cols[] = {
        {"DelDate", "配送日期", 110},      {"ResultDate", "拉送完成日期", 110}, {"DelCode", "配送单号", 100},
        {"CarCPH", "车牌号", 70},          {"CarName", "车辆名称", 80},        {"OntherTypeName", "配送类型", 70},
        {"SongLaManName", "配送人员", 60}, {"TruckManName", "搬运员", 90},     {"InOutDate", "业务日期", 110},
        {"ClientName", "往来单位", 120},   {"StoreName", "库房", 70},          {"SonghuoDate", "拉送货日期", 110},
        {"UserName", "联系人", 60},        {"UserTele", "联系电话", 90},       {"UserAddress", "配送地址", 150},
        {"SellManName", "责任人", 60},     {"GoodsNumber", "配送总量", 70},    {"TangNum", "配送次数", 60},
        {"AreFee", "运费", 60},            {"TruckageFee", "搬运费", 60},      {"GongliNum", "公里数", 60},
        {"GuolvFee", "公路费", 60},        {"OntherFee", "其他费", 60},        {"GoodsInfo", "配送内容", 150},
        {"NoSuceeNote", "未拉/送回原因", 100}, {"InOutTypeName", "单据类型", 80}, {"Note", "业务备注", 100},
        {"Notes", "配送备注", 100},
    };
    // Field names are plain ASCII, but the titles are Chinese text in narrow literals and need
    // fromUtf8; fromLatin1 would garble them.
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);

    StatusAreFee = addStatusPane(QStringLiteral("StatusAreFee"));
    StatusGuolvFee = addStatusPane(QStringLiteral("StatusGuolvFee"));
    StatusTruckageFee = addStatusPane(QStringLiteral("StatusTruckageFee"));
    StatusOntherFee = addStatusPane(QStringLiteral("StatusOntherFee"));

    connect(BtnUpdate, &QAction::triggered, this, [this] { PrintClick(); });
    connect(BtnDanju, &QAction::triggered, this, &TFrmDeliverySearch::DetailClick);
    // What a row allows depends on its own fields, so the buttons are worked out anew whenever the
    // cursor moves, not just after a query.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmDeliverySearch::updateButtons);
    // No query has been opened by the constructor at this point, so this call starts both actions
    // off disabled.
    updateButtons();
}

TFrmDeliverySearch::~TFrmDeliverySearch() = default;

void TFrmDeliverySearch::formShow() { Filter->fill(formClassName(), caption()); }

ListQuery TFrmDeliverySearch::listQuery() { return searchQuery(OperatorScopes(), Filter->filter()); }

void TFrmDeliverySearch::QueryClick() { refresh(); }

void TFrmDeliverySearch::afterRefresh()
{
    // The sums run over the rows loaded in ADOQuery1, so they follow the filter of the last query
    // and not the current row.
    StatusAreFee->setText(QStringLiteral("运费：") + feeText(columnSum(*ADOQuery1, QStringLiteral("AreFee"))));
    StatusGuolvFee->setText(QStringLiteral("过路费：") + feeText(columnSum(*ADOQuery1, QStringLiteral("GuolvFee"))));
    StatusTruckageFee->setText(QStringLiteral("搬运费：") + feeText(columnSum(*ADOQuery1, QStringLiteral("TruckageFee"))));
    StatusOntherFee->setText(QStringLiteral("其他费：") + feeText(columnSum(*ADOQuery1, QStringLiteral("OntherFee"))));
    updateButtons();
}

// Printing needs just a current row. The document detail also needs the detail view to be
// available, a DelClassID below 2 and an InOutRecnum above 0: class 1 with record 57 qualifies,
// class 2 does not, whatever its record. The && order matters, as the fields are read only once a
// row is known to exist.
void TFrmDeliverySearch::updateButtons()
{
    const bool row = ADOQuery1->isActive() && !ADOQuery1->isEmpty() && ADOQuery1->currentRow() >= 0;
    BtnUpdate->setEnabled(row);
    BtnDanju->setEnabled(row && documentDetailAvailable() && ADOQuery1->asInteger(QStringLiteral("DelClassID")) < 2
                         && ADOQuery1->asInteger(QStringLiteral("InOutRecnum")) > 0);
}

// Can be called without the button, so it refreshes the enabled state and uses it as its
// precondition; without a row it returns false before reading any field. The slip kind comes from
// the trip's class together with the system parameter.
bool TFrmDeliverySearch::PrintClick()
{
    updateButtons();
    if (!BtnUpdate->isEnabled()) return false;
    const int delId = ADOQuery1->asInteger(QStringLiteral("DelID"));
    const int kind = deliverySlipKind(ADOQuery1->asInteger(QStringLiteral("DelClassID")),
                                      GetSysbaseValue(SysParam::DeliveryNoteWithLines));
    return printTripNote(delId, kind, this);
}

// Relies on updateButtons for its checks, so showDocumentDetail is reached only with an
// InOutRecnum above 0.
void TFrmDeliverySearch::DetailClick()
{
    updateButtons();
    if (!BtnDanju->isEnabled()) return;
    showDocumentDetail(ADOQuery1->asInteger(QStringLiteral("InOutRecnum")));
}
