// A save that stores the id of a master row it read earlier — a department, a warehouse, a
// partner category, a goods folder — keeps that row until it commits, and refuses by the name
// the operator chose when another workstation deleted the row meanwhile: nothing is written,
// and no vehicle, asset, person or scope is left naming nothing (an operator limited to the
// remaining departments would no longer see it, and every later save of it would be refused
// without saying why).
//
// The row is locked in key-share mode until the caller's transaction ends: other saves that
// name it go on side by side, and so do a rename or a move of it in its tree; a delete begun
// meanwhile waits, then finds the rows the save wrote and refuses. The database's foreign keys
// hold the same rule for every writer (schemas 130, 131); keeping the row first is what lets a
// save say which one is gone.
//
//   Transaction t(db);
//   if (StepResult r = keepRow(db, KeptRow::department(), e.departId, u("处理部门"), e.departText,
//                              QStringLiteral("ChuliDepartID")); !r)
//       return r;   // "处理部门“销售部”已不存在，请重新选择处理部门！"
#pragma once

#include "core/Step.h"
#include "db/Connection.h"

#include <QString>
#include <utility>

class DbError;

// The table of a kind of row that saves name by id; the column of its name where a save names
// it by an id it was given rather than one chosen in a box (a folder, a category, a class).
struct KeptRow {
    KeptRow(QString table, QString idColumn, QString nameColumn = QString())
        : table(std::move(table)), idColumn(std::move(idColumn)), nameColumn(std::move(nameColumn))
    {
    }
    QString table, idColumn, nameColumn;
    static KeptRow department();        // Department.DepartID
    static KeptRow warehouse();         // YansecimaKf.StoreID
    static KeptRow partnerCategory();   // TYClient.TypeID (TypeName)
    static KeptRow goodsFolder();       // GoodsMulu.MuluID (MuluName)
    static KeptRow goods();             // GoodsInfoList.GoodsCode
    static KeptRow staff();             // DepartPeson.C_code (a text key: keepRowByCode)
    static KeptRow asset();             // FixedListInfo.FixID
    static KeptRow assetClass();        // FixedClass.FixClassID (FixClassName)
    static KeptRow memberType();        // CustomInfo_Type.CustomType
    static KeptRow vehicle();           // CarListInfo.Recnum
    static KeptRow equipmentCheckItem(); // FixedCheckClass.CheckID
    static KeptRow productionOrder();   // MadeInfoMaster.ScRecNum (production and outsourcing orders)
};

// Inside the caller's transaction: the row of id kept until the transaction ends. An id of 0
// or less names nothing and passes. Refused when the row is gone: caption + "“" + the name the
// operator was shown + "”已不存在，请重新选择" + caption + "！" (the id stands for an empty name),
// focusing field. Throws DbError.
StepResult keepRow(Connection& db, const KeptRow& kind, int id, const QString& caption, const QString& shownName,
                   const QString& field = QString());

// The name of the row of id as it stands now (its kind's nameColumn, trimmed), read when a form
// shows what it will save under: what keepRow names if the row is gone by the save. Empty for
// an id of 0 or less, a row gone already, or a kind without a name column. Throws DbError.
QString keptRowName(Connection& db, const KeptRow& kind, int id);

// The same for a row whose key is a text (a person by staff code): an empty code names nothing
// and passes; the code stands for an empty name. The administrator's account, which has no
// staff row and is never deleted, passes as a person.
StepResult keepRowByCode(Connection& db, const KeptRow& kind, const QString& code, const QString& caption,
                         const QString& shownName, const QString& field = QString());

// For a save that failed because a row it wrote names a row that is gone — a department, a
// scope object, a warehouse, a partner, goods, a member, an account or a vehicle (a foreign key
// of schema 130, 131, 132 or 133 refused it): a sentence that names the kind; empty for any
// other failure.
QString goneRowText(const DbError& error);

// The refusal keepRow gives: caption + "“" + shownName + "”已不存在，请重新选择" + caption + "！"
// (the id stands for an empty name).
QString goneChoiceText(const QString& caption, const QString& shownName, int id = 0);
// Whether error is such a failure (goneRowText) of the column of that name: what a form that
// shows the column in a box of its own names by the box's caption and text.
bool goneRowIn(const DbError& error, const QString& column);
