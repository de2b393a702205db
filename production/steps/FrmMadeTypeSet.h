// "工序设置": the goods-folder tree beside the process steps of the folder clicked, on the
// set-up list of the production area (TFolderItemsList). "新增" and "修改" open "工序信息";
// "删除" keeps steps that orders have progress rows for; pasting leaves out the steps whose
// code the target holds already; "删除数据" needs the right to delete base data; "导入" and
// "导入数据(&E)" read steps from a workbook into the folder.
#pragma once

#include "lists/FolderItemsList.h"

class TFrmMadeTypeSet : public TFolderItemsList {
    Q_OBJECT
public:
    explicit TFrmMadeTypeSet(QWidget* parent = nullptr);
};
