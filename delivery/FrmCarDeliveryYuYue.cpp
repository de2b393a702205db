/*
 * Sets up the appointment list: the constructor picks DueList::Appointment in TDeliveryDueList and
 * adds just the names, titles and columns of this form.
 */
#include "FrmCarDeliveryYuYue.h"

#include "ui/DataGrid.h"

TFrmCarDeliveryYuYue::TFrmCarDeliveryYuYue(QWidget* parent) : TDeliveryDueList(deliverylists::DueList::Appointment, parent)
{
    setObjectName(QStringLiteral("FrmCarDeliveryYuYue"));
    setCaption(QStringLiteral("预约配送"));
    setGridKey(QStringLiteral("DBGrid1_CarDeliveryYuYueCX"));
    setExportTitle(QStringLiteral("预约配送表"));
    struct Col { const char* field; const char* title; int width; };
    // Field names are plain ASCII and go through fromLatin1, but the titles are Chinese and need
    // fromUtf8; swapping the two would garble the headings.
    const Col cols[] = {
        {"InOutDate", "制单日期", 110},  {"CheckDate", "审核日期", 110},  {"InOutNo", "单据号", 100},
        {"StoreName", "库房", 70},       {"ClientName", "往来单位", 120}, {"DepartName", "部门", 70},
        {"UserName", "姓名", 60},        {"UserTele", "联系电话", 90},    {"UserAddress", "拉送地址", 150},
        {"SonghuoDate", "拉送日期", 110}, {"GoodsName", "商品内容", 150}, {"InOutTypeName", "单据类型", 80},
        {"SellManName", "责任人", 60},   {"Note", "备注", 100},
    };
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
}
