// A scope holds wherever a value enters. A number or code typed into a form reaches the rows
// the list of its kind shows the operator and no other; a new document is saved only with a
// header inside his scopes, whatever its form copied into it. One operator limited to his
// department, warehouse and partner category against the administrator, over every typed
// look-up and every kind of save that takes a source over.
#include "AssetSteps.h"
#include "EquipmentAssets.h"
#include "MemberJournal.h"
#include "OrderDocument.h"
#include "PurchaseImport.h"
#include "PurchaseKinds.h"
#include "PurchaseLists.h"
#include "PurchaseTexts.h"
#include "RowScope.h"
#include "SalesApproval.h"
#include "SalesDocument.h"
#include "SalesOrderKind.h"
#include "SalesTexts.h"
#include "Seeds.h"
#include "ShellFixture.h"
#include "VehicleRecordKinds.h"
#include "VehicleRegisterSteps.h"
#include "orders/MadeOrderDocument.h"
#include "orders/MadeTexts.h"
#include "quality/QualityRecordSteps.h"
#include "records/ProductionRecordQueries.h"

#include <functional>

namespace {

QString zh(const char* s) { return QString::fromUtf8(s); }

// Where a source lies: a department, warehouse and partners of one category.
struct Place {
    const char* name;
    int depart, store, supplier, customer;
    QString suffix;   // makes its numbers and codes its own
};

// Holds two places that differ in department, warehouse and partner category, one brick both of
// them use, and builders that put a source of either place straight into the tables. The limited
// operator's scopes match ours in all three respects, so a source built from theirs lies outside
// them and the same source built from ours lies inside.
class ScopeReachTest : public ShellTest {
protected:
    static constexpr int OurDepart = 1, TheirDepart = 2, OurStore = 1, TheirStore = 2;
    static constexpr int OurCategory = 51, TheirCategory = 52;

    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so its failure is checked
        // here before the database is used.
        if (HasFatalFailure()) return;
        loginAdmin();
        addDepartments({OurDepart, TheirDepart});
        for (int s : {OurStore, TheirStore})
            seed::warehouse(db(), {.id = s, .code = QStringLiteral("K%1").arg(s), .name = zh("库房") + QString::number(s), .kind = 2, .status = 0});
        // Both categories are roots: the parent is 0 and the path holds just the category's own id
        // between commas, ",51," or ",52,".
        for (int c : {OurCategory, TheirCategory})
            sql(QStringLiteral("INSERT INTO TYClient (TypeID, ParentID, TypeName, Paths) VALUES (:t, 0, :n, :p)"),
                {{QStringLiteral(":t"), c}, {QStringLiteral(":n"), zh("类别") + QString::number(c)}, {QStringLiteral(":p"), QStringLiteral(",%1,").arg(c)}});
        seed::staff(db(), {.code = QStringLiteral("S01"), .name = zh("李业务"), .roles = staffrole::Salesman, .depart = OurDepart});
        brick = seed::goods(db(), {.code = QStringLiteral("B01"), .name = zh("标准砖"), .flags = goodsflag::NegativeStockAllowed, .salePrice = "0.5"});
        // The values follow the order of the fields in Place. Partner kind 0 makes the supplier
        // and kind 1 the customer, both in the category of the place. The suffix 01 or 02 ends the
        // numbers built for a place, so XSDD01 is ours and XSDD02 is theirs.
        ours = {"its own department, warehouse and category", OurDepart, OurStore, partner("GY1", 0, OurCategory),
                partner("KH1", 1, OurCategory), QStringLiteral("01")};
        theirs = {"another department, warehouse and category", TheirDepart, TheirStore, partner("GY2", 0, TheirCategory),
                  partner("KH2", 1, TheirCategory), QStringLiteral("02")};
    }

    // Returns the key of the new partner, which the builders write as ClientID; the code serves as
    // the name too.
    int partner(const char* code, int kind, int category)
    {
        return seed::partner(db(), {.code = QLatin1String(code), .name = QLatin1String(code), .kind = kind, .category = category});
    }

    // The operator limited to our department, warehouse and partner category; he holds every
    // right, so that only his scopes stand between him and a row.
    Workstation limited()
    {
        // Starts from the ordinary workstation of op1 and replaces its scopes. The partner scope
        // is kept once for each way of asking for partners, so category 51 is set on all five; a
        // look-up may read any of them. The scopes also carry their own copy of the operator's id,
        // which has to agree with the workstation's.
        Workstation w = operatorOn(db(), QStringLiteral("op1"));
        w.scopes.departs = DataScope::departments({OurDepart});
        w.scopes.stores = DataScope::warehouses({OurStore});
        w.scopes.clients = DataScope::partners(PartnerKind::SupplierOrCustomer, {OurCategory});
        w.scopes.suppliers = DataScope::partners(PartnerKind::Supplier, {OurCategory});
        w.scopes.customers = DataScope::partners(PartnerKind::Customer, {OurCategory});
        w.scopes.nonSuppliers = DataScope::partners(PartnerKind::NotSupplier, {OurCategory});
        w.scopes.anyClients = DataScope::partners(PartnerKind::Any, {OurCategory});
        w.scopes.operatorId = w.operatorId;
        return w;
    }
    Workstation admin() { return operatorOn(db(), QStringLiteral("admin")); }

    int count(const QString& statement) { return scalar(statement).toInt(); }
    // The statement must end in a RETURNING clause: the key of the new row is read as the single
    // value of the result.
    int insert(const QString& statement, const SqlParams& p) { return scalar(statement, p).toInt(); }

    // ---- the sources, each where the place says
    // A stock document of the type with one line, printed and approved, of the partner.
    int approvedDocument(const Place& at, int type, const QString& number, int partnerId)
    {
        // The seed call books 40 bricks at 0.3 in the warehouse of the place but is given no
        // department or partner. The update that follows adds both, along with the maker, and
        // without it the document would not belong to the place. Direction is 1 for a sale, type
        // 16, and 0 for the receipts of type 11.
        const int r = seed::stockMove(db(), {.store = at.store, .goods = brick, .qty = "40", .price = "0.3", .type = type,
                                             .direction = type == 16 ? 1 : 0, .number = number, .sellMan = QStringLiteral("S01")});
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET DepartID = :d, ClientID = :c, ZDMan = 'admin' WHERE InOutRecnum = :r"),
            {{QStringLiteral(":d"), at.depart}, {QStringLiteral(":c"), partnerId}, {QStringLiteral(":r"), r}});
        return r;
    }
    // A printed stock document of the type waiting for approval.
    void printedDocument(const Place& at, int type, const QString& number, int partnerId)
    {
        // Only the header is written, as finding a document that waits for approval needs no
        // lines. The flags join the direction bit, 1 for type 16, with the printed bit.
        sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, DepartID, ClientID, SellMan, ZDMan)"
                           " VALUES (:no, :t, :f, :s, :d, :c, 'S01', 'admin')"),
            {{QStringLiteral(":no"), number}, {QStringLiteral(":t"), type}, {QStringLiteral(":f"), (type == 16 ? 1 : 0) | stockflag::Printed},
             {QStringLiteral(":s"), at.store}, {QStringLiteral(":d"), at.depart}, {QStringLiteral(":c"), partnerId}});
    }
    // An approved order of the type (0 purchase plan, 1 sales order, 2 production plan) with one line.
    int order(const Place& at, int type, const QString& number)
    {
        // One table holds three kinds of order, so the type decides what the header carries. A
        // purchase plan names the supplier, the other two the customer. Only a production plan
        // names its product and the quantity of 100 in the header; for the rest an empty QVariant
        // is bound and stored as NULL.
        const int r = insert(QStringLiteral("INSERT INTO OrderInOut (InOutType, InOutNo, InOutFlags, StoreID, ClientID, DepartID, SellMan, ZDMan,"
                                            " PlanGoodscode, PlanNumber) VALUES (:t, :no, 6, :s, :c, :d, 'S01', 'admin', :g, :n)"
                                            " RETURNING OrderRecnum"),
                             {{QStringLiteral(":t"), type}, {QStringLiteral(":no"), number}, {QStringLiteral(":s"), at.store},
                              {QStringLiteral(":c"), type == 0 ? at.supplier : at.customer}, {QStringLiteral(":d"), at.depart},
                              {QStringLiteral(":g"), type == 2 ? QVariant(brick) : QVariant()}, {QStringLiteral(":n"), type == 2 ? QVariant(100) : QVariant()}});
        // The line orders 40 bricks with FHAmount at 0. The last test reads that column to see
        // what a sale's print reported.
        sql(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, SalePrice, FHAmount)"
                           " VALUES (:r, :g, '成品', 40, 0.3, 0)"),
            {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), brick}});
        return r;
    }
    // A quotation and a design of the brick, where the place says.
    void quotation(const Place& at, const QString& number)
    {
        sql(QStringLiteral("INSERT INTO MadeBaoPrice (MadeBaoCode, GoodsCode, DepartID, ClientID, BaoPrice, BaoNumber) VALUES (:no, :g, :d, :c, 0.5, 100)"),
            {{QStringLiteral(":no"), number}, {QStringLiteral(":g"), brick}, {QStringLiteral(":d"), at.depart}, {QStringLiteral(":c"), at.customer}});
    }
    // A design is given a department but no partner or warehouse, so its department alone decides
    // who reaches it.
    void design(const Place& at, const QString& number)
    {
        sql(QStringLiteral("INSERT INTO MadeDesignInfo (DesignCode, GoodsCode, DepartID) VALUES (:no, :g, :d)"),
            {{QStringLiteral(":no"), number}, {QStringLiteral(":g"), brick}, {QStringLiteral(":d"), at.depart}});
    }
    // A new production order of our place for 10 bricks, naming the quotation and the design.
    StepResult saveOrderNaming(const Workstation& ws, const QString& quotationNo, const QString& designNo)
    {
        // The header is filled from our place throughout, so a refused save can only come from the
        // quotation or the design it names. The product is given twice, as the key in
        // MadeGoodscode and as the code in productCode, and the two must name the same goods.
        production::MadeOrderDocument d(production::ProductionOrderKind::instance(), ws);
        d.startNew();
        d.header().StoreID = OurStore;
        d.header().DepartID = OurDepart;
        d.header().ClientID = ours.customer;
        d.header().SellMan = QStringLiteral("S01");
        d.header().MadeGoodscode = brick;
        d.header().productCode = QStringLiteral("B01");
        d.header().MadeNumber = Currency::fromInt(10);
        d.header().MadeBaoCode = quotationNo;
        d.header().DesignCode = designNo;
        return d.save();
    }
    // The new member has 100 in DanMoneys. The journal case of the second test counts members
    // whose value is no longer 100, so changing this figure means changing that query as well. The
    // code is bound once and used for the name too.
    int member(const Place& at, const QString& code, const QString& phone)
    {
        return insert(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DepartID, DanMoneys)"
                                     " VALUES (:c, :c, :t, :d, 100) RETURNING CustomID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":t"), phone}, {QStringLiteral(":d"), at.depart}});
    }

    int brick = 0;
    Place ours, theirs;
};

} // namespace

// Every typed look-up of a source: an operator limited to other scopes does not find it, as
// its list does not show it; the administrator finds it; the operator finds one of his own.
TEST_F(ScopeReachTest, ATypedNumberOrCodeReachesOnlyTheRowsTheOperatorsListShows)
{
    // One typed look-up. source inserts a row at the given place and returns the text an operator
    // would type for it; found runs the look-up as the given workstation and reduces its answer to
    // yes or no. The look-ups answer in different ways, with a result, an optional, a variant or a
    // key above 0, and the lambda hides that.
    struct LookUp {
        const char* form;
        std::function<QString(const Place&)> source;                       // the text typed for it
        std::function<bool(const Workstation&, const QString&)> found;
    };
    // Many sources use the comma operator: the row is inserted first, its key is dropped and the
    // text after the comma is returned. Entries that write to the same table need different
    // prefixes, or a later one could meet the rows of an earlier one; that is why the purchase
    // numbers begin with CGRK in one entry and CGSH in another.
    const LookUp lookUps[] = {
        {"采购退货 按采购单号退货",
         [&](const Place& p) { return approvedDocument(p, 11, QStringLiteral("CGRK") + p.suffix, p.supplier), QStringLiteral("CGRK") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return purchase::FindApprovedReceipt(ws, t).ok(); }},
        {"采购入库 计划单号", [&](const Place& p) { return order(p, 0, QStringLiteral("CGJH") + p.suffix), QStringLiteral("CGJH") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return purchase::FindApprovedPlan(ws, t).ok(); }},
        {"采购审核",
         [&](const Place& p) { return printedDocument(p, 11, QStringLiteral("CGSH") + p.suffix, p.supplier), QStringLiteral("CGSH") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return purchase::FindApprovableDocument(ws, t).ok(); }},
        {"销售单 订单号", [&](const Place& p) { return order(p, 1, QStringLiteral("XSDD") + p.suffix), QStringLiteral("XSDD") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return sales::SalesDocument(ws).findImportableOrder(t).ok(); }},
        {"销售单 客户编号", [&](const Place& p) { return member(p, QStringLiteral("HYX") + p.suffix, QString()), QStringLiteral("HYX") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return sales::SalesDocument(ws).findMember(t).has_value(); }},
        {"销售退货 按销售单号退货",
         [&](const Place& p) { return approvedDocument(p, 16, QStringLiteral("XSCK") + p.suffix, p.customer), QStringLiteral("XSCK") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return sales::SalesDocument(ws).findReturnableSale(t).ok(); }},
        {"销售审核",
         [&](const Place& p) { return printedDocument(p, 16, QStringLiteral("XSSH") + p.suffix, p.customer), QStringLiteral("XSSH") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return sales::SalesApproval(ws).find(t).ok(); }},
        {"生产单 计划单号", [&](const Place& p) { return order(p, 2, QStringLiteral("SCJH") + p.suffix), QStringLiteral("SCJH") + p.suffix; },
         [](const Workstation& ws, const QString& t) {
             // The look-up is a method of the document, so a document is built just to ask it;
             // nothing is loaded into it or saved.
             return production::MadeOrderDocument(production::ProductionOrderKind::instance(), ws).findPlan(t).ok();
         }},
        {"生产单 报价单号", [&](const Place& p) { return quotation(p, QStringLiteral("BJ") + p.suffix), QStringLiteral("BJ") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return production::findQuotation(ws, t).isValid(); }},
        {"生产单 设计单号", [&](const Place& p) { return design(p, QStringLiteral("SJ") + p.suffix), QStringLiteral("SJ") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return production::findDesign(ws, t).isValid(); }},
        {"质量检验 生产单号",
         [&](const Place& p) {
             // The production order is written directly with flags 6, that is bits 2 and 4. Bit 4
             // is the one the approval test below reads on this table to tell an approved order,
             // and the look-up accepts approved orders.
             sql(QStringLiteral("INSERT INTO MadeInfoMaster (InOutType, InOutNo, InOutFlags, MadeGoodscode, MadeNumber, StoreID, DepartID,"
                                " ClientID, InputMan) VALUES (0, :no, 6, :g, 100, :s, :d, :c, 'admin')"),
                 {{QStringLiteral(":no"), QStringLiteral("SCD") + p.suffix}, {QStringLiteral(":g"), brick}, {QStringLiteral(":s"), p.store},
                  {QStringLiteral(":d"), p.depart}, {QStringLiteral(":c"), p.customer}});
             return QStringLiteral("SCD") + p.suffix;
         },
         [](const Workstation& ws, const QString& t) { return production::findApprovedOrder(t, ws).has_value(); }},
        {"设备维修保养 资产编号",
         [&](const Place& p) {
             // An asset is tied to its place by the department alone. The parameter for the code
             // is used twice, so code and name are the same text.
             sql(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName, DepartID) VALUES (:c, :c, :d)"),
                 {{QStringLiteral(":c"), QStringLiteral("SB") + p.suffix}, {QStringLiteral(":d"), p.depart}});
             return QStringLiteral("sb") + p.suffix;   // codes are told apart regardless of case
         },
         [](const Workstation& ws, const QString& t) { return equipment::findAssetInUse(t, ws).has_value(); }},
        {"资产减少 资产编号",
         [&](const Place& p) {
             // This goes into the same table as the maintenance entry above, so the code starts
             // with ZC instead of SB. It is typed exactly as stored.
             sql(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName, DepartID) VALUES (:c, :c, :d)"),
                 {{QStringLiteral(":c"), QStringLiteral("ZC") + p.suffix}, {QStringLiteral(":d"), p.depart}});
             return QStringLiteral("ZC") + p.suffix;
         },
         [](const Workstation& ws, const QString& t) { return AssetSteps::findInService(t, ws).has_value(); }},
        {"充值提现 客户编号", [&](const Place& p) { return member(p, QStringLiteral("HY") + p.suffix, QString()), QStringLiteral("hy") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return members::findMember(ws, t) > 0; }},
        {"充值提现 电话号码",
         [&](const Place& p) { return member(p, QStringLiteral("HYT") + p.suffix, QStringLiteral("138000000") + p.suffix), QStringLiteral("138000000") + p.suffix; },
         [](const Workstation& ws, const QString& t) { return members::findMember(ws, t) > 0; }},
        {"车辆清理 车牌号",
         [&](const Place& p) {
             // The plate is the prefix and the suffix joined, LUA101 for ours and LUA102 for
             // theirs. Like an asset, a vehicle is placed by its department only.
             sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, DepartID) VALUES (:c, :d)"),
                 {{QStringLiteral(":c"), QStringLiteral("LUA1") + p.suffix}, {QStringLiteral(":d"), p.depart}});
             return QStringLiteral("LUA1") + p.suffix;
         },
         [](const Workstation& ws, const QString& t) { return vehicles::findActiveVehicle(ws, t) > 0; }},
        {"车辆维修保养 车牌号",
         [&](const Place& p) {
             // A second prefix keeps these plates apart from those of the entry above, which stay
             // in the same table.
             sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, DepartID) VALUES (:c, :d)"),
                 {{QStringLiteral(":c"), QStringLiteral("LUB1") + p.suffix}, {QStringLiteral(":d"), p.depart}});
             // Typed in small letters while the table holds capitals: lub101 has to find LUB101,
             // so this entry also covers the comparison without regard to case.
             return QStringLiteral("lub1") + p.suffix;
         },
         [](const Workstation& ws, const QString& t) { return vehicles::registeredVehicle(t, ws).recnum > 0; }},
    };
    const Workstation op = limited(), all = admin();
    for (const LookUp& l : lookUps) {
        SCOPED_TRACE(l.form);
        // Both rows are in place before the first look-up, so the operator's search runs over a
        // table that holds his own row and the foreign one together.
        const QString own = l.source(ours), other = l.source(theirs);
        // The three checks lean on each other. The first shows that the operator can use the
        // look-up at all, and the last that the foreign row exists and can be found, so the miss
        // between them can only come from his scopes.
        EXPECT_TRUE(l.found(op, own));
        EXPECT_FALSE(l.found(op, other));
        EXPECT_TRUE(l.found(all, other));
    }
}

// A new document whose form took a source over (a look-up made before, a stale form, a second
// workstation) is saved by the limited operator only with a header inside his scopes: one
// outside them is refused by name, and nothing of it is stored; the same save of a source of
// his own is stored.
TEST_F(ScopeReachTest, ANewDocumentWithAHeaderOutsideTheOperatorsScopesIsRefusedAndNothingIsStored)
{
    // One kind of save. save builds its source at the given place, fills a new document as the
    // given workstation and returns the verdict. stored is a query whose result is compared as
    // text before and after. It must not count the source that save inserts, or the comparison
    // would see a change even when the document was refused: the return case, for instance,
    // inserts a receipt of type 11 and counts type 12.
    struct NewSave {
        const char* form;
        std::function<StepResult(const Place&, const Workstation&)> save;
        QString refusal;     // for a source of another place
        QString stored;      // counts what the save stores
    };
    const NewSave saves[] = {
        {"采购退货 taking a receipt",
         [&](const Place& p, const Workstation& ws) {
             // The receipt is taken by its key, not by a typed number, so the scoped look-up
             // tested above is passed by. What TakeReceipt answers is not looked at; the verdict
             // compared is the one save gives.
             const int receipt = approvedDocument(p, 11, QStringLiteral("RK") + p.suffix, p.supplier);
             stock::StockDocument d(purchase::PurchaseReturnKind::instance(), ws);
             d.startNew();
             purchase::TakeReceipt(d, receipt);
             return d.save();
         },
         OutsideScopeText, QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 12")},
        {"采购入库 taking a purchase plan",
         [&](const Place& p, const Workstation& ws) {
             // A plan outside the scopes is answered with the text for a missing plan, not with
             // the general scope text. The stored query counts receipts that name a source
             // document, which leaves out receipts seeded without one.
             const int plan = order(p, 0, QStringLiteral("JH") + p.suffix);
             stock::StockDocument d(purchase::PurchaseReceiptKind::instance(), ws);
             d.startNew();
             purchase::TakePlan(d, plan, 1);
             return d.save();
         },
         purchasetext::PlanMissing, QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 11 AND OldInOutNo IS NOT NULL")},
        {"销售单 importing a sales order",
         [&](const Place& p, const Workstation& ws) {
             // The order is imported by key, as a form would do that found it earlier. The
             // expected refusal is again the one for an order that cannot be found.
             const int o = order(p, 1, QStringLiteral("DD") + p.suffix);
             sales::SalesDocument d(ws);
             d.startNew();
             d.importOrder(o, true);
             return d.save();
         },
         salestext::NoApprovedOrder, QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 16")},
        {"销售订单 for a customer of another category",
         [&](const Place& p, const Workstation& ws) {
             // No source is taken over here. Department and warehouse are ours in both runs and
             // only the customer changes with the place, so the partner category alone decides.
             orders::OrderDocument d(sales::SalesOrderKind::instance(), ws);
             d.startNew();
             d.header().StoreID = OurStore;
             d.header().DepartID = OurDepart;
             d.header().ClientID = p.customer;
             d.header().SellMan = QStringLiteral("S01");
             // A refused line ends the case with its own message, which would then show up in the
             // comparison instead of the save's.
             if (StepResult r = d.putLine({QStringLiteral("B01"), zh("成品"), QStringLiteral("10"), QStringLiteral("0.5"), QString(), {}}); !r)
                 return r;
             return d.save();
         },
         OutsideScopeText, QStringLiteral("SELECT count(*) FROM OrderInOut WHERE InOutType = 1")},
        {"生产单 taking a production plan",
         [&](const Place& p, const Workstation& ws) {
             order(p, 2, QStringLiteral("PJ") + p.suffix);
             const auto& kind = production::ProductionOrderKind::instance();
             // The plan is looked up as the administrator because the limited operator could not
             // find a foreign one. The import is then applied to the operator's own document,
             // which puts him in the position of a form that still holds a plan he may not reach.
             const Result<production::PlanImport> plan = production::MadeOrderDocument(kind, admin()).findPlan(QStringLiteral("PJ") + p.suffix);
             if (!plan) return StepResult(plan.refusal());
             production::MadeOrderDocument d(kind, ws);
             d.startNew();
             d.applyPlan(*plan, true);
             return d.save();
         },
         madetext::NoPlan, QStringLiteral("SELECT count(*) FROM MadeInfoMaster")},
        {"生产单 whose form holds a warehouse",
         [&](const Place& p, const Workstation& ws) {
             // The plan is ours in both runs, so the operator finds it himself; only its number
             // takes the suffix of the place, which keeps PW02 of the first run apart from PW01 of
             // the second.
             order(ours, 2, QStringLiteral("PW") + p.suffix);
             const auto& kind = production::ProductionOrderKind::instance();
             const Result<production::PlanImport> plan = production::MadeOrderDocument(kind, ws).findPlan(QStringLiteral("PW") + p.suffix);
             if (!plan) return StepResult(plan.refusal());
             production::MadeOrderDocument d(kind, ws);
             d.startNew();
             d.applyPlan(*plan, true);
             // Set after applyPlan, so that nothing the plan brings can replace it. For theirs the
             // warehouse becomes 2 while the rest of the header still comes from our plan, which
             // leaves the warehouse as the one value outside the scopes.
             d.header().StoreID = p.store;
             return d.save();
         },
         OutsideScopeText, QStringLiteral("SELECT count(*) FROM MadeInfoMaster")},
        {"生产单 naming a quotation",
         [&](const Place& p, const Workstation& ws) {
             // The header saved is ours in both runs and only the quotation lies elsewhere. The
             // refusal must name it: the foreign run comes with suffix 02, hence BQ02 in the
             // expected text.
             quotation(p, QStringLiteral("BQ") + p.suffix);
             return saveOrderNaming(ws, QStringLiteral("BQ") + p.suffix, QString());
         },
         madetext::NoQuotation.arg(QStringLiteral("BQ02")), QStringLiteral("SELECT count(*) FROM MadeInfoMaster")},
        {"生产单 naming a design",
         [&](const Place& p, const Workstation& ws) {
             // Works as the quotation case does, with the number passed as the design instead, so
             // the refusal names SD02.
             design(p, QStringLiteral("SD") + p.suffix);
             return saveOrderNaming(ws, QString(), QStringLiteral("SD") + p.suffix);
         },
         madetext::NoDesign.arg(QStringLiteral("SD02")), QStringLiteral("SELECT count(*) FROM MadeInfoMaster")},
        {"充值提现 of a member",
         [&](const Place& p, const Workstation& ws) {
             // The entry itself is booked in our department; what lies outside is the member it
             // names. So the check has to follow CustomID to the member's own department and
             // cannot stop at the entry's.
             members::JournalEntry e;
             e.CustomID = member(p, QStringLiteral("M") + p.suffix, QString());
             e.DepartID = OurDepart;
             e.JsrMan = QStringLiteral("S01");
             e.JsrName = zh("李业务");
             e.XFDate = QDateTime::currentDateTime();
             e.CzMoneys = Currency::parse(QStringLiteral("-15"));
             // saveJournal returns a result of another type, so only its refusal is carried over.
             // The stored query joins two counts with a slash, journal rows and members whose
             // value moved off 100, so a refused save that left either trace would be noticed.
             return StepResult(members::saveJournal(ws, e, {}).refusal());
         },
         OutsideScopeText,
         QStringLiteral("SELECT (SELECT count(*) FROM CustomInfo_Xf) || '/' || (SELECT count(*) FROM CustomInfo WHERE DanMoneys <> 100)")},
    };
    const Workstation op = limited();
    for (const NewSave& s : saves) {
        SCOPED_TRACE(s.form);
        // Read once and used for both runs, which is why the foreign save has to come first: after
        // it the value must be unchanged, and after our own save it must differ. In the other
        // order the first comparison would fail on a document that was rightly stored.
        const QString before = scalar(s.stored).toString();
        const StepResult refused = s.save(theirs, op);
        // The whole text is compared, so a save refused for some other reason, such as an
        // incomplete header, does not pass as a scope refusal.
        EXPECT_EQ(refused.message(), s.refusal);
        EXPECT_EQ(scalar(s.stored).toString(), before);
        const StepResult done = s.save(ours, op);
        EXPECT_TRUE(done.ok()) << done.message().toStdString();
        EXPECT_NE(scalar(s.stored).toString(), before);
    }
    // the record families pass the same door: a record saved new in another department
    Transaction t(db());
    // Record number 0 stands for a record not yet stored, so there is no old row to judge and the
    // department in the header values decides. Department 2 is refused and department 1 passes.
    // Both calls run inside the transaction opened just above.
    EXPECT_EQ(production::lockRecordForChange(production::CheckKind::Quality, 0, op, {}, HeaderValues::of({{QStringLiteral("DepartID"), TheirDepart}}))
                  .message(),
              OutsideScopeText);
    EXPECT_TRUE(production::lockRecordForChange(production::CheckKind::Quality, 0, op, {}, HeaderValues::of({{QStringLiteral("DepartID"), OurDepart}})).ok());
}

// A step that writes through a number its document names reaches only the rows the operator's
// lists show him: an approval of a production order of his own place books its quantity into
// the plan and the quotation it names only where they lie in his scopes; one outside them
// refuses the approval by its number, and nothing is booked or approved. The administrator's
// approval of the same order books; a number that names nothing books nothing. A sale's
// print reports its lines to its sales order under the same rule.
TEST_F(ScopeReachTest, AnApprovalBooksOnlyIntoThePlanAndQuotationInTheApproversReach)
{
    // Inserts a production order of our place for 100 bricks with flags 2, so bit 4, which
    // approval sets, is still clear. The plan's number goes into OldInOutNo and the quotation's
    // into MadeBaoCode; these two are the only links that can lead out of the approver's reach.
    const auto madeOrder = [&](const QString& no, const QString& plan, const QString& quotationNo) {
        return insert(QStringLiteral("INSERT INTO MadeInfoMaster (InOutType, InOutNo, InOutFlags, MadeGoodscode, MadeNumber, MadePrice,"
                                     " StoreID, DepartID, ClientID, SellMan, InputMan, OldInOutNo, MadeBaoCode)"
                                     " VALUES (0, :no, 2, :g, 100, 0.4, :s, :d, :c, 'S01', 'admin', :p, :q) RETURNING ScRecNum"),
                      {{QStringLiteral(":no"), no}, {QStringLiteral(":g"), brick}, {QStringLiteral(":s"), OurStore},
                       {QStringLiteral(":d"), OurDepart}, {QStringLiteral(":c"), ours.customer}, {QStringLiteral(":p"), plan},
                       {QStringLiteral(":q"), quotationNo}});
    };
    // Loads the order anew on each call, so a second approval works from the stored row and not
    // from what a refused one left in memory. The text "gone" matches none of the expected
    // refusals, so a failed load cannot be taken for one.
    const auto approve = [&](int r, const Workstation& ws) {
        production::MadeOrderDocument d(production::ProductionOrderKind::instance(), ws);
        if (!d.load(r)) return StepResult::refuse(QStringLiteral("gone"));
        return d.approve();
    };
    // Reads the quantity booked so far into the plan and the quotation, joined by a slash.
    // concat_ws skips NULL, so a number without a row adds nothing, and PB99 with QB99 gives an
    // empty text.
    const auto booked = [&](const QString& plan, const QString& quotationNo) {
        return scalar(QStringLiteral("SELECT concat_ws('/', (SELECT SuccNumber FROM OrderInOut WHERE InOutType = 2 AND InOutNo = :p),"
                                     " (SELECT SuccNumber FROM MadeBaoPrice WHERE MadeBaoCode = :q))"),
                      {{QStringLiteral(":p"), plan}, {QStringLiteral(":q"), quotationNo}})
            .toString();
    };
    // Makes PB01 and QB01 in our place and PB02 and QB02 in the other, before any order names
    // them.
    for (const Place* at : {&ours, &theirs}) {
        order(*at, 2, QStringLiteral("PB") + at->suffix);
        quotation(*at, QStringLiteral("QB") + at->suffix);
    }
    struct Case {
        const char* name;
        QString plan, quotationNo;
        QString refusal;   // of the limited operator's approval; empty: approved and booked
    };
    // The two refused cases name one foreign document each, so the number in the message shows
    // which link was stopped. The last case tells a number without a row from one that is out of
    // reach: the former does not hold the approval up.
    const Case cases[] = {
        {"its plan in another department", QStringLiteral("PB02"), QString(), zh("生产计划单PB02不在您的数据范围内，不能操作！")},
        {"its quotation of another department", QString(), QStringLiteral("QB02"), zh("报价单QB02不在您的数据范围内，不能操作！")},
        {"a plan and quotation of his own", QStringLiteral("PB01"), QStringLiteral("QB01"), QString()},
        {"numbers that name nothing", QStringLiteral("PB99"), QStringLiteral("QB99"), QString()},
    };
    const Workstation op = limited();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives the orders the numbers SCB1 to SCB4, one fresh order for each case.
        const int r = madeOrder(QStringLiteral("SCB%1").arg(++n), c.plan, c.quotationNo);
        const QString before = booked(c.plan, c.quotationNo);
        const StepResult mine = approve(r, op);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(mine.message(), c.refusal);
            EXPECT_EQ(booked(c.plan, c.quotationNo), before);
            // Bit 4 must still be clear after a refusal. The administrator then approves the very
            // same order, which shows that the operator's reach was what stopped it.
            EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags & 4 FROM MadeInfoMaster WHERE ScRecNum = %1").arg(r)), 0);
            // the administrator reaches them
            EXPECT_TRUE(approve(r, admin()).ok());
        } else {
            EXPECT_TRUE(mine.ok()) << mine.message().toStdString();
        }
        // Both branches end with an approved order, the refused ones through the administrator, so
        // the bit is checked once for all the cases.
        EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags & 4 FROM MadeInfoMaster WHERE ScRecNum = %1").arg(r)), 4);
    }
    // Each of the four documents has taken exactly one booking of 100. PB02 and QB02 got theirs
    // from the administrator in the first two cases; had the operator's refused attempts booked as
    // well, they would stand at 200. PB01 and QB01 were booked together in the third case.
    EXPECT_EQ(booked(QStringLiteral("PB02"), QStringLiteral("QB02")), QStringLiteral("100.0000/100.0000"));
    EXPECT_EQ(booked(QStringLiteral("PB01"), QStringLiteral("QB01")), QStringLiteral("100.0000/100.0000"));

    // a sale of his own place reports its lines at its print only to a sales order in his
    // reach, never to another kind's order of that number
    const auto sale = [&](const QString& no, const QString& orderNo) {
        // The sale starts with flags 1, the direction bit alone, so it is neither printed nor
        // approved. OldInOutNo holds the number of the sales order, and the total of 12 is that of
        // its one line, 40 at 0.3.
        const int r = insert(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, DepartID, ClientID, SellMan,"
                                            " ZDMan, OldInOutNo, DJMoneys) VALUES (:no, 16, 1, :s, :d, :c, 'S01', 'admin', :o, 12)"
                                            " RETURNING InOutRecnum"),
                             {{QStringLiteral(":no"), no}, {QStringLiteral(":s"), OurStore}, {QStringLiteral(":d"), OurDepart},
                              {QStringLiteral(":c"), ours.customer}, {QStringLiteral(":o"), orderNo}});
        // Same goods, state and quantity as the line that order() writes, so one print ships the
        // whole order line.
        sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice) VALUES (:r, :g, :st, 40, 0.3)"),
            {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), brick}, {QStringLiteral(":st"), zh("成品")}});
        return r;
    };
    // Like approve above, loads the sale from the database for each attempt and then runs the step
    // under test as the given workstation.
    const auto print = [&](int r, const Workstation& ws) {
        sales::SalesDocument d(ws);
        if (!d.load(r)) return StepResult::refuse(QStringLiteral("gone"));
        return d.print();
    };
    // Deliberately asks by number without the type, so orders of different kinds that share a
    // number all show, sorted by type: the purchase plan, type 0, comes before the sales order,
    // type 1.
    const auto shipped = [&](const QString& orderNo) {
        return scalar(QStringLiteral("SELECT string_agg(b.FHAmount::text, ',' ORDER BY a.InOutType) FROM OrderInOut a"
                                     " JOIN OrderInOutDetail b ON b.OrderRecnum = a.OrderRecnum WHERE a.InOutNo = :no"),
                      {{QStringLiteral(":no"), orderNo}})
            .toString();
    };
    // Two receipts of 40 bring in the 80 bricks that the two sales printed below take out, 40
    // each.
    for (const char* no : {"RKS1", "RKS2"}) approvedDocument(ours, 11, QLatin1String(no), ours.supplier);   // 80 in stock
    // With the sales order made on the next line, XO01 then belongs to two orders, and a report
    // that went by the number alone could reach the wrong one.
    order(ours, 0, QStringLiteral("XO01"));   // a purchase plan of the number, made first
    for (const Place* at : {&ours, &theirs}) order(*at, 1, QStringLiteral("XO") + at->suffix);
    // The sale's own header lies inside the operator's scopes; only the order it names, XO02,
    // belongs to the other place.
    const int elsewhere = sale(QStringLiteral("XS1"), QStringLiteral("XO02"));
    EXPECT_EQ(print(elsewhere, op).message(), zh("销售订单XO02不在您的数据范围内，不能操作！"));
    EXPECT_EQ(shipped(QStringLiteral("XO02")), QStringLiteral("0.0000"));
    // The mask 6 covers bits 2 and 4 at once, so a result of 0 means that the refused print set
    // neither of them.
    EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags & 6 FROM StoreGoodsInOut WHERE InOutRecnum = %1").arg(elsewhere)), 0);
    // The same sale now prints for the administrator, and the shipped amount of XO02 goes from 0
    // to 40. The refused attempt therefore left it in a state that can still be printed, and added
    // nothing of its own to the order.
    EXPECT_TRUE(print(elsewhere, admin()).ok());
    EXPECT_EQ(shipped(QStringLiteral("XO02")), QStringLiteral("40.0000"));
    EXPECT_TRUE(print(sale(QStringLiteral("XS2"), QStringLiteral("XO01")), op).ok());
    EXPECT_EQ(shipped(QStringLiteral("XO01")), QStringLiteral("0.0000,40.0000"));   // the plan's line untouched, the order's shipped
}
