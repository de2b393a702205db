/*
 * Carries an operator from the choice in the login list to a filled DM_data, and answers the
 * rights, parameter and scope questions that depend on it. TakeOperator fixes the account,
 * BeginLogin reads its password hashes, PasswordCheck tests them without the database, and
 * FinishLogin counts a failure or writes the operator, parameters and rights. The order inside
 * FinishLogin matters: the workstation check reads the cached parameters, and the scope builders
 * read the operator's code back from DM_data. A refusal or a database error on the way leaves
 * LoginOK false.
 */
#include "LoginState.h"

#include "DataModule.h"
#include "core/Characters.h"
#include "db/DataSet.h"
#include "sys/Secrets.h"
#include "sys/SysInfo.h"

namespace {

Connection& db() { return Connection::main(); }

// The ids of one kind of scope rows of the operator, in the order they were granted.
QList<int> scopeIds(int typeflag)
{
    DataSet q;
    q.open(QStringLiteral("SELECT DepartID FROM DataGuanxia WHERE lower(C_code) = lower(:c) AND Typeflag = :t ORDER BY RecNum"),
           {{QStringLiteral(":c"), DM_data->OperatorID}, {QStringLiteral(":t"), typeflag}});
    QList<int> ids;
    // A NULL DepartID comes through toInt as 0 and stays in the list.
    for (int r = 0; r < q.recordCount(); ++r) ids << q.value(r, QStringLiteral("DepartID")).toInt();
    return ids;
}

// The scopes give "admin" in lower case everything without looking at DataGuanxia.
bool exactAdmin() { return DM_data->OperatorID == QLatin1String("admin"); }

// The scope rows' kinds (DataGuanxia.Typeflag).
enum ScopeRows { DepartmentRows = 0, WarehouseRows = 1, CategoryRows = 2, FolderRows = 3 };

} // namespace

bool IsAdminAccount(const QString& code)
{
    // Compared as the unique index on lower(C_userid) compares accounts: lower() takes only the
    // letters A to Z onto "admin", so only those do here. An upper-casing reader would take
    // "admın" (a dotless ı, which upper-cases to I) for the administrator, while the database
    // keeps it as an account of its own beside "admin".
    const QString c = code.trimmed();
    // " Admin " is trimmed to five characters and passes. "admın" has five as well, but its ı is
    // U+0131, above 0x7f, so the loop turns it away before the case-insensitive comparison.
    if (c.size() != 5) return false;
    for (const QChar ch : c)
        if (ch.unicode() > 0x7f) return false;
    return c.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}

bool FitsOperatorLine(const QString& code) { return !code.contains(OperatorLineSeparator); }

bool HasRight(int RightID)
{
    // Answered before DM_data is looked at, so right 0 holds even when no data module exists.
    if (RightID == 0) return true;
    return DM_data && DM_data->RightSet.contains(RightID);
}

int GetSysbaseValue(int SysID)
{
    // Ids 0 to 100 are not queried here, even without a data module: they then read as 0. An id of
    // 101, or a negative one, goes to the database.
    if (SysID >= 0 && SysID <= 100) return DM_data ? DM_data->SysParams[size_t(SysID)] : 0;
    const QVariant v = db().scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = :id"),
                                   {{QStringLiteral(":id"), SysID}});
    return v.isValid() ? v.toInt() : 0;
}

QString GetOperatorName(const QString& Code)
{
    // Just these two spellings are answered without the database; "Admin" is looked up among the
    // staff like other codes.
    if (Code == QLatin1String("admin") || Code == QLatin1String("ADMIN")) return QStringLiteral("管理员");
    const QVariant v = db().scalar(QStringLiteral("SELECT C_name FROM DepartPeson WHERE lower(C_code) = lower(:c) LIMIT 1"),
                                   {{QStringLiteral(":c"), Code}});
    return v.isValid() ? v.toString().trimmed() : QString();
}

QString GetLocalComputerName() { return sys::computerName(); }

StepResult CheckTerminalLogin(const QString& OperatorCode) { return CheckTerminalLogin(OperatorCode, GetLocalComputerName()); }

StepResult CheckTerminalLogin(const QString& OperatorCode, const QString& Computer)
{
    // With the parameter at 0 the check is off, and UserSysOk is not read at all.
    if (GetSysbaseValue(SysParam::WorkstationCheck) == 0) return StepResult::done();
    DataSet q;
    q.open(QStringLiteral("SELECT UserList FROM UserSysOk WHERE lower(trim(Zhongduan)) = lower(:z) ORDER BY SyRecnum"),
           {{QStringLiteral(":z"), Computer.trimmed()}});
    if (q.isEmpty()) return StepResult::refuse(QStringLiteral("此电脑未开通使用权限，请联系管理员!"));
    const QString list = q.asString(QStringLiteral("UserList")).trimmed();
    // An empty UserList admits every operator on this computer. Otherwise the field is compared
    // whole, as a single code, so "01,02" would match neither 01 nor 02.
    if (!list.isEmpty() && list.compare(OperatorCode.trimmed(), Qt::CaseInsensitive) != 0)
        return StepResult::refuse(QStringLiteral("本操作员无权限在此电脑上登录，请联系管理员!"));
    return StepResult::done();
}

QString ScrambleText(const QString& Text) { return secrets::scramble(Text); }
QString UnscrambleText(const QString& Text) { return secrets::unscramble(Text); }

QString ScrambleSetting(const QString& Text, bool Decode)
{
    // Blank text becomes an empty string in both directions, so an unset setting is not turned
    // into a scrambled value.
    if (Text.trimmed().isEmpty()) return QString();
    return Decode ? UnscrambleText(Text) : ScrambleText(Text);
}

QString HexToBytes(const QString& Text, int* skipped)
{
    QByteArray out;
    int bad = 0;
    // The step is two characters whether or not a pair was readable, so one bad pair does not
    // shift those after it: "4AZZ41" gives the bytes 4A and 41 with one skipped, and "4A4" gives
    // 4A alone.
    for (int i = 0; i + 1 < Text.size(); i += 2) {
        bool ok = false;
        const int b = Text.mid(i, 2).toInt(&ok, 16);
        if (!ok) {
            ++bad;
            continue;
        }
        out.append(char(b));
    }
    if (skipped) *skipped = bad;
    // Latin-1 turns each byte into the character of the same value, 0 to 255, so BytesToHex can
    // restore the digits from the result.
    return QString::fromLatin1(out);
}

// The text must hold one byte per character: "AB" gives "4142", but characters above U+00FF do not
// survive toLatin1.
QString BytesToHex(const QString& Text) { return QString::fromLatin1(Text.toLatin1().toHex().toUpper()); }

// For "admin" the id list is empty without a query. An operator with no rows of this kind hands
// over the same empty list and so gets the same scope.
DataScope BuildDepartScope() { return DataScope::departments(exactAdmin() ? QList<int>{} : scopeIds(DepartmentRows)); }

DataScope BuildStoreScope() { return DataScope::warehouses(exactAdmin() ? QList<int>{} : scopeIds(WarehouseRows)); }

DataScope BuildGoodsFolderScope() { return DataScope::goodsFolders(exactAdmin() ? QList<int>{} : scopeIds(FolderRows)); }

DataScope BuildClientScope(PartnerKind Kind)
{
    return DataScope::partners(Kind, exactAdmin() ? QList<int>{} : scopeIds(CategoryRows));
}

// ---- the login

StepResult LoginProcess::CheckVersion()
{
    // A SysSetInfo table without rows reads as an empty version and is refused unless
    // ProgramVersion is empty too.
    const QString version = db().scalar(QStringLiteral("SELECT SoftVision FROM SysSetInfo LIMIT 1")).toString().trimmed();
    if (version != DM_data->ProgramVersion)
        return StepResult::refuse(QStringLiteral("程序和数据库不匹配，请联系管理员更换程序！"));
    return StepResult::done();
}

QStringList LoginProcess::LoadOperators(QStringList* codes)
{
    // Loading the list starts the count of wrong passwords afresh; nothing else here resets it,
    // not even a successful login.
    failures_ = 0;
    DataSet q;
    q.open(QStringLiteral("SELECT C_userid, C_username FROM z_sys_user ORDER BY C_userid"));
    QStringList entries;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString code = q.value(r, QStringLiteral("C_userid")).toString().trimmed();
        entries << code + OperatorLineSeparator + q.value(r, QStringLiteral("C_username")).toString().trimmed();
        // Codes are appended in step with the entries, so with a list passed in empty the same
        // index names the same account in both.
        if (codes) *codes << code;
    }
    return entries;
}

void LoginProcess::TakeOperator(const QString& comboText, const QStringList& entries, bool force)
{
    const QString text = comboText.trimmed();
    if (text.isEmpty()) return;
    if (!force && !entries.contains(comboText) && !entries.contains(text)) return;
    // The first bar ends the code, so a name may contain bars: "007|Desk|B" gives the code 007 and
    // the name "Desk|B". Without a bar the whole text is the code, and the name is emptied so that
    // it cannot belong to the previous choice.
    const int bar = text.indexOf(OperatorLineSeparator);
    userId_ = (bar < 0 ? text : text.left(bar)).trimmed();
    userName_ = bar < 0 ? QString() : firstCharacters(text.mid(bar + 1).trimmed(), 10).trimmed();
}

LoginProcess::Result LoginProcess::refuse(Result r, const QString& text, bool error)
{
    // Notices add up within one call, and the result is handed back so that a caller can record
    // and return in one statement.
    notices_.push_back({text, error});
    return r;
}

bool PasswordCheck::matches() const
{
    if (storedHashes.isEmpty()) return false;   // no account: the master password opens nothing
    // Tested once ahead of the stored hashes, so a match spares the slow check of each row. An
    // empty masterHash, as for accounts other than the administrator's, skips the test.
    if (!masterHash.isEmpty() && secrets::verifyPassword(password, masterHash)) return true;
    for (const QString& h : storedHashes)
        if (secrets::verifyPassword(password, h)) return true;
    return false;
}

LoginProcess::Result LoginProcess::Login(const QString& comboText, const QString& password)
{
    PasswordCheck check;
    // A value means the attempt ended before any password was tested; its notice is already
    // recorded.
    if (const std::optional<Result> early = BeginLogin(comboText, password, &check)) return *early;
    return FinishLogin(comboText, check.matches());
}

std::optional<LoginProcess::Result> LoginProcess::BeginLogin(const QString& comboText, const QString& password,
                                                             PasswordCheck* check)
{
    // Both halves clear the notices, so notices() speaks for the latest call alone.
    notices_.clear();
    // The combo text is tested for blankness only. The account that gets checked is userId_, so
    // TakeOperator has to run before this call.
    if (comboText.trimmed().isEmpty()) return refuse(Result::EmptyUser, QStringLiteral("用户名不能为空！"), false);
    const QString pw = password.trimmed();
    if (pw.isEmpty()) return refuse(Result::EmptyPassword, QStringLiteral("密码不能为空！"), false);

    *check = PasswordCheck{};
    check->password = pw;
    try {
        // the administrator's master password, a hash kept in SYS.INI; none by default
        if (IsAdminAccount(userId_))
            check->masterHash = DM_data->sysIni().readString(QStringLiteral("Security"), QStringLiteral("MasterPasswordHash"));
        DataSet rows;
        // An unknown account yields no hashes, which matches() reports as false; the operator then
        // sees the same message as for a wrong password.
        rows.open(QStringLiteral("SELECT pwd FROM z_sys_user WHERE lower(C_userid) = lower(:code)"),
                  {{QStringLiteral(":code"), userId_}});
        for (int r = 0; r < rows.recordCount(); ++r) check->storedHashes << rows.value(r, QStringLiteral("pwd")).toString();
    } catch (const DbError&) {
        // a server that cannot check the account has a message of its own
        return refuse(Result::DatabaseFailure, QStringLiteral("系统出现异常，请联系管理员！"), true);
    }
    return std::nullopt;
}

LoginProcess::Result LoginProcess::FinishLogin(const QString& comboText, bool passwordMatches)
{
    notices_.clear();
    if (!passwordMatches) {
        // Called for its notice alone. The third failure adds a second notice after this one, and
        // the later result is returned.
        refuse(Result::WrongPassword, QStringLiteral("用户名或密码错误，请重新输入！"), true);
        // Blank input and database failures end in BeginLogin and are not counted. The first two
        // wrong passwords return WrongPassword, the third TooManyFailures.
        if (++failures_ >= 3)
            return refuse(Result::TooManyFailures, QStringLiteral("你输入的密码错误次数已达三次，请退出！"), false);
        return Result::WrongPassword;
    }

    TDM_data& dm = *DM_data;
    try {
        // Must be in place before LoadState, since scopeIds and exactAdmin take the operator from
        // DM_data and not from userId_.
        dm.OperatorID = userId_.trimmed();
        dm.OperatorName = userName_.trimmed();

        DataSet p;
        p.open(QStringLiteral("SELECT SysID, ValueInt FROM Sysbase ORDER BY SysID"));
        for (int r = 0; r < p.recordCount(); ++r) {
            const int id = p.value(r, QStringLiteral("SysID")).toInt();
            // Rows outside 0 to 100 have no place in the cache; GetSysbaseValue queries those when
            // asked.
            if (id >= 0 && id <= 100) dm.SysParams[size_t(id)] = p.value(r, QStringLiteral("ValueInt")).toInt();
        }
        dm.MoneyDecimals = dm.SysParams[size_t(SysParam::MoneyDecimals)];
        // Three decimals give "%0.3f".
        dm.MoneyFormat = QStringLiteral("%0.") + QString::number(dm.MoneyDecimals) + QLatin1Char('f');
        switch (dm.MoneyDecimals) {
        case 4: dm.MoneyMask = QStringLiteral("#0.0000"); break;
        case 3: dm.MoneyMask = QStringLiteral("#0.000"); break;
        case 2: dm.MoneyMask = QStringLiteral("#0.00"); break;
        case 1: dm.MoneyMask = QStringLiteral("#0.0"); break;
        default: dm.MoneyMask = QStringLiteral("#0.00"); break;
        }
        // Set ahead of the last two steps, so each way out below, the refusal and the database
        // error, has to take it back.
        dm.LoginOK = true;

        // Needs SysParams filled above, because the switch for this check is read from that cache.
        const StepResult terminal = CheckTerminalLogin(userId_);
        if (!terminal) {
            dm.LoginOK = false;
            return refuse(Result::TerminalRefused, terminal.message(), false);
        }
        // Reached only when the workstation check has passed, so a refused operator's rights and
        // scopes are not loaded.
        LoadState();
    } catch (const DbError&) {
        dm.LoginOK = false;
        throw;
    }
    // Written after success alone, and as the whole "code|name" text, which TakeOperator can take
    // apart again when it is preselected.
    dm.sysIni().writeString(QStringLiteral("Self_Set"), QStringLiteral("Logname"), comboText.trimmed());
    return Result::Ok;
}

void LoginProcess::LoadState()
{
    TDM_data& dm = *DM_data;
    // Any letter case of "admin" gets the full list of rights, while exactAdmin lifts the scopes
    // for the lower-case spelling alone. An operator taken as "ADMIN" therefore holds the rights
    // but has scopes read from DataGuanxia. OwnRecordsOnly is left out of the list because it
    // restricts its holder.
    const bool admin = IsAdminAccount(userId_);
    DataSet r;
    if (admin)
        r.open(QStringLiteral("SELECT PowerID FROM PowerQX WHERE PowerID <> :own ORDER BY PowerID"),
               {{QStringLiteral(":own"), int(Right::OwnRecordsOnly)}});
    else
        r.open(QStringLiteral("SELECT PowerID FROM UserPower WHERE lower(UserID) = lower(:c) ORDER BY PowerID"),
               {{QStringLiteral(":c"), userId_.trimmed()}});
    QStringList rights;
    QSet<int> set;
    for (int i = 0; i < r.recordCount(); ++i) {
        const int id = r.value(i, QStringLiteral("PowerID")).toInt();
        // Each id is wrapped in commas, as in ",12,", so a text search for 12 does not hit 112.
        rights << QLatin1Char(',') + QString::number(id) + QLatin1Char(',');
        set.insert(id);
    }
    // an operator without rights has none: nothing of an earlier login may stay
    dm.RightList = rights;
    // HasRight reads this set, so it must be replaced before the flags further down are derived
    // from it.
    dm.RightSet = set;

    DataSet d;
    // The left join keeps a staff member whose department is missing; the NULL columns then become
    // -1 below.
    d.open(QStringLiteral("SELECT a.DepartID, x.DepartName, x.DepartFlag, a.UserClass FROM DepartPeson a "
                          "LEFT JOIN Department x ON x.DepartID = a.DepartID "
                          "WHERE lower(a.C_code) = lower(:c) LIMIT 1"),
           {{QStringLiteral(":c"), userId_.trimmed()}});
    if (!d.isEmpty()) {
        dm.OperatorDepartID = d.isNull(QStringLiteral("DepartID")) ? -1 : d.asInteger(QStringLiteral("DepartID"));
        dm.OperatorDepartName = d.asString(QStringLiteral("DepartName"));
        dm.OperatorDepartFlag = d.isNull(QStringLiteral("DepartFlag")) ? -1 : d.asInteger(QStringLiteral("DepartFlag"));
        dm.OperatorUserClass = d.asInteger(QStringLiteral("UserClass"));
    } else {
        // Without a staff row the fields are reset one by one, or those of an earlier login would
        // remain.
        dm.OperatorDepartID = -1;
        dm.OperatorDepartName.clear();
        dm.OperatorDepartFlag = -1;
        dm.OperatorUserClass = 0;
    }

    dm.CanExport = HasRight(Right::Export);
    dm.CanViewCost = HasRight(Right::ViewCost);
    dm.CanModifyBase = HasRight(Right::ModifyBaseData);
    dm.CanDeleteBase = HasRight(Right::DeleteBaseData);
    dm.Scopes.ownRecordsOnly = HasRight(Right::OwnRecordsOnly);
    dm.ShowReminders = HasRight(Right::ModuleReminders);
    static const Right tishi[20] = {
        Right::ReminderProductionDue,     Right::ReminderSafetyInspection,  Right::ReminderPurchasePlan,
        Right::ReminderProductionPlan,    Right::ReminderSalesOrder,        Right::ReminderPurchaseReceipt,
        Right::ReminderSalesOutbound,     Right::ReminderTransfer,          Right::ReminderAgreedPayment,
        Right::ReminderAgreedReceipt,     Right::ReminderScheduledDelivery, Right::ReminderDeliveryOverdue,
        Right::ReminderVehicleInspection, Right::ReminderAssetInspection,   Right::ReminderVehicleInsurance,
        Right::ReminderCustomerBirthdays, Right::ReminderStaffBirthdays,    Right::ReminderNoFollowUp,
        Right::ReminderVehicleMaintenance, Right::ReminderAssetMaintenance};
    // ShowTishi is filled from index 1: tishi[0] sets ShowTishi[1] and tishi[19] sets
    // ShowTishi[20]. The order of the array above is therefore part of its meaning, and an entry
    // inserted in the middle would shift the later ones.
    for (int i = 0; i < 20; ++i) dm.ShowTishi[size_t(i + 1)] = HasRight(tishi[i]);
    if (dm.OperatorID == QLatin1String("admin")) dm.Scopes.ownRecordsOnly = false;

    dm.Scopes.departs = BuildDepartScope();
    // The five partner scopes start from the same granted category ids and differ in the partner
    // kind; each call queries the ids again unless the operator is "admin".
    dm.Scopes.clients = BuildClientScope(PartnerKind::SupplierOrCustomer);
    dm.Scopes.suppliers = BuildClientScope(PartnerKind::Supplier);
    dm.Scopes.customers = BuildClientScope(PartnerKind::Customer);
    dm.Scopes.nonSuppliers = BuildClientScope(PartnerKind::NotSupplier);
    dm.Scopes.anyClients = BuildClientScope(PartnerKind::Any);
    dm.Scopes.stores = BuildStoreScope();
    dm.Scopes.goodsFolders = BuildGoodsFolderScope();
    dm.Scopes.operatorId = dm.OperatorID;
}
