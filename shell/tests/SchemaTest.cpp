#include "TestSupport.h"

#include <QCoreApplication>
#include <QProcess>

using testsupport::DbTest;

class SchemaTest : public DbTest {};

TEST_F(SchemaTest, EveryAreaHasItsTablesAndSeed)
{
    const char* tables[] = {"z_sys_log", "sysbase", "syssetinfo", "setxuhaono", "powerqx", "userpower", "z_sys_user",
                            "departpeson", "dataguanxia", "department", "clientinfo", "tyclient", "goodsmulu",
                            "goodsinfolist", "yansecimakf", "storegoodsinout", "storegoodsinoutdetail", "storegoodsshu",
                            "orderinout", "orderinoutdetail", "cardelivery", "madeinfomaster", "finsyinfo", "clientyewu",
                            "custominfo", "cashcouponinfo", "fixedlistinfo", "carlistinfo", "carfuzhuinfo"};
    for (const char* t : tables)
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public' AND tablename = :t"),
                         {{QStringLiteral(":t"), QString::fromLatin1(t)}})
                      .toInt(),
                  1)
            << t;
    EXPECT_EQ(scalar(QStringLiteral("SELECT SoftVision FROM SysSetInfo")).toString(), QStringLiteral("2.0.200306"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = 'admin'")).toInt(), 1);
    EXPECT_GE(scalar(QStringLiteral("SELECT count(*) FROM PowerQX")).toInt(), 499);
    // every numbering kind in use has a series without "-" in its prefix
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM SetXuhaoNo WHERE XuNo BETWEEN 1 AND 49 AND XuNo NOT IN (12, 48)")).toInt(), 47);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM SetXuhaoNo WHERE Qianzui LIKE '%-%'")).toInt(), 0);
    // money is exact: no float columns anywhere
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'public' "
                                    "AND data_type IN ('real', 'double precision', 'money')"))
                  .toInt(),
              0);
}

TEST_F(SchemaTest, DefaultsAndUniqueNumbers)
{
    sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName) VALUES (1, '01', '成品库')"));   // the documents' warehouse
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID) VALUES ('XS1', 16, 1)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutNo = 'XS1'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintNum FROM StoreGoodsInOut WHERE InOutNo = 'XS1'")).toInt(), 0);
    // the same number twice for one document kind is refused, for another kind it is allowed
    try {
        sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID) VALUES ('XS1', 16, 1)"));
        FAIL() << "a duplicate document number must be refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation());
    }
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID) VALUES ('XS1', 0, 1)"));
    sql(QStringLiteral("INSERT INTO CarDelivery (DelCode, DelClassID) VALUES ('PS1', 0)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DelFlag FROM CarDelivery")).toInt(), 0);
    sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH) VALUES ('鲁A12345')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarFlag FROM CarListInfo")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT isnull(NULL::int, 5) + datediff_day('2024-02-28', '2024-03-01')")).toInt(), 7);
}

TEST(SchemaInstall, SecondInstallIsRefusedAndAFailedInstallLeavesNothing)
{
    const QString script = QStringLiteral(BRIXEL_SOURCE_DIR "/scripts/db-init");
    QProcess p;
    p.start(script, {testsupport::templateName()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String("already holds an installation")));

    // an install that fails half-way removes its database again
    QProcess bad;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRIXEL_DB_TIMEZONE"), QStringLiteral("No/Such_Zone"));
    bad.setProcessEnvironment(env);
    const QString name = QStringLiteral("t_failed_%1").arg(QCoreApplication::applicationPid());
    bad.start(script, {name});
    ASSERT_TRUE(bad.waitForFinished(60000));
    EXPECT_NE(bad.exitCode(), 0);
    Connection admin(QStringLiteral("schema-admin"));
    ASSERT_TRUE(admin.open(testsupport::serverSettings(QStringLiteral("postgres"))));
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = :n"), {{QStringLiteral(":n"), name}}).toInt(), 0);
}

// A server (or the installing role) whose sessions start with standard_conforming_strings
// off would read the backslashes in the schema's literals as escapes: the installer writes
// them as they stand all the same. --session-settings gives an installed database the
// settings every workstation session starts with, as a fresh install does.
TEST(SchemaInstall, InstallsWhereStringsAreNotStandardConformingAndRenewsSessionSettings)
{
    const QString script = QStringLiteral(BRIXEL_SOURCE_DIR "/scripts/db-init");
    const QString name = QStringLiteral("t_strings_%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c standard_conforming_strings=off"));
    const auto dbInit = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(script, args);
        EXPECT_TRUE(p.waitForFinished(180000));
        EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    };
    Connection admin(QStringLiteral("schema-admin"));
    ASSERT_TRUE(admin.open(testsupport::serverSettings(QStringLiteral("postgres"))));
    const auto settings = [&] {
        return admin.scalar(QStringLiteral("SELECT array_to_string(setconfig, ',') FROM pg_db_role_setting s "
                                           "JOIN pg_database d ON d.oid = s.setdatabase WHERE d.datname = :n AND s.setrole = 0"),
                            {{QStringLiteral(":n"), name}})
            .toString();
    };

    dbInit({name});
    {
        Connection c(QStringLiteral("installed"));
        ASSERT_TRUE(c.open(testsupport::serverSettings(name)));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT like_escape(:t)"), {{QStringLiteral(":t"), QStringLiteral("50%_a\\b")}}).toString(),
                  QStringLiteral("50\\%\\_a\\\\b"));
    }
    admin.execute(QStringLiteral("ALTER DATABASE %1 RESET ALL").arg(name));
    dbInit({name, QStringLiteral("--session-settings")});
    const QString after = settings();
    for (const char* s : {"lock_timeout=5s", "statement_timeout=5min", "idle_in_transaction_session_timeout=3min",
                          "standard_conforming_strings=on"})
        EXPECT_TRUE(after.contains(QLatin1String(s))) << after.toStdString();
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}
