// Launchers by name: an earlier area opens a later area's dialog (the feedback form from
// the main window, the receipt form from a sales document) through this registry, which
// each area fills at start-up. While a launcher is missing, the caller goes on as if the
// parameter that asks for it were off. Only forms call launchers: the registry lives beside
// them, out of reach of the core libraries, whose steps name the forms to open afterwards
// instead (DocumentCore::followUp).
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

using Launcher = std::function<QVariant(const QVariantList& args)>;

void RegisterLauncher(const QString& name, Launcher launcher);
bool HasLauncher(const QString& name);
// Runs the launcher; an invalid QVariant when none is registered.
QVariant CallLauncher(const QString& name, const QVariantList& args = {});

struct FollowUp;
// Opens, one after the other, the forms a step asked for once it had committed
// (DocumentCore::followUp); one whose launcher is not registered is passed over, as if the
// parameter that asks for it were off.
void OpenFollowUps(const QVector<FollowUp>& followUps);

// The names under which the areas register the launchers that other areas call.
namespace launchername {
inline const QString SelectSalesDocument = QStringLiteral("SelectSalesDocument");
inline const QString SelectPurchaseDocument = QStringLiteral("SelectPurchaseDocument");
inline const QString ShowDocumentDetail = QStringLiteral("ShowDocumentDetail");
inline const QString ShowSalesReceipt = QStringLiteral("ShowSalesReceipt");
inline const QString ShowPurchasePayment = QStringLiteral("ShowPurchasePayment");
inline const QString ShowSmsSend = QStringLiteral("ShowSmsSend");
} // namespace launchername
