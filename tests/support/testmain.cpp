/*
 * Runs every gtest test inside one Qt application object, a widgets, GUI or core one as the build
 * defines.
 */
#include "testenvironment.h"

#include <gtest/gtest.h>

#if defined(ZQ_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(ZQ_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdlib>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    zqtest::isolateUserFolders();
#if defined(ZQ_TEST_GUI) || defined(ZQ_TEST_WIDGETS)
    // The last argument 0 leaves a platform already named in the environment in place.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("zqtest"));
    return RUN_ALL_TESTS();
}
