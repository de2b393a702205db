#include "SysSettingsSteps.h"

#include "DataModule.h"
#include "Workstation.h"
#include "db/DataSet.h"
#include "ini/IniFile.h"

#include <utility>

namespace syssettings {

namespace {

const QString kSection = QStringLiteral("ColorSetup");

// The colours written by name, in the order a name is chosen when two share a value.
const std::pair<const char*, QRgb> kNamedColors[] = {
    {"clBlack", qRgb(0, 0, 0)},          {"clMaroon", qRgb(128, 0, 0)},     {"clGreen", qRgb(0, 128, 0)},
    {"clOlive", qRgb(128, 128, 0)},      {"clNavy", qRgb(0, 0, 128)},       {"clPurple", qRgb(128, 0, 128)},
    {"clTeal", qRgb(0, 128, 128)},       {"clGray", qRgb(128, 128, 128)},   {"clSilver", qRgb(192, 192, 192)},
    {"clRed", qRgb(255, 0, 0)},          {"clLime", qRgb(0, 255, 0)},       {"clYellow", qRgb(255, 255, 0)},
    {"clBlue", qRgb(0, 0, 255)},         {"clFuchsia", qRgb(255, 0, 255)},  {"clAqua", qRgb(0, 255, 255)},
    {"clWhite", qRgb(255, 255, 255)},    {"clMoneyGreen", qRgb(192, 220, 192)}, {"clSkyBlue", qRgb(166, 202, 240)},
    {"clCream", qRgb(255, 251, 240)},    {"clMedGray", qRgb(160, 160, 164)},
};

bool isStandardName(const QString& text)
{
    for (const auto& [name, rgb] : kNamedColors)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

QString SettingsRowSql()
{
    return QStringLiteral("SELECT Infocode, Day1, Day2, DayFlag, PenFen1, PenFen2, PenFen3, PenFen4, PenFen5, "
                          "HfFee1, HfFee2, HfFee3, HfFee4, HfFee5, SoftName, DatabaseDate "
                          "FROM SysSetInfo ORDER BY Infocode LIMIT 1");
}

void OpenSettingsRow(DataSet& ds)
{
    ds.open(SettingsRowSql());
    // the settings row: only the values changed here are written, and no version is compared,
    // since each is a setting of its own whose last saved value holds
    ds.setUpdateTable(QStringLiteral("SysSetInfo"), QStringLiteral("Infocode"), false);
    // the software name is shown only; the key is never written
    ds.setUpdateFields({QStringLiteral("Day1"), QStringLiteral("Day2"), QStringLiteral("DayFlag"), QStringLiteral("PenFen1"),
                        QStringLiteral("PenFen2"), QStringLiteral("PenFen3"), QStringLiteral("PenFen4"), QStringLiteral("PenFen5"),
                        QStringLiteral("HfFee1"), QStringLiteral("HfFee2"), QStringLiteral("HfFee3"), QStringLiteral("HfFee4"),
                        QStringLiteral("HfFee5"), QStringLiteral("DatabaseDate")});
}

StepResult SaveSettingsRow(const Workstation& ws, DataSet& ds, int dayFlag)
{
    if (!ws.right(Right::SystemSettings)) return StepResult::refuse(kNoRight);
    if (ds.isEmpty()) return StepResult::done();
    if (ds.state() == DataSet::State::Browse) ds.edit();
    ds.setValue(QStringLiteral("DayFlag"), dayFlag == 1 ? 1 : 0);
    ds.post();
    return StepResult::done();
}

ColorScheme CurrentScheme(const TDM_data& dm)
{
    ColorScheme s;
    const auto& keys = ColorKeys();
    for (size_t i = 0; i < keys.size(); ++i) s[i] = dm.*(keys[i].field);
    return s;
}

ColorScheme DefaultScheme()
{
    ColorScheme s;
    const auto& keys = ColorKeys();
    for (size_t i = 0; i < keys.size(); ++i) s[i] = ParseColorText(QString::fromLatin1(keys[i].def));
    return s;
}

void ApplyScheme(TDM_data& dm, const ColorScheme& scheme)
{
    const auto& keys = ColorKeys();
    for (size_t i = 0; i < keys.size(); ++i) dm.*(keys[i].field) = scheme[i];
}

QString ColorText(const QColor& c, const QString& previous)
{
    const QString prev = previous.trimmed();
    // a system colour keeps its name while it still stands for this colour
    if (prev.startsWith(QLatin1String("cl"), Qt::CaseInsensitive) && !isStandardName(prev)
        && ParseColorText(prev).isValid() && ParseColorText(prev).rgb() == c.rgb())
        return prev;
    for (const auto& [name, rgb] : kNamedColors)
        if (c.rgb() == rgb) return QString::fromLatin1(name);
    return ColorSettingText(c);
}

bool WriteScheme(IniFile& ini, const ColorScheme& scheme)
{
    const auto& keys = ColorKeys();
    ini.beginUpdate();
    for (size_t i = 0; i < keys.size(); ++i) {
        const QString key = QString::fromLatin1(keys[i].key);
        // the text the colour was read from: the key's, or the default's when it has none
        const QString previous = ini.readString(kSection, key, QString::fromLatin1(keys[i].def));
        ini.writeString(kSection, key, ColorText(scheme[i], previous));
    }
    if (ini.endUpdate()) return true;
    ini.reload();   // what is on disk stays what the program knows
    return false;
}

bool WriteDefaultScheme(IniFile& ini)
{
    ini.beginUpdate();
    for (const ColorKey& k : ColorKeys()) ini.writeString(kSection, QString::fromLatin1(k.key), QString::fromLatin1(k.def));
    if (ini.endUpdate()) return true;
    ini.reload();
    return false;
}

} // namespace syssettings
