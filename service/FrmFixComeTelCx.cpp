/*
 * Lists incoming calls under filters, first moving whatever the telephone device has collected
 * into the call table. The constructor lays out the filter boxes and columns, and formShow fills
 * the staff box and sets today's dates. When the list asks for its query, listQuery records the
 * device's calls, turns the boxes into a CallFilter through filter() and returns the query built
 * from it.
 */
#include "FrmFixComeTelCx.h"
#include "core/SiteClock.h"

#include "DataModule.h"
#include "Guarded.h"
#include "ini/IniFile.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace service;

TFrmFixComeTelCx::TFrmFixComeTelCx(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFixComeTelCx"));
    setCaption(QStringLiteral("来电查询"));
    setGridKey(QStringLiteral("DBGrid1_FixComeTelCX2"));
    setExportTitle(QStringLiteral("来电查询表"));
    setCountSuffix(QString());

    DocumentFilterPanel p(this);
    dates = p.addDateRange(0, 0, 4, false, {QStringLiteral("来电日期")}, DocumentFilterPanel::DateLook::Document,
                           QStringLiteral("来电日期"));
    dates.check->setChecked(true);
    FixCode = p.addText(0, 4, QStringLiteral("业务单号"), QStringLiteral("FixCode"));
    TelCode = p.addText(1, 0, QStringLiteral("电话号码"), QStringLiteral("TelCode"));
    ZdMan = p.addPickedCombo(1, 2, QStringLiteral("接听人员"), QStringLiteral("ZdMan"));
    DocumentFilterPanel::pickStaff(ZdMan, -1);
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInCells(1, 4, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    const std::pair<const char*, const char*> cols[] = {{"FixCode", "业务单号"}, {"ZdManName", "接听人员"}, {"TelDate", "来电日期"},
                                                        {"TelCode", "来电号码"}, {"UserName", "用户姓名"}};
    // Field names are plain ASCII, while the titles are Chinese and have to be decoded as UTF-8.
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 120);
    StatusDevice = addStatusPane(QStringLiteral("StatusDevice"));
    resize(900, 560);
}

void TFrmFixComeTelCx::formShow()
{
    TListFormBase::formShow();
    guarded(this, QStringLiteral("FormShow"), [&] { FillStaffCombo(ZdMan.combo, StaffRole::Any, false, true); });
    dates.setToday(site::today());
    // Without DM_data there is no SYS.INI to read, so the lookup runs with an empty name instead
    // of going through a null pointer.
    if (!callDevice(DM_data ? DM_data->sysIni().readString(QStringLiteral("ModemSet"), QStringLiteral("Device")) : QString()))
        StatusDevice->setText(NoCallDeviceText);
}

CallFilter TFrmFixComeTelCx::filter() const
{
    CallFilter f;
    // The dates are copied even when the box is unticked; dateOn carries the tick along with them.
    f.dateOn = dates.check->isChecked();
    f.from = dates.from->date();
    f.to = dates.to->date();
    f.docNumber = FixCode->text();
    f.phone = TelCode->text();
    f.person = GetComboCode(ZdMan.combo);
    return f;
}

ListQuery TFrmFixComeTelCx::listQuery()
{
    // what the device took since the last query goes in first
    if (DM_data) {
        if (auto device = callDevice(DM_data->sysIni().readString(QStringLiteral("ModemSet"), QStringLiteral("Device")))) {
            const QVector<IncomingCall> calls = device->takeCalls();
            // Recording has its own guard, so a database error here does not stop the list query
            // from being returned.
            guarded(this, QStringLiteral("TakeCalls"), [&] { recordCalls(Connection::main(), calls); });
        }
    }
    return callListQuery(filter());
}
