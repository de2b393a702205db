// The fixed assets' forms and launchers, registered at start-up.
#pragma once

// Form classes: TFrmFixedList (资产档案), TFrmFixedClear (资产减少), TFrmFixedWorkValue
// (工作量录入), TFrmFixedDepValue (资产折旧), TFrmFixedBaoYang (设备需保养), TFrmFixedXunCheck
// (设备需巡检), TFrmFixedListSearch (资产查询), TFrmFixedSum (资产分析).
// Launchers, for the main window and the equipment records:
//   ShowAssetDropDown(QObject* lineEdit, int width)              the asset drop-down; the choice
//                                                                  arrives as the box's text
//   ShowAssetClassDropDown(QObject* combo, int width, QString filter)   the class tree under a
//                                                                  combo; the class in its Tag
//   ShowAssetClassEditor(int mode, int classId)                  资产目录 (true when saved)
//   ShowAssetEditor(int classId, int fixId, QObject* list)       资产基础信息 (true when saved)
//   ShowAssetDisposalEditor(int fixId)                           资产减少信息 (true when saved)
//   ShowAssetChange(int fixId)                                   资产变更 (true when saved)
void RegisterAssetForms();
