/*
 * Keeps a compact constant table of staff-code columns and unfolds it into the flat list that
 * staffColumns() hands out. An entry names a table, one or more columns and the kind they share;
 * the unfolding makes one StaffColumn of each column name. The work is done on the first call, and
 * later calls get the same list, so a change to the table is the whole of a change to the list.
 */
#include "StaffColumns.h"

namespace {

// An entry carries one kind, so a table with columns of both kinds needs several entries:
// MadeManListGs has three, with SellMan and InputMan as Chosen, PrintMan and CheckMan as Program.
// Nothing merges or checks entries, so a column named in two of them would come out twice.
struct Entry {
    const char* table;
    // Split at the blank character alone: a comma or tab would become part of a column name.
    const char* columns;   // blank-separated
    StaffColumn::Kind kind;
};

// Short names that keep the table's rows readable; the kind is set per entry by what the column
// holds, not by its name, as InputMan occurs under both.
constexpr auto Chosen = StaffColumn::Kind::Chosen;
constexpr auto Program = StaffColumn::Kind::Program;

// table by table in the schema's order (files 010 … 110)
constexpr Entry kEntries[] = {
    {"UserSysOk", "UserList", Program},   // the one operator allowed on a computer
    // work plans and overtime or leave
    {"Workplan", "ZherenMan", Chosen},
    {"Workplan", "InputMan PrintMan CheckMan", Program},
    {"WorkKaohe", "C_code", Chosen},
    {"WorkKaohe", "InputMan PrintMan CheckMan", Program},
    // stock documents (sales, purchases, production stock) and stocktakes
    {"StoreGoodsInOut", "SellMan SellMan2 ShiyongMan", Chosen},
    {"StoreGoodsInOut",
     "ZDMan PrintMan CheckMan SongHuoCheckMan SongHuoPdMan QueRenMan QuxiaoMan EndHuifangMan ChangePriceMan", Program},
    {"StorePD", "CZY", Program},
    // orders, sales settings
    {"OrderInOut", "SellMan", Chosen},
    {"OrderInOut", "ZDMan PrintMan CheckMan ReslutMan", Program},
    {"SellTypeSet", "SellMan", Chosen},
    {"SellTypeSet", "InputMan", Program},
    // delivery
    {"CarDelivery", "SongLaMan", Chosen},
    {"CarDelivery", "InputMan ResultMan UpdateMan PrintMan", Program},
    {"CarDelivery_Detail", "TruckMan", Chosen},
    // production
    {"MadeInfoMaster", "SellMan SafeMan MassMan SuccEndMan CBHSMan", Chosen},
    {"MadeInfoMaster", "PrintMan CheckMan InputMan", Program},
    {"MadeInfo_Stuff", "ZBMan LYMan SYMan TJMan", Program},
    {"MadeInfo_Log", "InputMan", Program},
    {"MadeChangeStuff", "InputMan", Program},
    {"MadeTypeSet", "SellMan", Chosen},
    {"MadeTypeSet", "InputMan", Program},
    {"MadeType_Detail", "SellMan", Chosen},
    {"MadeType_Detail", "UpdateMan", Program},
    {"MadeManListGs", "SellMan", Chosen},
    {"MadeManListGs", "InputMan", Chosen},   // the 经办人 of a piece-work entry
    {"MadeManListGs", "PrintMan CheckMan", Program},
    {"Made_FuzhuInfo", "JsMan", Chosen},
    {"Made_FuzhuInfo", "InputMan PrintMan CheckMan", Program},
    {"MadeBaoPrice", "SellMan", Chosen},
    {"MadeBaoPrice", "InputMan PrintMan CheckMan", Program},
    {"MadeDesignInfo", "SellMan", Chosen},
    {"MadeDesignInfo", "InputMan", Program},
    // money, the partner ledger, invoices, other income and expenses, wages
    {"FinSyInfo", "SyMan", Chosen},
    {"FinSyInfo", "InputMan PrintMan DuizhangMan", Program},
    {"ClientYewu", "SellMan", Chosen},
    {"ClientYewu", "ZDMan", Program},
    {"FinInvoiceInOut", "InputMan", Chosen},   // the invoice's 经办人
    {"FinInvoiceInOut", "PrintMan DuizhangMan ZuofeiMan", Program},
    {"qtsk", "SellMan ZDMan", Chosen},
    {"qtsk", "PrintMan CheckMan", Program},
    {"FixRepGs", "C_code", Program},   // the persons of a wage run
    {"FixRepGs", "InputMan", Program},
    {"FixRepGs_Detail", "C_code", Program},
    {"FixRepGs_Detail", "InputMan", Program},
    // members, vouchers, follow-ups, calls, complaints, short messages
    {"CustomInfo", "InputMan", Program},
    {"CustomInfo_Xf", "JsrMan", Chosen},
    {"CustomInfo_Xf", "InputMan PrintMan", Program},
    {"CashCouponInfo", "JsrMan SyJsrMan", Chosen},
    {"CashCouponInfo", "InputMan", Program},
    {"CustomInfo_Hmd", "InputMan", Program},
    {"RepInfo_TelReced", "ZdMan", Program},
    {"CustomInfo_Hf", "HuifangMan", Program},
    {"Tscl", "ZDMan BToushuMan ChuliMan", Chosen},
    {"Tscl", "PrintMan", Program},
    {"dx", "czy", Program},
    // assets and their records
    {"FixedListInfo", "ChuliMan", Chosen},
    {"FixedListInfo", "InputMan HFMan ChangeMan PrintMan", Program},
    {"Fixed_WorkValue", "InputMan", Program},
    {"Fixed_DepValue", "InputMan", Program},
    {"Fixed_FuzhuInfo", "JsMan", Chosen},
    {"Fixed_FuzhuInfo", "InputMan PrintMan CheckMan", Program},
    // vehicles and their records
    {"CarListInfo", "JsyMan ChuliMan", Chosen},
    {"CarListInfo", "InputMan HFMan PrintMan", Program},
    {"CarFuzhuInfo", "JsMan JiashiYuan DanjuName6", Chosen},
    {"CarFuzhuInfo", "InputMan PrintMan CheckMan", Program},
};

} // namespace

// The reference stays good until the program's statics are destroyed, so callers may keep it
// without copying the list.
const QVector<StaffColumn>& staffColumns()
{
    // A local static is initialised once, even when several threads make the first call together,
    // and is const from then on, so reading it needs no lock.
    static const QVector<StaffColumn> list = [] {
        QVector<StaffColumn> out;
        // The entry {"Workplan", "InputMan PrintMan CheckMan", Program} becomes three elements
        // with the same table and kind, in the order written. SkipEmptyParts lets a doubled blank
        // pass without yielding a column with an empty name.
        for (const Entry& e : kEntries)
            for (const QString& c : QString::fromLatin1(e.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                out.push_back({QString::fromLatin1(e.table), c, e.kind});
        return out;
    }();
    return list;
}
