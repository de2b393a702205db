/*
 * Builds SQL text for staff lists, the birthday list and the phone book; nothing here runs a
 * query. The small fragments for roles and birthdays take a table alias and are put into the
 * larger SELECT statements, which use the alias a for DepartPeson. Those statements end in a WHERE
 * clause, so a caller can append further conditions with "and".
 */
#include "OrgQueries.h"

#include <QStringList>

namespace orgsql {

// UserClass is a set of bits, and each bit that is set adds its name with a leading blank; ltrim
// removes the first one. With Staff, 3 gives "驾驶员 业务员". A NULL falls into the else branches and
// gives an empty text.
QString roleNames(const QString& a, RoleNames names)
{
    struct Role {
        int bit;
        const char* name;
    };
    // Array order is display order, which is why bit 16 stands last. The two tables differ: bit 8
    // has another name in the birthday table, and bits 32 and 64 are absent there, so they show
    // nothing.
    static const Role staff[] = {{1, "驾驶员"}, {2, "业务员"}, {4, "财务员"},   {8, "库管员"},
                                 {32, "搬运员"}, {64, "生产人员"}, {16, "其他人员"}};
    static const Role birthday[] = {{1, "驾驶员"}, {2, "业务员"}, {4, "财务人员"}, {8, "信息人员"}, {16, "其他人员"}};
    QStringList parts;
    const auto add = [&](const Role& r) {
        parts << QStringLiteral("(case when %1.UserClass & %2 = %2 then ' %3' else '' end)")
                     .arg(a)
                     .arg(r.bit)
                     .arg(QString::fromUtf8(r.name));
    };
    if (names == RoleNames::Staff)
        for (const Role& r : staff) add(r);
    else
        for (const Role& r : birthday) add(r);
    return QStringLiteral("ltrim(") + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

QString nextBirthday(const QString& a)
{
    // today's birthday, else the next one, across the year's end (29 February falls on the
    // 28th in other years)
    return QStringLiteral("next_anniversary(%1.DT_birthday, CAST(getdate() AS date))").arg(a);
}

// Subtracting two dates gives whole days in PostgreSQL: 0 on the birthday itself, 2 when it is the
// day after tomorrow.
QString daysToBirthday(const QString& a)
{
    return QStringLiteral("(%1 - CAST(getdate() AS date))").arg(nextBirthday(a));
}

// No lower bound is needed, as the next birthday does not lie before today. With 7 days on 1 June
// the window reaches to 8 June, both included. The text has no outer parentheses, so put them
// around it before combining it with "or".
QString birthdayWindow(const QString& a, int days)
{
    // as the home page's staff birthday reminder counts them
    return QStringLiteral("%1.DT_birthday is not null and %2 <= CAST(getdate() AS date) + %3")
        .arg(a, nextBirthday(a))
        .arg(days);
}

// BirthDay is the number of days left, not a date. The left joins keep people without a department
// or a matching duty entry.
QString staffList()
{
    return QStringLiteral(
               "select x.DepartName, a.C_code, a.C_name, a.C_sex, a.DT_birthday, %1 as BirthDay, a.OnWorkDate, "
               "p.SBValues as C_dutyS, t.SBValues as C_duty, a.C_addtel, a.C_adder, a.C_sfnumber, a.JszCode, "
               "a.BasicSalary, a.OntherM, a.ywtc, %2 as PensonSx, "
               "(case when a.I_signed = 1 then '在岗' else '离岗' end) as I_signedName, a.C_sremark, "
               "'' as TichengFlagName, a.DepartID, a.Minzu, a.jiguan, a.nl, a.qtdianhua, a.C_commail, a.QQ, a.weixin, "
               "a.Xueli, a.beyexuexiao, a.OffWorkDate, a.I_signed, a.UserClass, a.FlagInt, a.msgflag "
               "from DepartPeson a "
               "left join Department x on x.DepartID = a.DepartID "
               "left join SBItemValue t on t.ItemID = 3 and t.ValueOrder = a.C_duty "
               "left join SBItemValue p on p.ItemID = 2 and p.ValueOrder = a.C_dutyS "
               "where 1 = 1")
        .arg(daysToBirthday(QStringLiteral("a")), roleNames(QStringLiteral("a")));
}

// Restricted to people with I_signed = 1 and worded with the birthday role names; otherwise it
// follows staffList with fewer columns.
QString birthdayList()
{
    return QStringLiteral(
               "select x.DepartName, a.C_code, a.C_name, a.C_sex, a.DT_birthday, %1 as BirthDay, a.OnWorkDate, "
               "p.SBValues as C_dutyS, t.SBValues as C_duty, a.C_addtel, a.C_adder, a.C_sfnumber, a.JszCode, "
               "%2 as PensonSx, a.C_sremark, a.msgflag, a.DepartID "
               "from DepartPeson a "
               "left join Department x on x.DepartID = a.DepartID "
               "left join SBItemValue t on t.ItemID = 3 and t.ValueOrder = a.C_duty "
               "left join SBItemValue p on p.ItemID = 2 and p.ValueOrder = a.C_dutyS "
               "where a.I_signed = 1")
        .arg(daysToBirthday(QStringLiteral("a")), roleNames(QStringLiteral("a"), RoleNames::Birthday));
}

// Here I_signed comes back as text, while staffList returns the stored value under that name and
// the text as I_signedName.
QString phoneBook()
{
    return QStringLiteral("select a.C_code, a.C_name, a.C_sex, a.C_sfnumber, p.SBValues as C_dutyS, a.OnWorkDate, "
                          "a.OffWorkDate, a.C_adder, a.C_addtel, "
                          "(case a.I_signed when 1 then '在岗' else '离岗' end) as I_signed "
                          "from DepartPeson a "
                          "left join SBItemValue p on p.ItemID = 2 and p.ValueOrder = a.C_dutyS "
                          "where 1 = 1");
}

// "AND a.QQ = 1" becomes "a.QQ = 1". One leading "and" is removed, and only if a blank follows it;
// blank input gives an empty string, which the caller has to test before joining it.
QString extraCondition(const QString& condition)
{
    QString c = condition.trimmed();
    if (c.startsWith(QLatin1String("and "), Qt::CaseInsensitive)) c = c.mid(4).trimmed();
    return c;
}

} // namespace orgsql
