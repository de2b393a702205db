// The statements the staff windows share: the role names of a person, the days to the
// next birthday and the birthday window, the lists of the staff list, the birthday list and
// the phone book. Text only: the forms append their conditions through ListQuery.
#pragma once

#include <QString>

namespace orgsql {

// How a list names the roles of UserClass.
enum class RoleNames {
    Staff,      // staff list and staff picker: 驾驶员 业务员 财务员 库管员 搬运员 生产人员 其他人员
    Birthday,   // birthday list: 驾驶员 业务员 财务人员 信息人员 其他人员
};
// The role names of the person of table alias a, separated by blanks ("PensonSx").
QString roleNames(const QString& a, RoleNames names = RoleNames::Staff);

// The next birthday of the person of alias a: today's, else the next one, across the year's
// end (NULL without a birthday).
QString nextBirthday(const QString& a);
// Days from today to the next birthday; NULL without a birthday ("BirthDay", "距生日天数").
QString daysToBirthday(const QString& a);
// The birthday window: the next birthday lies within today and the next days days.
QString birthdayWindow(const QString& a, int days);

// The staff list: every column of DepartPeson a with the names of title and post, the role
// names, "在岗"/"离岗", the department's name and the days to the birthday; ends in
// "where 1 = 1".
QString staffList();
// The birthday list's statement, ending in "where a.I_signed = 1" (staff on duty).
QString birthdayList();
// The phone book's statement, ending in "where 1 = 1".
QString phoneBook();

// A caller's extra condition (SQL written in code, " and DepartFlag = 0") as ListQuery::where
// takes it: without its leading "and"; empty when blank.
QString extraCondition(const QString& condition);

} // namespace orgsql
