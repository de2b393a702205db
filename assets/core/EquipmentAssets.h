// The asset an equipment record names, as the record editors and the list filters find it:
// by its code among the assets in use (a disposed asset is not entered again), or by its id
// for a record already made (a record keeps an asset disposed since).
#pragma once

#include "Workstation.h"
#include "db/Connection.h"

#include <QString>
#include <optional>

namespace equipment {

struct AssetRef {
    int fixId = 0;
    QString code;     // FixCode
    QString name;     // 设备名称: FixName followed directly by FixModel
    int checkClass = 0;   // the class whose check items apply (dbo.fn_GetFixedCheckClassID); 0 none
};

// An asset in use (FixFlag bit 1 clear) by its code, compared without regard to case as the
// register keeps codes, among the assets the operator's register and asset picker show him
// (his department scope); none when there is no such asset in reach.
std::optional<AssetRef> findAssetInUse(const QString& code, const Workstation& ws);
// Any asset by its id; none when it is gone.
std::optional<AssetRef> assetById(int fixId, Connection& db = Connection::main());

} // namespace equipment
