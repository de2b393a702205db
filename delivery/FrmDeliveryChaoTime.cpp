/*
 * Sets up the list of overdue trips: the constructor picks DueList::Overdue in TDeliveryDueList
 * and adds the names, titles and columns of this form.
 */
#include "FrmDeliveryChaoTime.h"

#include "ui/DataGrid.h"

TFrmDeliveryChaoTime::TFrmDeliveryChaoTime(QWidget* parent) : TDeliveryDueList(deliverylists::DueList::Overdue, parent)
{
    setObjectName(QStringLiteral("FrmDeliveryChaoTime"));
    setCaption(QStringLiteral("配送超时"));
    setGridKey(QStringLiteral("DBGrid1_DeliveryChaoTimeCX"));
    setExportTitle(QStringLiteral("配送超时表"));
    struct Col { const char* field; const char* title; int width; };
    // Each row is a query field, its heading and its width in that order, and the loop adds them
    // from first to last. A field named here has to be in the base's query under the same name.
    const Col cols[] = {
        {"DelDate", "配送日期", 110},   {"SonghuoDate", "预约拉送日期", 110}, {"DelCode", "配送单号", 100},
        {"CarCPH", "车牌号", 70},       {"SongLaManName", "配送人员", 60},    {"TruckManName", "搬运员", 90},
        {"InOutDate", "单据日期", 110}, {"InOutNo", "单据号", 100},           {"StoreName", "库房", 70},
        {"ClientName", "往来单位", 120}, {"DepartName", "部门", 70},          {"UserName", "联系人", 60},
        {"UserTele", "联系电话", 90},   {"UserAddress", "拉送地址", 150},     {"GoodsName", "商品内容", 150},
        {"SellManName", "责任人", 60},  {"Note", "备注", 100},
    };
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
}
