// Shared main of every test program: a QApplication on the platform the test
// runner chose (offscreen, or xcb on Xvfb for OpenGL tests), then GoogleTest.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs without the per-test environment: never reach for
    // an X server that may not exist.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test runs in its own process, often many at once: give every
    // process its own settings, data, cache and state folders so that no two
    // tests share a settings file (and none touches the user's own).
    QTemporaryDir home;
    if (home.isValid()) {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString dir = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(dir);
            qputenv(name, QFile::encodeName(dir));
        }
    }
    QApplication app(argc, argv);
    // As the workstation does at start-up: numbers in C library conversions
    // always use a decimal point, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
