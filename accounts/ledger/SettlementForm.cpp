/*
 * Settles open documents of one side, or records an advance that belongs to no document, with
 * Danjutype choosing between the two. For documents, query() reads the list, ticks and typed
 * amounts fill SMoney, and the ticked rows become the lines of the settlement; for an advance the
 * list is closed and the partner and amount come from the search boxes. input() gathers either
 * case into one SettlementInput, which save() checks, settles and, if wanted, prints. The running
 * total reads the same ticked rows as input(), so the pane shows what a save would book.
 */
#include "SettlementForm.h"
#include "core/SiteClock.h"

#include "Common.h"
#include "Guarded.h"
#include "DataModule.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "SettlementSheet.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace accounts;

namespace {

bool receivable(LedgerSide s) { return s == LedgerSide::Receivable; }

} // namespace

TSettlementForm::TSettlementForm(LedgerSide side, QWidget* parent) : TListFormBase(parent), side_(side)
{
    const bool r = receivable(side);
    const LedgerSideTexts& t = sideTexts(side);
    setCaption(t.menu);
    setGridKey(r ? QStringLiteral("DBGrid1_SellShoukuan") : QStringLiteral("DBGrid1_CaigouFukuan"));
    setExportTitle(t.menu + QStringLiteral("表"));
    ButtonAll = addCommand(QStringLiteral("ButtonAll"), QStringLiteral("全选"));
    ButtonNo = addCommand(QStringLiteral("ButtonNo"), QStringLiteral("全反选"));
    RzToolButton1 = addCommand(QStringLiteral("RzToolButton1"), r ? QStringLiteral("保存收款") : QStringLiteral("保存付款"));

    QGridLayout* g = searchLayout();
    CMBClientID = kit::named(new IdComboBox(this), QStringLiteral("CMBClientID"));
    CMBClientID->setEditable(true);
    SPClientID = searchPickerButton(QStringLiteral("SPClientID"), r ? QStringLiteral("选择往来单位") : QStringLiteral("选择供应商"));
    addSearchPickField(0, 0, r ? QStringLiteral("往来单位") : QStringLiteral("供 应 商"), CMBClientID, SPClientID);
    SellMan = kit::named(new IdComboBox(this), QStringLiteral("SellMan"));
    SellMan->setEditable(true);
    SPSellMan = searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择经办人"));
    addSearchPickField(0, 2, QStringLiteral("经 办 人"), SellMan, SPSellMan);
    SKtype = kit::named(new IdComboBox(this), QStringLiteral("SKtype"));
    kit::addField(g, 0, 4, r ? QStringLiteral("收款方式") : QStringLiteral("付款方式"), SKtype);
    Danjutype = kit::named(new QComboBox(this), QStringLiteral("Danjutype"));
    // Filled before kindChanged() is connected: adding items to an empty combo box selects the
    // first and signals it, while the amount box and the panes that the handler uses do not exist
    // yet.
    Danjutype->addItems({t.documentKind, t.advanceKind});
    kit::addField(g, 0, 6, QStringLiteral("单据类型"), Danjutype);
    InOutDate1 = kit::named(new DateEdit(this), QStringLiteral("InOutDate1"));
    InOutDate2 = kit::named(new DateEdit(this), QStringLiteral("InOutDate2"));
    kit::addField(g, 1, 0, QStringLiteral("单据日期"), InOutDate1);
    kit::addField(g, 1, 2, QStringLiteral("至"), InOutDate2);
    Ysmoneys = kit::named(new MoneyEdit(MoneyEdit::Money, this), QStringLiteral("Ysmoneys"));
    YsmoneysLabel = kit::addField(g, 1, 4, r ? QStringLiteral("收款金额") : QStringLiteral("付款金额"), Ysmoneys);
    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"), this);
    BtnClose2 = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    g->addWidget(BtnChaxun, 1, 6);
    g->addWidget(BtnClose2, 1, 7);
    // The handler does not run for the initial kind, so the advance amount and its label are
    // hidden here by hand.
    Ysmoneys->hide();
    YsmoneysLabel->hide();

    const QString paid = r ? QStringLiteral("已收金额") : QStringLiteral("已付金额");
    const QString open = r ? QStringLiteral("未收金额") : QStringLiteral("未付金额");
    const QString now = r ? QStringLiteral("本次收款") : QStringLiteral("本次付款");
    DBGrid1->addColumn(QStringLiteral("InOutDate"), QStringLiteral("制单日期"), 120);
    DBGrid1->addColumn(QStringLiteral("InOutNo"), QStringLiteral("单号"), 110);
    DBGrid1->addColumn(QStringLiteral("CheckDate"), QStringLiteral("审核日期"), 120);
    DBGrid1->addColumn(QStringLiteral("ClientName"), r ? QStringLiteral("往来单位") : QStringLiteral("供应商"), 140);
    DBGrid1->addColumn(QStringLiteral("DJMoneys"), QStringLiteral("单据金额"), 90);
    DBGrid1->addColumn(QStringLiteral("SKMoneys"), paid, 90);
    DBGrid1->addColumn(QStringLiteral("WsMoney"), open, 90);
    DBGrid1->addColumn(QStringLiteral("SMoney"), now, 90);
    addTickColumn(QStringLiteral("MoneyFlag"), r ? QStringLiteral("收款") : QStringLiteral("付款"));
    DBGrid1->addColumn(QStringLiteral("DepartmentName"), QStringLiteral("部门"), 100);
    DBGrid1->addColumn(QStringLiteral("StoreName"), QStringLiteral("库房"), 100);
    DBGrid1->addColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 200);
    if (BtnTick) BtnTick->setVisible(false);   // 全选 and 全反选 stand on the tool bar themselves
    ADOQuery1->setEditable(true);

    PaneMoney = addStatusPane(QStringLiteral("PaneMoney"));
    PanePaid = addStatusPane(QStringLiteral("PanePaid"));
    PaneOpen = addStatusPane(QStringLiteral("PaneOpen"));
    PaneThis = addStatusPane(QStringLiteral("PaneThis"));

    connect(SPClientID, &QToolButton::clicked, this, [this, r] { SelectClient(CMBClientID, r ? 100 : 0); });
    connect(SPSellMan, &QToolButton::clicked, this, [this] { SelectStaff(SellMan, -1, -1); });
    connect(BtnChaxun, &QPushButton::clicked, this, &TSettlementForm::query);
    connect(BtnClose2, &QPushButton::clicked, this, &QWidget::close);
    connect(ButtonAll, &QAction::triggered, this, [this] { tickEvery(true); });
    connect(ButtonNo, &QAction::triggered, this, [this] { tickEvery(false); });
    connect(RzToolButton1, &QAction::triggered, this, [this] { save(); });
    connect(Danjutype, &QComboBox::currentIndexChanged, this, &TSettlementForm::kindChanged);
    // a tick sets the row's amount to what is open (or clears it); a typed amount counts too
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // The tick column is looked up by its field, not by a fixed number, so it is still found
        // when columns are added before it. Clicks in other columns change no tick.
        if (DBGrid1->sectionOfPosition(DBGrid1->positionOfField(QStringLiteral("MoneyFlag"))) == i.column()) tickRow(i.row());
        showRunningTotal();
    });
    // Covers amounts typed into a cell, which change the data without a click on the grid.
    connect(ADOQuery1, &QAbstractItemModel::dataChanged, this, [this] { showRunningTotal(); });
    resize(1000, 640);
}

void TSettlementForm::formShow()
{
    // Both combo boxes fill in one guarded run, so a failure on the partners also leaves the staff
    // box unfilled. The payment types and dates below are set regardless.
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(CMBClientID, ComboKind::Partners,
                        receivable(side_) ? QStringLiteral(" and LeixingFlag <> 0") : QStringLiteral(" and LeixingFlag = 0"));
        FillStaffCombo(SellMan, StaffRole::Any);
    });
    FillComboFromDictionary(SKtype, 11, DictionaryMode::Values);
    const QDate today = site::today();
    // The range starts as today to today, so older documents appear only after the clerk moves the
    // first date back.
    InOutDate1->setDate(today);
    InOutDate2->setDate(today);
}

void TSettlementForm::kindChanged()
{
    Ysmoneys->setVisible(advance());
    YsmoneysLabel->setVisible(advance());
    if (advance()) {
        // Closing the list leaves no document rows to tick beside an advance. Switching back does
        // not read it again: save() refuses documents until a query has run.
        ADOQuery1->close();
        updateCount();
        showRunningTotal();
    }
}

ListQuery TSettlementForm::listQuery()
{
    SettlementFilter f;
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    // A negative id, as for no partner chosen, becomes 0 before it reaches the filter.
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    return settlementQuery(side_, f, OperatorScopes());
}

void TSettlementForm::query() { refresh(); }

// Runs after each read. The first three panes add up all rows listed, whether ticked or not; only
// the pane of this settlement depends on the ticks.
void TSettlementForm::afterRefresh()
{
    // only this settlement's amount is typed into the list
    for (int i = 0; i < ADOQuery1->fieldCount(); ++i)
        ADOQuery1->field(i).readOnly = ADOQuery1->field(i).name.compare(QStringLiteral("SMoney"), Qt::CaseInsensitive) != 0;
    const bool r = receivable(side_);
    PaneMoney->setText(QStringLiteral("单据金额：") + columnSum(*ADOQuery1, QStringLiteral("DJMoneys")).toString(2));
    PanePaid->setText((r ? QStringLiteral("已收金额：") : QStringLiteral("已付金额：")) + columnSum(*ADOQuery1, QStringLiteral("SKMoneys")).toString(2));
    PaneOpen->setText((r ? QStringLiteral("未收金额：") : QStringLiteral("未付金额：")) + columnSum(*ADOQuery1, QStringLiteral("WsMoney")).toString(2));
    showRunningTotal();
}

void TSettlementForm::tickRow(int row)
{
    // A click can arrive with a row outside the list, which must not reach the data set.
    if (row < 0 || row >= ADOQuery1->recordCount()) return;
    const bool on = !isTicked(row);
    setTicked(row, on);
    // Ticking a row with 300.00 open proposes 300.00, which may then be typed down to 120.00 for a
    // part settlement. Unticking sets the amount to zero, so a part amount is not restored by
    // ticking again.
    ADOQuery1->setValue(row, QStringLiteral("SMoney"), on ? ADOQuery1->value(row, QStringLiteral("WsMoney")) : Currency().toVariant());
}

// With false every row is cleared; the ticks are not inverted. With true a part amount already
// typed is replaced by the full open amount, also on rows ticked before.
void TSettlementForm::tickEvery(bool on)
{
    if (!ADOQuery1->isActive()) return;
    for (int row = 0; row < ADOQuery1->recordCount(); ++row) {
        setTicked(row, on);
        ADOQuery1->setValue(row, QStringLiteral("SMoney"), on ? ADOQuery1->value(row, QStringLiteral("WsMoney")) : Currency().toVariant());
    }
    showRunningTotal();
}

Currency TSettlementForm::runningTotal() const
{
    Currency sum;
    if (!ADOQuery1->isActive()) return sum;
    // Only ticked rows count. With 120.00 typed on a ticked row and 50.00 on an unticked one, the
    // total is 120.00.
    for (int row : tickedRows()) sum += Currency::fromVariant(ADOQuery1->value(row, QStringLiteral("SMoney")));
    return sum;
}

void TSettlementForm::showRunningTotal()
{
    // With the list closed the pane keeps its label without an amount, so it does not read as a
    // total of 0.00.
    PaneThis->setText((receivable(side_) ? QStringLiteral("本次收款：") : QStringLiteral("本次付款："))
                      + (ADOQuery1->isActive() ? runningTotal().toString(2) : QString()));
}

// Changes nothing on the form. Its result may be incomplete, with no partner or no lines; judging
// that is left to checkSettlement() in save().
SettlementInput TSettlementForm::input() const
{
    SettlementInput in;
    in.advance = advance();
    // An empty box gives -1 whatever entry the combo box still has as current.
    in.SFType = SKtype->currentText().trimmed().isEmpty() ? -1 : GetComboObjectId(SKtype);
    in.SellMan = GetComboCode(SellMan);
    if (in.advance) {
        // An advance takes its partner from the search box, as it has no document. The lines below
        // each carry the partner of their own row, so the search box does not decide whose
        // document is settled.
        in.ClientID = std::max(0, GetComboObjectId(CMBClientID));
        in.advanceAmount = Ysmoneys->value();
        return in;
    }
    if (!ADOQuery1->isActive()) return in;
    for (int row : tickedRows())
        in.lines.push_back({ADOQuery1->value(row, QStringLiteral("InOutRecnum")).toInt(),
                            ADOQuery1->value(row, QStringLiteral("InOutNo")).toString().trimmed(),
                            Currency::fromVariant(ADOQuery1->value(row, QStringLiteral("SMoney"))),
                            ADOQuery1->value(row, QStringLiteral("ClientID")).toInt()});
    return in;
}

// Returns true only once the settlement is stored; declining the printout does not change that.
// Each earlier exit leaves the list, the ticks and the amounts as they are for another attempt.
bool TSettlementForm::save()
{
    if (!HasRight(receivable(side_) ? Right::AccountsReceivable : Right::AccountsPayable)) return false;
    if (!entriesTaken()) return false;
    // Must come before input(), which reads the data set and would miss an amount still in its
    // cell editor.
    DBGrid1->commitEdit();
    // documents are settled from a list that was read
    if (!advance() && !ADOQuery1->isActive()) return false;
    // Taken once, so that the amounts checked are exactly the amounts settled.
    const SettlementInput in = input();
    if (!showStep(checkSettlement(side_, in))) return false;
    const LedgerSideTexts& t = sideTexts(side_);
    const auto saved = guardedStep(this, QStringLiteral("RzToolButton1Click"), QStringLiteral("保存出错！"),
                                   [&] { return settle(Workstation::program(), side_, in); });
    // No result at all means the guarded step failed; a result may still hold a refusal, which the
    // next line shows.
    if (!saved) return false;
    if (!showStep(saved->refusal())) return false;
    const SavedSettlement s = saved->value();
    number_ = s.number;
    // the sheet is asked for and printed once the settlement is committed
    if (askQuestion(QStringLiteral("保存成功是否打印单据?"))) {
        // Filled from the boxes before the amount is cleared or the list read again below. Number
        // and total come from the saved settlement, not from the form.
        SettlementSheet sheet;
        sheet.DanjutypeName = Danjutype->currentText().trimmed();
        sheet.SKtypeName = SKtype->currentText().trimmed();
        sheet.SFcode = s.number;
        sheet.SKMoneys = s.total.toString(2);
        // The date is the server's, so a wrong clock on the workstation does not reach the sheet.
        sheet.InOutDate = GetServerDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        sheet.SellMan = SellMan->currentText().trimmed();
        sheet.ClientName = CMBClientID->currentText().trimmed();
        sheet.ZDName = DM_data ? DM_data->OperatorName.trimmed() : QString();
        PrintSettlementSheet(this, t.templateName, sheet);
    }
    // An advance has no list to read, so only its amount is emptied, and pressing save again does
    // not offer the same sum. After documents, the refresh replaces the paid and open amounts that
    // the settlement has just changed.
    if (advance())
        Ysmoneys->clear();
    else
        refresh();
    return true;
}
