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
#include <QFileInfo>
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
        // The password is encrypted under the site key before anything is written: a key
        // file that cannot be made, or one that holds no key, stops the command with the
        // settings unchanged, instead of writing a password nobody can read back.
        QString encrypted;
        if (!password.isEmpty()) {
            const QString keyPath = secrets::siteKeyPath();
            if (!secrets::ensureSiteKey()) {
                std::cerr << "the site key " << keyPath.toStdString()
                          << (QFileInfo::exists(keyPath) ? " holds no usable key (empty or damaged)" : " cannot be created")
                          << "; SYS.INI was not changed\n";
                return 1;
            }
            encrypted = secrets::scramble(password);
            if (encrypted.isEmpty() || secrets::unscramble(encrypted) != password) {
                std::cerr << "the password cannot be encrypted under " << keyPath.toStdString()
                          << "; SYS.INI was not changed\n";
                return 1;
            }
        }
        IniFile ini(sys::workstationFile(QStringLiteral("SYS.INI")));
        const QString section = QStringLiteral("Database");
        ini.beginUpdate();
        bool ok = ini.writeString(section, QStringLiteral("Server"), opt("--server"))
            && ini.writeString(section, QStringLiteral("Port"), opt("--port"))
            && ini.writeString(section, QStringLiteral("Catalog"), opt("--catalog"))
            && ini.writeString(section, QStringLiteral("User"), opt("--user"))
            && (encrypted.isEmpty() || ini.writeString(section, QStringLiteral("Password"), encrypted));
        if (!ok) ini.reload();   // a refused value: nothing of the batch is saved
        ok = ini.endUpdate() && ok;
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
