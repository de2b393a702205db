/*
 * Builds the entry form for one repair record on top of the shared equipment editor. The
 * constructor places each box by row and column and binds it to a record field, then links the
 * fees to the total and the partner to the contact boxes. newDefaults and validate supply the
 * starting values and the required entries. ShowAssetRepairEditor is the way in: it creates the
 * form, sets its record and shows it.
 */
#include "FrmFixedWeixiuEdit.h"

#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// ClientInfo.LeixingFlag of the garages.
constexpr int kGarages = 3;

} // namespace

TFrmFixedWeixiuEdit::TFrmFixedWeixiuEdit(QWidget* parent) : TEquipmentRecordEditor(equipment::RecordKind::Repair, parent)
{
    setObjectName(QStringLiteral("FrmFixedWeixiuEdit"));
    placeShared(11, 12);
    placeAsset(1);
    BeginDate = addDateTime(2, 0, QStringLiteral("维保日期"), QStringLiteral("BeginDate"));
    RanyouType = addLookup(2, 2, QStringLiteral("维保类型"), QStringLiteral("RanyouType"), 29);
    DanLianxiName = addPartner(3, 0, QStringLiteral("维保公司"), QStringLiteral("DanLianxiName"), kGarages);
    InfoCode = addText(3, 2, QStringLiteral("维保单号"), QStringLiteral("InfoCode"));
    DanLianxiAdder = addText(4, 0, QStringLiteral("联系地址"), QStringLiteral("DanLianxiAdder"));
    DanLianxiTel = addText(4, 2, QStringLiteral("联系电话"), QStringLiteral("DanLianxiTel"));
    FixNote = addText(5, 0, QStringLiteral("维保内容"), QStringLiteral("FixNote"), 3);
    ChuliInfo = addText(6, 0, QStringLiteral("处理措施"), QStringLiteral("ChuliInfo"), 3);
    DanPrice = addMoney(7, 0, QStringLiteral("上 门 费"), QStringLiteral("DanPrice"));
    DanPrice2 = addMoney(7, 2, QStringLiteral("人 工 费"), QStringLiteral("DanPrice2"));
    DanPrice3 = addMoney(8, 0, QStringLiteral("材 料 费"), QStringLiteral("DanPrice3"));
    DanPrice4 = addMoney(8, 2, QStringLiteral("其 他 费"), QStringLiteral("DanPrice4"));
    DanMoney = addMoney(9, 0, QStringLiteral("总 费 用"), QStringLiteral("DanMoney"), true);
    EndDate = addDate(9, 2, QStringLiteral("完工日期"), QStringLiteral("EndDate"));
    NextDate = addDate(10, 0, QStringLiteral("下次保养"), QStringLiteral("NextDate"));
    // The linking calls come after all the boxes exist, because they are given the pointers. Fees
    // of 50, 200, 120 and 30 make a total of 400.
    sumInto(DanMoney, {DanPrice, DanPrice2, DanPrice3, DanPrice4});
    fillContactOnChoice(DanLianxiName, DanLianxiAdder, DanLianxiTel);
    resize(640, 520);
}

void TFrmFixedWeixiuEdit::newDefaults() { BeginDate->setDateTime(DanDate->dateTime()); }

StepResult TFrmFixedWeixiuEdit::validate()
{
    // Every check in the list is run before firstRefusal is called, so none may rely on an earlier
    // one having passed; their order sets which message comes first.
    return firstRefusal({checkAsset(), requireText(DanLianxiName, QStringLiteral("维保公司不能为空!")),
                         requireLookup(RanyouType, QStringLiteral("保养类型不能为空!")),
                         requireText(FixNote, QStringLiteral("维保内容不能为空!")), checkHandler(), checkDepartment()});
}

void ShowAssetRepairEditor(int RecordID, const QString& AssetCode, QWidget* parent)
{
    auto* f = new TFrmFixedWeixiuEdit;
    // The record has to be set before the form is shown.
    f->setRecord(RecordID, AssetCode);
    ShowFormModal(f, parent);
}
