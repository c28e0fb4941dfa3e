#include "testenvironment.h"

#include <gtest/gtest.h>

#ifdef ZQ_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdlib>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    zqtest::isolateUserFolders();
#ifdef ZQ_TEST_GUI
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("zqtest"));
    return RUN_ALL_TESTS();
}
