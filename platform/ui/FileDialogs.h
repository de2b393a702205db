// The file dialogs of the program behind one seam, like the message boxes: the program
// asks the operator, tests install a handler that answers with a path.
#pragma once

#include <QString>
#include <functional>

class QWidget;

struct FileRequest {
    enum Kind { Save, Open } kind = Save;
    QString caption;
    QString defaultName;   // a file name or a path
    QString filter;        // "Excel 工作簿 (*.xlsx)"
    QWidget* parent = nullptr;
};

// Returns the chosen path, or an empty text when the operator cancelled.
using FileHandler = std::function<QString(const FileRequest&)>;

// Installs a handler for every file dialog of the process; returns the previous one.
FileHandler setFileHandler(FileHandler handler);

QString AskSaveFileName(const QString& caption, const QString& defaultName, const QString& filter,
                        QWidget* parent = nullptr);
QString AskOpenFileName(const QString& caption, const QString& defaultName, const QString& filter,
                        QWidget* parent = nullptr);
