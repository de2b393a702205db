/*
 * Both Ask functions pack their arguments into a FileRequest for ask(), which gives it to the
 * installed handler or, without one, to Qt's file dialog. The handler is one static object shared
 * by the whole process.
 */
#include "FileDialogs.h"

#include "Busy.h"
#include "Modal.h"

#include <QFileDialog>

namespace {

FileHandler& handler()
{
    static FileHandler h;
    return h;
}

QString ask(const FileRequest& r)
{
    const IdleCursor asking;   // he chooses under the normal cursor, whatever work waits for him
    if (handler()) return handler()(r);
    const KeyboardReturn back(nullptr);
    if (r.kind == FileRequest::Save) return QFileDialog::getSaveFileName(r.parent, r.caption, r.defaultName, r.filter);
    return QFileDialog::getOpenFileName(r.parent, r.caption, r.defaultName, r.filter);
}

} // namespace

FileHandler setFileHandler(FileHandler h)
{
    // The old handler is handed back so that a caller can install it again when done; an empty one
    // brings back the Qt dialogs.
    FileHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

QString AskSaveFileName(const QString& caption, const QString& defaultName, const QString& filter, QWidget* parent)
{
    return ask({FileRequest::Save, caption, defaultName, filter, parent});
}

QString AskOpenFileName(const QString& caption, const QString& defaultName, const QString& filter, QWidget* parent)
{
    return ask({FileRequest::Open, caption, defaultName, filter, parent});
}
