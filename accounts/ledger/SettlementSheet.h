// The settlement sheet (应收账款单, 应付账款单): one header row of texts, the company's name and
// telephone first, printed from the side's template on a printer the operator chooses
// first. Nothing is written, so nothing is held while the print dialog is open.
#pragma once

#include <QString>

class BaseForm;

struct SettlementSheet {
    QString DanjutypeName, SKtypeName, SFcode, SKMoneys, InOutDate, SellMan, ClientName, ZDName;
};

// The print dialog, then the sheet on the chosen printer; a failure while preparing it
// shows "打印出现错误，请检查原因！". True when it was put out.
bool PrintSettlementSheet(BaseForm* form, const QString& templateName, const SettlementSheet& sheet);
