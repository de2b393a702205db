// The data module: the one connection of the workstation and the state of the logged-in
// operator, alive from before the login to the end of the program. Every form reaches it
// through DM_data.
#pragma once

#include "Workstation.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "ini/IniFile.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TDM_data {
public:
    TDM_data();
    ~TDM_data();
    TDM_data(const TDM_data&) = delete;
    TDM_data& operator=(const TDM_data&) = delete;

    // The creation handler: reads SYS.INI, connects, attaches the queries. A failed
    // connection is told by ConnectStatus and ConnectError, never thrown; the program body
    // shows the operator's message.
    void DataModuleCreate();

    // ---- components
    std::unique_ptr<Connection> ADOConnection1;
    std::unique_ptr<DataSet> ADOQ_1;    // scratch query of the shared routines
    std::unique_ptr<DataSet> ADOQ_3;    // second scratch query (login, parameters, names)
    std::unique_ptr<DataSet> ADOQ_LOG;  // the operation-log writer's

    // ---- fields
    QString ProgramVersion = QStringLiteral("2.0.200306");
    QString FeedbackFlag;
    QString OperatorID;
    QString OperatorName;
    QString ServerName;            // address + "," + port
    QString OperatorDepartName;
    QString ImeName;
    QString RecordDir;
    QString DatabaseName;
    int ConnectStatus = 0;         // 0 connected, 1 failed
    QString ConnectError;          // why the connection failed (never holds the password)
    // Set when the server answered but the database is not to be used (it lacks the settings
    // it dates documents by): the sentence for the operator, naming what to run.
    QString ConnectRefusal;
    int OperatorDepartID = -1;
    int OperatorDepartFlag = -1;
    int OperatorUserClass = 0;
    std::array<int, 101> SysParams{};
    bool CanExport = false;
    bool CanViewCost = false;
    bool CanModifyBase = false;
    bool CanDeleteBase = false;
    bool LoginOK = false;
    bool ShowReminders = false;
    std::array<bool, 21> ShowTishi{};   // ShowTishi[1] … ShowTishi[20]

    // the colour scheme of [ColorSetup]
    QColor SetColor, JianbianColor, BtnFrameColor, EditColor, EditFrameColor, DSColor, FsColor,
        SetGridLinsColor, SetGridFixedColor, GridColor, GridBrushColor, GridSelectedColor, DaohangBenginColor,
        DaohangEndColor;

    QStringList RightList;          // "," + right + "," per granted right
    QSet<int> RightSet;             // the same, for fast tests

    // ---- what the operator may see (set once by the login); before a login nothing is
    // limited. Steps and queries get them through a Workstation, never from here.
    DataScopes Scopes;
    int MoneyDecimals = 2;
    QString MoneyFormat = QStringLiteral("%0.2f");
    QString MoneyMask = QStringLiteral("#0.00");

    // SYS.INI of the workstation
    IniFile& sysIni();
    // The settings ADOConnection1 was opened with: a worker that needs a connection of its
    // own (the home-page reminders) opens it with the same.
    const ConnectionSettings& connectionSettings() const { return connectionSettings_; }

    // Reads the colour scheme from SYS.INI (start-up and the settings dialog).
    void ReadColors();

private:
    std::unique_ptr<IniFile> ini_;
    ConnectionSettings connectionSettings_;
};

extern TDM_data* DM_data;

// What the logged-in operator may see (unlimited before the data module exists). Forms hand
// it to the queries they run; steps and queries take it from their Workstation.
DataScopes OperatorScopes();

// The fourteen keys of [ColorSetup] with their defaults, in the order of the settings.
struct ColorKey {
    const char* key;
    const char* def;
    QColor TDM_data::*field;
};
const std::array<ColorKey, 14>& ColorKeys();

// "clWhite", "$00F6E5C3" (blue-green-red) → a colour; an unreadable text gives def.
QColor ParseColorText(const QString& text, const QColor& def = QColor());
// A colour in the "$00BBGGRR" text form.
QString ColorSettingText(const QColor& c);
