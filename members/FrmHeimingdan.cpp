/*
 * Shows blacklist entries under filters and starts adding, changing, deleting and importing them.
 * filter() reads the boxes and listQuery() combines them with the operator's scopes, so a refresh
 * uses what is typed at that moment. Adding and changing are handed to the modal editor of one
 * entry, and an import goes through the shared rows dialog with a callback to importBlacklist().
 * The handlers make their own checks, since the button states only reflect the last call of
 * updateButtons().
 */
#include "FrmHeimingdan.h"
#include "core/SiteClock.h"

#include "bases/RowsImportDialog.h"

#include "DataModule.h"
#include "FrmHeimingdanEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace members;

TFrmHeimingdan::TFrmHeimingdan(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmHeimingdan"));
    setCaption(QStringLiteral("黑名单"));
    setGridKey(QStringLiteral("DBGrid1_HeimingdanList"));
    setExportTitle(QStringLiteral("黑名单信息表"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));

    DocumentFilterPanel p(this);
    EDName = p.addText(0, 0, QStringLiteral("姓名|单位"), QStringLiteral("EDName"));
    EDCode = p.addText(0, 2, QStringLiteral("证件号码"), QStringLiteral("EDCode"));
    EDFabu = p.addText(0, 4, QStringLiteral("发布机构"), QStringLiteral("EDFabu"));
    EDNotes = p.addText(1, 0, QStringLiteral("黑名事由"), QStringLiteral("EDNotes"));
    dates = p.addDateRange(1, 2, 4, false, {QStringLiteral("发布日期")}, DocumentFilterPanel::DateLook::Document,
                           QStringLiteral("发布日期"));
    // The date limit is on from the start, so the first query is held to the range that formShow()
    // fills in.
    dates.check->setChecked(true);
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInCells(1, 6, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    const char* const cols[][2] = {{"CustomName", "客户名称"}, {"ZhengjianCode", "证件号码"}, {"FabuDate", "发布日期"},
                                   {"Notes", "黑名事由"},      {"FabuMan", "发布机构"},       {"InputManName", "登记人员"},
                                   {"InputDate", "系统生成日期"}};
    for (const auto& c : cols) DBGrid1->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 100);
    connect(BtnAdd, &QAction::triggered, this, &TFrmHeimingdan::AddClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmHeimingdan::ImportClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmHeimingdan::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmHeimingdan::DeleteClick);
    updateButtons();
    resize(1000, 600);
}

void TFrmHeimingdan::formShow()
{
    TListFormBase::formShow();
    const QDate today = site::today();
    // The range goes back by days, not by a calendar year: from 2025-03-10 it starts on
    // 2024-03-10, but from 2024-03-10 it starts on 2023-03-11 because of the leap day.
    dates.from->setDate(today.addDays(-365));
    dates.to->setDate(today);
    updateButtons();
}

BlacklistFilter TFrmHeimingdan::filter() const
{
    BlacklistFilter f;
    f.name = EDName->text();
    f.number = EDCode->text();
    f.publisher = EDFabu->text();
    f.reason = EDNotes->text();
    // Both dates are passed on even when the box is unchecked; dateOn is what tells the query
    // whether they count.
    f.dateOn = dates.check->isChecked();
    f.from = dates.from->date();
    f.to = dates.to->date();
    return f;
}

ListQuery TFrmHeimingdan::listQuery() { return blacklistQuery(OperatorScopes(), filter()); }

void TFrmHeimingdan::afterRefresh() { updateButtons(); }

void TFrmHeimingdan::updateButtons()
{
    // Changing and deleting need a row as well as the right, while adding and importing depend on
    // the right alone and work before the first query.
    const bool rows = ADOQuery1->isActive() && ADOQuery1->recordCount() > 0;
    BtnAdd->setEnabled(HasRight(Right::BlacklistAdd));
    BtnImport->setEnabled(HasRight(Right::BlacklistAdd));
    BtnEdit->setEnabled(rows && HasRight(Right::BlacklistEdit));
    BtnDel->setEnabled(rows && HasRight(Right::BlacklistDelete));
}

void TFrmHeimingdan::AddClick()
{
    if (!HasRight(Right::BlacklistAdd)) return;
    EditBlacklistEntry(0, this);
    // The list is reread only if it was already open, so adding an entry first does not set off a
    // query nobody asked for.
    if (ADOQuery1->isActive()) refresh();
}

void TFrmHeimingdan::EditClick()
{
    // A double click also lands here whatever the state of BtnEdit, hence the row check. The right
    // to change is left to the editor, which is set up with BlacklistEdit.
    if (!ADOQuery1->isActive() || ADOQuery1->currentRow() < 0) return;
    EditBlacklistEntry(ADOQuery1->asInteger(QStringLiteral("CustomID")), this);
    refresh();
}

void TFrmHeimingdan::rowDoubleClicked(int row)
{
    Q_UNUSED(row);
    EditClick();
}

void TFrmHeimingdan::DeleteClick()
{
    if (!HasRight(Right::BlacklistDelete) || !ADOQuery1->isActive() || ADOQuery1->currentRow() < 0) return;
    // The id is taken before the question is asked, so the entry removed is the one that was
    // current when the command began.
    const int id = ADOQuery1->asInteger(QStringLiteral("CustomID"));
    if (!askQuestion(QStringLiteral("确定要删除“%1”吗？").arg(ADOQuery1->asString(QStringLiteral("CustomName"))))) return;
    // The result is true when the guarded body runs to its end, a refused removal included. After
    // a refusal the hint is shown and the list is reread too, which brings it up to date with the
    // stored entries.
    const bool removed = guarded(this, QStringLiteral("DeleteClick"), [&] {
        if (const StepResult r = removeBlacklistEntry(Workstation::program(), id); !r) showHint(r.message());
    });
    if (removed) refresh();
}

void TFrmHeimingdan::ImportClick()
{
    if (!HasRight(Right::BlacklistAdd)) {
        showHint(blacklisttext::NoRightAdd);
        return;
    }
    ItemsImportSetup s;
    s.objectName = QStringLiteral("FrmHeimingdanImport");
    s.caption = QStringLiteral("黑名单导入");
    s.settingsSection = QStringLiteral("HeimingdanInput");
    s.unit = QStringLiteral("条");
    // These keys are looked up again by the callback below. A key renamed in only one of the two
    // places would find no value there, and the column would arrive empty.
    s.fields = {{QStringLiteral("CMBCustomName"), QStringLiteral("姓名单位"), true},
                {QStringLiteral("CMBZhengjianCode"), QStringLiteral("证件号码"), true},
                {QStringLiteral("CMBFabuMan"), QStringLiteral("发布单位"), false},
                {QStringLiteral("CMBFabuDate"), QStringLiteral("发布日期"), false},
                {QStringLiteral("CMBNotes"), QStringLiteral("说明"), false}};
    // The callback captures nothing, so it does not depend on this window's state or on local
    // variables when the dialog runs it.
    s.import = [](const QVector<SheetItemRow>& rows) {
        QVector<BlacklistImportRow> entries;
        for (const SheetItemRow& r : rows) {
            const auto v = [&](const char* key) { return r.values.value(QString::fromLatin1(key)); };
            // The values are matched by position: name, number, publisher, date, reason. They all
            // come from the same helper, so a swapped pair could compile unnoticed. The sheet row
            // goes along to tie each entry to its place in the workbook.
            entries.append({r.sheetRow, v("CMBCustomName"), v("CMBZhengjianCode"), v("CMBFabuMan"), v("CMBFabuDate"), v("CMBNotes")});
        }
        const BlacklistImportResult done = importBlacklist(Workstation::program(), entries);
        return std::pair{done.added, done.problems};
    };
    // The setup is moved into the dialog and must not be used after this call.
    if (ShowRowsImport(std::move(s), this)) refresh();
}
