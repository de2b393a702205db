/*
 * Lists disposed assets by the operator's filters, totals their amounts and starts the work on
 * them: add, view, restore and print. query runs the base's refresh, for which listQuery supplies
 * the statement and afterRefresh the total. The commands test the operator's right first, and
 * those that need an asset then take the dataset's current row. After an editor or a restore the
 * list is read again, so it shows what was changed.
 */
#include "FrmFixedClear.h"

#include "AssetQueries.h"
#include "AssetSteps.h"
#include "DataModule.h"
#include "FrmFixedClearEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "print/DocumentPrint.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFrmFixedClear::TFrmFixedClear(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFixedClear"));
    setCaption(QStringLiteral("资产减少"));
    setGridKey(QStringLiteral("DBGrid1_FixedListClear"));
    setExportTitle(QStringLiteral("资产减少信息表"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnView = addCommand(QStringLiteral("BtnView"), QStringLiteral("查看"));
    BtnRestore = addCommand(QStringLiteral("BtnRestore"), QStringLiteral("恢复"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    StatusMoney = addStatusPane(QStringLiteral("StatusMoney"));
    StatusMoney->setText(QStringLiteral("处理金额："));

    QGridLayout* s = searchLayout();
    SelfCode = kit::named(new QLineEdit, QStringLiteral("SelfCode"));
    GoodsName = kit::named(new QLineEdit, QStringLiteral("GoodsName"));
    Model = kit::named(new QLineEdit, QStringLiteral("Model"));
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    ChuliDepartID = kit::named(new IdComboBox, QStringLiteral("ChuliDepartID"));
    ShiyongType = kit::named(new QComboBox, QStringLiteral("ShiyongType"));
    // Editable, so a use missing from the dictionary can still be typed as a filter; listQuery
    // reads the text, not an entry.
    ShiyongType->setEditable(true);
    ChuliFlag = kit::named(new IdComboBox, QStringLiteral("ChuliFlag"));
    ChuliNote = kit::named(new QLineEdit, QStringLiteral("ChuliNote"));
    kit::addField(s, 0, 0, QStringLiteral("资产编号"), SelfCode);
    kit::addField(s, 0, 2, QStringLiteral("资产名称"), GoodsName);
    kit::addField(s, 0, 4, QStringLiteral("资产型号"), Model);
    addSearchPickField(1, 0, QStringLiteral("所属部门"), DepartID,
                       searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("部门选择")));
    addSearchPickField(1, 2, QStringLiteral("处理部门"), ChuliDepartID,
                       searchPickerButton(QStringLiteral("SPChuliDepartID"), QStringLiteral("部门选择")));
    kit::addField(s, 1, 4, QStringLiteral("使用情况"), ShiyongType);
    kit::addField(s, 2, 0, QStringLiteral("减少方式"), ChuliFlag);
    kit::addField(s, 2, 2, QStringLiteral("减少说明"), ChuliNote);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), RzPanelShow);
    BtnCloseForm = kit::button(QStringLiteral("BtnCloseForm"), QStringLiteral("关闭"), RzPanelShow);
    s->addWidget(BtnQuery, 2, 4);
    s->addWidget(BtnCloseForm, 2, 5);

    // Field names are plain ASCII, but the titles are UTF-8 and need fromUtf8; read as Latin-1
    // they would come out garbled.
    const std::pair<const char*, const char*> columns[] = {
        {"DepartName", "部门"},         {"FixClassName", "资产类型"}, {"FixCode", "资产编号"},     {"FixName", "资产名称"},
        {"FixModel", "资产型号"},       {"ShiyongType", "使用情况"},  {"AddType", "增加方式"},     {"Baocundifang", "存放地点"},
        {"Cangjia", "厂家"},            {"BuyDate", "购买日期"},      {"ChuliDate", "处理日期"},   {"ChuliName", "单位个人"},
        {"ChuliDepartIDName", "处理部门"}, {"ChuliManName", "处理人"}, {"ChuliMoneys", "处理金额"}, {"ChuliFlagName", "减少方式"},
        {"ChuliNote", "减少说明"}};
    for (const auto& [field, title] : columns) DBGrid1->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), 80);

    connect(BtnAdd, &QAction::triggered, this, &TFrmFixedClear::addDisposal);
    connect(BtnView, &QAction::triggered, this, &TFrmFixedClear::viewDisposal);
    connect(BtnRestore, &QAction::triggered, this, &TFrmFixedClear::restore);
    connect(BtnPrint, &QAction::triggered, this, &TFrmFixedClear::print);
    connect(BtnQuery, &QPushButton::clicked, this, &TFrmFixedClear::query);
    connect(BtnCloseForm, &QPushButton::clicked, this, [this] { close(); });
    // The two picker buttons have no member and are found again by the object names given above,
    // after they were placed on the form. The names must match exactly: findChild returns null for
    // an unknown one and the button would stay without effect.
    connect(findChild<QToolButton*>(QStringLiteral("SPDepartID")), &QToolButton::clicked, this,
            [this] { masterpick::department(DepartID); });
    connect(findChild<QToolButton*>(QStringLiteral("SPChuliDepartID")), &QToolButton::clicked, this,
            [this] { masterpick::department(ChuliDepartID); });
}

void TFrmFixedClear::formShow()
{
    // Greys the button out for operators without the right; print tests the right again by itself.
    BtnPrint->setEnabled(HasRight(Right::AssetDisposalPrint));
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillComboByKind(ChuliDepartID, ComboKind::Departments);
        // The modes follow how listQuery reads the boxes: the use as plain text, the method by the
        // id behind its entry.
        FillComboFromDictionary(ShiyongType, 28, DictionaryMode::PlainTexts);
        FillComboFromDictionary(ChuliFlag, 19, DictionaryMode::Values);
    });
}

ListQuery TFrmFixedClear::listQuery()
{
    AssetQueries::DisposalFilter f;
    f.code = SelfCode->text();
    f.name = GoodsName->text();
    f.model = Model->text();
    f.department = GetComboObjectId(DepartID);
    f.disposalDepartment = GetComboObjectId(ChuliDepartID);
    f.use = ShiyongType->currentText();
    // Without a selection, or with a blank entry, the filter gets -1 in place of an id. An entry
    // with text and id 5 passes 5, and one with id 0 passes 0, which therefore remains a choice of
    // its own.
    f.method = ChuliFlag->currentIndex() >= 0 && !ChuliFlag->currentText().trimmed().isEmpty() ? ChuliFlag->currentId() : -1;
    f.note = ChuliNote->text();
    return AssetQueries::disposedAssets(OperatorScopes(), f);
}

bool TFrmFixedClear::query() { return refresh(); }

void TFrmFixedClear::afterRefresh()
{
    // Adds up the rows the list holds, so the total follows the filters: amounts of 100.50 and 20
    // show as 120.50. With no rows the loop is skipped and the pane is still rewritten, which
    // removes the previous total.
    Currency sum;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) sum += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("ChuliMoneys")));
    StatusMoney->setText(QStringLiteral("处理金额：") + sum.toString(2));
}

// The order matters: the dataset is asked for rows and for its current row only once it is known
// to be open. Commands call this before reading a field.
bool TFrmFixedClear::hasRows() const { return ADOQuery1->isActive() && !ADOQuery1->isEmpty() && ADOQuery1->currentRow() >= 0; }

void TFrmFixedClear::reread()
{
    // Before the first query the list is closed and stays so; adding a disposal does not start a
    // query the operator has not asked for.
    if (ADOQuery1->isActive()) refresh();
}

void TFrmFixedClear::addDisposal()
{
    if (!HasRight(Right::AssetDisposalAdd)) {
        showHint(QStringLiteral("你没有权限添加！"));
        return;
    }
    // Id 0 asks for a new disposal. The list is reread whatever the outcome, since the result is
    // not looked at.
    ShowAssetDisposalEditor(0, this);
    reread();
}

void TFrmFixedClear::viewDisposal()
{
    if (!HasRight(Right::AssetDisposalView)) {
        showHint(QStringLiteral("你没有权限查看及修改！"));
        return;
    }
    if (!hasRows()) return;
    // Kept in a local because reread replaces the rows and with them the current one. locate then
    // returns to the asset; if it no longer matches the filters there is nothing to return to.
    const int id = ADOQuery1->asInteger(QStringLiteral("FixID"));
    ShowAssetDisposalEditor(id, this);
    reread();
    ADOQuery1->locate(QStringLiteral("FixID"), id);
}

// The row argument is ignored; viewDisposal works on the dataset's current row and makes its own
// checks of right and row.
void TFrmFixedClear::rowDoubleClicked(int) { viewDisposal(); }

// Passes the right, the row and the confirmation in turn before restoreAsset is called; each of
// them ends it with false and leaves the list alone. True means the step went through.
bool TFrmFixedClear::restore()
{
    if (!HasRight(Right::AssetDisposalRestore)) {
        showHint(QStringLiteral("你没有权限恢复！"));
        return false;
    }
    if (!hasRows()) return false;
    if (ShowMessage(QStringLiteral("您是否确定要恢复资产信息？"), QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return false;
    const int id = ADOQuery1->asInteger(QStringLiteral("FixID"));
    // Remains false if the guarded call fails before the step answers, so the success message
    // cannot appear by mistake.
    bool done = false;
    guardedStep(this, QStringLiteral("BtnRestoreClick"), QStringLiteral("恢复失败!"),
                [&] { done = showStep(AssetSteps::restoreAsset(id, Workstation::program())); });
    if (done) ShowInfoBox(QStringLiteral("恢复成功!"));
    // Also runs after a refusal, so a row that someone else has changed meanwhile is shown in its
    // present state.
    reread();
    return done;
}

void TFrmFixedClear::print()
{
    // Returns without a hint, unlike the other commands, as formShow has already disabled the
    // button for operators lacking the right.
    if (!HasRight(Right::AssetDisposalPrint) || !hasRows()) return;
    // The document is identified by the asset code of the current row, not by FixID as in the
    // other commands.
    const QString code = ADOQuery1->asString(QStringLiteral("FixCode"));
    guarded<std::exception>(formClassName(), QStringLiteral("BtnPrintClick"), caption(),
                            [&] { PrintDocument(code, PrintKind::AssetDisposal, 0, QString(), this); });
}
