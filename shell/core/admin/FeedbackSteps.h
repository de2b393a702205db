// The step of "意见反馈": one comment with the sender's contact details into UserFeedback,
// and the workstation's mark that it has sent one ([Self_Set] FeedbackFlag of SYS.INI).
#pragma once

#include "core/Step.h"

#include <QString>

class IniFile;

namespace feedback {

struct Entry {
    QString ClientName;   // 公司名称
    QString Lianxiren;    // 联系人
    QString TelePhone;    // 联系电话
    QString QQ;           // QQ或微信
    QString Notes;        // 意见内容
};

// Refuses a blank company ("公司名称不能为空") or telephone ("联系电话不能为空"); otherwise
// appends the row with every field trimmed. Throws DbError.
StepResult SendFeedback(const Entry& entry);

// Marks this workstation as one that has sent feedback; false when SYS.INI could not be
// written.
bool MarkFeedbackSent(IniFile& ini);

} // namespace feedback
