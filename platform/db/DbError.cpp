#include "DbError.h"

DbError::DbError(Kind kind, QString message, QString sqlState, QString sql)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(std::move(message)),
      sqlState_(std::move(sqlState)), sql_(std::move(sql))
{
}

QString DbError::userText() const
{
    switch (kind_) {
    case ConnectionLost:
        // The server ends a transaction left idle too long (a question left unanswered, a
        // frozen workstation) and closes the session: nothing is wrong with the network, and
        // what the operator was doing is gone.
        if (sqlState_ == QLatin1String("25P03"))
            return QStringLiteral("操作等待时间过长，数据库服务器已中止本次操作，数据没有保存，请重新操作。");
        // inside a step: its transaction went with the connection, so doing it again stores it once
        if (nothingSaved_) return QStringLiteral("与数据库服务器的连接已中断，本次操作没有保存，请检查网络后重试。");
        return QStringLiteral("与数据库服务器的连接已中断，请检查网络后重试。");
    case CommitUnknown:
        // done again blindly, a step the server did commit would be stored twice
        return QStringLiteral("提交数据时与数据库服务器的连接中断，无法确认本次操作是否已经保存。"
                              "请检查网络，查看数据是否已经保存后再决定是否重新操作。");
    case CommittedUnanswered:
        // stored: done again it would be stored twice
        return QStringLiteral("提交数据时与数据库服务器的连接中断。本次操作已经保存，请刷新后查看结果，不要重复操作。");
    case NotConnected:
        return QStringLiteral("无法连接数据库服务器，请检查网络情况。");
    case LockTimeout:
        return QStringLiteral("数据正被其他终端使用，请稍后再试。");
    case Timeout:
        return QStringLiteral("数据库服务器长时间没有响应，本次操作已取消，请稍后再试。");
    case RowGone:
        return rowGoneText();
    case BadValue:
        return QStringLiteral("要保存的内容中有数据库无法保存的字符或数值，本次操作没有保存，请修改后重试。");
    default:
        return message_;
    }
}

QString DbError::rowGoneText() { return QStringLiteral("该记录已被其他工作站删除，本次没有保存！"); }

QString DbError::className() const
{
    switch (kind_) {
    case ConnectionLost: return QStringLiteral("EDatabaseConnectionLost");
    case NotConnected: return QStringLiteral("EDatabaseNotConnected");
    case CommitFailed: return QStringLiteral("EDatabaseCommitFailed");
    case CommitUnknown: return QStringLiteral("EDatabaseCommitUnknown");
    case CommittedUnanswered: return QStringLiteral("EDatabaseCommittedUnanswered");
    case LockTimeout: return QStringLiteral("EDatabaseLockTimeout");
    case Timeout: return QStringLiteral("EDatabaseTimeout");
    case RowGone: return QStringLiteral("EDatabaseRowGone");
    default: return QStringLiteral("EDatabaseError");
    }
}
