/*
 * Holds the state the whole workstation shares, above all its database connection, and converts
 * colours to and from their settings text. The constructor only creates the connection object and
 * publishes DM_data; DataModuleCreate has to run next, and it reads SYS.INI first because the
 * connection settings come from there. Only a connection that opens and passes the time-zone check
 * becomes the main one and gets its queries.
 */
#include "DataModule.h"

#include "DbSettings.h"
#include "sys/SysInfo.h"

#include <QHash>

TDM_data* DM_data = nullptr;

// ReadColors fills the fields through these member pointers. A new colour needs a row and a larger
// array size together: a size raised alone leaves an entry of null pointers, which ReadColors
// would then use.
const std::array<ColorKey, 14>& ColorKeys()
{
    static const std::array<ColorKey, 14> keys{{
        {"SetColor", "$00F6E5C3", &TDM_data::SetColor},
        {"JianbianColor", "$00FDDE89", &TDM_data::JianbianColor},
        {"BtnFrameColor", "$00743C00", &TDM_data::BtnFrameColor},
        {"EditColor", "clWhite", &TDM_data::EditColor},
        {"EditFrameColor", "$00B99D7F", &TDM_data::EditFrameColor},
        {"DSColor", "$00EFEFEF", &TDM_data::DSColor},
        {"FsColor", "$00C8FFFF", &TDM_data::FsColor},
        {"SetGridLinsColor", "clBtnShadow", &TDM_data::SetGridLinsColor},
        {"SetGridFixedColor", "$00B99D7F", &TDM_data::SetGridFixedColor},
        {"GridColor", "$00F9F5F9", &TDM_data::GridColor},
        {"GridBrushColor", "$00FFF7EF", &TDM_data::GridBrushColor},
        {"GridSelectedColor", "$00DF977A", &TDM_data::GridSelectedColor},
        {"DaohangBenginColor", "$00F0C40F", &TDM_data::DaohangBenginColor},
        {"DaohangEndColor", "$00FCE9D9", &TDM_data::DaohangEndColor},
    }};
    return keys;
}

// Tries hexadecimal after "$", then a colour name in any letter case, then a decimal number. Red
// is the lowest byte in both numeric forms: "$00F6E5C3" gives red 195, green 229, blue 246, and
// "255" gives pure red. A fourth byte is ignored; blank or unreadable text and negative numbers
// give def.
QColor ParseColorText(const QString& input, const QColor& def)
{
    static const QHash<QString, QColor> names = {
        {QStringLiteral("clblack"), QColor(0, 0, 0)},       {QStringLiteral("clmaroon"), QColor(128, 0, 0)},
        {QStringLiteral("clgreen"), QColor(0, 128, 0)},     {QStringLiteral("clolive"), QColor(128, 128, 0)},
        {QStringLiteral("clnavy"), QColor(0, 0, 128)},      {QStringLiteral("clpurple"), QColor(128, 0, 128)},
        {QStringLiteral("clteal"), QColor(0, 128, 128)},    {QStringLiteral("clgray"), QColor(128, 128, 128)},
        {QStringLiteral("clsilver"), QColor(192, 192, 192)}, {QStringLiteral("clred"), QColor(255, 0, 0)},
        {QStringLiteral("cllime"), QColor(0, 255, 0)},      {QStringLiteral("clyellow"), QColor(255, 255, 0)},
        {QStringLiteral("clblue"), QColor(0, 0, 255)},      {QStringLiteral("clfuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("claqua"), QColor(0, 255, 255)},    {QStringLiteral("clwhite"), QColor(255, 255, 255)},
        {QStringLiteral("clcream"), QColor(255, 251, 240)}, {QStringLiteral("clmoneygreen"), QColor(192, 220, 192)},
        {QStringLiteral("clskyblue"), QColor(166, 202, 240)}, {QStringLiteral("clmedgray"), QColor(160, 160, 164)},
        {QStringLiteral("clbtnshadow"), QColor(160, 160, 160)}, {QStringLiteral("clbtnface"), QColor(240, 240, 240)},
        {QStringLiteral("clwindow"), QColor(255, 255, 255)}, {QStringLiteral("clwindowtext"), QColor(0, 0, 0)},
        {QStringLiteral("clhighlight"), QColor(0, 120, 215)}, {QStringLiteral("clhighlighttext"), QColor(255, 255, 255)},
    };
    const QString t = input.trimmed();
    if (t.isEmpty()) return def;
    if (t.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        const uint v = t.mid(1).toUInt(&ok, 16);
        if (!ok) return def;
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));   // BGR
    }
    const auto it = names.constFind(t.toLower());
    if (it != names.constEnd()) return *it;
    bool ok = false;
    const int dec = t.toInt(&ok);
    if (ok && dec >= 0) return QColor(dec & 0xFF, (dec >> 8) & 0xFF, (dec >> 16) & 0xFF);
    return def;
}

// The counterpart of the "$" form in ParseColorText. Padding to six digits keeps the length fixed,
// so pure red becomes "$000000FF"; alpha is not kept.
QString ColorSettingText(const QColor& c)
{
    const uint v = uint(c.red()) | (uint(c.green()) << 8) | (uint(c.blue()) << 16);
    return QStringLiteral("$00") + QStringLiteral("%1").arg(v, 6, 16, QLatin1Char('0')).toUpper();
}

TDM_data::TDM_data()
{
    ADOConnection1 = std::make_unique<Connection>(QStringLiteral("brixel"));
    DM_data = this;
}

TDM_data::~TDM_data()
{
    // The queries were built on a reference to the connection, so they go before it. The main
    // connection is unset while this object still exists, and only if it is this module's own.
    ADOQ_1.reset();
    ADOQ_3.reset();
    ADOQ_LOG.reset();
    if (Connection::hasMain() && &Connection::main() == ADOConnection1.get()) Connection::setMain(nullptr);
    ADOConnection1.reset();
    if (DM_data == this) DM_data = nullptr;
}

IniFile& TDM_data::sysIni()
{
    if (!ini_) ini_ = std::make_unique<IniFile>(sys::workstationFile(QStringLiteral("SYS.INI")));
    return *ini_;
}

void TDM_data::ReadColors()
{
    IniFile& ini = sysIni();
    for (const ColorKey& k : ColorKeys()) {
        // The default serves twice: as text when the key is missing, and as a parsed colour when
        // the stored text is unreadable. EditColor=abc therefore gives white.
        const QColor def = ParseColorText(QString::fromLatin1(k.def));
        this->*(k.field) = ParseColorText(ini.readString(QStringLiteral("ColorSetup"), QString::fromLatin1(k.key),
                                                           QString::fromLatin1(k.def)),
                                            def);
    }
}

void TDM_data::DataModuleCreate()
{
    sysIni().reload();
    RightList.clear();
    RightSet.clear();
    SysParams[0] = 0;

    IniFile& ini = sysIni();
    ImeName = ini.readString(QStringLiteral("SrfNameSet"), QStringLiteral("ImeName"));
    // A missing key reads as "0", so the name just read survives only if this key holds something
    // else.
    if (ini.readString(QStringLiteral("SrfNameSet"), QStringLiteral("qiyong"), QStringLiteral("0")) == QLatin1String("0"))
        ImeName.clear();
    RecordDir = ini.readString(QStringLiteral("ModemSet"), QStringLiteral("RecordDir"), DefaultRecordDir());
    FeedbackFlag = ini.readString(QStringLiteral("Self_Set"), QStringLiteral("FeedbackFlag"));
    ReadColors();

    const ConnectionSettings settings = ResolveDbSettings(ini);
    connectionSettings_ = settings;
    ServerName = settings.host + QLatin1Char(',') + QString::number(settings.port);
    DatabaseName = settings.catalog;
    ConnectStatus = 0;
    ConnectError.clear();
    ConnectRefusal.clear();
    if (!ADOConnection1->open(settings, &ConnectError)) {
        ConnectStatus = 1;
        return;
    }
    // a database without its own time zone would date every document in the server's zone
    if (const StepResult usable = CheckDatabaseSettings(*ADOConnection1); !usable) {
        // The connection did open, so it is closed again before being reported as failed.
        // ConnectRefusal tells this case from a failed open, which leaves it empty.
        ADOConnection1->close();
        ConnectStatus = 1;
        ConnectRefusal = usable.message();
        ConnectError = usable.message();
        return;
    }
    // Both failures return before this point, so after a failed first call the three queries are
    // still null; check ConnectStatus before using them.
    Connection::setMain(ADOConnection1.get());
    ADOQ_1 = std::make_unique<DataSet>(*ADOConnection1);
    ADOQ_3 = std::make_unique<DataSet>(*ADOConnection1);
    ADOQ_LOG = std::make_unique<DataSet>(*ADOConnection1);
}

// Works on a copy, and the operator id is taken from OperatorID whatever Scopes itself holds.
DataScopes OperatorScopes()
{
    if (!DM_data) return DataScopes();
    DataScopes s = DM_data->Scopes;
    s.operatorId = DM_data->OperatorID;
    return s;
}
