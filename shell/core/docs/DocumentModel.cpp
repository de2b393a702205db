#include "DocumentModel.h"

#include "LoginState.h"

DocumentModel::DocumentModel(QObject* parent) : QObject(parent) {}

DocumentModel::~DocumentModel() = default;

void DocumentModel::clearLines()
{
    if (DataSet* l = lineList()) l->clearRows();
}

bool DocumentModel::hasRight(int right) const { return right == 0 || HasRight(right); }

QString DocumentModel::doneText(DocStep step) const
{
    switch (step) {
    case DocStep::Save: return QStringLiteral("数据保存成功！");
    case DocStep::Approve: return QStringLiteral("审核成功!");
    case DocStep::Print:
    case DocStep::Delete: break;
    }
    return QString();
}

QString DocumentModel::failedText(DocStep step) const
{
    switch (step) {
    case DocStep::Save: return QStringLiteral("数据保存出错！");
    case DocStep::Print: return QStringLiteral("打印出错！");
    case DocStep::Approve: return QStringLiteral("审核出错！");
    case DocStep::Delete: return QStringLiteral("删除失败！");
    }
    return QString();
}

QString DocumentModel::noRightText(DocStep step) const
{
    switch (step) {
    case DocStep::Save: return QStringLiteral("你没有权限修改！");
    case DocStep::Print: return QStringLiteral("你没有权限打印！");
    case DocStep::Approve: return QStringLiteral("你没有权限审核！");
    case DocStep::Delete: return QStringLiteral("你没有权限删除！");
    }
    return QString();
}
