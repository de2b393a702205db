/*
 * Loads one asset into an editable panel and saves the changed entries together with the row
 * version read at loading. The asset comes from setAsset before the dialog is shown, or from the
 * code box, whose lookup calls loadAsset. loadAsset sets the id, the version and the loaded code
 * together, and save depends on that id and version. A successful save closes with Accepted, the
 * result ShowAssetChange tests.
 */
#include "FrmFixedChange.h"

#include "AssetCodeLookup.h"
#include "AssetInfoPanel.h"
#include "AssetSteps.h"
#include "FixedListSelect.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/ListFormBase.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmFixedChange::TFrmFixedChange(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmFixedChange"));
    setCaption(QStringLiteral("资产变更"));
    setHintCaption(QStringLiteral("提示"));   // the checks speak through the shared information box
    auto* box = new QVBoxLayout(this);
    auto* find = kit::named(new QGroupBox(QStringLiteral("查询条件>>")), QStringLiteral("GroupFind"));
    auto* fr = new QHBoxLayout(find);
    CarCPH = kit::named(new QLineEdit, QStringLiteral("CarCPH"));
    kit::addField(fr, QStringLiteral("资产编号"), CarCPH);
    BtnPickAsset = TListFormBase::searchPickerButton(QStringLiteral("BtnPickAsset"), QStringLiteral("资产选择"));
    fr->addWidget(BtnPickAsset);
    BtnFind = kit::button(QStringLiteral("BtnFind"), QStringLiteral("查询"), find);
    fr->addWidget(BtnFind);
    fr->addStretch();
    box->addWidget(find);
    Info = new AssetInfoPanel(this);
    Info->setChangeable(true);
    box->addWidget(Info);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存变更"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    bar->addWidget(BtnSave);
    bar->addWidget(BtnClose);
    box->addLayout(bar);

    // The lookup hands the id it finds to loadAsset. It must exist before any load, since
    // loadAsset writes the loaded code back into it.
    lookup_ = new AssetCodeLookup(CarCPH, this, [this](int id) { return loadAsset(id); });
    connect(BtnPickAsset, &QToolButton::clicked, this, [this] { ShowAssetDropDown(CarCPH, 450); });
    connect(BtnFind, &QPushButton::clicked, this, &TFrmFixedChange::findAsset);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmFixedChange::save);
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmFixedChange::formShow()
{
    // The combos are filled before the asset is loaded, so that its department and other choices
    // have entries to match.
    guarded(this, QStringLiteral("FormShow"), [&] { Info->fillCombos(); });
    if (fixId_ > 0) loadAsset(fixId_);
}

bool TFrmFixedChange::findAsset() { return lookup_->find(); }

bool TFrmFixedChange::loadAsset(int fixId)
{
    DataSet a;
    if (!guarded(this, QStringLiteral("loadAsset"), [&] {
            // xmin is PostgreSQL's system column for the transaction that wrote the row, so it
            // differs after an update by another transaction. The flag test reads bit 1 alone,
            // with null counted as 0: FixFlag 2 gives 2 & 1 = 0 and loads, FixFlag 3 gives 1 and
            // counts as not found.
            a.open(QStringLiteral("select *, xmin::text as RowVersion from FixedListInfo where FixID = :id and (coalesce(FixFlag, 0) & 1) = 0"),
                   {{QStringLiteral(":id"), fixId}});
        }))
        return false;
    if (a.isEmpty()) {
        ShowInfoBox(QStringLiteral("请重新输入，你输入的信息不存在.."));
        return false;
    }
    // Reached only with a row in hand; a failed or empty read has returned above and leaves the
    // previous asset, its version and the panel as they were.
    fixId_ = fixId;
    version_ = a.asString(QStringLiteral("RowVersion"));
    lookup_->setLoaded(a.asString(QStringLiteral("FixCode")));
    // The box takes the code from the row, so it shows the register's spelling, whatever was
    // typed.
    CarCPH->setText(lookup_->loaded());
    Info->load(a);
    return true;
}

bool TFrmFixedChange::save()
{
    if (!HasRight(Right::AssetChange)) return false;
    if (!entriesTaken()) return false;
    AssetSteps::Change c;
    c.code = CarCPH->text();
    c.department = GetComboObjectId(Info->DepartID);
    c.departmentText = Info->DepartID->currentText();
    c.location = Info->Baocundifang->text();
    c.use = Info->ShiyongType->currentText();
    c.method = Info->ZheOldType->currentText();
    c.note = Info->Note->toPlainText();
    // Figures travel as the text of their boxes; checkChange gets to judge them before anything is
    // written.
    c.sumMoneys = Info->SumMoneys->text();
    c.yiZheMoneys = Info->YiZheMoneys->text();
    c.syuMoneys = Info->SyuMoneys->text();
    c.sumMonth = Info->SumMonth->text();
    c.yiMonth = Info->YiMonth->text();
    c.zheLv = Info->ZheLv->text();
    c.workValue = Info->WorkValue->text();
    c.yiWorkValue = Info->YiWorkValue->text();
    c.workMonthValue = Info->WorkMonthValue->text();
    c.canzhiMoney = Info->CanzhiMoney->text();
    c.canzhiLv = Info->CanzhiLV->text();
    c.monthMoneys = Info->MonthMoneys->text();
    // Sent along so that the step can tell whether the row was updated after loadAsset read it.
    c.version = version_;
    if (!showStep(AssetSteps::checkChange(c))) return false;
    // Still 0 when no asset was given or found. The test follows checkChange, so a refused entry
    // is reported first.
    if (fixId_ <= 0) {
        ShowInfoBox(QStringLiteral("请重新输入，你输入的信息不存在.."));
        return false;
    }
    bool saved = false;
    guardedStep(this, QStringLiteral("BtnSaveClick"), QStringLiteral("保存失败,请重新操作!"),
                [&] { saved = showStep(AssetSteps::saveChange(fixId_, c, Workstation::program())); });
    if (!saved) return false;
    ShowInfoBox(QStringLiteral("保存成功!"));
    closeWithResult(QDialog::Accepted);
    return true;
}

bool ShowAssetChange(int FixID, QWidget* parent)
{
    auto* f = new TFrmFixedChange;
    f->setAsset(FixID);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
