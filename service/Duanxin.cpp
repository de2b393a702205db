/*
 * Lists SMS messages by a filter panel and runs commands on them. filter() reads the controls and
 * listQuery() turns them into the query for the list, whose rows sit in ADOQuery1. The commands
 * take bh from these rows as the key and an empty fsrq as the sign that a message is unsent, so
 * the batch commands cover what is listed and not the whole table. The service functions do the
 * actual work; their refusals are shown, and the list is refreshed after a success.
 */
#include "Duanxin.h"
#include "core/SiteClock.h"

#include "DataModule.h"
#include "DuanXinEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "SmsGateway.h"
#include "bases/RowsImportDialog.h"
#include "db/DataSet.h"
#include "ini/IniFile.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace service;

TDuanxin::TDuanxin(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("Duanxin"));
    setCaption(QStringLiteral("短信记录"));
    setGridKey(QStringLiteral("RzDBGrid1_DuanxinDan"));
    setExportTitle(QStringLiteral("短信记录表"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnSend = addCommand(QStringLiteral("BtnSend"), QStringLiteral("发送"));
    BtnSendAll = addCommand(QStringLiteral("BtnSendAll"), QStringLiteral("批量发送"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnDelAll = addCommand(QStringLiteral("BtnDelAll"), QStringLiteral("批量删除"));
    BtnMarkSent = addCommand(QStringLiteral("BtnMarkSent"), QStringLiteral("全部处理为已发送"));
    BtnMarkUnsent = addCommand(QStringLiteral("BtnMarkUnsent"), QStringLiteral("全部处理为未发送"));
    // The menu is built from the pointers of the three batch commands, so they must be created
    // before this line.
    BtnMore = addMenuCommand(QStringLiteral("BtnMore"), QStringLiteral("更多"), {BtnDelAll, BtnMarkSent, BtnMarkUnsent});

    DocumentFilterPanel p(this);
    Edtczy = p.addPickedCombo(0, 0, QStringLiteral("发送人员"), QStringLiteral("Edtczy"));
    DocumentFilterPanel::pickStaff(Edtczy, -1);
    EdtHaoma = p.addText(0, 2, QStringLiteral("接收号码"), QStringLiteral("EdtHaoma"));
    CBState = p.addItems(0, 4, QStringLiteral("发送状态"), QStringLiteral("CBState"),
                         {QString(), QStringLiteral("未发送"), QStringLiteral("已发送")});
    CBKind = p.addItems(0, 6, QStringLiteral("短信类型"), QStringLiteral("CBKind"), QStringList{QString()} + smsKindItems());
    EdtNr = p.addText(1, 0, QStringLiteral("短信内容"), QStringLiteral("EdtNr"));
    queued = p.addDateRange(1, 2, 4, false, {QStringLiteral("提交日期")}, DocumentFilterPanel::DateLook::Document,
                            QStringLiteral("按提交日期查询"));
    sent = p.addDateRange(2, 2, 4, true, {QStringLiteral("发送日期")}, DocumentFilterPanel::DateLook::Document,
                          QStringLiteral("按发送日期查询"));
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInCells(2, 6, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    // The first of each pair must be a field of the list query. bh is read by the commands but
    // gets no column.
    const std::pair<const char*, const char*> cols[] = {{"tjrq", "提交日期"}, {"czyName", "操作人员"}, {"dxlxName", "短信类别"},
                                                        {"YewuCode", "业务单号"}, {"haoma", "接收号码"}, {"nr", "发送内容"},
                                                        {"fsrq", "发送日期"}};
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 110);

    connect(BtnAdd, &QAction::triggered, this, &TDuanxin::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TDuanxin::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TDuanxin::DeleteClick);
    connect(BtnDelAll, &QAction::triggered, this, &TDuanxin::DeleteAllClick);
    connect(BtnSend, &QAction::triggered, this, &TDuanxin::SendClick);
    connect(BtnSendAll, &QAction::triggered, this, &TDuanxin::SendAllClick);
    connect(BtnImport, &QAction::triggered, this, &TDuanxin::ImportClick);
    connect(BtnMarkSent, &QAction::triggered, this, [this] { MarkAllClick(true); });
    connect(BtnMarkUnsent, &QAction::triggered, this, [this] { MarkAllClick(false); });
    connect(ADOQuery1, &DataSet::afterScroll, this, &TDuanxin::updateButtons);
    // No query is open yet, so this call starts the form with the row commands disabled.
    updateButtons();
    resize(1100, 600);
}

void TDuanxin::formShow()
{
    TListFormBase::formShow();
    // The result of guarded is not tested, so the dates and buttons are set even if the staff list
    // can't be filled.
    guarded(this, QStringLiteral("FormShow"), [&] { FillStaffCombo(Edtczy.combo, StaffRole::Any, false, true); });
    queued.setToday(site::today());
    sent.setToday(site::today());
    updateButtons();
}

SmsFilter TDuanxin::filter() const
{
    SmsFilter f;
    f.sender = GetComboCode(Edtczy.combo);
    f.phone = EdtHaoma->text();
    f.text = EdtNr->text();
    // The position is the value: 0 is the blank entry, 1 未发送 and 2 已发送. Reordering the items of
    // CBState would change what the filter asks for.
    f.state = CBState->currentIndex();
    // The dates are copied whether or not the box is ticked; queuedOn, and sentOn below, carry the
    // tick itself.
    f.queuedOn = queued.check->isChecked();
    f.queuedFrom = queued.from->date();
    f.queuedTo = queued.to->date();
    f.sentOn = sent.check->isChecked();
    f.sentFrom = sent.from->date();
    f.sentTo = sent.to->date();
    // The blank entry placed before smsKindItems() shifts the positions by one: blank gives -1,
    // the first kind gives 0.
    f.kindItem = CBKind->currentIndex() - 1;
    return f;
}

ListQuery TDuanxin::listQuery() { return smsListQuery(filter()); }

void TDuanxin::afterRefresh() { updateButtons(); }

// Adding and importing need no listed row, so their commands are not switched here. The others
// need an open query with at least one row.
void TDuanxin::updateButtons()
{
    const bool open = ADOQuery1->isActive(), rows = open && !ADOQuery1->isEmpty();
    BtnEdit->setEnabled(rows);
    BtnDel->setEnabled(rows);
    BtnDelAll->setEnabled(rows);
    BtnSend->setEnabled(rows);
    BtnSendAll->setEnabled(rows);
    BtnMarkSent->setEnabled(rows);
    BtnMarkUnsent->setEnabled(rows);
}

// Collects the bh of the loaded rows. With message 5 unsent and message 6 sent, listed(true) gives
// {5} and listed(false) gives {5, 6}; a query that isn't open gives an empty list.
QVector<int> TDuanxin::listed(bool queuedOnly) const
{
    QVector<int> out;
    if (!ADOQuery1->isActive()) return out;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r)
        if (!queuedOnly || ADOQuery1->value(r, QStringLiteral("fsrq")).isNull())
            out << ADOQuery1->value(r, QStringLiteral("bh")).toInt();
    return out;
}

void TDuanxin::AddClick()
{
    if (!HasRight(Right::SmsRecordAddEdit)) {
        showHint(QStringLiteral("没有新增权限,不能操作！"));
        return;
    }
    EditSmsRecord(0, 0, this);
    // If the list has not been queried yet, adding a message doesn't start a query.
    if (ADOQuery1->isActive()) refresh();
}

void TDuanxin::EditClick()
{
    if (!HasRight(Right::SmsRecordAddEdit)) {
        showHint(QStringLiteral("没有修改权限,不能操作！"));
        return;
    }
    if (!ADOQuery1->isActive() || ADOQuery1->currentRow() < 0) return;
    if (!ADOQuery1->isNull(QStringLiteral("fsrq"))) {
        ShowMessage(smstext::AlreadySent, QStringLiteral("提示"));
        return;
    }
    EditSmsRecord(1, ADOQuery1->asInteger(QStringLiteral("bh")), this);
    // EditSmsRecord returns nothing, so the list is refreshed after a cancelled edit too.
    refresh();
}

void TDuanxin::rowDoubleClicked(int row)
{
    Q_UNUSED(row);
    EditClick();
}

void TDuanxin::DeleteClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->currentRow() < 0) return;
    if (!askQuestion(QStringLiteral("确定要删除发往“%1”的短信吗？").arg(ADOQuery1->asString(QStringLiteral("haoma"))))) return;
    const int bh = ADOQuery1->asInteger(QStringLiteral("bh"));
    // The result has two layers: n is empty when the call itself failed, and *n holds a refusal
    // when deleteSms declined. DeleteAllClick, MarkAllClick and send test the same two layers in
    // this order.
    const auto n = guarded(this, QStringLiteral("BtnDelClick"), [&] { return deleteSms(Workstation::program(), {bh}); });
    if (!n) return;
    if (!*n) {
        showStep(n->refusal());
        return;
    }
    refresh();
}

void TDuanxin::DeleteAllClick()
{
    // The numbers are gathered before the question, so the count the user confirms is the set that
    // is deleted, sent messages included.
    const QVector<int> all = listed(false);
    if (all.isEmpty()) return;
    if (!askQuestion(QStringLiteral("确定要删除列表中的全部%1条短信吗？").arg(all.size()))) return;
    const auto n = guarded(this, QStringLiteral("BtnDelAllClick"), [&] { return deleteSms(Workstation::program(), all); });
    if (!n) return;
    if (!*n) {
        showStep(n->refusal());
        return;
    }
    refresh();
    showHint(QStringLiteral("批量删除成功！共删除%1条。").arg(**n));
}

// Returns the count that markSms reports, or -1 when nothing was marked because the right was
// missing, the list was empty, the user declined or the call failed.
int TDuanxin::MarkAllClick(bool sentMark)
{
    if (!HasRight(Right::SmsRecordMarkAll)) {
        showHint(QStringLiteral("没有短信批处理权限！"));
        return -1;
    }
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return -1;
    // only the messages in the other state change: a sent message keeps its send time
    QVector<int> ids;
    // Comparing the two flags picks the opposite state: with sentMark true the rows without a send
    // date are taken, with false those that have one.
    for (int r = 0; r < ADOQuery1->recordCount(); ++r)
        if (ADOQuery1->value(r, QStringLiteral("fsrq")).isNull() == sentMark) ids << ADOQuery1->value(r, QStringLiteral("bh")).toInt();
    const QString title = sentMark ? QStringLiteral("全部处理为已发送") : QStringLiteral("全部处理为未发送");
    const QString question = sentMark
        ? QStringLiteral("列表中%1条未发送的短信将标为已发送，不再发送，确定吗？").arg(ids.size())
        : QStringLiteral("列表中%1条已发送的短信将重新排队发送，确定吗？").arg(ids.size());
    if (!askQuestion(question)) return -1;
    const auto n = guarded(this, QStringLiteral("MarkAllClick"), [&] {
        return markSms(Workstation::program(), ids, sentMark, caption());
    });
    if (!n) return -1;
    if (!*n) {
        showStep(n->refusal());
        return -1;
    }
    refresh();
    showHint(title + QStringLiteral(" 处理成功！（%1条）").arg(**n));
    return **n;
}

// True means that at least one message went out and none failed. A partly failed run returns
// false, although some messages were sent.
bool TDuanxin::send(const QVector<int>& bhs)
{
    if (bhs.isEmpty()) {
        showHint(smsgatetext::NothingQueued);
        return false;
    }
    const QString name = DM_data ? DM_data->sysIni().readString(QStringLiteral("SMS"), QStringLiteral("Provider")) : QString();
    // sendQueuedSms gets a plain pointer, so the provider is owned here until the call has
    // returned.
    const std::unique_ptr<SmsProvider> provider = smsProvider(name);
    const auto out = guarded(this, QStringLiteral("BtnSendClick"), [&] { return sendQueuedSms(Workstation::program(), provider.get(), bhs); });
    if (!out) return false;
    if (!*out) {
        showStep((*out).refusal());
        return false;
    }
    // Refreshed even when some messages failed, since others may have gone out in the same run.
    refresh();
    const SendOutcome& o = **out;
    QString text = QStringLiteral("发送成功%1条").arg(o.sent);
    // With 3 sent and 1 failed the hint says "发送成功3条，失败1条（仍在待发送队列中）：", followed by the problems,
    // one to a line.
    if (o.failed > 0) text += QStringLiteral("，失败%1条（仍在待发送队列中）：\n").arg(o.failed) + o.problems.join(QLatin1Char('\n'));
    showHint(text);
    return o.failed == 0 && o.sent > 0;
}

// A row that has been sent is turned away here with a hint; SendAllClick leaves such rows out
// through listed(true) instead.
bool TDuanxin::SendClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->currentRow() < 0) return false;
    if (!ADOQuery1->isNull(QStringLiteral("fsrq"))) {
        showHint(QStringLiteral("该短信已发送！"));
        return false;
    }
    return send({ADOQuery1->asInteger(QStringLiteral("bh"))});
}

bool TDuanxin::SendAllClick() { return send(listed(true)); }

void TDuanxin::ImportClick()
{
    if (!HasRight(Right::SmsRecordAddEdit)) {
        showHint(QStringLiteral("没有新增权限,不能操作！"));
        return;
    }
    ItemsImportSetup s;
    s.objectName = QStringLiteral("DuanxinImport");
    s.caption = QStringLiteral("短信导入");
    s.settingsSection = QStringLiteral("DuanxinInput");
    s.unit = QStringLiteral("条");
    // The closure below looks the cells up by these same two keys, so a key must be changed in
    // both places.
    s.fields = {{QStringLiteral("CMBHaoma"), QStringLiteral("手机号码"), true}, {QStringLiteral("CMBNr"), QStringLiteral("短信内容"), true}};
    s.import = [](const QVector<SheetItemRow>& rows) {
        QVector<SmsImportRow> in;
        for (const SheetItemRow& r : rows)
            in.append({r.sheetRow, r.values.value(QStringLiteral("CMBHaoma")), r.values.value(QStringLiteral("CMBNr"))});
        const Result<SmsImportOutcome> out = importSms(Workstation::program(), in);
        // A refusal of the whole import is handed back as 0 added with its message as the single
        // problem, in the same form as an import that ran.
        if (!out) return std::pair{0, QStringList{out.message()}};
        return std::pair{out->added, out->problems};
    };
    // The list is refreshed only when the dialog returns true; s is moved into the call and must
    // not be used afterwards.
    if (ShowRowsImport(std::move(s), this)) refresh();
}
