/*
 * Configures the browsing lists for the seven kinds of vehicle record on one base that adds the
 * plate filter and opens the matching editor. Each constructor describes its list in the same
 * sequence: date kinds, filter boxes, finishPanel() to close the filter panel, then grid columns
 * and totals. Fields are named by text, so a filter, a column and an editor box belong together
 * when they use the same field name. The accident list also has a pictures command, which follows
 * the selected row and reads the record's approval state afresh when it is used.
 */
#include "VehicleRecordList.h"

#include "Guarded.h"
#include "LoginState.h"
#include "VehicleRecordEditor.h"
#include "admin/FrmFixImageInfo.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"

#include <QAction>
#include <QComboBox>

using records::RecordState;
using vehicles::RecordType;

namespace {

// Caption and field of the three dates that all seven lists offer; a list puts its own dates
// between the first and the other two.
const std::pair<QString, QString> kMadeDate{QStringLiteral("制单日期"), QStringLiteral("DanDate")};
const std::pair<QString, QString> kPrintDate{QStringLiteral("打印日期"), QStringLiteral("PrintDate")};
const std::pair<QString, QString> kCheckDate{QStringLiteral("审核日期"), QStringLiteral("CheckDate")};

} // namespace

// The base class receives the description of the kind, while type_ keeps the enumerator itself,
// which openEditor() needs to choose the launcher.
TVehicleRecordList::TVehicleRecordList(RecordType type, QWidget* parent)
    : TAuxRecordList(vehicles::recordKind(type), parent), type_(type)
{
}

// Called by each derived constructor at the point where the plate box belongs among its filters.
// It also sets CarCPH, without which fillFilters() does nothing.
void TVehicleRecordList::addPlateFilter() { CarCPH = addTextComboFilter(QStringLiteral("车 牌 号"), QStringLiteral("CarCPH"), QStringLiteral("CarCPH")); }

// Loads the register's plates into the filter box; a list that has added no plate filter is left
// alone.
void TVehicleRecordList::fillFilters()
{
    if (!CarCPH) return;
    FillCarPlateCombo(CarCPH);
    // A combo box selects its first entry when it is filled from empty. Without this reset the
    // list could open narrowed to the first plate instead of showing all vehicles.
    CarCPH->setCurrentIndex(-1);
}

// Whether anything was saved is not passed on from here, as the launcher's result is dropped.
void TVehicleRecordList::openEditor(int id) { ShowVehicleRecordEditor(type_, id, this); }

// ---------------------------------------------------------------------------- 内部用车

TFrmSelfCarInfo::TFrmSelfCarInfo(QWidget* parent) : TVehicleRecordList(RecordType::InternalUse, parent)
{
    // Each of the seven lists passes a key of its own here, so a list made by copying one of them
    // needs a new key.
    setGridKey(QStringLiteral("DBGrid1_SelfCarList"));
    // The closing 1 is a position counted from 0: it points at 用车日期, the record's own date, rather
    // than at 制单日期. Putting another date in front means adjusting it.
    setDateKinds({kMadeDate, {QStringLiteral("用车日期"), QStringLiteral("BeginDate")}, {QStringLiteral("还车日期"), QStringLiteral("EndDate")},
                  kPrintDate, kCheckDate},
                 1);
    // The department filter is given the same caption as in this kind's editor, since it names the
    // department using the vehicle.
    setDepartCaption(QStringLiteral("用车部门"));
    addPlateFilter();
    // The filter works on the stored person, JiashiYuan, while the grid below shows
    // JiashiYuanName. Swapping the two would compare against, or display, the wrong value.
    addStaffFilter(QStringLiteral("用车人员"), QStringLiteral("JiashiYuan"), QStringLiteral("JiashiYuan"));
    addTextFilter(QStringLiteral("目 的 地"), QStringLiteral("InfoAdder"), QStringLiteral("InfoAdder"));
    addTextFilter(QStringLiteral("单据编号"), QStringLiteral("Danhao"), QStringLiteral("Danhao"));
    addTextFilter(QStringLiteral("备    注"), QStringLiteral("Notes"), QStringLiteral("Notes"));
    addTextFilter(QStringLiteral("用车事由"), QStringLiteral("DanjuName"), QStringLiteral("DanjuName"));
    addTextFilter(QStringLiteral("还车情况"), QStringLiteral("DanjuName2"), QStringLiteral("DanjuName2"));
    // The states are listed here because this kind needs two of its own: 未还车 is an empty return
    // date and 已还车 a filled one. The states overlap. A record that is printed, not approved and
    // without a return date is found under 已打印, 已打印未审核, 未审核 and 未还车. The due date plays no part in
    // it.
    addStateFilter(QStringLiteral("单据状态"), QStringLiteral("CBState"),
                   {{QStringLiteral("未打印"), RecordState::Unprinted},
                    {QStringLiteral("已打印"), RecordState::Printed},
                    {QStringLiteral("已打印未审核"), RecordState::PrintedUnapproved},
                    {QStringLiteral("未审核"), RecordState::Unapproved},
                    {QStringLiteral("已审核"), RecordState::Approved},
                    {QStringLiteral("未还车"), RecordState::EndDateEmpty},
                    {QStringLiteral("已还车"), RecordState::EndDateSet}});
    // Closes the filter panel; all filter boxes are added before this call, in this list and in
    // the others.
    finishPanel();
    // Each entry is field, caption and width. CarName, DepartName and JiashiYuanName are not boxes
    // of the editor, so the list's data has to supply them beside the record's own fields.
    setColumns({{QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80},
                {QStringLiteral("CarName"), QStringLiteral("车辆名称"), 100},
                {QStringLiteral("DepartName"), QStringLiteral("用车部门"), 80},
                {QStringLiteral("JiashiYuanName"), QStringLiteral("用车人员"), 70},
                {QStringLiteral("BeginDate"), QStringLiteral("用车日期"), 110},
                {QStringLiteral("NextDate"), QStringLiteral("到期日期"), 110},
                {QStringLiteral("EndDate"), QStringLiteral("还车日期"), 90},
                {QStringLiteral("InfoAdder"), QStringLiteral("目的地"), 100},
                {QStringLiteral("DanjuName"), QStringLiteral("用车事由"), 120},
                {QStringLiteral("DanjuName2"), QStringLiteral("还车情况"), 120},
                {QStringLiteral("DanNumber"), QStringLiteral("出车里程"), 70},
                {QStringLiteral("DanNumber2"), QStringLiteral("收车里程"), 70},
                {QStringLiteral("DanPrice"), QStringLiteral("油费"), 70},
                {QStringLiteral("DanPrice2"), QStringLiteral("过路费"), 70},
                {QStringLiteral("DanPrice3"), QStringLiteral("停车费"), 70},
                {QStringLiteral("DanPrice4"), QStringLiteral("其他费用"), 70},
                {QStringLiteral("DanMoney"), QStringLiteral("总费用"), 80}});
    // The totals cover the four costs and their sum. The mileages have columns but no total,
    // because adding up odometer readings of different trips would mean nothing.
    addSum(QStringLiteral("油费："), QStringLiteral("DanPrice"));
    addSum(QStringLiteral("过路费："), QStringLiteral("DanPrice2"));
    addSum(QStringLiteral("停车："), QStringLiteral("DanPrice3"));
    addSum(QStringLiteral("其他费用："), QStringLiteral("DanPrice4"));
    addSum(QStringLiteral("总费用："), QStringLiteral("DanMoney"));
}

// ---------------------------------------------------------------------------- 车辆年检

TFrmCarYearCheck::TFrmCarYearCheck(QWidget* parent) : TVehicleRecordList(RecordType::AnnualCheck, parent)
{
    setGridKey(QStringLiteral("DBGrid1_YearCheck"));
    // Position 0 makes 制单日期 the starting choice. The check date and the expiry appear as columns,
    // but they are not offered as date ranges here; position 1 would be the print date.
    setDateKinds({kMadeDate, kPrintDate, kCheckDate}, 0);
    // the handler has a box of its own; the second person box takes the other roles
    setPersonRoles({{QStringLiteral("制单员"), QStringLiteral("InputMan")},
                    {QStringLiteral("打印员"), QStringLiteral("PrintMan")},
                    {QStringLiteral("审核员"), QStringLiteral("CheckMan")}},
                   2);
    addPlateFilter();
    // Uses the same partner category as the editor, so the box offers the offices a record can
    // have been given.
    addPartnerFilter(QStringLiteral("车 管 所"), QStringLiteral("DanLianxiName"), QStringLiteral("DanLianxiName"), vehicles::kVehicleOffices);
    // This box is the reason the role list above leaves the handler out; with both, the same field
    // could be filtered twice with conflicting people.
    addStaffFilter(QStringLiteral("经 办 人"), QStringLiteral("JsMan"), QStringLiteral("JsMan"));
    addTextFilter(QStringLiteral("备    注"), QStringLiteral("Notes"), QStringLiteral("Notes"));
    addTextFilter(QStringLiteral("单据编号"), QStringLiteral("Danhao"), QStringLiteral("Danhao"));
    addTextFilter(QStringLiteral("年检单号"), QStringLiteral("InfoCode"), QStringLiteral("InfoCode"));
    // The common approval and print states are enough for this kind, which has nothing like the
    // internal-use list's returned state.
    addCheckAndPrintStates();
    finishPanel();
    // DanLianxiName is shown directly, without a separate name field, because the partner is kept
    // as text.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("InfoCode"), QStringLiteral("年检单号"), 100},
                {QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80},
                {QStringLiteral("CarName"), QStringLiteral("车辆名称"), 100},
                {QStringLiteral("BeginDate"), QStringLiteral("年检日期"), 110},
                {QStringLiteral("EndDate"), QStringLiteral("到期日期"), 90},
                {QStringLiteral("DanMoney"), QStringLiteral("年检金额"), 80},
                {QStringLiteral("DanLianxiName"), QStringLiteral("车管所"), 120}});
    // The amount is the one figure of this kind that can be added up.
    addSum(QStringLiteral("年检金额："), QStringLiteral("DanMoney"));
}

// ---------------------------------------------------------------------------- 车辆保险

TFrmCarBaoxian::TFrmCarBaoxian(QWidget* parent) : TVehicleRecordList(RecordType::Insurance, parent)
{
    setGridKey(QStringLiteral("DBGrid1_BaoxianList"));
    // As in the annual check list, ranges go by document, print or approval date, and the cover's
    // start and end can only be read in the grid.
    setDateKinds({kMadeDate, kPrintDate, kCheckDate}, 0);
    addPlateFilter();
    addPartnerFilter(QStringLiteral("保险公司"), QStringLiteral("DanLianxiName"), QStringLiteral("DanLianxiName"), vehicles::kInsurers);
    // The filter compares RanyouType, the stored type, and the column shows RanyouTypeName. The
    // lookup constant must be the one the editor uses, or the box would offer types that no
    // insurance record has.
    addTypeFilter(QStringLiteral("保险类型"), QStringLiteral("RanyouType"), vehicles::kInsuranceTypes);
    addTextFilter(QStringLiteral("备    注"), QStringLiteral("Notes"), QStringLiteral("Notes"));
    addTextFilter(QStringLiteral("单据编号"), QStringLiteral("Danhao"), QStringLiteral("Danhao"));
    addTextFilter(QStringLiteral("保险单号"), QStringLiteral("InfoCode"), QStringLiteral("InfoCode"));
    addCheckAndPrintStates();
    finishPanel();
    // Some captions differ from the editor's although the fields are the same: BeginDate is 保险日期
    // there and 开始日期 here, EndDate is 到期日期 there and 结束日期 here, and DanMoney is 保险金额 there and
    // 投保金额 here. Match them by field name, not by caption.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("InfoCode"), QStringLiteral("保险单号"), 100},
                {QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80},
                {QStringLiteral("CarName"), QStringLiteral("车辆名称"), 100},
                {QStringLiteral("DanLianxiName"), QStringLiteral("保险公司"), 120},
                {QStringLiteral("RanyouTypeName"), QStringLiteral("保险类型"), 80},
                {QStringLiteral("BeginDate"), QStringLiteral("开始日期"), 110},
                {QStringLiteral("EndDate"), QStringLiteral("结束日期"), 90},
                {QStringLiteral("DanMoney"), QStringLiteral("投保金额"), 80}});
    // Carries the grid's caption for DanMoney, so the total can be recognised as belonging to that
    // column.
    addSum(QStringLiteral("投保金额："), QStringLiteral("DanMoney"));
}

// ---------------------------------------------------------------------------- 维修保养

TFrmCarBaoYang::TFrmCarBaoYang(QWidget* parent) : TVehicleRecordList(RecordType::Maintenance, parent)
{
    setGridKey(QStringLiteral("DBGrid1_BaoYangList"));
    // Position 1 is the service date. The next-service date is left out of the choices, although
    // the grid has it as its last column.
    setDateKinds({kMadeDate, {QStringLiteral("维保日期"), QStringLiteral("BeginDate")}, {QStringLiteral("完工日期"), QStringLiteral("EndDate")},
                  kPrintDate, kCheckDate},
                 1);
    addPlateFilter();
    addPartnerFilter(QStringLiteral("维保公司"), QStringLiteral("DanLianxiName"), QStringLiteral("DanLianxiName"), vehicles::kGarages);
    // The editor captions this same field 维保类型; the list says 保养类型 in both the filter and the
    // column.
    addTypeFilter(QStringLiteral("保养类型"), QStringLiteral("RanyouType"), vehicles::kMaintenanceTypes);
    addTextFilter(QStringLiteral("备    注"), QStringLiteral("Notes"), QStringLiteral("Notes"));
    addTextFilter(QStringLiteral("单据编号"), QStringLiteral("Danhao"), QStringLiteral("Danhao"));
    addTextFilter(QStringLiteral("维保单号"), QStringLiteral("InfoCode"), QStringLiteral("InfoCode"));
    // The text filters from here on reach the free-text boxes of the editor: the work done, the
    // measures taken and the garage's address and telephone. The last two can be searched but have
    // no column, so a match on them is not visible in the grid.
    addTextFilter(QStringLiteral("维保内容"), QStringLiteral("DanjuName"), QStringLiteral("DanjuName"));
    addTextFilter(QStringLiteral("处理措施"), QStringLiteral("DanjuName2"), QStringLiteral("DanjuName2"));
    addTextFilter(QStringLiteral("联系地址"), QStringLiteral("DanLianxiAdder"), QStringLiteral("DanLianxiAdder"));
    addTextFilter(QStringLiteral("联系电话"), QStringLiteral("DanLianxiTel"), QStringLiteral("DanLianxiTel"));
    addCheckAndPrintStates();
    finishPanel();
    // The four cost parts stand directly before their total, in the order in which the editor adds
    // them up.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("InfoCode"), QStringLiteral("维保单号"), 100},
                {QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80},
                {QStringLiteral("CarName"), QStringLiteral("车辆名称"), 100},
                {QStringLiteral("DanLianxiName"), QStringLiteral("维保公司"), 120},
                {QStringLiteral("RanyouTypeName"), QStringLiteral("保养类型"), 80},
                {QStringLiteral("DanjuName"), QStringLiteral("维保内容"), 150},
                {QStringLiteral("BeginDate"), QStringLiteral("维保日期"), 110},
                {QStringLiteral("EndDate"), QStringLiteral("完工日期"), 90},
                {QStringLiteral("DanPrice"), QStringLiteral("上门费"), 70},
                {QStringLiteral("DanPrice2"), QStringLiteral("人工费"), 70},
                {QStringLiteral("DanPrice3"), QStringLiteral("材料费"), 70},
                {QStringLiteral("DanPrice4"), QStringLiteral("其他费"), 70},
                {QStringLiteral("DanMoney"), QStringLiteral("总费用"), 80},
                {QStringLiteral("DanjuName2"), QStringLiteral("处理措施"), 120},
                {QStringLiteral("NextDate"), QStringLiteral("下次保养日期"), 90}});
    // The parts are totalled separately as well as together, so the share of labour or material
    // can be read without opening the records.
    addSum(QStringLiteral("上门费："), QStringLiteral("DanPrice"));
    addSum(QStringLiteral("人工费："), QStringLiteral("DanPrice2"));
    addSum(QStringLiteral("材料费："), QStringLiteral("DanPrice3"));
    addSum(QStringLiteral("其他费："), QStringLiteral("DanPrice4"));
    addSum(QStringLiteral("总费用："), QStringLiteral("DanMoney"));
}

// ---------------------------------------------------------------------------- 加油记录

TFrmAddYou::TFrmAddYou(QWidget* parent) : TVehicleRecordList(RecordType::Fuel, parent)
{
    setGridKey(QStringLiteral("DBGrid1_AddYouList"));
    // There is no end date among the choices because the fuel editor has none; position 1 is the
    // date of refuelling.
    setDateKinds({kMadeDate, {QStringLiteral("加油日期"), QStringLiteral("BeginDate")}, kPrintDate, kCheckDate}, 1);
    addPlateFilter();
    // Petrol stations only, the same category the editor's station box is given.
    addPartnerFilter(QStringLiteral("加 油 站"), QStringLiteral("DanLianxiName"), QStringLiteral("DanLianxiName"), vehicles::kPetrolStations);
    addTypeFilter(QStringLiteral("燃油类型"), QStringLiteral("RanyouType"), vehicles::kFuelTypes);
    addTextFilter(QStringLiteral("备    注"), QStringLiteral("Notes"), QStringLiteral("Notes"));
    addTextFilter(QStringLiteral("单据编号"), QStringLiteral("Danhao"), QStringLiteral("Danhao"));
    addTextFilter(QStringLiteral("加油单号"), QStringLiteral("InfoCode"), QStringLiteral("InfoCode"));
    addTextFilter(QStringLiteral("加油地址"), QStringLiteral("DanLianxiAdder"), QStringLiteral("DanLianxiAdder"));
    // Spelled out for this list, with print and approval states alone: the states that test the
    // end date would have nothing to test here.
    addStateFilter(QStringLiteral("单据状态"), QStringLiteral("CBState"),
                   {{QStringLiteral("未打印"), RecordState::Unprinted},
                    {QStringLiteral("已打印"), RecordState::Printed},
                    {QStringLiteral("未审核"), RecordState::Unapproved},
                    {QStringLiteral("未审核已打印"), RecordState::PrintedUnapproved},
                    {QStringLiteral("已审核"), RecordState::Approved}});
    finishPanel();
    // Unit price, quantity and amount stand side by side, so the product can be checked by eye:
    // 7.50, 40 and 300.00.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80},
                {QStringLiteral("CarName"), QStringLiteral("车辆名称"), 100},
                {QStringLiteral("BeginDate"), QStringLiteral("加油日期"), 110},
                {QStringLiteral("InfoCode"), QStringLiteral("加油单号"), 100},
                {QStringLiteral("DanLianxiName"), QStringLiteral("加油站"), 120},
                {QStringLiteral("RanyouTypeName"), QStringLiteral("燃油类型"), 80},
                {QStringLiteral("DanPrice"), QStringLiteral("加油单价"), 70},
                {QStringLiteral("DanNumber"), QStringLiteral("加油量"), 70},
                {QStringLiteral("DanMoney"), QStringLiteral("加油金额"), 80},
                {QStringLiteral("DanLianxiAdder"), QStringLiteral("加油地址"), 150}});
    // Quantity and amount are totalled, the unit price is not, because a sum of prices has no
    // meaning. Two refuellings of 40 at 7.50 and 20 at 8.00 give 60 and 460. The quantity adds
    // different fuel types together unless the type filter is set.
    addSum(QStringLiteral("加油量："), QStringLiteral("DanNumber"));
    addSum(QStringLiteral("金额："), QStringLiteral("DanMoney"));
}

// ---------------------------------------------------------------------------- 违章登记

TFrmCarWeizhang::TFrmCarWeizhang(QWidget* parent) : TVehicleRecordList(RecordType::Violation, parent)
{
    setGridKey(QStringLiteral("DBGrid1_WeizhangList"));
    // Position 1 is the date of the violation; the handling date can be chosen as well.
    setDateKinds({kMadeDate, {QStringLiteral("违章日期"), QStringLiteral("BeginDate")}, {QStringLiteral("处理日期"), QStringLiteral("EndDate")},
                  kPrintDate, kCheckDate},
                 1);
    addPlateFilter();
    // In this kind DanjuName6 holds a member of staff, hence a staff filter. The accident list
    // filters the same field as a partner.
    addStaffFilter(QStringLiteral("责 任 人"), QStringLiteral("DanjuName6"), QStringLiteral("DanjuName6"));
    addTextFilter(QStringLiteral("备    注"), QStringLiteral("Notes"), QStringLiteral("Notes"));
    addTextFilter(QStringLiteral("单据编号"), QStringLiteral("Danhao"), QStringLiteral("Danhao"));
    addTextFilter(QStringLiteral("违章单号"), QStringLiteral("InfoCode"), QStringLiteral("InfoCode"));
    // The editor's caption for this field is 违章情况; the list calls it 违章原因.
    addTextFilter(QStringLiteral("违章原因"), QStringLiteral("DanjuName"), QStringLiteral("DanjuName"));
    addTextFilter(QStringLiteral("处罚情况"), QStringLiteral("DanjuName2"), QStringLiteral("DanjuName2"));
    addTextFilter(QStringLiteral("处理情况"), QStringLiteral("DanjuName3"), QStringLiteral("DanjuName3"));
    addTextFilter(QStringLiteral("交管部门"), QStringLiteral("DanjuName4"), QStringLiteral("DanjuName4"));
    addTextFilter(QStringLiteral("责 任 方"), QStringLiteral("DanjuName5"), QStringLiteral("DanjuName5"));
    // A text filter, since the editor takes the driver as free text; the internal-use list needs a
    // staff filter on the same field name.
    addTextFilter(QStringLiteral("驾 驶 员"), QStringLiteral("JiashiYuan"), QStringLiteral("JiashiYuan"));
    addTextFilter(QStringLiteral("违章地点"), QStringLiteral("InfoAdder"), QStringLiteral("InfoAdder"));
    addCheckAndPrintStates();
    finishPanel();
    // The driver's column reads JiashiYuan itself, because the text is stored as typed. The
    // responsible person is shown through DanjuNameName6; note the spelling, which does not follow
    // the pattern of JiashiYuanName with the suffix at the end.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80},
                {QStringLiteral("CarName"), QStringLiteral("车辆名称"), 100},
                {QStringLiteral("InfoCode"), QStringLiteral("违章单号"), 100},
                {QStringLiteral("BeginDate"), QStringLiteral("违章日期"), 110},
                {QStringLiteral("JiashiYuan"), QStringLiteral("驾驶员"), 70},
                {QStringLiteral("InfoAdder"), QStringLiteral("违章地点"), 120},
                {QStringLiteral("DanjuName"), QStringLiteral("违章原因"), 120},
                {QStringLiteral("DanjuName2"), QStringLiteral("处罚情况"), 120},
                {QStringLiteral("DanjuName3"), QStringLiteral("处理情况"), 120},
                {QStringLiteral("DanjuName4"), QStringLiteral("交管部门"), 100},
                {QStringLiteral("DanjuName5"), QStringLiteral("责任方"), 80},
                {QStringLiteral("EndDate"), QStringLiteral("处理日期"), 90},
                {QStringLiteral("DanPrice"), QStringLiteral("处罚金额"), 80},
                {QStringLiteral("DanjuNameName6"), QStringLiteral("责任人"), 70}});
    // The penalty is kept in DanPrice, as this kind has no DanMoney box.
    addSum(QStringLiteral("处罚金额："), QStringLiteral("DanPrice"));
}

// ---------------------------------------------------------------------------- 事故记录

TFrmCarShigu::TFrmCarShigu(QWidget* parent) : TVehicleRecordList(RecordType::Accident, parent)
{
    setGridKey(QStringLiteral("DBGrid1_ShiguList"));
    // Created ahead of the calls that build the panel and grid, because updateButtons() uses the
    // pointer without a test and must not run in this class before it is set.
    BtnPictures = addCommand(QStringLiteral("BtnPictures"), QStringLiteral("图片"));
    connect(BtnPictures, &QAction::triggered, this, &TFrmCarShigu::PicturesClick);
    // Position 1 is the date of the accident.
    setDateKinds({kMadeDate, {QStringLiteral("事故日期"), QStringLiteral("BeginDate")}, {QStringLiteral("处理日期"), QStringLiteral("EndDate")},
                  kPrintDate, kCheckDate},
                 1);
    addPlateFilter();
    // Two partner filters on different fields and categories: the garage in DanLianxiName and the
    // insurer in DanjuName6. Exchanging the constants would offer garages as insurers.
    addPartnerFilter(QStringLiteral("维修公司"), QStringLiteral("DanLianxiName"), QStringLiteral("DanLianxiName"), vehicles::kGarages);
    addPartnerFilter(QStringLiteral("保险公司"), QStringLiteral("DanjuName6"), QStringLiteral("DanjuName6"), vehicles::kInsurers);
    addTextFilter(QStringLiteral("备    注"), QStringLiteral("Notes"), QStringLiteral("Notes"));
    addTextFilter(QStringLiteral("单据编号"), QStringLiteral("Danhao"), QStringLiteral("Danhao"));
    addTextFilter(QStringLiteral("事故单号"), QStringLiteral("InfoCode"), QStringLiteral("InfoCode"));
    addTextFilter(QStringLiteral("事故说明"), QStringLiteral("DanjuName"), QStringLiteral("DanjuName"));
    addTextFilter(QStringLiteral("处理情况"), QStringLiteral("DanjuName2"), QStringLiteral("DanjuName2"));
    addTextFilter(QStringLiteral("处理结果"), QStringLiteral("DanjuName3"), QStringLiteral("DanjuName3"));
    addTextFilter(QStringLiteral("判 定 人"), QStringLiteral("DanjuName4"), QStringLiteral("DanjuName4"));
    addTextFilter(QStringLiteral("责 任 方"), QStringLiteral("DanjuName5"), QStringLiteral("DanjuName5"));
    addTextFilter(QStringLiteral("驾 驶 员"), QStringLiteral("JiashiYuan"), QStringLiteral("JiashiYuan"));
    addTextFilter(QStringLiteral("维修地址"), QStringLiteral("DanLianxiAdder"), QStringLiteral("DanLianxiAdder"));
    addTextFilter(QStringLiteral("发生地点"), QStringLiteral("InfoAdder"), QStringLiteral("InfoAdder"));
    addCheckAndPrintStates();
    finishPanel();
    // DanjuName6 is shown directly here, since the insurer is kept as text; the violation list
    // needs a separate name field for the person it stores there.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80},
                {QStringLiteral("CarName"), QStringLiteral("车辆名称"), 100},
                {QStringLiteral("InfoCode"), QStringLiteral("事故单号"), 100},
                {QStringLiteral("BeginDate"), QStringLiteral("事故日期"), 110},
                {QStringLiteral("JiashiYuan"), QStringLiteral("驾驶员"), 70},
                {QStringLiteral("InfoAdder"), QStringLiteral("发生地点"), 120},
                {QStringLiteral("DanjuName"), QStringLiteral("事故说明"), 150},
                {QStringLiteral("DanjuName2"), QStringLiteral("处理情况"), 120},
                {QStringLiteral("DanjuName3"), QStringLiteral("处理结果"), 120},
                {QStringLiteral("DanjuName4"), QStringLiteral("判定人"), 70},
                {QStringLiteral("DanjuName5"), QStringLiteral("责任方"), 80},
                {QStringLiteral("EndDate"), QStringLiteral("处理日期"), 90},
                {QStringLiteral("DanPrice"), QStringLiteral("车损金额"), 80},
                {QStringLiteral("DanPrice2"), QStringLiteral("赔偿金额"), 80},
                {QStringLiteral("DanjuName6"), QStringLiteral("保险公司"), 120},
                {QStringLiteral("DanLianxiName"), QStringLiteral("维修公司"), 120},
                {QStringLiteral("DanLianxiAdder"), QStringLiteral("维修地址"), 150}});
    // Damage and compensation are totalled side by side and not set off against each other.
    addSum(QStringLiteral("车损金额："), QStringLiteral("DanPrice"));
    addSum(QStringLiteral("赔偿金额："), QStringLiteral("DanPrice2"));
}

// The command depends on a selected row and nothing else. Missing rights do not grey it out;
// PicturesClick() tests them and tells the user why nothing opens. The base class goes first so
// that the common buttons are settled as well.
void TFrmCarShigu::updateButtons()
{
    TVehicleRecordList::updateButtons();
    BtnPictures->setEnabled(currentId() > 0);
}

void TFrmCarShigu::PicturesClick()
{
    // The id is read once and used throughout, so the rights, the flags and the pictures all
    // concern the same record even if the selection moves.
    const int id = currentId();
    if (id <= 0) return;
    // Looking at pictures takes the right to edit this kind of record, even when the window would
    // open for viewing only.
    if (!HasRight(kind().editRight)) {
        showHint(QStringLiteral("没有数据修改权限不能查看图片.."));
        return;
    }
    // The flags are read from the database, not from the grid, whose row may be older than an
    // approval given elsewhere. Otherwise such a record's pictures would open as changeable.
    const std::optional<int> flags =
        guarded(this, QStringLiteral("PicturesClick"), [&] { return records::storedFlags(kind(), id, Connection::main()); });
    // No value means the guarded read failed; a negative one is treated as no usable record.
    // Either way nothing opens. The first test must stay in front, because the second reads the
    // value.
    if (!flags || *flags < 0) return;
    // an approved record's pictures are only looked at
    const bool approved = lifecycle::rowState(kind().life(), *flags).approved;
    // The last argument has the same meaning as in the editor's PicturesClick(), 1 for viewing
    // only, but here it follows the stored approval instead of the form's read-only state.
    ShowPictures(id, currentText(QStringLiteral("Danhao")), kind().pictureFlag, approved ? 1 : 0);
}
