/*
 * Builds the common parts of a document query form and runs its work: the tool bar and row menu
 * commands, the query and picker buttons, the totals, and the printing of a document again. The
 * add methods are meant for a form's constructor and create widgets that stay null when not asked
 * for, so later steps test some of them first. A query passes the person check, then refresh reads
 * the list, and afterRefresh fills the totals and calls rowChanged. As a picker the form hands one
 * document number back through takeRow and closes.
 */
#include "DocumentQueryForm.h"
#include "core/SiteClock.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/CommandKeys.h"
#include "ui/Busy.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>

TDocumentQueryForm::TDocumentQueryForm(const Parts& parts, QWidget* parent)
    : TListFormBase(parent), parts_(parts), panel_(this, this)
{
    // Without a data module the amounts fall back to two decimals.
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);
    connect(ADOQuery1, &DataSet::afterScroll, this, [this] { rowChanged(); });
    connect(ADOQuery1, &DataSet::afterOpen, this, [this] { rowChanged(); });
}

void TDocumentQueryForm::addQueryBar()
{
    RzToolButton5 = new QAction(QStringLiteral("全屏"), this);
    RzToolButton5->setObjectName(QStringLiteral("RzToolButton5"));
    // Inserted before BtnClose, so closing stays to the right of it.
    ToolBar1->insertAction(BtnClose, RzToolButton5);
    SPNum = addStatusPane(QStringLiteral("SPNum"));
    SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));
    connect(RzToolButton5, &QAction::triggered, this, &TDocumentQueryForm::togglePanel);
}

QAction* TDocumentQueryForm::addCommand(const QString& name, const QString& caption, std::function<void()> run)
{
    QAction* a = TListFormBase::addCommand(name, caption);
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
}

QAction* TDocumentQueryForm::addDetailCommand(Right right, std::function<void()> run)
{
    detailRight_ = right;
    return detail_ = addCommand(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"), std::move(run));
}

QAction* TDocumentQueryForm::addRowCommand(const char* name, const char* caption, std::function<void()> run)
{
    // The menu and its context-menu connection are made once, with the first row command; later
    // calls only append to it.
    if (!PopupMenu1) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGrid1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->mapToGlobal(p)); });
    }
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    // Adding the action to the form as well lets its shortcut work while the menu is closed.
    addAction(a);
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
}

void TDocumentQueryForm::addGoodsRow(DocumentFilterPanel::GoodsRow kind)
{
    CBGoodsState = panel_.addGoodsRow(kind, parts_.goodsStates);
}

QPushButton* TDocumentQueryForm::addQueryButton()
{
    BtnChaxun = panel_.queryButton([this] { query(); });
    keys::bind(BtnChaxun, keys::of(keys::Command::Query), this);
    return BtnChaxun;
}

QPushButton* TDocumentQueryForm::addCloseButton()
{
    // The button is kept in BtnCloseForm because BtnClose is already the tool bar's action; only
    // the object name is shared.
    return BtnCloseForm = panel_.closeButton(QStringLiteral("BtnClose"));
}

QPushButton* TDocumentQueryForm::addResultButton()
{
    BtnResult = panel_.button(QStringLiteral("BtnResult"), QStringLiteral("选中返回"));
    BtnResult->hide();
    connect(BtnResult, &QPushButton::clicked, this, &TDocumentQueryForm::takeRow);
    keys::bind(BtnResult, keys::of(keys::Command::SaveAndClose), this);
    return BtnResult;
}

void TDocumentQueryForm::addColumns(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    for (const auto& [f, t] : columns) DBGrid1->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);
}

// Call it after addResultButton and addCloseButton, since both buttons are used without a test.
// The target is kept as a bare pointer and written in takeRow, so it must live until the form
// closes; null is allowed, and the number is then found only in picked_.
void TDocumentQueryForm::becomePicker(QString* target, const QString& nothingText)
{
    pickTarget_ = target;
    nothingText_ = nothingText;
    BtnResult->show();
    BtnCloseForm->hide();
}

// A refused person stops the && before refresh, so the list on screen stays as it was.
bool TDocumentQueryForm::query() { return personAccepted() && refresh(); }

void TDocumentQueryForm::togglePanel()
{
    // The state is read before the change: a visible panel gets hidden and the button then offers
    // 查询, a hidden one comes back and the button offers 全屏.
    const bool full = RzPanelShow->isVisible();
    RzPanelShow->setVisible(!full);
    RzToolButton5->setText(full ? QStringLiteral("查询") : QStringLiteral("全屏"));
}

int TDocumentQueryForm::currentId() const { return currentRecnum(ADOQuery1); }

bool TDocumentQueryForm::takeRow()
{
    // a list of documents by their lines has a row only with a document behind it
    const bool row = ADOQuery1->isActive() && !ADOQuery1->isEmpty()
        && (!ADOQuery1->hasField(QStringLiteral("InOutRecnum")) || currentId() > 0);
    // A refusal leaves the form open, so another row can be taken.
    if (!row) {
        ShowMessage(nothingText_, hintCaption(), MsgIcon::Warning, MsgButtons::Ok, this);
        return false;
    }
    picked_ = ADOQuery1->asString(QStringLiteral("InOutNo")).trimmed();
    if (pickTarget_) *pickTarget_ = picked_;
    closeWithResult(QDialog::Accepted);
    return true;
}

// The steps run from the one that costs nothing to the one that can't be taken back: right,
// template, printer, counting step, output. Each failure ends the method with false, so a
// cancelled printer dialog leaves the count untouched.
bool TDocumentQueryForm::reprintDocument(int id, Right right, const ReprintStep& reprint, DocumentPrint print)
{
    if (!HasRight(right)) {
        showHint(parts_.noRightPrint);
        return false;
    }
    // the template before the print dialog: a print that cannot be made counts nothing
    if (!PrintCanStart(this, QStringLiteral("BtnTequanClick"), parts_.printFailed,
                       [&] { print(id, PrintModeCheck, QString(), this); }))
        return false;
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(this);
    if (!printer) return false;
    const BusyCursor busy;   // the marks, then the document read, laid out and printed
    // An empty result from guardedStep is treated like a failed step, and nothing is printed.
    if (!guardedStep<std::exception>(this, QStringLiteral("BtnTequanClick"), parts_.printFailed,
                                     [&] { return showStep(reprint(id, Workstation::program())); })
             .value_or(false))
        return false;
    return PutOutOnChosenPrinter(
        *printer, [this, print, id] { return print(id, PrintModePrint, QString(), this); }, formClassName(),
        QStringLiteral("BtnTequanClick"), hintCaption());
}

void TDocumentQueryForm::afterRefresh()
{
    // SPNum stands for both panes, as addQueryBar creates them together.
    if (SPNum) {
        SPNum->setText(QStringLiteral("数量：") + columnSum(*ADOQuery1, QStringLiteral("Amount"), parts_.addMoney).toString(2));
        SPMoneys->setText(QStringLiteral("金额：") + columnSum(*ADOQuery1, QStringLiteral("Moneyes"), parts_.addMoney).toString(2));
    }
    rowChanged();
}

void TDocumentQueryForm::formShow()
{
    const QDate today = site::today();
    // Runs at each show, so dates typed earlier are replaced by today.
    for (DateEdit* d : {InOutDate1, InOutDate2, InOutDate3, InOutDate4})
        if (d) d->setDate(today);   // a query with one range has no second
    if (detail_) detail_->setEnabled(HasRight(detailRight_));
    hideCostColumns();
    rowChanged();
}

// A new choice of columns could bring the cost columns back, so they are hidden again after it.
void TDocumentQueryForm::columnsChosen() { hideCostColumns(); }

void TDocumentQueryForm::hideCostColumns()
{
    // Without a data module the right is unknown and the columns are hidden.
    if (!hidesCost_ || (DM_data && DM_data->CanViewCost)) return;
    hideColumns(DBGrid1, {QStringLiteral("CBPrice"), QStringLiteral("CBMoneyes")});
}
