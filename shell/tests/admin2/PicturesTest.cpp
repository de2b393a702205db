// "图片管理": pictures read from files (recompressed above the size when the parameter asks),
// stored with their owner, paged, turned, written to a JPEG file; a file that is no picture
// or too large refused; nothing reported saved that was not.
#include "AdminFixture.h"

#include "admin/FrmFixImageInfo.h"
#include "Launchers.h"
#include "admin/PictureSteps.h"
#include "ui/FileDialogs.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, format);
    if (quality >= 0) w.setQuality(quality);
    w.write(image);
    return bytes;
}

// A picture that does not compress well, so that its JPEG is large.
QImage noise(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator gen(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, gen.generate() | 0xFF000000u);
    return img;
}

// A picture that is not square, so that turning it shows.
QImage tall()
{
    QImage img(40, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 0; x < 40; ++x) img.setPixel(x, 0, qRgb(255, 0, 0));   // a red top line
    return img;
}

QByteArray formatOf(const QByteArray& bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return QImageReader(&b).format();
}

// Answers the file dialogs with the given paths in order ("" cancels).
class FileAnswers {
public:
    FileAnswers()
    {
        previous_ = setFileHandler([this](const FileRequest& r) {
            requests << r;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~FileAnswers() { setFileHandler(previous_); }
    QStringList answers;
    QList<FileRequest> requests;

private:
    FileHandler previous_;
};

} // namespace

class PicturesTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // A JPEG padded after its end marker to exactly size bytes (readers stop at the marker).
    QString jpegOfSize(const QString& name, qint64 size)
    {
        QByteArray bytes = encoded(noise(200, 150), "jpeg", 95);
        EXPECT_LT(bytes.size(), size);
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        return file(name, bytes);
    }
    QList<int> rows(int fix, int flag)
    {
        QList<int> out;
        SqlResult q = db().run(QStringLiteral("SELECT ImgRecNum FROM ImgDataInfo WHERE FixNum = :f AND Flag = :g ORDER BY ImgRecNum"),
                               {{QStringLiteral(":f"), fix}, {QStringLiteral(":g"), flag}});
        while (q.next()) out << q.value(0).toInt();
        return out;
    }
    QByteArray stored(int id)
    {
        return scalar(QStringLiteral("SELECT PrcImge FROM ImgDataInfo WHERE ImgRecNum = :i"), {{QStringLiteral(":i"), id}}).toByteArray();
    }
    int addRow(int fix, int flag, const QVariant& bytes)
    {
        return scalar(QStringLiteral("INSERT INTO ImgDataInfo (FixNum, Flag, PrcImge) VALUES (:f, :g, :b) RETURNING ImgRecNum"),
                      {{QStringLiteral(":f"), fix}, {QStringLiteral(":g"), flag}, {QStringLiteral(":b"), bytes}})
            .toInt();
    }
    static bool enabled(TFrmFixImageInfo& f, const char* name) { return f.findChild<QAction*>(QString::fromLatin1(name))->isEnabled(); }

    QTemporaryDir dir;
};

TEST_F(PicturesTest, FilesAreReadRecompressedOrRefused)
{
    const QString exact = jpegOfSize(QStringLiteral("exact.jpg"), pictures::CompressAbove);
    const QString larger = jpegOfSize(QStringLiteral("larger.jpg"), pictures::CompressAbove + 1);
    QFile ef(exact);
    ef.open(QIODevice::ReadOnly);
    const QByteArray exactBytes = ef.readAll();

    Result<pictures::Picture> p = pictures::LoadPictureFile(exact, true);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->bytes, exactBytes);   // stored as chosen
    p = pictures::LoadPictureFile(larger, false);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->bytes.size(), pictures::CompressAbove + 1);
    p = pictures::LoadPictureFile(larger, true);
    ASSERT_TRUE(p.ok());
    EXPECT_LT(p->bytes.size(), pictures::CompressAbove);   // JPEG of quality 10
    EXPECT_TRUE(p->isJpeg());
    EXPECT_EQ(p->image.size(), QSize(200, 150));

    // bitmaps and PNG pictures are read as they are
    const QByteArray bmp = encoded(tall(), "bmp");
    p = pictures::LoadPictureFile(file(QStringLiteral("a.bmp"), bmp), true);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->bytes, bmp);
    const QByteArray png = encoded(tall(), "png");
    p = pictures::LoadPictureFile(file(QStringLiteral("a.png"), png), true);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->bytes, png);

    struct Case {
        QString path;
        QString message;
    };
    QFile big(dir.filePath(QStringLiteral("big.jpg")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(pictures::MaxFileSize + 1));
    big.close();
    for (const Case& c : {Case{file(QStringLiteral("text.jpg"), "这不是图片"), QStringLiteral("打开图片文件异常..")},
                          Case{file(QStringLiteral("empty.bmp"), QByteArray()), QStringLiteral("打开图片文件异常..")},
                          Case{file(QStringLiteral("cut.jpg"), exactBytes.left(10)), QStringLiteral("打开图片文件异常..")},
                          Case{file(QStringLiteral("anim.gif"), QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)),
                               QStringLiteral("打开图片文件异常..")},
                          Case{dir.filePath(QStringLiteral("missing.jpg")), QStringLiteral("打开图片文件异常..")},
                          Case{big.fileName(), QStringLiteral("图片文件太大（超过10M），请先压缩后再添加！")}}) {
        const Result<pictures::Picture> none = pictures::LoadPictureFile(c.path, true);
        EXPECT_EQ(none.message(), c.message) << c.path.toStdString();
        EXPECT_TRUE(none.valueOr(pictures::Picture()).isNull());
    }
}

TEST_F(PicturesTest, ManagerStoresPagesAndDeletes)
{
    setParam(SysParam::CompressPictures, 1);
    loginAdmin();
    FileAnswers files;
    const int foreign = addRow(77, 1, encoded(tall(), "png"));
    addRow(501, 1, QVariant());   // an earlier row that never got its picture
    addRow(501, 2, QVariant());   // another owner's
    TFrmFixImageInfo f(501, QStringLiteral("SG00000012"), 1, false);
    f.show();
    EXPECT_EQ(log.value(0), QStringLiteral("图片管理/进入图片管理"));
    EXPECT_EQ(f.LabDocCode->text(), QStringLiteral("单号：SG00000012"));
    EXPECT_TRUE(rows(501, 1).isEmpty());          // removed by the load
    EXPECT_EQ(rows(501, 2).size(), 1);            // left alone
    EXPECT_EQ(f.currentId(), -1);
    EXPECT_EQ(f.StatusCount->text(), QString());
    for (const char* b : {"BtnEdit", "BtnDelete", "BtnSave", "BtnPrior", "BtnNext"}) EXPECT_FALSE(enabled(f, b)) << b;
    EXPECT_TRUE(enabled(f, "BtnAdd"));

    // a PNG as chosen
    const QByteArray png = encoded(tall(), "png");
    files.answers << file(QStringLiteral("first.png"), png);
    click(&f, QStringLiteral("BtnAdd"));
    EXPECT_EQ(f.currentId(), 0);
    EXPECT_TRUE(rows(501, 1).isEmpty());          // nothing written before 保存
    EXPECT_FALSE(enabled(f, "BtnAdd"));
    EXPECT_TRUE(enabled(f, "BtnSave"));
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    ASSERT_EQ(rows(501, 1).size(), 1);
    EXPECT_EQ(stored(rows(501, 1)[0]), png);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("1张"));
    EXPECT_FALSE(enabled(f, "BtnSave"));

    // a large JPEG, recompressed under parameter 4
    files.answers << jpegOfSize(QStringLiteral("second.jpg"), pictures::CompressAbove + 1);
    click(&f, QStringLiteral("BtnAdd"));
    click(&f, QStringLiteral("BtnSave"));
    ASSERT_EQ(rows(501, 1).size(), 2);
    const QByteArray second = stored(rows(501, 1)[1]);
    EXPECT_EQ(formatOf(second), QByteArray("jpeg"));
    EXPECT_LT(second.size(), pictures::CompressAbove);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("2张"));

    // paging
    EXPECT_EQ(f.currentId(), rows(501, 1)[0]);
    click(&f, QStringLiteral("BtnPrior"));
    EXPECT_EQ(messages->last(), QStringLiteral("已到第一条记录.."));
    EXPECT_FALSE(enabled(f, "BtnPrior"));
    click(&f, QStringLiteral("BtnNext"));
    EXPECT_EQ(f.currentId(), rows(501, 1)[1]);
    EXPECT_EQ(f.picture().image.size(), QSize(200, 150));
    EXPECT_TRUE(enabled(f, "BtnPrior"));
    click(&f, QStringLiteral("BtnNext"));
    EXPECT_EQ(messages->last(), QStringLiteral("已到最后一条记录.."));

    // 添加 follows parameter 24 (0 here), not 4: the shown picture is replaced as chosen
    files.answers << jpegOfSize(QStringLiteral("added.jpg"), pictures::CompressAbove + 1);
    click(&f, QStringLiteral("BtnLoad"));
    EXPECT_TRUE(enabled(f, "BtnSave"));
    EXPECT_FALSE(enabled(f, "BtnNext"));
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_EQ(stored(rows(501, 1)[1]).size(), pictures::CompressAbove + 1);   // the row shown last
    EXPECT_EQ(rows(501, 1).size(), 2);

    // 新增 then 取消 leaves no row; a file that is no picture starts nothing
    files.answers << file(QStringLiteral("third.bmp"), encoded(tall(), "bmp"));
    click(&f, QStringLiteral("BtnAdd"));
    click(&f, QStringLiteral("BtnCancel"));
    EXPECT_EQ(rows(501, 1).size(), 2);
    files.answers << file(QStringLiteral("notes.jpg"), "不是图片");
    click(&f, QStringLiteral("BtnAdd"));
    EXPECT_EQ(messages->last(), QStringLiteral("打开图片文件异常.."));
    EXPECT_EQ(f.currentId(), rows(501, 1)[0]);
    EXPECT_FALSE(enabled(f, "BtnSave"));

    // 新增 with the dialog cancelled: 保存 stores the picture in the view
    files.answers << QString();
    click(&f, QStringLiteral("BtnAdd"));
    EXPECT_EQ(f.currentId(), 0);
    click(&f, QStringLiteral("BtnSave"));
    ASSERT_EQ(rows(501, 1).size(), 3);
    EXPECT_EQ(stored(rows(501, 1)[2]), stored(rows(501, 1)[0]));

    // 删除 the shown one
    const int first = f.currentId();
    click(&f, QStringLiteral("BtnDelete"));
    EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
    EXPECT_FALSE(rows(501, 1).contains(first));
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("2张"));
    EXPECT_EQ(stored(foreign), encoded(tall(), "png"));   // another owner's picture untouched
    f.close();
    EXPECT_EQ(log.last(), QStringLiteral("图片管理/退出图片管理"));
}

TEST_F(PicturesTest, TurnedAndExportedPictures)
{
    loginAdmin();
    FileAnswers files;
    const QByteArray png = encoded(tall(), "png");
    const int id = addRow(502, 5, png);
    TFrmFixImageInfo f(502, QStringLiteral("SC0001"), 5, false);
    f.show();
    ASSERT_EQ(f.currentId(), id);

    // 另存: the document number as default name; a name without extension gets ".jpg"
    files.answers << dir.filePath(QStringLiteral("copy"));
    click(&f, QStringLiteral("BtnSaveAs"));
    EXPECT_EQ(files.requests.last().defaultName, QStringLiteral("SC0001.jpg"));
    QFile out(dir.filePath(QStringLiteral("copy.jpg")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray jpg = out.readAll();
    EXPECT_EQ(formatOf(jpg), QByteArray("jpeg"));
    EXPECT_EQ(QImage::fromData(jpg).size(), QSize(40, 80));
    // a folder that cannot be written
    files.answers << QStringLiteral("/proc/no/such/folder/x.jpg");
    click(&f, QStringLiteral("BtnSaveAs"));
    EXPECT_EQ(messages->last(), QStringLiteral("保存文件异常.."));

    // turned once: on its side; four times: upright again, now a bitmap
    click(&f, QStringLiteral("BtnRotate"));
    EXPECT_EQ(f.picture().image.size(), QSize(80, 40));
    EXPECT_EQ(f.picture().image.pixel(79, 0), qRgb(255, 0, 0));   // the top line is now the right edge
    EXPECT_TRUE(enabled(f, "BtnSave"));
    EXPECT_FALSE(enabled(f, "BtnNext"));
    for (int i = 0; i < 3; ++i) click(&f, QStringLiteral("BtnRotate"));
    EXPECT_EQ(f.picture().image.size(), QSize(40, 80));
    EXPECT_EQ(f.picture().image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(stored(id), png);   // the view only, until 保存
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(formatOf(stored(id)), QByteArray("bmp"));

    // 压缩: JPEG of quality 10
    click(&f, QStringLiteral("BtnCompress"));
    EXPECT_EQ(messages->last(), QStringLiteral("压缩图片成功.."));
    EXPECT_TRUE(f.picture().isJpeg());

    // zoom: the box grows and shrinks, down to a limit
    click(&f, QStringLiteral("BtnOriginal"));
    EXPECT_EQ(f.boxSize(), QSize(40, 80));
    click(&f, QStringLiteral("BtnZoomIn"));
    EXPECT_EQ(f.boxSize(), QSize(44, 88));
    EXPECT_FALSE(f.fitted());
    for (int i = 0; i < 20 && !messages->contains(QStringLiteral("已经非常小了，不能再继续缩小！")); ++i) click(&f, QStringLiteral("BtnZoomOut"));
    EXPECT_TRUE(messages->contains(QStringLiteral("已经非常小了，不能再继续缩小！")));
    EXPECT_LE(f.boxSize().width() + f.boxSize().height(), 100);
    click(&f, QStringLiteral("BtnFit"));
    EXPECT_TRUE(f.fitted());
}

TEST_F(PicturesTest, NothingReportedSavedThatWasNot)
{
    loginAdmin();
    const int id = addRow(503, 3, encoded(tall(), "png"));
    const int broken = addRow(503, 3, QByteArray("garbage bytes"));
    TFrmFixImageInfo f(503, QString(), 3, false);
    f.show();
    ASSERT_EQ(f.currentId(), id);
    // the row went on another workstation: 保存 says it failed
    otherWorkstation()->execute(QStringLiteral("DELETE FROM ImgDataInfo WHERE ImgRecNum = :i"), {{QStringLiteral(":i"), id}});
    click(&f, QStringLiteral("BtnRotate"));
    messages->clear();
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_EQ(messages->texts().value(0), QStringLiteral("保存失败!"));
    EXPECT_FALSE(messages->contains(QStringLiteral("保存成功!")));
    EXPECT_TRUE(rows(503, 3) == QList<int>{broken});
    // stored bytes that are no picture: the view is emptied
    EXPECT_EQ(f.currentId(), broken);
    EXPECT_TRUE(messages->contains(QStringLiteral("显示图片异常..")));
    EXPECT_TRUE(f.picture().isNull());
    // a new picture with an empty view writes nothing
    messages->clear();
    FileAnswers files;
    files.answers << QString();
    click(&f, QStringLiteral("BtnAdd"));
    EXPECT_TRUE(f.picture().isNull());
    EXPECT_FALSE(f.SaveClick());
    EXPECT_FALSE(messages->contains(QStringLiteral("保存成功!")));
    EXPECT_EQ(rows(503, 3), QList<int>{broken});
    // 清除 and 保存 empties the row, and the next load removes it
    click(&f, QStringLiteral("BtnClear"));
    EXPECT_TRUE(enabled(f, "BtnSave"));
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_TRUE(rows(503, 3).isEmpty());
    EXPECT_EQ(f.currentId(), -1);
}

TEST_F(PicturesTest, ReadOnlyManagerOnlyLooks)
{
    loginAdmin();
    addRow(504, 4, encoded(tall(), "png"));
    addRow(504, 4, encoded(tall(), "bmp"));
    testsupport::ModalScript script;
    bool checked = false;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmFixImageInfo*>();
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        for (const char* b : {"BtnAdd", "BtnEdit", "BtnDelete", "BtnCancel", "BtnSave"}) EXPECT_FALSE(enabled(*f, b)) << b;
        EXPECT_FALSE(f->BtnLoad->isEnabled());
        EXPECT_FALSE(f->BtnClear->isEnabled());
        EXPECT_TRUE(f->BtnSaveAs->isEnabled());
        f->NextClick();
        EXPECT_EQ(f->pictureCount(), 2);
        EXPECT_EQ(f->currentId(), rows(504, 4)[1]);
        f->RotateClick();
        EXPECT_FALSE(enabled(*f, "BtnSave"));
        EXPECT_FALSE(f->SaveClick());
        checked = true;
        return int(QDialog::Rejected);
    });
    // through the launcher, as other areas open it: (RecordID, DocCode, Flag, ReadOnly)
    CallLauncher(QStringLiteral("ShowPictures"), {504, QStringLiteral("CP01"), 4, 1});
    EXPECT_TRUE(checked);
    EXPECT_EQ(formatOf(stored(rows(504, 4)[1])), QByteArray("bmp"));
}
