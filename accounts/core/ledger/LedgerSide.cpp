/*
 * Picks, for a given side of the partner ledger, the wording, type list, SQL condition and partner
 * kind that apply and the sign of its balance, so that a query can take the side as a parameter.
 */
#include "LedgerSide.h"

namespace accounts {

const LedgerSideTexts& sideTexts(LedgerSide side)
{
    // Filled by position: the values must keep the member order of LedgerSideTexts, as two swapped
    // strings would still compile.
    static const LedgerSideTexts receivable{
        QStringLiteral("应收账款"),          QStringLiteral("销售收款"),
        QStringLiteral("预收款"),            QStringLiteral("请选择收款方式！"),
        QStringLiteral("请输入正确的收款金额！"), QStringLiteral("请选择客户名称！"),
        QStringLiteral("请选择要收款的单据！"), QStringLiteral("应收账款单号："),
        QStringLiteral("单据%1的本次收款超出未收金额！"), QStringLiteral("单据%1的本次收款金额不正确！"),
        QStringLiteral("单据%1已不在应收账款中！"), QStringLiteral("应收账款单"),
        26,                                  QStringLiteral("1, 4, 6"),
        QStringLiteral("k.LeixingFlag <> 0"), PartnerKind::NotSupplier};
    static const LedgerSideTexts payable{
        QStringLiteral("应付账款"),          QStringLiteral("采购付款"),
        QStringLiteral("预付款"),            QStringLiteral("请选择付款方式！"),
        QStringLiteral("请输入正确的付款金额！"), QStringLiteral("请选择供应商！"),
        QStringLiteral("请选择要付款的单据！"), QStringLiteral("应付账款单号："),
        QStringLiteral("单据%1的本次付款超出未付金额！"), QStringLiteral("单据%1的本次付款金额不正确！"),
        QStringLiteral("单据%1已不在应付账款中！"), QStringLiteral("应付账款单"),
        27,                                  QStringLiteral("0, 4, 6"),
        QStringLiteral("k.LeixingFlag = 0"), PartnerKind::Supplier};
    return side == LedgerSide::Receivable ? receivable : payable;
}

QString balanceExpression(LedgerSide side, const QString& a)
{
    // A missing amount counts as 0, since one NULL would turn the whole difference into NULL.
    const QString sk = QStringLiteral("coalesce(%1.SkMoney, 0)").arg(a), yw = QStringLiteral("coalesce(%1.YwMoney, 0)").arg(a);
    // With SkMoney 100 and YwMoney 30 the receivable side reads 70, the payable side -70. The
    // difference carries no parentheses, so wrap it before negating or multiplying.
    return side == LedgerSide::Receivable ? sk + QStringLiteral(" - ") + yw : yw + QStringLiteral(" - ") + sk;
}

} // namespace accounts
