// A fresh database with the data module connected, an operator holding the rights of the
// delivery lists, drivers and porters, two vehicles, and documents and trips written
// directly, as the dispatch and settlement steps leave them.
#pragma once

#include "ShellFixture.h"

#include "Launchers.h"
#include "MasterPickers.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "core/Currency.h"
#include "names/Rights.h"
#include "lists/ComboFillers.h"
#include "ui/BaseForm.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <tuple>

// Builds the world the delivery list tests run in and gives them short helpers for writing rows.
// SetUp prepares the shell, the operator and the master data, then a test adds documents and trips
// with direct inserts, so no dispatch or settlement code has to run first. The trips take their
// driver from the vehicles SetUp wrote, so a plate must be one of those to get a driver. The
// Currency printer makes a failed comparison show the amount as text.
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.toString().toStdString(); }
inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

class DeliveryListsTest : public ShellTest {
protected:
    static constexpr int Store = 1;
    static constexpr int OtherStore = 2;
    static constexpr int Client = 7;

    // The base part comes first because the later steps use dm and the database. A fatal failure
    // in it only ends that function, hence the check before going on.
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterMasterPickers();
        dm->OperatorID = QStringLiteral("0101");
        for (int r : {900900, 900901, 900902, 900903, 900904, 901000, 901100, 920301, 920302}) dm->RightSet.insert(r);
        // The writer captures this fixture, so it must not stay installed after the test; TearDown
        // takes it out.
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        // The first entry spells out std::tuple so the element type is deduced from it; the braced
        // entries after it are converted to that type.
        for (const auto& [code, name, role] : {std::tuple{"0101", "王制单", staffrole::Salesman}, {"0201", "张司机", staffrole::Driver},
                                               {"0202", "李司机", staffrole::Driver}, {"0301", "赵搬运", staffrole::Porter},
                                               {"0302", "钱搬运", staffrole::Porter}})
            seed::staff(db(), {.code = QString::fromLatin1(code), .name = u(name), .roles = role, .onDuty = 1});
        seed::warehouse(db(), {.id = Store, .code = QStringLiteral("01"), .name = u("一号库")});
        seed::warehouse(db(), {.id = OtherStore, .code = QStringLiteral("02"), .name = u("二号库")});
        seed::partner(db(), {.id = Client, .code = QStringLiteral("KH07"), .name = u("红星建材"), .kind = 1});
        // XA123 belongs to driver 0201 and YB456 to 0202, which the driver filters rely on. ZC789
        // has no driver and CarFlag 1.
        sql(u("INSERT INTO CarListInfo (CarCPH, CarName, CarYanse, CarPailiang, JsyMan, CarFlag) VALUES"
              " ('XA123', '东风货车', '蓝', '6.7', '0201', 0), ('YB456', '解放A', '12红', '4.0', '0202', 0),"
              " ('ZC789', '旧车', '白', '2.0', NULL, 1)"));
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so that nothing logged from then on reaches a fixture
        // about to be destroyed.
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    // A printed stock document that needs transport (type 16 unless told), dated date.
    int addDocument(const QString& no, int type = 16, const QDateTime& date = QDateTime::currentDateTime(), int store = Store,
                    const QVariant& songhuoDate = QVariant(), const QString& zdMan = QStringLiteral("0101"), int flags = 2)
    {
        // The document date also serves as PrintDate, and a null songhuoDate is stored as NULL.
        // RETURNING hands back the new key from the same statement.
        return scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID,"
                                     " YewuFlag, PrintDate, SonghuoDate, ZDMan, SellMan, UserName, UserAddress)"
                                     " VALUES (:n, :t, :f, :d, :s, :c, 1, :d, :sh, :z, '0101', '刘先生', '城东路1号')"
                                     " RETURNING InOutRecnum"),
                      {{QStringLiteral(":n"), no}, {QStringLiteral(":t"), type}, {QStringLiteral(":f"), flags},
                       {QStringLiteral(":d"), date}, {QStringLiteral(":s"), store}, {QStringLiteral(":c"), Client},
                       {QStringLiteral(":sh"), songhuoDate}, {QStringLiteral(":z"), zdMan}})
            .toInt();
    }
    // A trip of class cls (0 delivery, 1 pick-up, 2 other) with its porters; its id.
    int addTrip(int cls, const QString& code, const QString& docNo, const QString& plate, const QDateTime& date,
                const char* areFee = nullptr, const QStringList& porters = {}, bool settled = false)
    {
        // The driver is looked up from the plate; an unknown plate leaves SongLaMan NULL. An empty
        // docNo is stored as NULL. A settled trip gets DelFlag 1 and its own date as ResultDate,
        // but no ResultMan.
        const int id = scalar(QStringLiteral("INSERT INTO CarDelivery (DelClassID, DelCode, InOutNo, CarCPH, SongLaMan, DelDate,"
                                             " AreFee, DelFlag, ResultDate, GoodsInfo, InputMan)"
                                             " VALUES (:c, :code, :no, CAST(:car AS varchar), (select JsyMan from CarListInfo where CarCPH = CAST(:car AS varchar)),"
                                             " :d, :fee, :flag, :rd, '红砖', '0101') RETURNING DelID"),
                              {{QStringLiteral(":c"), cls}, {QStringLiteral(":code"), code},
                               {QStringLiteral(":no"), docNo.isEmpty() ? QVariant() : QVariant(docNo)},
                               {QStringLiteral(":car"), plate}, {QStringLiteral(":d"), date},
                               {QStringLiteral(":fee"), areFee ? Currency::parse(QString::fromLatin1(areFee))->toVariant() : QVariant()},
                               {QStringLiteral(":flag"), settled ? 1 : 0},
                               {QStringLiteral(":rd"), settled ? QVariant(date) : QVariant()}})
                           .toInt();
        // Each porter gets the fixed fee 10.
        for (const QString& p : porters)
            sql(QStringLiteral("INSERT INTO CarDelivery_Detail (DelID, TruckMan, TruckFee) VALUES (:d, :m, 10)"),
                {{QStringLiteral(":d"), id}, {QStringLiteral(":m"), p}});
        return id;
    }
    int count(const QString& text, const SqlParams& p = {}) { return scalar(text, p).toInt(); }
    // Sets the value through setParam and also in dm->SysParams, so code that reads the array sees
    // the change at once.
    void param(SysParam p, int value)
    {
        setParam(p, value);
        dm->SysParams[size_t(p)] = value;
    }

    // One entry for each operation logged, menu and remark joined by a slash, in the order they
    // were written.
    QStringList log;
};
