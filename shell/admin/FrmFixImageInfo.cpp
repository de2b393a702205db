/*
 * Lets the operator page through one owner's pictures and change them, with the database written
 * only by SaveClick() and DeleteClick(). LoadList() reads the IDs and showRow() fetches and
 * decodes one picture into picture_, from which render() draws; the edit operations replace or
 * alter picture_ and enable saving. currentId_ decides what saving does: above 0 updates that row,
 * 0 inserts a new one, -1 does nothing. Paging is off while a change waits, and saving, deleting
 * or cancelling goes back through LoadList(), which resets the buttons and shows the first
 * picture.
 */
#include "FrmFixImageInfo.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("UntFixImageInfo");
const QString kFilter = QStringLiteral("All (*.jpg *.jpeg *.bmp *.png);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
                                       "Bitmaps (*.bmp);;PNG Image File (*.png)");

QAction* tool(QToolBar* bar, const QString& name, const QString& caption)
{
    QAction* a = bar->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

TFrmFixImageInfo::TFrmFixImageInfo(int recordId, const QString& docCode, int flag, bool readOnly, QWidget* parent)
    : BaseForm(parent), fixNum_(recordId), flag_(flag), docCode_(docCode), readOnly_(readOnly)
{
    setObjectName(QStringLiteral("FrmFixImageInfo"));
    setCaption(QStringLiteral("图片管理"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = kit::named(new QToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnAdd = tool(ToolBar1, QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = tool(ToolBar1, QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = tool(ToolBar1, QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnCancel = tool(ToolBar1, QStringLiteral("BtnCancel"), QStringLiteral("取消"));
    BtnSave = tool(ToolBar1, QStringLiteral("BtnSave"), QStringLiteral("保存"));
    ToolBar1->addSeparator();
    BtnPrior = tool(ToolBar1, QStringLiteral("BtnPrior"), QStringLiteral("上一图"));
    BtnNext = tool(ToolBar1, QStringLiteral("BtnNext"), QStringLiteral("下一图"));
    ToolBar1->addSeparator();
    BtnExit = tool(ToolBar1, QStringLiteral("BtnExit"), QStringLiteral("退出"));
    root->addWidget(ToolBar1);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(8, 4, 8, 4);
    LabDocCode = kit::named(new QLabel(QStringLiteral("单号：") + docCode), QStringLiteral("LabDocCode"));
    head->addWidget(LabDocCode);
    head->addStretch();
    root->addLayout(head);

    auto* body = new QHBoxLayout;
    ScrollBox1 = kit::named(new QScrollArea, QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setMinimumSize(480, 360);
    Image1 = kit::named(new QLabel, QStringLiteral("Image1"));
    // The pixmap is stretched to the label, so zooming only resizes the label and leaves picture_
    // untouched.
    Image1->setScaledContents(true);
    Image1->setAccessibleName(QStringLiteral("图片"));
    ScrollBox1->setWidget(Image1);
    body->addWidget(ScrollBox1, 1);

    auto* ops = kit::named(new QGroupBox(QStringLiteral("图片操作区域")), QStringLiteral("GroupOps"));
    auto* og = new QVBoxLayout(ops);
    auto op = [&](const QString& name, const QString& caption) {
        QPushButton* b = kit::button(name, caption);
        og->addWidget(b);
        return b;
    };
    BtnLoad = op(QStringLiteral("BtnLoad"), QStringLiteral("添加"));
    BtnClear = op(QStringLiteral("BtnClear"), QStringLiteral("清除"));
    BtnSaveAs = op(QStringLiteral("BtnSaveAs"), QStringLiteral("另存"));
    BtnZoomIn = op(QStringLiteral("BtnZoomIn"), QStringLiteral("放大"));
    BtnZoomOut = op(QStringLiteral("BtnZoomOut"), QStringLiteral("缩小"));
    BtnCompress = op(QStringLiteral("BtnCompress"), QStringLiteral("压缩"));
    BtnRotate = op(QStringLiteral("BtnRotate"), QStringLiteral("旋转"));
    BtnFit = op(QStringLiteral("BtnFit"), QStringLiteral("全图"));
    BtnOriginal = op(QStringLiteral("BtnOriginal"), QStringLiteral("原始"));
    BtnPrint = op(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnClose = op(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    og->addStretch();
    body->addWidget(ops);
    root->addLayout(body, 1);

    StatusBar1 = kit::named(new QStatusBar, QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(QStringLiteral("合计：")));
    StatusCount = kit::named(new QLabel, QStringLiteral("StatusCount"));
    StatusCount->setMinimumWidth(50);
    StatusBar1->addWidget(StatusCount);
    StatusBar1->addWidget(
        new QLabel(QStringLiteral("建议：图片大小在200K以内,图片太大可以先压缩或参数配置值4项设置成1打开图片自动压缩..")), 1);
    root->addWidget(StatusBar1);
    resize(760, 560);

    connect(BtnAdd, &QAction::triggered, this, &TFrmFixImageInfo::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmFixImageInfo::EditClick);
    connect(BtnDelete, &QAction::triggered, this, &TFrmFixImageInfo::DeleteClick);
    connect(BtnCancel, &QAction::triggered, this, &TFrmFixImageInfo::CancelClick);
    connect(BtnSave, &QAction::triggered, this, [this] { SaveClick(); });
    connect(BtnPrior, &QAction::triggered, this, &TFrmFixImageInfo::PriorClick);
    connect(BtnNext, &QAction::triggered, this, &TFrmFixImageInfo::NextClick);
    connect(BtnExit, &QAction::triggered, this, [this] { close(); });
    connect(BtnLoad, &QPushButton::clicked, this, &TFrmFixImageInfo::LoadClick);
    connect(BtnClear, &QPushButton::clicked, this, &TFrmFixImageInfo::ClearClick);
    connect(BtnSaveAs, &QPushButton::clicked, this, &TFrmFixImageInfo::SaveAsClick);
    connect(BtnZoomIn, &QPushButton::clicked, this, &TFrmFixImageInfo::ZoomInClick);
    connect(BtnZoomOut, &QPushButton::clicked, this, &TFrmFixImageInfo::ZoomOutClick);
    connect(BtnCompress, &QPushButton::clicked, this, &TFrmFixImageInfo::CompressClick);
    connect(BtnRotate, &QPushButton::clicked, this, &TFrmFixImageInfo::RotateClick);
    connect(BtnFit, &QPushButton::clicked, this, &TFrmFixImageInfo::FitClick);
    connect(BtnOriginal, &QPushButton::clicked, this, &TFrmFixImageInfo::OriginalClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFrmFixImageInfo::PrintClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });

    BtnSave->setEnabled(false);
}

// The list is read when the form is shown; until then pictureCount() is 0 and currentId() is -1.
void TFrmFixImageInfo::formShow() { LoadList(); }

// Paging, zooming, saving to a file and printing stay available. Compressing and rotating do too,
// but then alter only the view, because viewChanged() returns early.
void TFrmFixImageInfo::applyReadOnly()
{
    if (!readOnly_) return;
    for (QAction* a : {BtnAdd, BtnEdit, BtnDelete, BtnCancel, BtnSave}) a->setEnabled(false);
    BtnLoad->setEnabled(false);
    BtnClear->setEnabled(false);
}

bool TFrmFixImageInfo::LoadList()
{
    QVector<int> ids;
    const bool ok = guarded(kUnit, QStringLiteral("LoadList"), caption(), [&] { ids = pictures::LoadPictureList(fixNum_, flag_); });
    // When the load fails ids is still empty, so the form shows the empty state and the caller
    // gets false.
    ids_ = ids;
    BtnSave->setEnabled(false);
    BtnAdd->setEnabled(true);
    if (ids_.isEmpty()) {
        StatusCount->clear();
        pos_ = -1;
        currentId_ = -1;
        setPicture(pictures::Picture());
        for (QAction* a : {BtnEdit, BtnDelete, BtnPrior, BtnNext}) a->setEnabled(false);
    } else {
        StatusCount->setText(QString::number(ids_.size()) + QStringLiteral("张"));
        for (QAction* a : {BtnEdit, BtnDelete, BtnPrior, BtnNext}) a->setEnabled(true);
        showRow(0);
    }
    // Last, because the lines above have just enabled buttons that a read-only form must keep off.
    applyReadOnly();
    return ok;
}

// Reads and shows the picture at one list position; value() gives -1 for a position outside the
// list. An empty result means the read itself failed and the fallback has cleared the view; a
// false one means the bytes could not be decoded, which gets a hint.
void TFrmFixImageInfo::showRow(int pos)
{
    pos_ = pos;
    currentId_ = ids_.value(pos, -1);
    pictures::Picture p;
    const std::optional<bool> decoded = guarded(
        kUnit, QStringLiteral("ShowPicture"), caption(),
        [&] { return pictures::DecodePicture(pictures::ReadPicture(currentId_), &p); },
        [&] { setPicture(pictures::Picture()); });
    if (!decoded) return;
    if (!*decoded) {
        setPicture(pictures::Picture());
        showHint(QStringLiteral("显示图片异常.."));
        return;
    }
    setPicture(p);
}

// Draws through render(), which keeps the current view mode: a box size set by zooming also
// applies to the next picture.
void TFrmFixImageInfo::setPicture(const pictures::Picture& p)
{
    picture_ = p;
    render();
}

QSize TFrmFixImageInfo::boxSize() const { return Image1->size(); }

// Draws picture_ in one of two modes. With fit_ the scroll area stretches the label to its
// viewport, whatever the picture's proportions; without it the label has the fixed size box_. Each
// method that clears fit_ sets box_ as well, since box_ has no valid size at first.
void TFrmFixImageInfo::render()
{
    if (picture_.isNull()) {
        Image1->clear();
        Image1->setAccessibleDescription(QString());
    } else {
        Image1->setPixmap(QPixmap::fromImage(picture_.image));
        Image1->setAccessibleDescription(QStringLiteral("%1×%2").arg(picture_.image.width()).arg(picture_.image.height()));
    }
    if (fit_) {
        ScrollBox1->setWidgetResizable(true);
    } else {
        // Comes before the resize, or the scroll area would go on setting the label's size itself.
        ScrollBox1->setWidgetResizable(false);
        Image1->resize(box_);
    }
}

// Has three outcomes: cancelled returns true with *chosen false, loaded returns true with *chosen
// true, and unreadable returns false after a hint. picture_ changes only when loading succeeds.
bool TFrmFixImageInfo::askPicture(bool compressLarge, bool* chosen)
{
    *chosen = false;
    const QString path = AskOpenFileName(QStringLiteral("打开图片"), QString(), kFilter, this);
    if (path.isEmpty()) return true;
    *chosen = true;
    const Result<pictures::Picture> p = pictures::LoadPictureFile(path, compressLarge);
    if (!p) {
        showHint(p.message());
        return false;
    }
    setPicture(*p);
    return true;
}

// Turns saving on and paging off after an operation on the view. With currentId_ at -1 there is no
// record to save to, so the buttons stay as they are.
void TFrmFixImageInfo::viewChanged()
{
    // a changed view waits for "保存"; paging would drop it
    if (readOnly_ || currentId_ < 0) return;
    BtnSave->setEnabled(true);
    BtnPrior->setEnabled(false);
    BtnNext->setEnabled(false);
}

// Enters the new-picture state: currentId_ 0 makes SaveClick() insert instead of update. A file
// that can't be read leaves the form as it was.
void TFrmFixImageInfo::AddClick()
{
    if (readOnly_) return;
    bool chosen = false;
    if (!askPicture(GetSysbaseValue(SysParam::CompressPictures) == 1, &chosen)) return;
    // the new picture's row is written with its bytes by "保存"
    currentId_ = 0;
    BtnAdd->setEnabled(false);
    BtnPrior->setEnabled(false);
    BtnNext->setEnabled(false);
    BtnEdit->setEnabled(true);
    BtnSave->setEnabled(true);
}

void TFrmFixImageInfo::EditClick()
{
    if (readOnly_ || currentId_ < 0) return;
    bool chosen = false;
    if (!askPicture(GetSysbaseValue(SysParam::CompressPictures) == 1, &chosen)) return;
    BtnSave->setEnabled(true);
    BtnPrior->setEnabled(false);
    BtnNext->setEnabled(false);
}

// Acts on the database at once, without waiting for a save. ID 0 has no row yet, so only the view
// is dropped. When the deletion fails, LoadList() shows the stored pictures again.
void TFrmFixImageInfo::DeleteClick()
{
    if (readOnly_ || currentId_ < 0) return;
    setPicture(pictures::Picture());
    if (currentId_ > 0) {
        if (!guarded(kUnit, QStringLiteral("BtnDeleteClick"), caption(), [&] { pictures::DeletePicture(currentId_); })) {
            LoadList();
            return;
        }
    }
    showHint(QStringLiteral("删除成功!"));
    LoadList();
}

void TFrmFixImageInfo::CancelClick()
{
    if (readOnly_) return;
    LoadList();
}

// Writes the view according to currentId_. saved is set only after the insert or update has
// returned, so one that throws leaves it false and no success hint appears.
bool TFrmFixImageInfo::SaveClick()
{
    if (readOnly_ || currentId_ < 0) return false;
    bool saved = false;
    guardedStep(kUnit, QStringLiteral("BtnSaveClick"), QStringLiteral("保存失败!"), hintCaption(), [&] {
        if (currentId_ == 0) {
            // a new picture: its row comes with its bytes; an empty view leaves nothing
            if (!picture_.isNull()) {
                currentId_ = pictures::InsertPicture(fixNum_, flag_, picture_.bytes);
                saved = true;
            }
        } else {
            // After ClearClick() an existing row is updated with an empty byte array, not deleted
            // from here.
            const StepResult r = pictures::UpdatePicture(currentId_, picture_.isNull() ? QByteArray() : picture_.bytes);
            if (!r) showHint(r.message());
            saved = r.ok();
        }
    });
    if (saved) showHint(QStringLiteral("保存成功!"));
    BtnSave->setEnabled(false);
    // Runs after a failure too, and takes currentId_ off 0, so a second save can't insert the same
    // picture again.
    LoadList();
    return saved;
}

// Steps back one picture. The button goes off only when a click finds nothing before the current
// one; an empty list, with pos_ at -1, ends there too.
void TFrmFixImageInfo::PriorClick()
{
    if (pos_ <= 0) {
        showHint(QStringLiteral("已到第一条记录.."));
        BtnPrior->setEnabled(false);
        return;
    }
    BtnNext->setEnabled(true);
    showRow(pos_ - 1);
}

void TFrmFixImageInfo::NextClick()
{
    // With three pictures the last position is 2, so a click there gives the hint and reads
    // nothing.
    if (pos_ < 0 || pos_ >= ids_.size() - 1) {
        showHint(QStringLiteral("已到最后一条记录.."));
        BtnNext->setEnabled(false);
        return;
    }
    BtnPrior->setEnabled(true);
    showRow(pos_ + 1);
}

void TFrmFixImageInfo::LoadClick()
{
    if (readOnly_) return;
    bool chosen = false;
    // Adding to the view has its own compression parameter, apart from the one AddClick() and
    // EditClick() use. chosen keeps a cancelled dialog from enabling the save.
    if (askPicture(GetSysbaseValue(SysParam::CompressAddedPictures) == 1, &chosen) && chosen) viewChanged();
}

void TFrmFixImageInfo::ClearClick()
{
    if (readOnly_) return;
    setPicture(pictures::Picture());
    viewChanged();
}

void TFrmFixImageInfo::SaveAsClick()
{
    if (picture_.isNull()) {
        showHint(QStringLiteral("保存文件异常.."));
        return;
    }
    // Proposes the document number as the file name, so A001 gives A001.jpg. The view is written
    // as it stands, unsaved changes included.
    const QString path = AskSaveFileName(QStringLiteral("图片另存为"), docCode_ + QStringLiteral(".jpg"),
                                         QStringLiteral("JPEG Image File (*.jpg)"), this);
    if (path.isEmpty()) return;
    if (pictures::SavePictureAsJpeg(picture_, path).isEmpty()) showHint(QStringLiteral("保存文件异常.."));
}

void TFrmFixImageInfo::ZoomInClick()
{
    const QSize s = Image1->size();
    // Grows from the size on screen, even when that came from fitting: 400×300 becomes 440×330.
    box_ = QSize(qRound(s.width() * 1.1), qRound(s.height() * 1.1));
    fit_ = false;
    render();
}

void TFrmFixImageInfo::ZoomOutClick()
{
    const QSize s = Image1->size();
    // The limit is on width plus height: 60×40 is refused, while 60×41 still shrinks to 54×37.
    if (s.width() + s.height() <= 100) {
        showHint(QStringLiteral("已经非常小了，不能再继续缩小！"));
        return;
    }
    box_ = QSize(qRound(s.width() * 0.9), qRound(s.height() * 0.9));
    fit_ = false;
    render();
}

void TFrmFixImageInfo::CompressClick()
{
    if (picture_.isNull() || !pictures::CompressPicture(picture_)) {
        showHint(QStringLiteral("压缩图片异常.."));
        return;
    }
    render();
    viewChanged();
    showHint(QStringLiteral("压缩图片成功.."));
}

void TFrmFixImageInfo::RotateClick()
{
    if (picture_.isNull() || !pictures::RotatePicture(picture_)) {
        showHint(QStringLiteral("旋转异常.."));
        return;
    }
    // A fixed box turns with the picture, 400×300 to 300×400, or the label would distort it. When
    // fitted, the scroll area sets the size.
    if (!fit_) box_ = box_.transposed();
    render();
    viewChanged();
}

void TFrmFixImageInfo::FitClick()
{
    fit_ = true;
    render();
}

void TFrmFixImageInfo::OriginalClick()
{
    fit_ = false;
    box_ = picture_.isNull() ? QSize(0, 0) : picture_.image.size();
    render();
}

void TFrmFixImageInfo::PrintClick()
{
    if (picture_.isNull()) return;
    if (QPrinterInfo::defaultPrinter().isNull()) {
        showHint(QStringLiteral("没有可用的打印机！"));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPainter painter;
    if (!painter.begin(&printer)) {
        showHint(QStringLiteral("打印失败！"));
        return;
    }
    // Drawn unscaled, 100 printer dots in from the top left: one picture pixel per dot, so 1200
    // pixels measure 2 inches at 600 dpi. The zoom has no effect here.
    painter.drawImage(QPoint(100, 100), picture_.image);
    painter.end();
}

void ShowPictures(int RecordID, const QString& DocCode, int Flag, int ReadOnly)
{
    // Only the value 1 locks the form; every other number opens it for changes.
    ShowFormModal(new TFrmFixImageInfo(RecordID, DocCode, Flag, ReadOnly == 1));
}
