/*
 * Carries out the changes to asset classes and assets: adding, renaming and removing classes, and
 * importing, moving, deleting, disposing of, restoring and changing assets. A step first checks
 * the operator's right, then the input, and refuses with a message that can name the box at fault.
 * The steps that write several things open a transaction, lock the rows they depend on, test the
 * stored state under that lock, write, log and commit last; returning before the commit leaves the
 * data as it was. The check functions do no writing, and the disposal and the change call theirs
 * again when saving.
 */
#include "AssetSteps.h"

#include "KeptRows.h"
#include "RowScope.h"
#include "Routines.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "docs/ImportCells.h"

#include <QSet>

namespace AssetSteps {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Blank text becomes an invalid QVariant, so the import stores NULL and not an empty string or
// spaces.
QVariant textValue(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Whether the operator's departments hold the locked asset's (one without a department is
// everyone's, as the lists show it).
bool inDepartments(const DataSet& a, const Workstation& ws)
{
    return a.isNull(QStringLiteral("DepartID")) || ws.scopes.departs.allows(a.asInteger(QStringLiteral("DepartID")));
}

// One figure of an asset as typed: its text, caption and box; a count of months is whole.
struct Figure {
    // A reference, not a copy: a Figure may not outlive the text it was made from. The callers
    // build the list within the call of readFigures, so their input lives long enough.
    const QString& text;
    const char* caption;
    const char* box;
    bool whole = false;
};

// The figures as typed, in the order of their boxes, read as every typed amount is (none
// below zero, within the bound, a count of months a whole number): the refusal of the first
// one that is no such figure, naming its box; a figure is never stored empty, or as another
// one, while the save is done.
StepResult readFigures(std::initializer_list<Figure> figures)
{
    // Stops at the first refusal, so the order of the list decides which box the operator is sent
    // to when several are wrong.
    for (const Figure& f : figures) {
        const QString caption = S(f.caption);
        const QString box = QString::fromLatin1(f.box);
        // The last argument is the number of decimals: 0 for a count of months, 4 for the other
        // figures. An empty box is no refusal; the result then holds no amount, which is why *v is
        // tested below.
        const Result<std::optional<Currency>> v = ReadTypedAmount(f.text, caption, box, AmountSign::NotNegative, f.whole ? 0 : 4);
        if (!v) return v.refusal();
        // months are written and compared as whole numbers of their column ("1,000" is none)
        if (f.whole && *v && !IsInteger(f.text)) return StepResult::refuse(caption + S("输入错误！"), box);
    }
    return StepResult::done();
}

} // namespace

QStringList depreciationMethods()
{
    return {S("年限平均法"), S("工作量法"), S("双倍余额递减法"), S("年数总和法")};
}

// Describes the class tree for TreeStore: its table, its id and name columns and the texts of its
// refusals. Adding and removing use the same description, and renameClass borrows its text for a
// missing class.
TreeTable classTable()
{
    TreeTable t;
    t.table = QStringLiteral("FixedClass");
    t.idColumn = QStringLiteral("FixClassID");
    t.nameColumn = QStringLiteral("FixClassName");
    t.missingText = S("该目录已不存在，请刷新后再试！");
    t.childrenText = S("该目录下还有下级目录，不能删除！");
    return t;
}

namespace {

// A class name within its column, refused by its box.
StepResult classNameFits(const QString& name, Connection& db)
{
    if (name.trimmed().isEmpty()) return StepResult::refuse(S("目录名称不能为空"), QStringLiteral("BMname"));
    // The width is measured on the trimmed name, the same text that addClass and renameClass
    // store, so spaces around a name do not count against it.
    const QString fault = ImportTextWidths(db, QStringLiteral("FixedClass")).fault(QStringLiteral("FixClassName"), S("目录名称"), name.trimmed());
    return fault.isEmpty() ? StepResult::done() : StepResult::refuse(fault, QStringLiteral("BMname"));
}

} // namespace

// Returns the result of TreeStore::add, or the refusal of the right or the name. The name is
// checked before the tree is touched.
Result<int> addClass(int parentId, const QString& name, const Workstation& ws)
{
    if (!ws.right(Right::AssetAddition)) return Result<int>::refuse(S("你没有权限添加！"));
    Connection& db = ws.connection();
    if (StepResult fits = classNameFits(name, db); !fits) return fits;
    return TreeStore(classTable(), db).add(parentId, {{QStringLiteral("FixClassName"), name.trimmed()}});
}

StepResult renameClass(int classId, const QString& name, const Workstation& ws)
{
    if (!ws.right(Right::AssetAddition)) return StepResult::refuse(S("你没有权限修改！"));
    Connection& db = ws.connection();
    if (StepResult fits = classNameFits(name, db); !fits) return fits;
    const int n = db.execute(QStringLiteral("UPDATE FixedClass SET FixClassName = :n WHERE FixClassID = :id"),
                             {{QStringLiteral(":n"), name.trimmed()}, {QStringLiteral(":id"), classId}});
    // No row updated means the class was deleted after the tree was read; the operator gets the
    // same text as for other missing classes.
    if (n != 1) return StepResult::refuse(classTable().missingText);
    return StepResult::done();
}

StepResult removeClass(int classId, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(S("没有删除基础资料权限！"));
    // A class is removed only when nothing hangs on it. Children::Refuse rules out subclasses, and
    // the list names the two tables that refer to a class, each with its own message. A further
    // table with a FixClassID would need an entry here.
    return TreeStore(classTable(), ws.connection())
        .remove(classId, TreeStore::Children::Refuse,
                {{QStringLiteral("FixedListInfo"), QStringLiteral("FixClassID"), S("该目录下还有资产，不能删除！")},
                 {QStringLiteral("FixedCheckClass"), QStringLiteral("FixClassID"), S("该目录下还有巡检参数，不能删除！")}});
}

// Compares without regard to letter case, so "zc-01" is taken when "ZC-01" exists. fixId leaves
// the asset itself out, so that a card can be saved with its code unchanged; the import passes 0,
// as its rows have no id yet.
bool codeTaken(const QString& code, int fixId, Connection& db)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM FixedListInfo WHERE lower(FixCode) = lower(:c) AND FixID <> :id LIMIT 1"),
                {{QStringLiteral(":c"), code.trimmed()}, {QStringLiteral(":id"), fixId}})
        .isValid();
}

// Checks the card's boxes and stops at the first fault. The database is read for the duplicate
// code and nothing is written. The single figures are read first and compared with each other
// afterwards, so the comparisons meet amounts that have already been accepted.
StepResult checkCard(const CardInput& in, int fixId, Connection& db)
{
    if (in.code.trimmed().isEmpty()) return StepResult::refuse(S("资产编号不能为空!"), QStringLiteral("FixCode"));
    if (codeTaken(in.code, fixId, db)) return StepResult::refuse(S("资产编号重复!"), QStringLiteral("FixCode"));
    if (in.name.trimmed().isEmpty()) return StepResult::refuse(S("资产名称不能为空!"), QStringLiteral("FixName"));
    if (in.department.trimmed().isEmpty()) return StepResult::refuse(S("部门不能为空!"), QStringLiteral("DepartID"));
    if (StepResult typed = readFigures({{in.sumMoneys, "资产金额", "SumMoneys"},
                                        {in.yiZheMoneys, "已折金额", "YiZheMoneys"},
                                        {in.sumMonth, "总折月份", "SumMonth", true},
                                        {in.yiMonth, "已折月份", "YiMonth", true},
                                        {in.canzhiLv, "残值率(%)", "CanzhiLV"}});
        !typed)
        return typed;
    // The comparison applies when both boxes hold an amount. With 12000 as the asset's amount,
    // 12000 already depreciated is accepted and 12000.01 is refused.
    const auto sum = Currency::parseTyped(in.sumMoneys), done = Currency::parseTyped(in.yiZheMoneys);
    if (sum && done && *done > *sum) return StepResult::refuse(S("已折旧金额不能大于资产金额!"), QStringLiteral("YiZheMoneys"));
    // Both texts must be whole numbers before toInt is used; otherwise an empty box would count as
    // 0, and an empty total would refuse every month already depreciated. 60 of 60 months passes,
    // 61 of 60 does not.
    if (IsInteger(in.sumMonth) && IsInteger(in.yiMonth) && in.yiMonth.trimmed().toInt() > in.sumMonth.trimmed().toInt())
        return StepResult::refuse(S("已折月份不能大于总折月份!"), QStringLiteral("YiMonth"));
    const auto lv = Currency::parseTyped(in.canzhiLv);
    // Exactly 100 is allowed; a negative rate has already been refused by readFigures.
    if (lv && *lv > Currency::fromInt(100)) return StepResult::refuse(S("残值率不能大于100%!"), QStringLiteral("CanzhiLV"));
    return StepResult::done();
}

// Moves the listed assets into one class, all of them or none. The reasons for failing after the
// right check share one message: an empty list, a missing class, a missing asset.
StepResult moveAssets(const QList<int>& fixIds, int classId, const Workstation& ws)
{
    if (!ws.right(Right::AssetAddition)) return StepResult::refuse(S("你没有权限修改！"));
    Connection& db = ws.connection();
    const StepResult failed = StepResult::refuse(S("资产目录移动失败!"));
    if (fixIds.isEmpty()) return failed;
    Transaction t(db);
    // the class stays while the assets go into it: a delete of it waits
    if (!db.scalar(QStringLiteral("SELECT 1 FROM FixedClass WHERE FixClassID = :c FOR SHARE"), {{QStringLiteral(":c"), classId}})
             .isValid())
        return failed;
    for (int id : fixIds) {
        const int n = db.execute(QStringLiteral("UPDATE FixedListInfo SET FixClassID = :c WHERE FixID = :id"),
                                 {{QStringLiteral(":c"), classId}, {QStringLiteral(":id"), id}});
        if (n != 1) return failed;   // an asset deleted meanwhile: none of them moves
    }
    // Reached after every asset in the list has been updated by exactly one row; the shared lock
    // on the class is held until here.
    t.commit();
    return StepResult::done();
}

// Deletes an asset that has no history. Equipment records, depreciation values and recorded work
// each prevent it with their own message, and the tests run inside the transaction that deletes.
StepResult deleteAsset(int fixId, const Workstation& ws)
{
    const StepResult noRight = StepResult::refuse(S("没有删除基础资料权限！"));
    if (!ws.right(Right::DeleteBaseData)) return noRight;
    Connection& db = ws.connection();
    Transaction t(db);
    DataSet a(db);
    // FOR UPDATE holds the asset row until the commit, so another workstation cannot change or
    // delete it between the tests and the delete. The code is read here because the log needs it
    // after the row is gone.
    a.open(QStringLiteral("SELECT FixCode, DepartID FROM FixedListInfo WHERE FixID = :id FOR UPDATE"), {{QStringLiteral(":id"), fixId}});
    if (a.isEmpty()) return StepResult::refuse(S("该资产已不存在，请刷新后再试！"));
    // An asset of another department gets the same answer as a missing delete right.
    if (!inDepartments(a, ws)) return noRight;
    const SqlParams p{{QStringLiteral(":id"), fixId}};
    if (db.scalar(QStringLiteral("SELECT 1 FROM Fixed_FuzhuInfo WHERE FixID = :id LIMIT 1"), p).isValid())
        return StepResult::refuse(S("该资产已有设备记录，不能删除！"));
    // A row without a value is no history: it does not prevent the delete and is removed below.
    // The work values are treated in the same way.
    if (db.scalar(QStringLiteral("SELECT 1 FROM Fixed_DepValue WHERE FixID = :id AND DepValue IS NOT NULL LIMIT 1"), p).isValid())
        return StepResult::refuse(S("该资产已有折旧记录，不能删除！"));
    if (db.scalar(QStringLiteral("SELECT 1 FROM Fixed_WorkValue WHERE FixID = :id AND WorkValues IS NOT NULL LIMIT 1"), p).isValid())
        return StepResult::refuse(S("该资产已有工作量记录，不能删除！"));
    // The valueless rows go before the asset they belong to, so that none is left pointing at a
    // deleted FixID.
    db.execute(QStringLiteral("DELETE FROM Fixed_DepValue WHERE FixID = :id"), p);
    db.execute(QStringLiteral("DELETE FROM Fixed_WorkValue WHERE FixID = :id"), p);
    db.execute(QStringLiteral("DELETE FROM FixedListInfo WHERE FixID = :id"), p);
    ws.writeLog(S("资产档案"), S("删除资产 资产编号：") + a.asString(QStringLiteral("FixCode")));
    t.commit();
    return StepResult::done();
}

// Adds sheet rows as assets of one class and returns how many were added, with one message for
// each row left out. A faulty row is skipped and the next one goes on, while a missing right or
// class refuses the whole import. The first number of each pair is the row number named in the
// messages. All inserts share one transaction.
Result<std::pair<int, QStringList>> importAssets(int classId, const QString& className,
                                                 const QVector<std::pair<int, QMap<QString, QString>>>& rows,
                                                 const Workstation& ws)
{
    if (!ws.right(Right::AssetAddition)) return Result<std::pair<int, QStringList>>::refuse(S("你没有权限添加！"));
    Connection& db = ws.connection();
    int added = 0;
    QStringList skipped;
    // Codes already added from this sheet, in lower case to match codeTaken. A code is entered
    // after its insert, so a row skipped for another fault does not block a later row with the
    // same code.
    QSet<QString> seen;
    Transaction t(db);
    // the class stays until the rows that name it are in
    if (StepResult kept = keepRow(db, KeptRow::assetClass(), classId, S("资产类别"), className); !kept) return kept;
    // the text fields, each stored in the column of its name
    const ImportTextWidths widths(db, QStringLiteral("FixedListInfo"));
    // Each pair is a column, which is also the key of the cell in the row, and the caption used in
    // the message when the text is too long.
    const std::pair<const char*, const char*> texts[] = {
        {"FixCode", "资产编号"}, {"FixName", "资产名称"}, {"FixModel", "资产型号"}, {"FixUnit", "单位"},   {"Canshu", "详细参数"},
        {"Biaohao", "国标编号"}, {"Cangjia", "生产厂家"}, {"Baocundifang", "存放位置"}, {"Note", "备注"}};
    for (const auto& [sheetRow, v] : rows) {
        const QString at = S("第") + QString::number(sheetRow) + S("行：");
        const QString code = v.value(QStringLiteral("FixCode")).trimmed();
        const QString name = v.value(QStringLiteral("FixName")).trimmed();
        const QString dept = v.value(QStringLiteral("DepartName")).trimmed();
        if (code.isEmpty()) { skipped << at + S("资产编号不能为空!"); continue; }
        if (name.isEmpty()) { skipped << at + S("资产名称不能为空!"); continue; }
        QString tooLong;
        // Keeps the first fault: once tooLong is filled, the remaining columns are not measured.
        for (const auto& [column, caption] : texts)
            if (tooLong.isEmpty()) tooLong = widths.fault(QLatin1String(column), S(caption), v.value(QLatin1String(column)).trimmed());
        if (!tooLong.isEmpty()) { skipped << at + tooLong; continue; }
        // The set is asked first, which saves the query for a repeat within the sheet. A sheet
        // with "A1" and later "a1" adds the first and reports the second as a duplicate.
        if (seen.contains(code.toLower()) || codeTaken(code, 0, db)) { skipped << at + S("资产编号重复!"); continue; }
        // a department by its name, within the operator's departments as the card offers them,
        // kept until the import commits
        const QVariant departId = db.scalar(QStringLiteral("SELECT d.DepartID FROM Department d WHERE d.DepartName = :n")
                                                + ws.scopes.departs.condition(QStringLiteral("d"))
                                                + QStringLiteral(" ORDER BY d.DepartID LIMIT 1 FOR KEY SHARE"),
                                            {{QStringLiteral(":n"), dept}});
        // An empty cell, an unknown name and a department outside the operator's scope all end
        // here, with the same message.
        if (!departId.isValid()) { skipped << at + S("部门不能为空!"); continue; }
        // the cells as every import takes them: as written, or the row is left out
        const CellValue<Currency> sum = ImportAmount(S("资产金额"), v.value(QStringLiteral("SumMoneys")));
        const CellValue<int> months = ImportWholeNumber(S("总折月份"), v.value(QStringLiteral("SumMonth")));
        const CellValue<QDateTime> buy = ImportDateTime(S("购买日期"), v.value(QStringLiteral("BuyDate")));
        // Takes the fault of the first bad cell in the order amount, months, date. When the first
        // two are good, buy.fault is taken as it stands, and an empty one means the row is good.
        const QString fault = !sum ? sum.fault : !months ? months.fault : buy.fault;
        if (!fault.isEmpty()) { skipped << at + fault; continue; }
        // The amount is written twice, as SumMoneys and as the net value SyuMoneys, because
        // nothing is depreciated yet: 12000 gives 12000 in both. An empty purchase date becomes
        // the current time, a given one is cut to midnight. Empty cells for date, amount and
        // months pass a null that still carries its type, so the statement's parameters keep a
        // type without a value. FixFlag 0 means in service and unchanged.
        db.execute(QStringLiteral(
                       "INSERT INTO FixedListInfo (FixClassID, FixCode, FixName, FixModel, FixUnit, Canshu, DepartID, Biaohao,"
                       " Cangjia, Baocundifang, BuyDate, InputDate, InputMan, SumMoneys, SyuMoneys, SumMonth, Note, FixFlag)"
                       " VALUES (:cls, :code, :name, :model, :unit, :canshu, :dep, :bh, :cj, :bc, coalesce(:buy, localtimestamp),"
                       " localtimestamp, :man, :sum, :sum, :months, :note, 0)"),
                   {{QStringLiteral(":cls"), classId}, {QStringLiteral(":code"), code}, {QStringLiteral(":name"), name},
                    {QStringLiteral(":model"), textValue(v.value(QStringLiteral("FixModel")))},
                    {QStringLiteral(":unit"), textValue(v.value(QStringLiteral("FixUnit")))},
                    {QStringLiteral(":canshu"), textValue(v.value(QStringLiteral("Canshu")))},
                    {QStringLiteral(":dep"), departId},
                    {QStringLiteral(":bh"), textValue(v.value(QStringLiteral("Biaohao")))},
                    {QStringLiteral(":cj"), textValue(v.value(QStringLiteral("Cangjia")))},
                    {QStringLiteral(":bc"), textValue(v.value(QStringLiteral("Baocundifang")))},
                    {QStringLiteral(":buy"), buy.value ? QVariant(QDateTime(buy.value->date(), QTime(0, 0)))
                                                       : QVariant(QMetaType::fromType<QDateTime>())},
                    {QStringLiteral(":man"), ws.operatorId},
                    {QStringLiteral(":sum"), sum.value ? QVariant::fromValue(*sum.value) : QVariant(QMetaType::fromType<Currency>())},
                    {QStringLiteral(":months"), months.value ? QVariant(*months.value) : QVariant(QMetaType::fromType<int>())},
                    {QStringLiteral(":note"), textValue(v.value(QStringLiteral("Note")))}});
        seen.insert(code.toLower());
        ++added;
    }
    // An import in which every row was skipped leaves no log entry; the messages are still
    // returned.
    if (added > 0) ws.writeLog(S("资产档案"), S("导入资产 ") + QString::number(added) + S("条"));
    t.commit();
    return std::pair{added, skipped};
}

// An asset is limited by its department alone, so the other scope columns stay empty. The object
// is created once and returned by reference, which remains valid for the whole run.
const ScopeColumns& assetScopes()
{
    static const ScopeColumns c{QStringLiteral("DepartID"), QString(), QString(), PartnerKind::Any, QString(), QString()};
    return c;
}

// Finds the asset in service for a typed code, within the operator's scopes and without regard to
// letter case. The result is empty when nothing matches, which includes an asset that exists but
// has been disposed of.
std::optional<int> findInService(const QString& code, const Workstation& ws)
{
    const TypedLookup inService{QStringLiteral("SELECT a.FixID FROM FixedListInfo a WHERE (coalesce(a.FixFlag, 0) & 1) = 0"),
                                QStringLiteral("lower(a.FixCode) = lower(:typed)"), assetScopes(), QStringLiteral("a"), QString()};
    const QVariant id = findTyped(ws, inService, code);
    if (!id.isValid()) return std::nullopt;
    return id.toInt();
}

StepResult checkDisposal(const Disposal& d)
{
    if (d.code.trimmed().isEmpty()) return StepResult::refuse(S("资产编号不能为空!"), QStringLiteral("CarCPH"));
    // Method 0 is a valid choice; a negative value means that none was made.
    if (d.method < 0) return StepResult::refuse(S("减少方式不能为空!"), QStringLiteral("ChuliFlag"));
    // Both the id and the shown text are required, so a box whose text was cleared is refused even
    // if an id is still held. The person below is tested in the same way.
    if (d.department <= 0 || d.departmentText.trimmed().isEmpty())
        return StepResult::refuse(S("处理部门不能为空!"), QStringLiteral("ChuliDepartID"));
    if (d.person.trimmed().isEmpty() || d.personText.trimmed().isEmpty())
        return StepResult::refuse(S("处理人员不能为空!"), QStringLiteral("ChuliMan"));
    // An empty amount passes and is stored as NULL; a negative or unreadable one is refused.
    return readFigures({{d.amount, "处理金额", "ChuliMoneys"}});
}

StepResult saveDisposal(int fixId, const Disposal& d, const Workstation& ws)
{
    // 新增 records a disposal, 查看 rewrites one: each under the right of its command
    if (!d.wasDisposed && !ws.right(Right::AssetDisposalAdd)) return StepResult::refuse(S("你没有权限添加！"));
    if (d.wasDisposed && !ws.right(Right::AssetDisposalView)) return StepResult::refuse(S("你没有权限查看及修改！"));
    // Run again here although it is a function of its own, so the save does not depend on the
    // caller having checked. It comes before the transaction, so a plain input fault locks
    // nothing.
    const StepResult check = checkDisposal(d);
    if (!check) return check;
    // the department combo offers the operator's departments only
    if (!ws.scopes.departs.allows(d.department)) return StepResult::refuse(S("处理部门不能为空!"), QStringLiteral("ChuliDepartID"));
    Connection& db = ws.connection();
    Transaction t(db);
    DataSet a(db);
    a.open(QStringLiteral("SELECT FixCode, FixFlag, DepartID FROM FixedListInfo WHERE FixID = :id FOR UPDATE"),
           {{QStringLiteral(":id"), fixId}});
    const StepResult notFound = StepResult::refuse(S("请重新输入，你输入的信息不存在.."), QStringLiteral("CarCPH"));
    // An asset outside the operator's departments is reported like one that does not exist.
    if (a.isEmpty() || !inDepartments(a, ws)) return notFound;
    // the state under the lock, not the dialog's copy: an asset another workstation disposed
    // of meanwhile is no longer one in service, and one restored meanwhile is no disposal to
    // rewrite
    const bool disposed = (a.asInteger(QStringLiteral("FixFlag")) & 1) != 0;
    // A new disposal of an asset whose flag is already set gives notFound; a rewrite of one whose
    // flag has been cleared says that it was restored.
    if (disposed != d.wasDisposed) return d.wasDisposed ? StepResult::refuse(S("该资产已恢复，请刷新后再试！")) : notFound;
    if (const QString fault = ImportTextWidths(db, QStringLiteral("FixedListInfo"))
                                  .fault(QStringLiteral("ChuliName"), S("单位个人"), d.receiver.trimmed());
        !fault.isEmpty())
        return StepResult::refuse(fault, QStringLiteral("ChuliName"));
    // the handling department and person stay until the asset names them
    if (StepResult kept = keepRow(db, KeptRow::department(), d.department, S("处理部门"), d.departmentText,
                                  QStringLiteral("ChuliDepartID"));
        !kept)
        return kept;
    // The person is kept by code, not by id, because ChuliMan stores the code; it is trimmed here
    // just as it is stored below.
    if (StepResult kept = keepRowByCode(db, KeptRow::staff(), d.person.trimmed(), S("处理人员"), d.personText.trimmed(),
                                        QStringLiteral("ChuliMan"));
        !kept)
        return kept;
    // FixFlag | 1 sets the disposed bit and leaves the others: 2 (changed) becomes 3. A missing
    // date becomes today at midnight. HFMan and HFDate take the operator and the time of this
    // write, as they do on a restore.
    db.execute(QStringLiteral(
                   "UPDATE FixedListInfo SET ChuliFlag = :m, ChuliDepartID = :dep, ChuliMan = :man, ChuliName = :rec,"
                   " ChuliDate = coalesce(:date, date_trunc('day', localtimestamp)), ChuliMoneys = :amount, ChuliNote = :note,"
                   " HFMan = :op, HFDate = localtimestamp, FixFlag = coalesce(FixFlag, 0) | 1 WHERE FixID = :id"),
               {{QStringLiteral(":m"), d.method}, {QStringLiteral(":dep"), d.department},
                {QStringLiteral(":man"), d.person.trimmed()}, {QStringLiteral(":rec"), d.receiver.trimmed()},
                {QStringLiteral(":date"), d.date.isValid() ? QVariant(QDateTime(d.date, QTime(0, 0))) : QVariant()},
                {QStringLiteral(":amount"), amountValue(d.amount)}, {QStringLiteral(":note"), d.note.trimmed()},
                {QStringLiteral(":op"), ws.operatorId}, {QStringLiteral(":id"), fixId}});
    ws.writeLog(S("资产减少信息"), S("资产减少信息 资产编号：") + a.asString(QStringLiteral("FixCode")));
    t.commit();
    return StepResult::done();
}

// Puts a disposed asset back in service: the disposed bit is cleared, the listed disposal columns
// are emptied, and the operator and time are noted.
StepResult restoreAsset(int fixId, const Workstation& ws)
{
    const StepResult noRight = StepResult::refuse(S("你没有权限恢复！"));
    if (!ws.right(Right::AssetDisposalRestore)) return noRight;
    Connection& db = ws.connection();
    Transaction t(db);
    DataSet locked(db);
    locked.open(QStringLiteral("SELECT DepartID FROM FixedListInfo WHERE FixID = :id FOR UPDATE"), {{QStringLiteral(":id"), fixId}});
    // A missing asset passes this test on purpose of the order: the update below then finds no row
    // and refuses. An asset of another department is answered like a missing right.
    if (!locked.isEmpty() && !inDepartments(locked, ws)) return noRight;
    DataSet a(db);
    // only a disposed asset comes back: a second restore from a list read earlier does nothing
    a.open(QStringLiteral("UPDATE FixedListInfo SET FixFlag = coalesce(FixFlag, 0) & 254, ChuliFlag = NULL, ChuliMoneys = NULL,"
                          " ChuliDepartID = NULL, ChuliNote = NULL, ChuliName = NULL, HFMan = :op, HFDate = localtimestamp"
                          " WHERE FixID = :id AND (coalesce(FixFlag, 0) & 1) = 1 RETURNING FixCode"),
           {{QStringLiteral(":op"), ws.operatorId}, {QStringLiteral(":id"), fixId}});
    // RETURNING gives a row only when the update matched, so an empty set means there was no
    // disposal to undo. The mask 254 clears the lowest bit and keeps the changed bit: 3 becomes 2.
    if (a.isEmpty()) return StepResult::refuse(S("该资产已恢复，请刷新后再试！"));
    ws.writeLog(S("资产减少"), S("恢复资产减少 编号号：") + a.asString(QStringLiteral("FixCode")));
    t.commit();
    return StepResult::done();
}

// Checks the change dialog in the order code, department, figures, and then the figures against
// each other. Like checkCard it lets empty figures pass, and the comparisons apply when both sides
// are filled in.
StepResult checkChange(const Change& c)
{
    if (c.code.trimmed().isEmpty()) return StepResult::refuse(S("资产编号不能为空!"), QStringLiteral("CarCPH"));
    if (c.department <= 0 || c.departmentText.trimmed().isEmpty())
        return StepResult::refuse(S("部门不能为空!"), QStringLiteral("DepartID"));
    // The order follows the boxes, and the third text is the box that a refusal names. The two
    // month counts carry true and must be whole; the others may have decimals.
    if (StepResult typed = readFigures({{c.sumMoneys, "资产金额", "SumMoneys"},
                                        {c.yiZheMoneys, "已折金额", "YiZheMoneys"},
                                        {c.syuMoneys, "净值", "SyuMoneys"},
                                        {c.sumMonth, "总折月份", "SumMonth", true},
                                        {c.yiMonth, "已折月份", "YiMonth", true},
                                        {c.zheLv, "折旧率(%)", "ZheLv"},
                                        {c.workValue, "总工作量", "WorkValue"},
                                        {c.yiWorkValue, "已工作量", "YiWorkValue"},
                                        {c.workMonthValue, "工作量值", "WorkMonthValue"},
                                        {c.canzhiMoney, "预计残值", "CanzhiMoney"},
                                        {c.canzhiLv, "残值率(%)", "CanzhiLV"},
                                        {c.monthMoneys, "月折旧额", "MonthMoneys"}});
        !typed)
        return typed;
    // Equal amounts pass, as a fully depreciated asset has: 12000 of 12000 is accepted.
    const auto sum = Currency::parseTyped(c.sumMoneys), done = Currency::parseTyped(c.yiZheMoneys);
    if (sum && done && *done > *sum) return StepResult::refuse(S("资产金额不能小于已折旧金额!"), QStringLiteral("YiZheMoneys"));
    if (IsInteger(c.sumMonth) && IsInteger(c.yiMonth) && c.yiMonth.trimmed().toInt() > c.sumMonth.trimmed().toInt())
        return StepResult::refuse(S("总折月份小于已折月份不能!"), QStringLiteral("YiMonth"));
    const auto lv = Currency::parseTyped(c.canzhiLv);
    if (lv && *lv > Currency::fromInt(100)) return StepResult::refuse(S("残值率不能大于100%!"), QStringLiteral("CanzhiLV"));
    return StepResult::done();
}

// Rewrites the department, use and depreciation figures of an asset in service and marks it as
// changed. It goes through only if the row is still the version the dialog loaded, and both the
// old and the new department must be within the operator's scope.
StepResult saveChange(int fixId, const Change& c, const Workstation& ws)
{
    if (!ws.right(Right::AssetChange)) return StepResult::refuse(NoRightText);
    const StepResult check = checkChange(c);
    if (!check) return check;
    // the department combo offers the operator's departments only
    if (!ws.scopes.departs.allows(c.department)) return StepResult::refuse(S("部门不能为空!"), QStringLiteral("DepartID"));
    Connection& db = ws.connection();
    Transaction t(db);
    // the texts within their columns, each refused by its box
    const ImportTextWidths widths(db, QStringLiteral("FixedListInfo"));
    // The column name serves twice, for looking up the width and as the name of the box to go to,
    // so the two must stay the same. The texts are held by reference to c.
    const struct {
        const char* column;
        const char* caption;
        const QString& text;
    } texts[] = {{"Baocundifang", "存放位置", c.location}, {"ShiyongType", "使用情况", c.use}, {"ZheOldType", "折旧方式", c.method}};
    for (const auto& x : texts)
        if (const QString fault = widths.fault(QLatin1String(x.column), S(x.caption), x.text.trimmed()); !fault.isEmpty())
            return StepResult::refuse(fault, QLatin1String(x.column));
    // the asset as the dialog loaded it, or nothing: a depreciation run or its undo meanwhile
    // moved the figures the dialog showed
    const StepResult notFound = StepResult::refuse(S("请重新输入，你输入的信息不存在.."), QStringLiteral("CarCPH"));
    // xmin is PostgreSQL's own column with the id of the transaction that wrote this row version.
    // Any update by another transaction gives the row a new one, so comparing it with c.version
    // notices every kind of change without a version column. FOR UPDATE then keeps the row as
    // compared until the commit.
    const QVariant version = db.scalar(QStringLiteral("SELECT xmin::text FROM FixedListInfo WHERE FixID = :id FOR UPDATE"),
                                       {{QStringLiteral(":id"), fixId}});
    if (!version.isValid()) return notFound;
    if (version.toString() != c.version) return StepResult::refuse(ChangedMeanwhile);
    // the department stays until the asset names it
    if (StepResult kept = keepRow(db, KeptRow::department(), c.department, S("部门"), c.departmentText, QStringLiteral("DepartID"));
        !kept)
        return kept;
    // YiZheMoneys is read from the row and not written: with 2000 depreciated, a new amount of
    // 12000 gives a net value of 10000. A missing value counts as 0, since subtracting NULL would
    // leave no net value. The WHERE clause sees the row before the update, so its scope condition
    // tests the old department, while the test further up covers the new one. FixFlag | 2 sets the
    // changed bit.
    DataSet a(db);
    // the net value from the depreciation the locked row holds, whatever the dialog showed
    a.open(QStringLiteral(
               "UPDATE FixedListInfo SET DepartID = :dep, Baocundifang = :loc, ShiyongType = :use, ZheOldType = :method,"
               " Note = :note, SumMoneys = :sum, SyuMoneys = CAST(:sum AS numeric) - coalesce(YiZheMoneys, 0), SumMonth = :months,"
               " ZheLv = :lv, WorkValue = :wv,"
               " YiWorkValue = :ywv, WorkMonthValue = :wmv, CanzhiMoney = :cm, CanzhiLV = :clv, MonthDepMoneys = :mm,"
               " ChangeMan = :op, ChangeDate = localtimestamp, FixFlag = coalesce(FixFlag, 0) | 2"
               " WHERE FixID = :id AND (coalesce(FixFlag, 0) & 1) = 0")
               + ws.scopes.departs.condition() + QStringLiteral(" RETURNING FixCode"),
           {{QStringLiteral(":dep"), c.department}, {QStringLiteral(":loc"), c.location.trimmed()},
            {QStringLiteral(":use"), c.use.trimmed()}, {QStringLiteral(":method"), c.method.trimmed()},
            {QStringLiteral(":note"), c.note.trimmed()}, {QStringLiteral(":sum"), amountValue(c.sumMoneys)},
            {QStringLiteral(":months"), wholeValue(c.sumMonth)},
            {QStringLiteral(":lv"), amountValue(c.zheLv)}, {QStringLiteral(":wv"), amountValue(c.workValue)},
            {QStringLiteral(":ywv"), amountValue(c.yiWorkValue)}, {QStringLiteral(":wmv"), amountValue(c.workMonthValue)},
            {QStringLiteral(":cm"), amountValue(c.canzhiMoney)}, {QStringLiteral(":clv"), amountValue(c.canzhiLv)},
            {QStringLiteral(":mm"), amountValue(c.monthMoneys)}, {QStringLiteral(":op"), ws.operatorId},
            {QStringLiteral(":id"), fixId}});
    // The row exists and is unchanged at this point, so no result means that it is disposed of or
    // belongs to a department outside the operator's scope.
    if (a.isEmpty()) return StepResult::refuse(S("请重新输入，你输入的信息不存在.."), QStringLiteral("CarCPH"));
    ws.writeLog(S("资产变更"), S("资产变更 资产编号：") + a.asString(QStringLiteral("FixCode")));
    t.commit();
    return StepResult::done();
}

// Turns a typed amount into the value to bind. Text that is no amount gives an invalid QVariant,
// stored as NULL; the saves run readFigures first, so what arrives here without an amount is an
// empty box.
QVariant amountValue(const QString& text)
{
    const auto c = Currency::parseTyped(text);
    if (!c) return QVariant();
    return QVariant::fromValue(*c);
}

// The counterpart for months: bound as an int for the whole-number column, and NULL when the box
// holds no whole number.
QVariant wholeValue(const QString& text)
{
    if (!IsInteger(text)) return QVariant();
    return text.trimmed().toInt();
}

} // namespace AssetSteps
