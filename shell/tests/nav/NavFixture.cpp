#include "NavFixture.h"

OpenedLog& opened()
{
    static OpenedLog log;
    return log;
}

void registerStandInForms(const QStringList& classes)
{
    for (const QString& c : classes) {
        RegisterFormClass(c, [c] {
            opened().names << c;
            // Forms take no arguments; the empty entry keeps args index for index with names.
            opened().args << QVariantList();
            return new StandInForm(c);
        });
    }
}

void registerStandInLaunchers(const QStringList& names)
{
    for (const QString& n : names) {
        RegisterLauncher(n, [n](const QVariantList& args) {
            opened().names << n;
            opened().args << args;
            return QVariant(true);
        });
    }
}
