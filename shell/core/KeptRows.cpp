/*
 * Lets a save hold the master rows it is about to name, and puts a row that has gone into words
 * for the operator. keepRow and keepRowByCode act before the write: they look the row up, lock it
 * and refuse through goneChoiceText. goneRowText and goneRowIn act after a failed write, working
 * from the name of the foreign key that refused it. The locks last only as long as the
 * transaction, so the caller must have one open around both the check and the save.
 */
#include "KeptRows.h"

#include "LoginState.h"
#include "db/DbError.h"

// These names are put into the SQL text as they stand, because a table or column cannot be a bound
// parameter. Only the kinds with a third name give keptRowName anything to read.
KeptRow KeptRow::department() { return {QStringLiteral("Department"), QStringLiteral("DepartID")}; }
KeptRow KeptRow::warehouse() { return {QStringLiteral("YansecimaKf"), QStringLiteral("StoreID")}; }
KeptRow KeptRow::partnerCategory() { return {QStringLiteral("TYClient"), QStringLiteral("TypeID"), QStringLiteral("TypeName")}; }
KeptRow KeptRow::goodsFolder() { return {QStringLiteral("GoodsMulu"), QStringLiteral("MuluID"), QStringLiteral("MuluName")}; }
KeptRow KeptRow::goods() { return {QStringLiteral("GoodsInfoList"), QStringLiteral("GoodsCode")}; }
KeptRow KeptRow::staff() { return {QStringLiteral("DepartPeson"), QStringLiteral("C_code")}; }
KeptRow KeptRow::asset() { return {QStringLiteral("FixedListInfo"), QStringLiteral("FixID")}; }
KeptRow KeptRow::assetClass() { return {QStringLiteral("FixedClass"), QStringLiteral("FixClassID"), QStringLiteral("FixClassName")}; }
KeptRow KeptRow::memberType() { return {QStringLiteral("CustomInfo_Type"), QStringLiteral("CustomType")}; }
KeptRow KeptRow::vehicle() { return {QStringLiteral("CarListInfo"), QStringLiteral("Recnum")}; }
KeptRow KeptRow::equipmentCheckItem() { return {QStringLiteral("FixedCheckClass"), QStringLiteral("CheckID")}; }
KeptRow KeptRow::productionOrder() { return {QStringLiteral("MadeInfoMaster"), QStringLiteral("ScRecNum")}; }

// Selecting the constant 1 makes a valid result mean just that the row exists, whatever its
// columns hold.
StepResult keepRow(Connection& db, const KeptRow& kind, int id, const QString& caption, const QString& shownName,
                   const QString& field)
{
    if (id <= 0) return StepResult::done();
    // table and column are the kinds' own names, never text from outside
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :id FOR KEY SHARE").arg(kind.table, kind.idColumn),
                  {{QStringLiteral(":id"), id}})
            .isValid())
        return StepResult::done();
    return StepResult::refuse(goneChoiceText(caption, shownName, id), field);
}

// A plain read without a lock: the row can still be deleted afterwards, so this does not replace
// keepRow.
QString keptRowName(Connection& db, const KeptRow& kind, int id)
{
    if (id <= 0 || kind.nameColumn.isEmpty()) return QString();
    // table and columns are the kinds' own names, never text from outside
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id").arg(kind.nameColumn, kind.table, kind.idColumn),
                     {{QStringLiteral(":id"), id}})
        .toString()
        .trimmed();
}

// The account test comes after the lookup, so a staff row that does exist is locked like any
// other. It applies to the staff table alone; the same code looked up in another kind is refused
// if absent.
StepResult keepRowByCode(Connection& db, const KeptRow& kind, const QString& code, const QString& caption,
                         const QString& shownName, const QString& field)
{
    if (code.trimmed().isEmpty()) return StepResult::done();
    // table and column are the kinds' own names, never text from outside
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :code FOR KEY SHARE").arg(kind.table, kind.idColumn),
                  {{QStringLiteral(":code"), code}})
            .isValid())
        return StepResult::done();
    // the administrator's account is the one operator without a staff row, and it is nobody's
    // to delete: a person column that names him (a step's default of the operator) keeps
    // nothing
    if (kind.table == KeptRow::staff().table && IsAdminAccount(code.trimmed())) return StepResult::done();
    // The code is not blank here, so goneChoiceText has a name to show and does not fall back to
    // its default id of 0.
    const QString name = shownName.trimmed().isEmpty() ? code.trimmed() : shownName;
    return StepResult::refuse(goneChoiceText(caption, name), field);
}

// With caption "部门", a blank name and id 12 the text begins "部门（编号12）已不存在".
QString goneChoiceText(const QString& caption, const QString& shownName, int id)
{
    const QString name = shownName.trimmed();
    const QString which = name.isEmpty() ? QStringLiteral("（编号%1）").arg(id) : QStringLiteral("“%1”").arg(name);
    return caption + which + QStringLiteral("已不存在，请重新选择") + caption + QStringLiteral("！");
}

// The underscore put before the column keeps longer names apart: "DepartID" matches a key ending
// in "_departid_fk" but not one ending in "_scopedepartid_fk".
bool goneRowIn(const DbError& error, const QString& column)
{
    return !goneRowText(error).isEmpty()
        && error.constraint().endsWith(QLatin1Char('_') + column + QStringLiteral("_fk"), Qt::CaseInsensitive);
}

QString goneRowText(const DbError& error)
{
    if (!error.isForeignKeyViolation()) return QString();
    // a delete that rows still name is refused by its own step before it reaches the keys
    if (error.sql().trimmed().startsWith(QLatin1String("delete"), Qt::CaseInsensitive)) return QString();
    // Lowercased once, so the literals below must be lower case. Order matters: a key ending in
    // "_scopedepartid_fk" also ends in "departid_fk", and would be called "部门" instead of "管辖部门"
    // if the scope tests came later. "departid_fk" and "goodscode_fk" have no leading underscore,
    // so they also match longer columns such as ChuliDepartID.
    const QString c = error.constraint().toLower();
    QString what;
    if (c == QLatin1String("department_parentid_fk")) what = QStringLiteral("上级部门");
    else if (c.endsWith(QLatin1String("_scopedepartid_fk"))) what = QStringLiteral("管辖部门");
    else if (c.endsWith(QLatin1String("_scopestoreid_fk"))) what = QStringLiteral("管辖库房");
    else if (c.endsWith(QLatin1String("_scopetypeid_fk"))) what = QStringLiteral("管辖客户范围");
    else if (c.endsWith(QLatin1String("_scopemuluid_fk"))) what = QStringLiteral("管辖品牌");
    else if (c.endsWith(QLatin1String("departid_fk"))) what = QStringLiteral("部门");
    else if (c.endsWith(QLatin1String("_storeid_fk"))) what = QStringLiteral("库房");
    else if (c.endsWith(QLatin1String("_clientid_fk"))) what = QStringLiteral("往来单位");
    else if (c.endsWith(QLatin1String("goodscode_fk"))) what = QStringLiteral("商品");
    else if (c.endsWith(QLatin1String("_customid_fk"))) what = QStringLiteral("会员");
    else if (c == QLatin1String("cardelivery_carcph_fk") || c == QLatin1String("carfuzhuinfo_carcph_fk")) what = QStringLiteral("车辆");
    else if (c == QLatin1String("finsyinfo_cashid_fk")) what = QStringLiteral("现金账户");
    else if (c.startsWith(QLatin1String("finsyinfo_bankid"))) what = QStringLiteral("银行账户");
    else return QString();
    return QStringLiteral("所选的") + what + QStringLiteral("已被删除，数据没有保存，请刷新后重新选择") + what + QStringLiteral("。");
}
