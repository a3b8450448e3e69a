// Shared main of every test program: a QApplication on the platform the test
// runner chose (offscreen, or xcb on Xvfb for OpenGL tests), then GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs without the per-test environment: never reach for
    // an X server that may not exist.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the workstation does at start-up: numbers in C library conversions
    // always use a decimal point, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
