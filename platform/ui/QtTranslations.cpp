/*
 * Installs Qt's own Chinese texts once per process, from the first directory that has them; the
 * application object must exist before the call.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    static QTranslator* installed = nullptr;
    if (installed) return true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    auto* qt = new QTranslator(app);
    // qtbase holds every text of the widgets and dialogs the program uses
    for (const QString& dir : {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral("/usr/share/qt6/translations")}) {
        if (qt->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
            QCoreApplication::installTranslator(qt);
            installed = qt;
            return true;
        }
    }
    // installed is still null here, so a later call searches again.
    delete qt;
    return false;
}
