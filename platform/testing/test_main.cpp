// The main of every test binary: an offscreen QApplication, a private workstation folder,
// and the test database dropped at the end.
#include "TestSupport.h"

#include "core/ProcessSetup.h"
#include "sys/SysInfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    setUpProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).baseName());
    QTemporaryDir home;
    sys::setWorkstationFolder(home.path());
    const int rc = RUN_ALL_TESTS();
    if (Connection::hasMain()) Connection::setMain(nullptr);
    if (!qEnvironmentVariableIsEmpty("BRIXEL_DB_HOST") && ::testing::UnitTest::GetInstance()->total_test_count() > 0)
        testsupport::TestDatabase::instance().drop();
    return rc;
}
