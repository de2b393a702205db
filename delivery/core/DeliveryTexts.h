// The sentences of the delivery forms and steps.
#pragma once

#include <QString>

namespace deliverytext {

inline const QString Caption = QStringLiteral("系统提示");
inline const QString ChooseDocuments = QStringLiteral("请选择单据后操作！");
inline const QString ApprovalOff = QStringLiteral("系统设置不需要配送审批，可以直接去派工..");
inline const QString ApproveOk = QStringLiteral("审批成功！");
inline const QString ConfirmOk = QStringLiteral("确认成功！");
inline const QString CancelOk = QStringLiteral("取消成功！");
inline const QString CorrectOk = QStringLiteral("修改成功！");
inline const QString DispatchOk = QStringLiteral("派工成功！");
inline const QString PrintQuestion = QStringLiteral("派工已保存,是否打印单据？");
// an operator without the step's right (the forms hide or disable the command)
inline const QString NoRight = QStringLiteral("你没有权限进行此操作！");

// dispatch
inline const QString ChooseVehicles = QStringLiteral("请选择车辆后操作！");
inline const QString ManyToMany = QStringLiteral("不能多单对多车，只能是1车多单或1单多车进行操作！");

// settlement and correction
inline const QString ChooseVehicle = QStringLiteral("请选择车辆！");
inline const QString CorrectChoosePerson = QStringLiteral("请选择配送人员！");
inline const QString CorrectChooseResult = QStringLiteral("请选择配送结果情况！");
inline const QString CorrectEnterDate = QStringLiteral("请输入拉/送回日期！");
inline const QString CorrectEnterReason = QStringLiteral("请输入未拉/送回原因！");
inline const QString ChoosePorter = QStringLiteral("请选择搬运员!");
inline const QString SamePorter = QStringLiteral("请重新选择,已有相同人员!");

// sentences of our own: a step that found the state changed by another workstation, or failed
inline const QString NotDone = QStringLiteral("以下单据已被其他操作处理或状态已改变，未执行：");
inline const QString Failed = QStringLiteral("以下单据处理出错，未执行：");
inline const QString TripGone = QStringLiteral("该车次已被取消或已核算，请重新查询！");
inline const QString TripNotSettled = QStringLiteral("该车次已被取消或尚未核算，请重新查询！");
inline const QString TripChanged = QStringLiteral("该车次已被其他操作员修改，请重新查询！");
inline const QString ConfirmedNoFailure = QStringLiteral("该单据客户已确认收货，不能改为未送到！");
inline const QString DispatchedAgain = QStringLiteral("该单据在此车次之后已重新派工，不能改为已送到！请先核算、修改或取消后来的车次。");
inline const QString SaveFailed = QStringLiteral("保存失败,请重新操作!");

// log menus
inline const QString MenuApprove = QStringLiteral("配送审批");
inline const QString MenuCancel = QStringLiteral("配送取消");
inline const QString MenuCorrect = QStringLiteral("配送修改");

} // namespace deliverytext
