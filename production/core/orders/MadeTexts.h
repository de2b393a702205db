// The sentences of the production and outsourcing orders, their material lines, their
// tracking notes and the forms that work on one order, as the operator reads them.
#pragma once

#include <QString>

namespace madetext {

// ---- checks before a save
inline const QString NoWarehouse = QStringLiteral("请选择库房！");
inline const QString NoPerson = QStringLiteral("请选择总负责人！");
inline const QString NoProduct = QStringLiteral("请选择商品信息!");
inline const QString NoQuantity = QStringLiteral("生产数量不能为空!");
// The two figure boxes of an order, as their refusals name them ("生产数量必须大于0！").
inline const QString QuantityCaption = QStringLiteral("生产数量");
inline const QString PriceCaption = QStringLiteral("生产单价");
// what a step names a production or outsourcing order by when it is gone
inline const QString OrderCaption = QStringLiteral("单据");
// the boxes a refusal names when the goods they hold are gone
inline const QString ProductCaption = QStringLiteral("商品");
inline const QString MaterialCaption = QStringLiteral("材料");
inline const QString NoSuchGoods = QStringLiteral("请重新输入，你输入的信息不存在..");
inline const QString ApprovedNoChange = QStringLiteral("该单已经审核,不能在修改!");

// ---- print and approval
inline const QString ApprovedOnlyPrivileged = QStringLiteral("该单已经审核,只能特权打印!");
inline const QString PrintFirst = QStringLiteral("请先打印后审核!");
inline const QString ApprovedAlready = QStringLiteral("该单已经审核!");
inline const QString ApprovalFailed = QStringLiteral("审核出错！");
inline const QString PrintFailed = QStringLiteral("打印出错！");
inline const QString NotPrinted = QStringLiteral("该单还没有打印，不能特权打印！");
inline const QString NoOrder = QStringLiteral("该单不存在，请重新查询！");
inline const QString ApprovedNoDelete = QStringLiteral("该单已经审核,不能删除!");

// ---- rights
inline const QString NoRightEdit = QStringLiteral("你没有权限修改！");
inline const QString NoRightPrint = QStringLiteral("你没有权限打印！");
inline const QString NoRightApprove = QStringLiteral("你没有权限审核！");
inline const QString NoRightDelete = QStringLiteral("你没有权限删除！");

// ---- plan import
inline const QString NoPlan = QStringLiteral("该单不存在或未审核！");
// a quotation or design number that names none the operator's lists show him; %1 the number
inline const QString NoQuotation = QStringLiteral("报价单号“%1”不存在或不在您的数据范围内，请重新输入！");
inline const QString NoDesign = QStringLiteral("设计单号“%1”不存在或不在您的数据范围内，请重新输入！");
inline const QString ClearLinesQuestion = QStringLiteral("辅料列表已录入数据是否清除，不清除将新增添加？");

// ---- material lines
inline const QString NoWarehouseForLine = QStringLiteral("请选择库房!");

// ---- the forms that work on one approved order
inline const QString NotApproved = QStringLiteral("该单号不存在或未审核！");
inline const QString NotApprovedOrCompleted = QStringLiteral("该单号不存在或未审核或已完工！");
// the order was changed (a privileged edit) since the form showed it
inline const QString CardChanged = QStringLiteral("该单已被其他操作员修改，本次没有保存，请重新查询后再操作！");

// ---- the picker
inline const QString PickNothing = QStringLiteral("请选择一张单据！");

// ---- tracking notes
inline const QString NoTrackingType = QStringLiteral("请选择跟踪类型！");
inline const QString NoTrackingText = QStringLiteral("请输入具体内容！");
inline const QString DeleteQuestion = QStringLiteral("是否确定删除?删除后无法恢复..");
inline const QString NoTrackingNote = QStringLiteral("该跟踪信息已不存在，请重新打开！");
inline const QString TrackingNoteChanged = QStringLiteral("该跟踪信息已被其他操作员修改，本次没有保存，请重新打开后再修改！");

} // namespace madetext
