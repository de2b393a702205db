#include "ComboFillers.h"

#include "Common.h"
#include "DataModule.h"
#include "LoginState.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

Connection& db() { return Connection::main(); }

// " and (scope or column is null)"; before a login there is no scope to keep to.
QString scoped(const QString& scope, const QString& column)
{
    const QString s = scope.trimmed().isEmpty() ? QStringLiteral("1 = 1") : scope;
    return QStringLiteral(" and (") + s + QStringLiteral(" or ") + column + QStringLiteral(" is null)");
}

// Fills the combo from rows (text, id) or (text) without announcing each change; nothing
// stays selected, as after the items were replaced.
class Refill {
public:
    explicit Refill(QComboBox* c) : combo_(c), block_(c) { combo_->clear(); }
    ~Refill() { combo_->setCurrentIndex(-1); }

private:
    QComboBox* combo_;
    QSignalBlocker block_;
};

void fillIds(QComboBox* combo, SqlResult& q, const QString& leadingItem)
{
    Refill r(combo);
    if (!leadingItem.isEmpty()) combo->addItem(leadingItem);
    while (q.next()) idcombo::addIdItem(combo, q.value(0).toString().trimmed(), q.value(1).toInt());
}

// The small fillers: a failure is logged and leaves the combo empty.
void fillQuietly(QComboBox* combo, const QString& sql, bool withIds, const char* routine)
{
    if (!combo) return;
    try {
        SqlResult q = db().run(sql);
        Refill r(combo);
        while (q.next()) {
            const QString text = q.value(0).toString().trimmed();
            if (withIds) idcombo::addIdItem(combo, text, q.value(1).toInt());
            else combo->addItem(text);
        }
    } catch (const DbError& e) {
        Refill r(combo);
        WriteErrorLog(e, QStringLiteral("uShare"), QString::fromLatin1(routine), QString());
    }
}

} // namespace

void FillComboByKind(QComboBox* combo, int kind, const QString& extraCondition, const QString& leadingItem,
                     const SqlParams& params)
{
    if (!combo || !DM_data) return;
    const TDM_data& d = *DM_data;
    QString sql;
    switch (kind) {
    case 0:
        sql = QStringLiteral("select ClientName, ClientID from ClientInfo where LeixingFlag = 1")
            + scoped(d.CustomerScope, QStringLiteral("ClientID")) + QStringLiteral(" order by ClientName");
        break;
    case 1:
        sql = QStringLiteral("select ClientName, ClientID from ClientInfo where 1 = 1 ") + extraCondition
            + scoped(d.AnyClientScope, QStringLiteral("ClientID")) + QStringLiteral(" order by ClientName");
        break;
    case 2:
        sql = QStringLiteral("select DepartName, DepartID from Department where 1 = 1 ") + extraCondition
            + scoped(d.DepartScope, QStringLiteral("DepartID")) + QStringLiteral(" order by DepartID");
        break;
    case 3:
        sql = QStringLiteral("select TypeName, StoreID from YansecimaKf where 1 = 1 ") + extraCondition
            + scoped(d.StoreScope, QStringLiteral("StoreID")) + QStringLiteral(" order by TypeName");
        break;
    case 10:
        sql = QStringLiteral("select ClientName, ClientID from ClientInfo where LeixingFlag in (0,1)")
            + scoped(d.ClientScope, QStringLiteral("ClientID")) + QStringLiteral(" order by ClientName");
        break;
    default: {
        Refill r(combo);   // there are no other kinds
        return;
    }
    }
    SqlResult q = db().run(sql, kind == 0 || kind == 10 ? SqlParams{} : params);
    fillIds(combo, q, leadingItem);
}

void FillStaffCombo(QComboBox* combo, int roleKind, int includeStopped, int blankFirst, const QString& extraCondition,
                    const SqlParams& params)
{
    if (!combo || !DM_data) return;
    QString sql = QStringLiteral("select C_code, C_name from DepartPeson where 1 = 1")
        + scoped(DM_data->DepartScope, QStringLiteral("DepartID"));
    if (includeStopped == 0) sql += QStringLiteral(" and I_signed = 1");
    // with parameter 3 set, persons are offered whatever their roles
    if (GetSysbaseValue(3) == 0 && roleKind >= 0 && roleKind <= 6)
        sql += QStringLiteral(" and UserClass & %1 = %1").arg(1 << roleKind);
    if (!extraCondition.trimmed().isEmpty()) sql += extraCondition;
    sql += QStringLiteral(" order by DepartID, C_name, C_code");
    SqlResult q = db().run(sql, params);
    Refill r(combo);
    if (blankFirst == 1) combo->addItem(QString());
    while (q.next()) idcombo::addCodeItem(combo, q.value(1).toString().trimmed(), q.value(0).toString().trimmed());
}

void FillComboFromDictionary(QComboBox* combo, int itemId, int plainMode, const QString& leadingItem)
{
    if (!combo) return;
    SqlResult q;
    try {
        q = db().run(QStringLiteral("SELECT SBValues, ValueOrder FROM SBItemValue WHERE ItemID = :id ORDER BY ValueOrder"),
                     {{QStringLiteral(":id"), itemId}});
    } catch (const DbError& e) {
        Refill r(combo);
        WriteErrorLog(e, QStringLiteral("uShare"), QStringLiteral("FillComboFromDictionary"),
                      QStringLiteral("ItemID=") + QString::number(itemId));
        return;
    }
    Refill r(combo);
    if (plainMode == 0) {
        bool first = true;
        while (q.next()) {
            if (first && !leadingItem.isEmpty()) combo->addItem(leadingItem);
            first = false;
            idcombo::addIdItem(combo, q.value(0).toString().trimmed(), q.value(1).toInt());
        }
    } else {
        combo->addItem(leadingItem);   // the leading item, or an empty one
        while (q.next()) combo->addItem(q.value(0).toString().trimmed());
    }
}

void FillCarPlateCombo(QComboBox* combo)
{
    fillQuietly(combo, QStringLiteral("SELECT CarCPH FROM CarListInfo WHERE CarFlag & 1 = 0 order by CarCPH"), false,
                "FillCarPlateCombo");
}

void FillMemberTypeCombo(QComboBox* combo)
{
    fillQuietly(combo, QStringLiteral("SELECT TypeName, CustomType FROM CustomInfo_Type WHERE TypeFlag = 0 order by CustomType"),
                true, "FillMemberTypeCombo");
}

void FillGiftCombo(QComboBox* combo)
{
    fillQuietly(combo, QStringLiteral("SELECT TypeName FROM CustomInfo_Type WHERE TypeFlag = 1 order by CustomType"), false,
                "FillGiftCombo");
}

void SelectComboByCode(QComboBox* combo, const QString& code)
{
    if (!combo) return;
    combo->setCurrentIndex(code.isEmpty() ? -1 : idcombo::indexOfCode(combo, code));
}

bool CheckStaffCombo(QComboBox* combo)
{
    if (!combo) return false;
    const QString text = combo->currentText();
    int idx = combo->findText(text, Qt::MatchExactly);
    if (idx < 0 && !text.trimmed().isEmpty()) {
        // not a name of the list: perhaps a staff code
        QString name;
        try {
            name = GetOperatorName(text.trimmed());
        } catch (const DbError& e) {
            WriteErrorLog(e, QStringLiteral("uShare"), QStringLiteral("CheckStaffCombo"), text.trimmed());
        }
        idx = name.isEmpty() ? -1 : combo->findText(name, Qt::MatchExactly);
        if (idx < 0) {
            ShowMessage(QStringLiteral("此人员不存在!"), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, combo);
            combo->setCurrentIndex(-1);
            if (combo->isEditable()) combo->setEditText(QString());
            combo->setFocus();
            return false;
        }
        combo->setCurrentIndex(idx);
        idcombo::setChosenCode(combo, idcombo::itemCode(combo, idx));
        return true;
    }
    if (idx >= 0) {
        combo->setCurrentIndex(idx);
        if (!text.trimmed().isEmpty()) idcombo::setChosenCode(combo, idcombo::itemCode(combo, idx));
    }
    return true;
}

namespace {
// Runs the check after the focus has settled elsewhere, so the message box of a refusal
// does not open inside the focus change.
class StaffComboCheck : public QObject {
public:
    explicit StaffComboCheck(QComboBox* combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !pending_) {
                pending_ = true;
                QPointer<QComboBox> c(combo_);
                QTimer::singleShot(0, this, [this, c] {
                    pending_ = false;
                    if (c && !c->hasFocus()) CheckStaffCombo(c);
                });
            }
        }
        return false;
    }

private:
    QComboBox* combo_;
    bool pending_ = false;
};
} // namespace

void InstallStaffComboCheck(QComboBox* combo)
{
    if (!combo) return;
    auto* check = new StaffComboCheck(combo);
    combo->installEventFilter(check);
    if (combo->lineEdit()) combo->lineEdit()->installEventFilter(check);
}

int GetComboObjectId(const QComboBox* combo) { return idcombo::selectedId(combo); }

QString GetComboCode(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0 || combo->currentText().trimmed().isEmpty()) return QString();
    if (combo->isEditable() && combo->currentText() != combo->itemText(combo->currentIndex())) return QString();
    return idcombo::itemCode(combo, combo->currentIndex());
}

int IndexOfComboObject(const QComboBox* combo, int id) { return idcombo::indexOfId(combo, id); }
