// The list of check items, quality ("质量检验项目": the goods-folder tree beside the items of
// the folder clicked) or safety ("安全巡检项目": every item, read on show), on the set-up list
// of the production area (TFolderItemsList): the item dialogs, the workbook import and the
// folder operations are the check items' own.
#pragma once

#include "quality/CheckItemSteps.h"
#include "lists/FolderItemsList.h"

class TCheckItemList : public TFolderItemsList {
    Q_OBJECT
public:
    struct Setup {
        production::CheckKind kind;
        QString caption;           // 质量检验项目, 安全巡检项目
        QString gridKey;           // DBGrid1_MadeMassClass, DBGrid1_MadeSafeClass
        QString exportTitle;       // 质量检验项目表, 安全巡检项目表
        QString classTitle;        // 质量大类, 安全大类
        QString subclassTitle;     // 质量小类, 安全小类
    };

    TCheckItemList(const Setup& setup, QWidget* parent = nullptr);
};
