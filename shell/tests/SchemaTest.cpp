#include "TestSupport.h"

#include "DataModule.h"
#include "DbSettings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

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

// A database restored from a backup dates its documents as the original did. Restored with
// db-init --restore it is made as the install made it (pinyin ordering, the time zone, search
// path and limits it had), and an instant of 00:25 in Shanghai falls on the day it fell on in
// the original, as getdate() dates a document saved then. Restored the ordinary way, into a
// database made with createdb, none of its settings came along: a workstation refuses it with
// a sentence that names what to run, and once that has run it dates as the original did.
TEST_F(SchemaTest, ARestoredDatabaseKeepsItsDay)
{
    const QString script = QStringLiteral(BRIXEL_SOURCE_DIR "/scripts/db-init");
    const qint64 pid = QCoreApplication::applicationPid();
    const QString restored = QStringLiteral("t_restored_%1").arg(pid), plain = QStringLiteral("t_plain_%1").arg(pid);
    const ConnectionSettings server = testsupport::serverSettings(testsupport::TestDatabase::instance().name());
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("backup.dump"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), server.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    env.insert(QStringLiteral("PGUSER"), server.user);
    const auto run = [&](const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        ASSERT_TRUE(p.waitForFinished(180000)) << program.toStdString();
        ASSERT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << QString::fromUtf8(p.readAllStandardError()).toStdString();
    };
    Connection admin(QStringLiteral("schema-admin"));
    ASSERT_TRUE(admin.open(testsupport::serverSettings(QStringLiteral("postgres"))));
    const auto drop = [&] {
        for (const QString& n : {restored, plain}) admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
    };
    drop();

    // the day a document saved at 00:25 in Shanghai is dated on (getdate() is the session's local time)
    const QString day = QStringLiteral("SELECT (timestamptz '2026-03-02 00:25:00 Asia/Shanghai')::timestamp::date::text");
    const QString original = scalar(day).toString();
    if (scalar(QStringLiteral("SELECT current_setting('TimeZone')")).toString() == QLatin1String("Asia/Shanghai"))
        EXPECT_EQ(original, QStringLiteral("2026-03-02"));
    sql(QStringLiteral("INSERT INTO Department (DepartCode, DepartName, Paths) VALUES ('R1', '恢复部', '')"));
    run(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--file=") + backup, QStringLiteral("--"), server.catalog});

    run(script, {restored, QStringLiteral("--restore"), backup});
    {
        Connection c(QStringLiteral("restored"));
        ASSERT_TRUE(c.open(testsupport::serverSettings(restored)));
        EXPECT_TRUE(CheckDatabaseSettings(c).ok()) << CheckDatabaseSettings(c).message().toStdString();
        EXPECT_EQ(c.scalar(day).toString(), original);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Department WHERE DepartName = '恢复部'")).toInt(), 1);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT datlocprovider::text || '/' || daticulocale FROM pg_database WHERE datname = current_database()"))
                      .toString(),
                  QStringLiteral("i/zh"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT current_setting('search_path') || '/' || current_setting('lock_timeout')")).toString(),
                  QStringLiteral("public, dbo/5s"));
    }

    // the ordinary way
    admin.execute(QStringLiteral("CREATE DATABASE %1").arg(plain));
    run(QStringLiteral("pg_restore"), {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"), QStringLiteral("-d"), plain, backup});
    const QByteArray catalog = qgetenv("BRIXEL_DB_NAME");
    qputenv("BRIXEL_DB_NAME", plain.toUtf8());
    {
        TDM_data dm;
        dm.DataModuleCreate();
        EXPECT_EQ(dm.ConnectStatus, 1);
        EXPECT_TRUE(dm.ConnectRefusal.startsWith(QStringLiteral("数据库“%1”没有自己的时区设置").arg(plain))) << dm.ConnectRefusal.toStdString();
        EXPECT_TRUE(dm.ConnectRefusal.contains(QStringLiteral("scripts/db-init %1 --session-settings").arg(plain)));
    }
    run(script, {plain, QStringLiteral("--session-settings")});
    {
        TDM_data dm;
        dm.DataModuleCreate();
        EXPECT_EQ(dm.ConnectStatus, 0) << dm.ConnectError.toStdString();
        if (dm.ConnectStatus == 0) EXPECT_EQ(dm.ADOConnection1->scalar(day).toString(), original);
    }
    qputenv("BRIXEL_DB_NAME", catalog);
    Connection::setMain(conn_.get());
    drop();
}
