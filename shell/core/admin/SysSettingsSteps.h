// The steps of "系统设置": the installation-wide row of SysSetInfo the dialog edits, and the
// workstation's colour scheme ([ColorSetup] of SYS.INI, held in the data module).
#pragma once

#include "core/Step.h"

#include <QColor>
#include <QString>
#include <array>

class DataSet;
class IniFile;
class TDM_data;
struct Workstation;

namespace syssettings {

inline const QString kNoRight = QStringLiteral("你没有权限进行此操作！");

// The row of SysSetInfo with the columns the dialog shows (never the SMS account).
QString SettingsRowSql();
// Opens the row into ds, writable back to SysSetInfo by Infocode. Throws DbError.
void OpenSettingsRow(DataSet& ds);
// Posts the row (in edit state, the fields stored) with DayFlag 0 for the calendar month
// or 1 for the period across two months, on the row's connection. Refused without right
// 102010 (系统设置, kNoRight), nothing written. Throws DbError; the row is left
// in edit state.
StepResult SaveSettingsRow(const Workstation& ws, DataSet& ds, int dayFlag);

// The fourteen colours in the order of ColorKeys().
using ColorScheme = std::array<QColor, 14>;
ColorScheme CurrentScheme(const TDM_data& dm);
ColorScheme DefaultScheme();
void ApplyScheme(TDM_data& dm, const ColorScheme& scheme);

// A colour as [ColorSetup] keeps it: the name of a standard colour ("clWhite", "clRed"),
// else "$00" and six hexadecimal digits (blue, green, red). previous is the text the key
// holds now: a system colour's name ("clBtnShadow") that still gives this colour stays.
QString ColorText(const QColor& c, const QString& previous = QString());

// Writes the scheme to [ColorSetup], one key each; false when SYS.INI could not be written
// (the file is then as it was).
bool WriteScheme(IniFile& ini, const ColorScheme& scheme);
// Writes the fourteen defaults as the table of defaults spells them (the section is made
// when missing); false when SYS.INI could not be written.
bool WriteDefaultScheme(IniFile& ini);

} // namespace syssettings
