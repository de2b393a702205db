// The register's small world for the vehicle tests: two departments, a driver, vehicles of
// either state, and records and trips that name them by plate.
#pragma once

#include "ShellFixture.h"
#include "docs/KindState.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Vehicles, records and trips are tied together by the plate text alone. SetUp adds no vehicle, so
// a test calls addVehicle first where it needs one.
class VehicleTest : public ShellTest {
protected:
    static QString u(const char* s) { return QString::fromUtf8(s); }

    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before any row is inserted.
        if (HasFatalFailure()) return;
        sql(u("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (1, '01', '车队'), (2, '02', '外地')"));
        sql(u("INSERT INTO DepartPeson (C_code, C_name, DepartID, UserClass, I_signed) VALUES"
              " ('0201', '张司机', 1, 1, 1), ('0401', '李经办', 1, 16, 1)"));
    }
    // A vehicle; returns its Recnum.
    int addVehicle(const QString& plate, int depart = 1, int flag = 0, const QString& name = QString())
    {
        // A depart of 0 or less is stored as NULL, which gives a vehicle without a department. An
        // empty name becomes 车 plus the plate, so XA1 is called 车XA1.
        return scalar(u("INSERT INTO CarListInfo (CarCPH, CarName, CarType, CarYanse, RanyouType, DepartID, CarFlag)"
                        " VALUES (:p, :n, 1, '白色', 1, :d, :f) RETURNING Recnum"),
                      {{QStringLiteral(":p"), plate},
                       {QStringLiteral(":n"), name.isEmpty() ? u("车") + plate : name},
                       {QStringLiteral(":d"), depart > 0 ? QVariant(depart) : QVariant()},
                       {QStringLiteral(":f"), flag}})
            .toInt();
    }
    // A record of a kind (DanjuType) for the plate.
    void addRecord(int kind, const QString& plate, const QDateTime& begin, const QVariant& money = QVariant(),
                   const QDateTime& danDate = QDateTime(), const QVariant& price = QVariant(), const QVariant& number = QVariant(),
                   int depart = 1)
    {
        // Without a valid danDate the record takes begin for both dates. Money, price and number
        // stay NULL unless given, and depart is bound as it is, not turned into NULL as in
        // addVehicle.
        sql(u("INSERT INTO CarFuzhuInfo (DanjuType, CarCPH, BeginDate, DanDate, DanMoney, DanPrice, DanNumber, DepartID)"
              " VALUES (:k, :p, :b, :dd, :m, :pr, :n, :d)"),
            {{QStringLiteral(":k"), kind},
             {QStringLiteral(":p"), plate},
             {QStringLiteral(":b"), begin},
             {QStringLiteral(":dd"), danDate.isValid() ? QVariant(danDate) : QVariant(begin)},
             {QStringLiteral(":m"), money},
             {QStringLiteral(":pr"), price},
             {QStringLiteral(":n"), number},
             {QStringLiteral(":d"), depart}});
    }
    void addTrip(const QString& plate, const QDateTime& when, const QVariant& freight = QVariant())
    {
        // GuolvFee is fixed at 5, so a trip with freight 100 holds 100 and 5, and one without
        // freight holds NULL and 5.
        sql(u("INSERT INTO CarDelivery (DelClassID, DelDate, CarCPH, AreFee, GuolvFee) VALUES (2, :w, :p, :f, 5)"),
            {{QStringLiteral(":w"), when}, {QStringLiteral(":p"), plate}, {QStringLiteral(":f"), freight}});
    }
    int count(const QString& sqlText, const SqlParams& p = {}) { return scalar(sqlText, p).toInt(); }
    // The vehicle as a form that reads it now shows it.
    lifecycle::SeenState shownVehicle(int recnum)
    {
        // PostgreSQL's xmin changes when a later transaction updates the row, so take this state
        // before the change that should make it stale.
        return lifecycle::SeenState::ofVersion(
            scalar(QStringLiteral("SELECT xmin::text FROM CarListInfo WHERE Recnum = :r"), {{QStringLiteral(":r"), recnum}}).toString());
    }
    // The date comes from the database, whose day can differ from the test machine's around
    // midnight or in another time zone.
    QDate serverToday() { return scalar(QStringLiteral("SELECT current_date")).toDate(); }
};
