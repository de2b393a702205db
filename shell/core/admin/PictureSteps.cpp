/*
 * Decodes, converts and saves pictures, and keeps their bytes in ImgDataInfo. DecodePicture is the
 * common gate: loading a file, compressing and rotating all fill a Picture through it, so its
 * bytes and its image belong together. Compressing and rotating build a new Picture and replace
 * the old one only on success, so a failure leaves the caller's picture as it was. The database
 * functions use the main connection and handle plain bytes without decoding them.
 */
#include "PictureSteps.h"

#include "db/Connection.h"
#include "docs/DocRoutines.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

namespace pictures {

namespace {

const QString kCannotOpen = QStringLiteral("打开图片文件异常..");

// The formats a stored picture may have.
bool storableFormat(const QByteArray& format)
{
    return format == "jpeg" || format == "jpg" || format == "bmp" || format == "png";
}

// A negative quality leaves the writer's default in force. An empty result means failure, and
// DecodePicture refuses empty bytes, so callers may pass it straight on.
QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter w(&buffer, format);
    if (quality >= 0) w.setQuality(quality);
    if (!w.write(image)) return QByteArray();
    return bytes;
}

} // namespace

// Looks for the JPEG start marker FF D8 followed by FF. The casts matter where char is signed:
// there a byte 0xFF would be -1 and never equal 0xFF.
bool Picture::isJpeg() const { return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF; }

// Writes to out only when everything has succeeded. The buffer carries no file name, so the format
// is found from the content and a wrong file extension does not matter.
bool DecodePicture(const QByteArray& bytes, Picture* out)
{
    if (bytes.isEmpty()) return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Must be asked before read(): once the image has been read, the reader reports an empty
    // format.
    if (!storableFormat(reader.format())) return false;
    QImage image = reader.read();
    if (image.isNull()) return false;
    out->bytes = bytes;
    out->image = std::move(image);
    return true;
}

Result<Picture> LoadPictureFile(const QString& path, bool compressLarge)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Result<Picture>::refuse(kCannotOpen);
    const qint64 size = f.size();
    // Tested before reading, so that an oversized file is not taken into memory.
    if (size > MaxFileSize)
        return Result<Picture>::refuse(QStringLiteral("图片文件太大（超过%1M），请先压缩后再添加！").arg(MaxFileSize / (1024 * 1024)));
    const QByteArray bytes = f.readAll();
    // A short read is refused here and not left to the decoder, which may accept part of a
    // picture.
    if (bytes.size() != size) return Result<Picture>::refuse(kCannotOpen);
    Picture p;
    if (!DecodePicture(bytes, &p)) return Result<Picture>::refuse(kCannotOpen);
    // The threshold is compared with the file's size in bytes, not with the picture's dimensions;
    // a file of exactly CompressAbove bytes keeps its original bytes.
    if (compressLarge && size > CompressAbove && !CompressPicture(p)) return Result<Picture>::refuse(kCannotOpen);
    return p;
}

bool CompressPicture(Picture& p)
{
    if (p.image.isNull()) return false;
    Picture c;
    if (!DecodePicture(CompressImage(p.image), &c)) return false;
    p = std::move(c);
    return true;
}

// Turns a quarter clockwise and encodes the result as BMP, so repeated turns add no JPEG losses.
// Afterwards the bytes are no JPEG any more, and SavePictureAsJpeg has to encode them anew.
bool RotatePicture(Picture& p)
{
    if (p.image.isNull()) return false;
    const QImage turned = p.image.transformed(QTransform().rotate(90));
    Picture r;
    if (!DecodePicture(encode(turned, "bmp"), &r)) return false;
    p = std::move(r);
    return true;
}

// Returns the path really written, which may differ from the one given, or an empty string on
// failure. Bytes that are JPEG already are written unchanged and lose no quality.
QString SavePictureAsJpeg(const Picture& p, const QString& path)
{
    if (p.isNull() || path.trimmed().isEmpty()) return QString();
    QString target = path;
    // "photo" becomes "photo.jpg"; a name that has a suffix is kept.
    if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".jpg");
    QByteArray bytes = p.isJpeg() ? p.bytes : QByteArray();
    if (bytes.isEmpty()) {
        // a JPEG has no transparency: what is transparent becomes white, as on the screen
        QImage canvas(p.image.size(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QImage src = p.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < canvas.height(); ++y) {
                auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(y));
                const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                for (int x = 0; x < canvas.width(); ++x) {
                    const int a = qAlpha(s[x]);
                    // Lays the pixel over white. The colours are premultiplied, so none exceeds a
                    // and no sum exceeds 255. Red at alpha 128 is stored as (128, 0, 0) and
                    // becomes (255, 127, 127); alpha 0 gives white, and alpha 255 leaves the
                    // colour as it is.
                    dst[x] = qRgb(qRed(s[x]) + 255 - a, qGreen(s[x]) + 255 - a, qBlue(s[x]) + 255 - a);
                }
            }
        }
        bytes = encode(canvas, "jpeg", 90);
    }
    if (bytes.isEmpty()) return QString();
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    // After a short write the file is removed, so that no truncated JPEG stays behind.
    if (f.write(bytes) != bytes.size()) {
        f.close();
        f.remove();
        return QString();
    }
    if (!f.flush()) return QString();
    return target;
}

// Listing also tidies up: records of this owner and flag without a picture are deleted first. A
// record that UpdatePicture has emptied therefore disappears at the next listing.
QVector<int> LoadPictureList(int fixNum, int flag)
{
    Connection& db = Connection::main();
    const SqlParams owner{{QStringLiteral(":fix"), fixNum}, {QStringLiteral(":flag"), flag}};
    db.execute(QStringLiteral("DELETE FROM ImgDataInfo WHERE FixNum = :fix AND PrcImge IS NULL AND Flag = :flag"), owner);
    QVector<int> ids;
    SqlResult q = db.run(QStringLiteral("SELECT ImgRecNum FROM ImgDataInfo WHERE FixNum = :fix AND Flag = :flag ORDER BY ImgRecNum"), owner);
    while (q.next()) ids << q.value(0).toInt();
    return ids;
}

// Empty bytes can mean a missing record or one holding NULL; found tells the two apart and may be
// null when the caller does not care.
QByteArray ReadPicture(int imgRecNum, bool* found)
{
    SqlResult q = Connection::main().run(QStringLiteral("SELECT PrcImge FROM ImgDataInfo WHERE ImgRecNum = :id"),
                                         {{QStringLiteral(":id"), imgRecNum}});
    const bool has = q.next();
    if (found) *found = has;
    if (!has || q.isNull(0)) return QByteArray();
    return q.value(0).toByteArray();
}

// The new number comes back from the INSERT itself, so insertions by other sessions cannot be
// mistaken for it.
int InsertPicture(int fixNum, int flag, const QByteArray& bytes)
{
    return Connection::main()
        .scalar(QStringLiteral("INSERT INTO ImgDataInfo (FixNum, Flag, PrcImge) VALUES (:fix, :flag, :img) RETURNING ImgRecNum"),
                {{QStringLiteral(":fix"), fixNum}, {QStringLiteral(":flag"), flag}, {QStringLiteral(":img"), bytes}})
        .toInt();
}

// Empty bytes are stored as NULL, the state that LoadPictureList looks for when it deletes. The
// refusal means that the record no longer exists.
StepResult UpdatePicture(int imgRecNum, const QByteArray& bytes)
{
    const int n = Connection::main().execute(QStringLiteral("UPDATE ImgDataInfo SET PrcImge = :img WHERE ImgRecNum = :id"),
                                             {{QStringLiteral(":id"), imgRecNum},
                                              {QStringLiteral(":img"), bytes.isEmpty() ? QVariant() : QVariant(bytes)}});
    if (n == 0) return StepResult::refuse(QStringLiteral("保存失败!"));
    return StepResult::done();
}

// A number that no record has is not reported; the statement then deletes nothing.
void DeletePicture(int imgRecNum)
{
    Connection::main().execute(QStringLiteral("DELETE FROM ImgDataInfo WHERE ImgRecNum = :id"), {{QStringLiteral(":id"), imgRecNum}});
}

} // namespace pictures
