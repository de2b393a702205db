// "图片管理": the pictures of one owner record (a vehicle accident, a member, an asset
// accident, a product design, a production or outsourcing order): paged through, added,
// replaced, removed and saved, and zoomed, turned, recompressed, printed and written to a
// file. The picture operations act on the view until "保存".
#pragma once

#include "admin/PictureSteps.h"
#include "ui/BaseForm.h"

#include <QSize>
#include <QVector>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QToolBar;

class TFrmFixImageInfo : public BaseForm {
    Q_OBJECT
public:
    // The owner (RecordID, Flag) and its document number; readOnly disables every change.
    TFrmFixImageInfo(int recordId, const QString& docCode, int flag, bool readOnly, QWidget* parent = nullptr);

    QToolBar* ToolBar1;
    QAction *BtnAdd, *BtnEdit, *BtnDelete, *BtnCancel, *BtnSave, *BtnPrior, *BtnNext, *BtnExit;
    QLabel* LabDocCode;            // "单号：" + number
    QScrollArea* ScrollBox1;
    QLabel* Image1;                // the picture box
    QPushButton *BtnLoad, *BtnClear, *BtnSaveAs, *BtnZoomIn, *BtnZoomOut, *BtnCompress, *BtnRotate, *BtnFit,
        *BtnOriginal, *BtnPrint, *BtnClose;
    QStatusBar* StatusBar1;
    QLabel* StatusCount;           // count + "张"

    // ---- state, for the launcher's caller and the tests
    int currentId() const { return currentId_; }   // -1 none; 0 a new picture not saved yet
    const pictures::Picture& picture() const { return picture_; }
    int pictureCount() const { return int(ids_.size()); }
    QSize boxSize() const;
    bool fitted() const { return fit_; }

    // ---- the tool bar
    bool LoadList();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void CancelClick();
    bool SaveClick();
    void PriorClick();
    void NextClick();
    // ---- picture operations
    void LoadClick();
    void ClearClick();
    void SaveAsClick();
    void ZoomInClick();
    void ZoomOutClick();
    void CompressClick();
    void RotateClick();
    void FitClick();
    void OriginalClick();
    void PrintClick();

protected:
    void formShow() override;

private:
    void showRow(int pos);
    void setPicture(const pictures::Picture& p);
    void render();
    // Asks for a picture file and reads it; false (after the message) when it could not be
    // read, *chosen false when the operator cancelled.
    bool askPicture(bool compressLarge, bool* chosen);
    void viewChanged();
    void applyReadOnly();

    int fixNum_, flag_;
    QString docCode_;
    bool readOnly_;
    QVector<int> ids_;
    int pos_ = -1;
    int currentId_ = -1;
    pictures::Picture picture_;
    bool fit_ = true;
    QSize box_;
};

// Opens "图片管理" for the owner (RecordID, Flag) modally; ReadOnly 1 allows no change.
void ShowPictures(int RecordID, const QString& DocCode, int Flag, int ReadOnly);
