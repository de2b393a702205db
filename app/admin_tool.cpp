// brixel-admin: the installer's helper.
//   brixel-admin hash-password                 reads a password on stdin, prints its hash
//   brixel-admin write-settings --server S --port P --catalog C --user U
//                                              reads the password on stdin and writes the
//                                              [Database] section of SYS.INI in BRIXEL_HOME,
//                                              the password encrypted under the site key
#include "ini/IniFile.h"
#include "sys/Secrets.h"
#include "sys/SysInfo.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

static QString readStdin()
{
    std::string all, line;
    while (std::getline(std::cin, line)) {
        if (!all.empty()) all += '\n';
        all += line;
    }
    return QString::fromStdString(all);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("hash-password")) {
        const QString pw = readStdin();
        if (pw.isEmpty()) {
            std::cerr << "empty password\n";
            return 2;
        }
        const QString h = secrets::hashPassword(pw);
        if (h.isEmpty()) return 1;
        std::cout << h.toStdString() << "\n";
        return 0;
    }
    if (args.value(0) == QLatin1String("write-settings")) {
        auto opt = [&](const char* name) {
            const int i = args.indexOf(QString::fromLatin1(name));
            return i >= 0 ? args.value(i + 1) : QString();
        };
        const QString password = readStdin();
        IniFile ini(sys::workstationFile(QStringLiteral("SYS.INI")));
        bool ok = ini.writeString(QStringLiteral("Database"), QStringLiteral("Server"), opt("--server"))
            && ini.writeString(QStringLiteral("Database"), QStringLiteral("Port"), opt("--port"))
            && ini.writeString(QStringLiteral("Database"), QStringLiteral("Catalog"), opt("--catalog"))
            && ini.writeString(QStringLiteral("Database"), QStringLiteral("User"), opt("--user"));
        if (ok && !password.isEmpty()) {
            ok = secrets::ensureSiteKey()
                && ini.writeString(QStringLiteral("Database"), QStringLiteral("Password"), secrets::scramble(password));
        }
        if (!ok) {
            std::cerr << "cannot write " << ini.path().toStdString() << "\n";
            return 1;
        }
        std::cout << "settings written to " << ini.path().toStdString() << "\n";
        return 0;
    }
    std::cerr << "usage: brixel-admin hash-password | write-settings --server S --port P --catalog C --user U\n";
    return 2;
}
