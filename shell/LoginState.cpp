/*
 * Checks an operator's login and loads what the session then works with into the shared DM_data:
 * parameters, rights, department and the SQL scope conditions. TakeOperator settles the account
 * first; BeginLogin then reads its password hashes, PasswordCheck::matches tests them and
 * FinishLogin loads the session, while Login runs these last three in one call. The scope builders
 * turn the operator's granted nodes into conditions ready for a WHERE clause. HasRight and
 * GetSysbaseValue answer from the loaded data, so before a login they have little to go by.
 */
#include "LoginState.h"

#include "Common.h"
#include "DataModule.h"
#include "db/DataSet.h"
#include "sys/Secrets.h"
#include "sys/SysInfo.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

Connection& db() { return Connection::main(); }

// The ids of one kind of scope rows of the operator, in the order they were granted.
QList<int> scopeIds(int typeflag)
{
    QList<int> ids;
    QSqlQuery q = db().run(QStringLiteral("SELECT DepartID FROM DataGuanxia WHERE lower(C_code) = lower(:c) "
                                          "AND Typeflag = :t ORDER BY RecNum"),
                           {{QStringLiteral(":c"), DM_data->OperatorID}, {QStringLiteral(":t"), typeflag}});
    while (q.next()) ids << q.value(0).toInt();
    return ids;
}

QString joinIds(const QList<int>& ids)
{
    QStringList parts;
    for (int id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// "Paths like '%,3,%' or Paths like '%,7,%'": the subtrees under the granted nodes.
QString subtreeTest(const QString& column, const QList<int>& ids)
{
    QStringList parts;
    // The commas around the id keep node 3 from matching a path that holds 13 or 30. The tests are
    // joined with "or", so the caller has to put them in brackets of their own.
    for (int id : ids) parts << QStringLiteral("%1 like '%,%2,%'").arg(column).arg(id);
    return parts.join(QLatin1String(" or "));
}

// Exact, case included, unlike IsAdminAccount. An operator "ADMIN" therefore gets the
// administrator's rights in LoadState, but the scopes are still read from the granted rows.
bool exactAdmin() { return DM_data->OperatorID == QLatin1String("admin"); }

} // namespace

bool IsAdminAccount(const QString& code) { return code.trimmed().toUpper() == QLatin1String("ADMIN"); }

bool HasRight(int RightID)
{
    // Right 0 stands for "no right needed" and is granted even before a login.
    if (RightID == 0) return true;
    return DM_data && DM_data->RightSet.contains(RightID);
}

int GetSysbaseValue(int SysID)
{
    // Parameters 0 to 100 come from the copy taken at login, so a later change in Sysbase is not
    // seen here. Other numbers are read from the database at each call. A missing parameter counts
    // as 0.
    if (SysID >= 0 && SysID <= 100) return DM_data ? DM_data->SysParams[size_t(SysID)] : 0;
    const QVariant v = db().scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = :id"),
                                   {{QStringLiteral(":id"), SysID}});
    return v.isValid() ? v.toInt() : 0;
}

QString GetOperatorName(const QString& Code)
{
    if (Code == QLatin1String("admin") || Code == QLatin1String("ADMIN")) return QStringLiteral("管理员");
    const QVariant v = db().scalar(QStringLiteral("SELECT C_name FROM DepartPeson WHERE lower(C_code) = lower(:c) LIMIT 1"),
                                   {{QStringLiteral(":c"), Code}});
    return v.isValid() ? v.toString().trimmed() : QString();
}

QString GetLocalComputerName() { return sys::computerName(); }

// Tells whether this workstation admits the operator, and shows the reason when it does not.
// Parameter 2 switches the test on and is read from SysParams, so those must be loaded first. A
// workstation without a row is refused; a row with a blank UserList admits any operator; otherwise
// the whole trimmed text must equal the code, case included.
bool CheckTerminalLogin(const QString& OperatorCode)
{
    if (GetSysbaseValue(2) == 0) return true;
    QSqlQuery q = db().run(QStringLiteral("SELECT UserList FROM UserSysOk WHERE Zhongduan = :z"),
                           {{QStringLiteral(":z"), GetLocalComputerName()}});
    if (!q.next()) {
        ShowInfoBox(QStringLiteral("此电脑未开通使用权限，请联系管理员!"));
        return false;
    }
    const QString list = q.value(0).toString().trimmed();
    if (list.isEmpty()) return true;
    if (list != OperatorCode) {
        ShowInfoBox(QStringLiteral("本操作员无权限在此电脑上登录，请联系管理员!"));
        return false;
    }
    return true;
}

QString ScrambleText(const QString& Text) { return secrets::scramble(Text); }
QString UnscrambleText(const QString& Text) { return secrets::unscramble(Text); }

QString ScrambleSetting(const QString& Text, bool Decode)
{
    // A blank setting stays empty in both directions and never reaches the scrambler.
    if (Text.trimmed().isEmpty()) return QString();
    return Decode ? UnscrambleText(Text) : ScrambleText(Text);
}

QString HexToBytes(const QString& Text)
{
    QByteArray out;
    // Works pair by pair: an odd last digit is dropped, and a pair that is not hexadecimal beeps
    // and is skipped. "4G41" gives a beep for "4G" and then "A" for 41. Each byte becomes one
    // Latin-1 character.
    for (int i = 0; i + 1 < Text.size(); i += 2) {
        bool ok = false;
        const int b = Text.mid(i, 2).toInt(&ok, 16);
        if (!ok) {
            QApplication::beep();
            continue;
        }
        out.append(char(b));
    }
    return QString::fromLatin1(out);
}

// The reverse of HexToBytes, "A" giving "41". Characters outside Latin-1 do not survive the round
// trip.
QString BytesToHex(const QString& Text) { return QString::fromLatin1(Text.toLatin1().toHex().toUpper()); }

// The condition for the departments the operator may see. No granted rows means no restriction,
// not an empty view: the result is then "DepartID <> 0", as for the administrator. With 3 and 7
// granted it is "DepartID IN (3,7)".
QString BuildDepartScope()
{
    if (exactAdmin()) return QStringLiteral("DepartID <> 0");
    const QList<int> ids = scopeIds(0);
    return ids.isEmpty() ? QStringLiteral("DepartID <> 0") : QStringLiteral("DepartID IN (") + joinIds(ids) + QLatin1Char(')');
}

QString BuildStoreScope()
{
    if (exactAdmin()) return QStringLiteral("StoreID <> 0");
    const QList<int> ids = scopeIds(1);
    return ids.isEmpty() ? QStringLiteral("StoreID <> 0") : QStringLiteral("StoreID IN (") + joinIds(ids) + QLatin1Char(')');
}

QString BuildGoodsFolderScope()
{
    if (exactAdmin()) return QStringLiteral("MuluID <> 0");
    const QList<int> ids = scopeIds(3);
    if (ids.isEmpty()) return QStringLiteral("MuluID <> 0");
    // A granted folder brings in its whole subtree, since the test runs on the folder paths and
    // not on the ids themselves.
    return QStringLiteral("MuluID in (select XX.MuluID from GoodsMulu XX where ") + subtreeTest(QStringLiteral("XX.Paths"), ids)
        + QLatin1Char(')');
}

// Builds the client condition in two parts: Kind picks the head by LeixingFlag, the tail limits
// the client types to the granted subtrees. Kind 1 with node 3 gives "ClientID IN (select ClientID
// from ClientInfo where LeixingFlag = 1 and TypeID in (select TypeID from TYClient XX where
// XX.Paths like '%,3,%'))". Without granted nodes Kind has no effect.
QString BuildClientScope(int Kind)
{
    if (exactAdmin()) return QStringLiteral("ClientID <> 0");
    const QList<int> ids = scopeIds(2);
    if (ids.isEmpty()) return QStringLiteral("ClientID <> 0");
    QString head;
    // Each head leaves its bracket open; the "))" at the end closes the type selection and then
    // this one. A new case must do the same.
    switch (Kind) {
    case 0: head = QStringLiteral("ClientID IN (select ClientID from ClientInfo where LeixingFlag = 0 "); break;
    case 1: head = QStringLiteral("ClientID IN (select ClientID from ClientInfo where LeixingFlag = 1"); break;
    case 100: head = QStringLiteral("ClientID IN (select ClientID from ClientInfo where LeixingFlag <> 0"); break;
    case 200: head = QStringLiteral("ClientID IN (select ClientID from ClientInfo where 1 = 1 "); break;
    // LoadState's -1 lands here and takes in both flags, 0 and 1.
    default: head = QStringLiteral("ClientID IN (select ClientID from ClientInfo where LeixingFlag in (0, 1)"); break;
    }
    return head + QStringLiteral(" and TypeID in (select TypeID from TYClient XX where ")
        + subtreeTest(QStringLiteral("XX.Paths"), ids) + QStringLiteral("))");
}

// ---- the login

bool LoginProcess::CheckVersion()
{
    QString version;
    try {
        // Without a row in SysSetInfo the version is an empty text, which goes through the same
        // comparison as a real one.
        version = db().scalar(QStringLiteral("SELECT SoftVision FROM SysSetInfo LIMIT 1")).toString().trimmed();
    } catch (const DbError& e) {
        WriteErrorLog(e, QStringLiteral("Unt_login"), QStringLiteral("FormShow"), QStringLiteral("读取数据库版本错误！"));
        return false;
    }
    if (version != DM_data->ProgramVersion) {
        ShowMessage(QStringLiteral("程序和数据库不匹配，请联系管理员更换程序！"), QStringLiteral("提示"), MsgIcon::Information);
        return false;
    }
    return true;
}

QStringList LoginProcess::LoadOperators(QStringList* codes)
{
    // Loading the list starts the count of wrong passwords afresh. A DbError from the query is
    // left to the caller.
    failures_ = 0;
    QStringList entries;
    QSqlQuery q = db().run(QStringLiteral("SELECT C_userid, C_username FROM z_sys_user ORDER BY C_userid"));
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        entries << code + QLatin1Char('|') + q.value(1).toString().trimmed();
        if (codes) *codes << code;
    }
    return entries;
}

void LoginProcess::TakeOperator(const QString& comboText, const QStringList& entries, bool force)
{
    const QString text = comboText.trimmed();
    if (text.isEmpty()) return;
    // Text that is not in the list is ignored unless force is set, and the operator taken earlier
    // stays in place. BeginLogin looks up userId_, not the text of the box, so this has to run
    // before it.
    if (!force && !entries.contains(comboText) && !entries.contains(text)) return;
    const int bar = text.indexOf(QLatin1Char('|'));
    // "007|abc" gives the id "007" and the name "abc", cut to ten characters. Text without a bar
    // is taken as the id alone, with an empty name.
    userId_ = (bar < 0 ? text : text.left(bar)).trimmed();
    userName_ = bar < 0 ? QString() : text.mid(bar + 1).trimmed().left(10).trimmed();
}

// Works on the fields that BeginLogin filled and needs neither the database nor a window, so it
// can run on another thread between BeginLogin and FinishLogin.
bool PasswordCheck::matches() const
{
    if (storedHashes.isEmpty()) return false;   // no account: the master password opens nothing
    if (!masterHash.isEmpty() && secrets::verifyPassword(password, masterHash)) return true;
    for (const QString& h : storedHashes)
        if (secrets::verifyPassword(password, h)) return true;
    return false;
}

LoginProcess::Result LoginProcess::Login(const QString& comboText, const QString& password)
{
    PasswordCheck check;
    if (const std::optional<Result> early = BeginLogin(comboText, password, &check)) return *early;
    return FinishLogin(comboText, check.matches());
}

// Does the part of the login before the password test. An empty optional means that check is
// filled and the test can go ahead; a Result means that the login has ended here and the operator
// has been told why.
std::optional<LoginProcess::Result> LoginProcess::BeginLogin(const QString& comboText, const QString& password,
                                                             PasswordCheck* check)
{
    if (comboText.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("用户名不能为空！"), QStringLiteral("提示"), MsgIcon::Information);
        return Result::EmptyUser;
    }
    const QString pw = password.trimmed();
    if (pw.isEmpty()) {
        ShowMessage(QStringLiteral("密码不能为空！"), QStringLiteral("提示"), MsgIcon::Information);
        return Result::EmptyPassword;
    }
    *check = PasswordCheck{};
    check->password = pw;
    try {
        // the administrator's master password, a hash kept in SYS.INI; none by default
        if (IsAdminAccount(userId_))
            check->masterHash = DM_data->sysIni().readString(QStringLiteral("Security"), QStringLiteral("MasterPasswordHash"));
        DataSet rows(db());
        rows.open(QStringLiteral("SELECT pwd FROM z_sys_user WHERE lower(C_userid) = lower(:code)"),
                  {{QStringLiteral(":code"), userId_}});
        // Several rows can come back, because the query ignores case and codes may differ in case
        // alone; matches accepts any of their hashes.
        for (int r = 0; r < rows.recordCount(); ++r) check->storedHashes << rows.value(r, QStringLiteral("pwd")).toString();
    } catch (const DbError&) {
        ShowMessage(QStringLiteral("系统出现异常，请联系管理员！"), QStringLiteral("错误"), MsgIcon::Error);
        return Result::DatabaseFailure;
    }
    return std::nullopt;
}

LoginProcess::Result LoginProcess::FinishLogin(const QString& comboText, bool passwordMatches)
{
    if (!passwordMatches) {
        ShowMessage(QStringLiteral("用户名或密码错误，请重新输入！"), QStringLiteral("错误"), MsgIcon::Error);
        // Two wrong passwords return WrongPassword, the third TooManyFailures. The count lives in
        // the object and runs on across calls until LoadOperators resets it.
        if (++failures_ >= 3) {
            ShowMessage(QStringLiteral("你输入的密码错误次数已达三次，请退出！"), QStringLiteral("提示"), MsgIcon::Information);
            return Result::TooManyFailures;
        }
        return Result::WrongPassword;
    }

    TDM_data& dm = *DM_data;
    try {
        // Set before anything is loaded, because the scope builders read OperatorID from DM_data.
        dm.OperatorID = userId_.trimmed();
        dm.OperatorName = userName_.trimmed();

        QSqlQuery p = db().run(QStringLiteral("SELECT SysID, ValueInt FROM Sysbase ORDER BY SysID"));
        while (p.next()) {
            const int id = p.value(0).toInt();
            // SysParams is indexed directly by the id, so rows outside 0 to 100 must be passed
            // over.
            if (id >= 0 && id <= 100) dm.SysParams[size_t(id)] = p.value(1).toInt();
        }
        dm.MoneyDecimals = dm.SysParams[46];
        // Three decimals give the format "%0.3f" and the mask "#0.000".
        dm.MoneyFormat = QStringLiteral("%0.") + QString::number(dm.MoneyDecimals) + QLatin1Char('f');
        switch (dm.MoneyDecimals) {
        case 4: dm.MoneyMask = QStringLiteral("#0.0000"); break;
        case 3: dm.MoneyMask = QStringLiteral("#0.000"); break;
        case 2: dm.MoneyMask = QStringLiteral("#0.00"); break;
        case 1: dm.MoneyMask = QStringLiteral("#0.0"); break;
        default: dm.MoneyMask = QStringLiteral("#0.00"); break;
        }
        dm.LoginOK = true;

        // Comes after the parameters, which decide whether the test applies, and before LoadState,
        // so a refused workstation loads no rights.
        if (!CheckTerminalLogin(userId_)) {
            dm.LoginOK = false;
            return Result::TerminalRefused;
        }
        LoadState();
    } catch (const DbError& e) {
        WriteErrorLog(e, QStringLiteral("Unt_login"), QStringLiteral("Image2Click"), QStringLiteral("登录时读取系统数据错误！"));
        dm.LoginOK = false;
        return Result::LoadFailed;
    }
    // Reached after a complete login, so a failed attempt does not change the remembered name.
    dm.sysIni().writeString(QStringLiteral("Self_Set"), QStringLiteral("Logname"), comboText.trimmed());
    return Result::Ok;
}

void LoginProcess::LoadState()
{
    TDM_data& dm = *DM_data;
    const bool admin = IsAdminAccount(userId_);
    // The administrator holds the rights listed in PowerQX, apart from 104060: that one narrows
    // the view to the operator's own records instead of granting something.
    QSqlQuery r = admin ? db().run(QStringLiteral("SELECT PowerID FROM PowerQX WHERE PowerID <> 104060 ORDER BY PowerID"))
                        : db().run(QStringLiteral("SELECT PowerID FROM UserPower WHERE lower(UserID) = lower(:c) ORDER BY PowerID"),
                                   {{QStringLiteral(":c"), userId_.trimmed()}});
    QStringList rights;
    QSet<int> set;
    while (r.next()) {
        rights << QLatin1Char(',') + QString::number(r.value(0).toInt()) + QLatin1Char(',');
        set.insert(r.value(0).toInt());
    }
    if (!rights.isEmpty()) {
        dm.RightList = rights;
        dm.RightSet = set;
    }

    QSqlQuery d = db().run(QStringLiteral("SELECT a.DepartID, x.DepartName, x.DepartFlag, a.UserClass FROM DepartPeson a "
                                          "LEFT JOIN Department x ON x.DepartID = a.DepartID "
                                          "WHERE lower(a.C_code) = lower(:c) LIMIT 1"),
                           {{QStringLiteral(":c"), userId_.trimmed()}});
    if (d.next()) {
        // -1 marks "no department". The left join still returns the person when the department row
        // is missing, so DepartID can be set while the flag is -1.
        dm.OperatorDepartID = d.value(0).isNull() ? -1 : d.value(0).toInt();
        dm.OperatorDepartName = d.value(1).toString().trimmed();
        dm.OperatorDepartFlag = d.value(2).isNull() ? -1 : d.value(2).toInt();
        dm.OperatorUserClass = d.value(3).toInt();
    } else {
        dm.OperatorDepartID = -1;
        dm.OperatorDepartName.clear();
        dm.OperatorDepartFlag = -1;
        dm.OperatorUserClass = 0;
    }

    // HasRight looks in RightSet, so these switches can be set only after the rights above are in
    // place.
    dm.CanExport = HasRight(104020);
    dm.CanViewCost = HasRight(104030);
    dm.CanModifyBase = HasRight(104040);
    dm.CanDeleteBase = HasRight(104050);
    dm.OwnRecordsOnly = HasRight(104060);
    dm.ShowReminders = HasRight(920000);
    static const int tishi[20] = {920101, 920102, 920201, 920202, 920203, 920204, 920205, 920208, 920401, 920403,
                                  920301, 920302, 920502, 920505, 920501, 920601, 920602, 920701, 920503, 920504};
    // The slots of ShowTishi used here start at 1: 920101 goes to slot 1 and 920301, the eleventh
    // entry, to slot 11. The order of the table is therefore part of its meaning.
    for (int i = 0; i < 20; ++i) dm.ShowTishi[size_t(i + 1)] = HasRight(tishi[i]);
    if (dm.OperatorID == QLatin1String("admin")) dm.OwnRecordsOnly = false;

    // The scopes are fixed texts from here on; newly granted rows take effect when LoadState runs
    // again.
    dm.DepartScope = BuildDepartScope();
    dm.ClientScope = BuildClientScope(-1);
    dm.SupplierScope = BuildClientScope(0);
    dm.CustomerScope = BuildClientScope(1);
    dm.NonSupplierScope = BuildClientScope(100);
    dm.AnyClientScope = BuildClientScope(200);
    dm.StoreScope = BuildStoreScope();
    dm.GoodsFolderScope = BuildGoodsFolderScope();
}
