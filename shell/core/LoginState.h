// The login and the login state: who is working, with which rights, parameters, number
// formats and data scopes. Filled once by the login, only read afterwards. Nothing here
// shows a box: the login dialog shows what the steps tell.
#pragma once

#include "Scopes.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "names/Rights.h"
#include "names/SysParams.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// True for right 0 and for every right the operator holds.
bool HasRight(int RightID);
inline bool HasRight(Right right) { return HasRight(int(right)); }
// System parameters 0..100 come from the login's cache (a change takes effect at the next
// login); higher numbers are read from Sysbase at each call (0 when there is no row; a
// database failure throws DbError).
int GetSysbaseValue(int SysID);
inline int GetSysbaseValue(SysParam p) { return GetSysbaseValue(int(p)); }
// "管理员" for the codes "admin" and "ADMIN"; else the staff member's name (empty if none).
QString GetOperatorName(const QString& Code);
// The workstation check of parameter 2: the computer must be allowed for the operator.
// Refused with "此电脑未开通使用权限，请联系管理员!" or "本操作员无权限在此电脑上登录，请联系管理员!".
// Computer names and operator codes are compared regardless of letter case and surrounding
// blanks, as the allowed-workstation editor keeps them: one computer is one name whatever
// case its system reports it in, and an operator's code is found in any case at the login.
StepResult CheckTerminalLogin(const QString& OperatorCode);
// The same for the computer of that name.
StepResult CheckTerminalLogin(const QString& OperatorCode, const QString& Computer);
QString GetLocalComputerName();

// Encrypts and decrypts stored settings (the SMS account password) under the site key.
QString ScrambleText(const QString& Text);
QString UnscrambleText(const QString& Text);
QString ScrambleSetting(const QString& Text, bool Decode);
// Pairs of hexadecimal digits to the bytes they spell; a pair that is no hexadecimal number
// is skipped (and counted in *skipped), a last single digit ignored.
QString HexToBytes(const QString& Text, int* skipped = nullptr);
QString BytesToHex(const QString& Text);

// The administrator account: "admin" in any case of its letters A to Z, the one account the
// database's unique index on lower(C_userid) takes for "admin" (so never "admın" with a dotless
// ı, nor "ａdmin" in full-width letters, which that index keeps apart from it).
bool IsAdminAccount(const QString& code);
// The login lists each account as one line, its code and name parted by this character, and
// takes the code up to the first one: an account whose code holds it can never be chosen (and
// "admin|…" would be checked against the administrator's account).
inline constexpr QChar OperatorLineSeparator = QLatin1Char('|');
// Whether a code can stand in that line as an account's code.
bool FitsOperatorLine(const QString& code);

// The operator's scopes from the ids granted in DataGuanxia (the operator of DM_data).
DataScope BuildDepartScope();
DataScope BuildStoreScope();
DataScope BuildGoodsFolderScope();
DataScope BuildClientScope(PartnerKind Kind);

// The password test of one login attempt: the stored hashes the account query found and
// the administrator's master password where it applies. Checking them takes a noticeable
// moment (a memory-hard hash), so the dialog runs it away from the interface thread; it
// touches neither the database nor a widget.
struct PasswordCheck {
    QString password;            // trimmed, as typed
    QStringList storedHashes;    // one per account row found
    QString masterHash;          // the master password's hash, when it applies to this account
    bool matches() const;
};

// The login, without widgets: the dialog gathers the operator and the password, calls the
// steps and shows their notices.
class LoginProcess {
public:
    enum class Result {
        Ok,                 // logged in
        EmptyUser,          // "用户名不能为空！"
        EmptyPassword,      // "密码不能为空！"
        DatabaseFailure,    // "系统出现异常，请联系管理员！"
        WrongPassword,      // "用户名或密码错误，请重新输入！"
        TooManyFailures,    // the third wrong password: the program ends
        TerminalRefused,    // the workstation check failed: the program ends
        LoadFailed,         // loading the state failed after the account matched (Login threw)
    };

    // A sentence for the operator, in the order the login tells them: an error (caption
    // "错误", error icon) or a plain notice (caption "提示").
    struct Notice {
        QString text;
        bool error = false;
    };

    // Step 1 of showing the dialog: refused with "程序和数据库不匹配，请联系管理员更换程序！"
    // when the database belongs to another version of the program. Throws DbError.
    StepResult CheckVersion();
    // The operator entries "code|name" and their codes, ordered by code. Throws DbError.
    QStringList LoadOperators(QStringList* codes = nullptr);
    // Takes the operator from the combo text: a blank text or one that is not an entry
    // leaves the previous choice. When force is set the text is taken even if it is not
    // an entry (the preselection from SYS.INI).
    void TakeOperator(const QString& comboText, const QStringList& entries, bool force = false);
    // The login button. The notices of this call are in notices(). When the account
    // matched but loading the operator's state fails, LoginOK stays false and the DbError
    // is thrown (the dialog writes it to the error log).
    Result Login(const QString& comboText, const QString& password);
    const QVector<Notice>& notices() const { return notices_; }
    // The login in two halves around the password test, for a caller that runs the test on
    // another thread. BeginLogin makes the input tests and reads the account: it returns the
    // result when the attempt ends there, else fills check. FinishLogin takes the test's
    // outcome: the failure count and its messages, or the login state.
    std::optional<Result> BeginLogin(const QString& comboText, const QString& password, PasswordCheck* check);
    Result FinishLogin(const QString& comboText, bool passwordMatches);

    const QString& LoginUserID() const { return userId_; }
    const QString& LoginUserName() const { return userName_; }
    int LoginFailures() const { return failures_; }

private:
    void LoadState();
    Result refuse(Result r, const QString& text, bool error);

    QString userId_, userName_;
    int failures_ = 0;
    QVector<Notice> notices_;
};
