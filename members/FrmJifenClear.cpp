/*
 * Lays out the points clearing dialog and turns its boxes into a ClearingOrder for clearPoints.
 * The ratio box is the state the radio buttons share: picking a way writes or unlocks the figure
 * there, and the run takes its share from that box whichever way is chosen. formShow fills the two
 * pick lists, and ClearClick checks the boxes, reads them and shows the outcome.
 */
#include "FrmJifenClear.h"

#include "Guarded.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/TextBound.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace members;

TFrmJifenClear::TFrmJifenClear(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmJifenClear"));
    setCaption(clearingtext::Caption);
    auto* top = new QVBoxLayout(this);

    auto* range = new QGroupBox(QStringLiteral("清理范围(不选条件默认为全部客户数据)>> "));
    auto* gr = new QGridLayout(range);
    CustomType = kit::named(new IdComboBox, QStringLiteral("CustomType"));
    kit::addField(gr, 0, 0, QStringLiteral("客户类型"), CustomType);
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    // Typing is allowed, so the text may match no department; ClearClick asks picksTaken() before
    // it reads an id from here.
    DepartID->setEditable(true);
    kit::addField(gr, 1, 0, QStringLiteral("部门"), DepartID);
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("部门选择"));
    gr->addWidget(SPDepartID, 1, 2);
    top->addWidget(range);

    auto* how = new QGroupBox(QStringLiteral("清理方式>>"));
    auto* gh = new QGridLayout(how);
    RBAll = kit::named(new QRadioButton(QStringLiteral("清零")), QStringLiteral("RBAll"));
    RBHalf = kit::named(new QRadioButton(QStringLiteral("5折清理")), QStringLiteral("RBHalf"));
    RBCustom = kit::named(new QRadioButton(QStringLiteral("自定义比例")), QStringLiteral("RBCustom"));
    // setChecked() emits no clicked(), so the handlers connected below do not run for this first
    // choice. The ratio 1 and the disabled box are therefore set by hand to agree with it.
    RBAll->setChecked(true);
    gh->addWidget(RBAll, 0, 0);
    gh->addWidget(RBHalf, 0, 1);
    gh->addWidget(RBCustom, 0, 2);
    MoneysBl = kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("MoneysBl"));
    MoneysBl->setText(QStringLiteral("1"));
    MoneysBl->setAllowNegative(false);
    MoneysBl->setEnabled(false);
    kit::addField(gh, 1, 0, QStringLiteral("清理比例"), MoneysBl);
    gh->addWidget(new QLabel(QStringLiteral("如6折输入0.6\n将清理掉60%")), 1, 2);
    Notes = kit::named(new QLineEdit, QStringLiteral("Notes"));
    kit::boundByColumn(Notes, QStringLiteral("CustomInfo_Xf"), QStringLiteral("Notes"));
    kit::addField(gh, 2, 0, QStringLiteral("清理说明"), Notes, 2);
    top->addWidget(how);

    auto* buttons = new QHBoxLayout;
    BtnClear = kit::button(QStringLiteral("BtnClear"), QStringLiteral("清理"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addStretch();
    buttons->addWidget(BtnClear);
    buttons->addWidget(BtnClose);
    top->addLayout(buttons);

    connect(RBAll, &QRadioButton::clicked, this, [this] { MoneysBl->setEnabled(false); MoneysBl->setText(QStringLiteral("1")); });
    connect(RBHalf, &QRadioButton::clicked, this, [this] { MoneysBl->setEnabled(false); MoneysBl->setText(QStringLiteral("0.5")); });
    // The ratio of the previous choice stays as the starting figure: coming from 5折清理 the box
    // opens at 0.5, coming from 清零 at 1.
    connect(RBCustom, &QRadioButton::clicked, this, [this] { MoneysBl->setEnabled(true); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(DepartID); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmJifenClear::formShow()
{
    FillMemberTypeCombo(CustomType);
    guarded(this, QStringLiteral("FormShow"), [&] { FillComboByKind(DepartID, ComboKind::Departments); });
}

ClearingWay TFrmJifenClear::way() const
{
    // 清零 is the fallback: it is returned whenever neither of the other two buttons is checked.
    return RBCustom->isChecked() ? ClearingWay::Custom : RBHalf->isChecked() ? ClearingWay::Half : ClearingWay::All;
}

bool TFrmJifenClear::ClearClick()
{
    // a department typed that names none is no department, and never every department: a
    // clearing has no undo
    if (!figuresTaken() || !picksTaken()) return false;
    ClearingOrder o;
    // A negative id, as for no pick, is raised to 0, and clearPoints adds a condition only for an
    // id above 0. So -1 becomes 0 and the run is not narrowed by type; the department works alike.
    o.CustomType = std::max(0, GetComboObjectId(CustomType));
    o.DepartID = std::max(0, GetComboObjectId(DepartID));
    o.way = way();
    // Handed over as text: clearPoints parses it, checks its range and names MoneysBl in the
    // refusal.
    o.ratioText = MoneysBl->text();
    o.note = Notes->text();
    const std::optional<Result<ClearingDone>> r =
        guarded(this, QStringLiteral("BtnClearClick"), [&] { return clearPoints(Workstation::program(), o); });
    // An empty optional means guarded() brought back no result; a refusal is shown by showStep.
    // Both end here, so the hint follows a committed run only.
    if (!r || !showStep(r->refusal())) return false;
    showHint(clearingtext::Done);
    return true;
}

void ShowPointsClearing() { ShowFormModal(new TFrmJifenClear); }
