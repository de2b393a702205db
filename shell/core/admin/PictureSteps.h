// The steps of the picture manager "图片管理": the pictures of one owner record in
// ImgDataInfo (an owner is the pair FixNum, Flag), and what is done to a picture before it is
// stored: reading a file, recompressing, turning, writing a copy as a JPEG file.
//
// A picture is stored in its own format (the file's JPEG, bitmap or PNG bytes, a
// recompressed picture as JPEG, a turned one as a bitmap). A new picture's row is written
// together with its bytes, so a row without a picture is never left behind by the manager.
#pragma once

#include "core/Step.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace pictures {

// Files above this size are recompressed when the system parameter asks for it.
constexpr qint64 CompressAbove = 204800;
// Larger files are refused: a picture this size is no attachment.
constexpr qint64 MaxFileSize = 10 * 1024 * 1024;

// The picture the manager shows: the bytes it stores and their image.
struct Picture {
    QByteArray bytes;
    QImage image;
    bool isNull() const { return bytes.isEmpty() || image.isNull(); }
    bool isJpeg() const;
};

// Reads a picture file (JPEG, bitmap or PNG): the picture. Refused with "打开图片文件异常.."
// when the file cannot be read or holds no such picture, and when it is larger than
// MaxFileSize. With compressLarge a file above CompressAbove bytes is recompressed as JPEG
// of quality 10.
Result<Picture> LoadPictureFile(const QString& path, bool compressLarge);
// Stored bytes as a picture; false when they are none.
bool DecodePicture(const QByteArray& bytes, Picture* out);
// Recompresses as JPEG of quality 10; false (the picture unchanged) when it cannot.
bool CompressPicture(Picture& p);
// Turns by 90 degrees clockwise; the result is a bitmap. False (unchanged) when it cannot.
bool RotatePicture(Picture& p);
// Writes the picture as a JPEG file (its own bytes when it is one already); a path without
// an extension gets ".jpg". Returns the path written, empty on failure.
QString SavePictureAsJpeg(const Picture& p, const QString& path);

// ---- the owner's rows (each throws DbError)
// Removes the owner's rows without a picture, then lists the ids of the rest.
QVector<int> LoadPictureList(int fixNum, int flag);
// The stored bytes of a row; *found false when the row is gone.
QByteArray ReadPicture(int imgRecNum, bool* found = nullptr);
// A new row of the owner with its bytes; returns its id.
int InsertPicture(int fixNum, int flag, const QByteArray& bytes);
// Replaces the bytes of a row (empty bytes store NULL); refused with "保存失败!" when the row
// is gone.
StepResult UpdatePicture(int imgRecNum, const QByteArray& bytes);
void DeletePicture(int imgRecNum);

} // namespace pictures
