// Web-viewer links: built in the order the viewer reads, read back in any
// case, and the address check that keeps report links to the web viewer.
#include "app/keyimages/web_viewer_link.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

using qd::app::isWebViewerAddress;
using qd::app::parseWebViewerUrl;
using qd::app::webViewerUrl;

const QString kBase = QStringLiteral("https://viewer.example.org/viewer");

TEST(WebViewerLink, BuildsTheQueryInOrderWithoutTheFrameSuffix)
{
    EXPECT_EQ(webViewerUrl(kBase, QStringLiteral("1.2.3"), QStringLiteral("1.2.3.4"),
                           QStringLiteral("1.2.3.4.5#7")),
              QStringLiteral("https://viewer.example.org/viewer?StudyInstanceUIDs=1.2.3"
                             "&initialSeriesInstanceUID=1.2.3.4&initialSOPInstanceUID=1.2.3.4.5"));
    EXPECT_EQ(webViewerUrl(kBase, QStringLiteral("1.2.3"), QStringLiteral("1.2.3.4"), QString()),
              QStringLiteral("https://viewer.example.org/viewer?StudyInstanceUIDs=1.2.3"
                             "&initialSeriesInstanceUID=1.2.3.4"));
    EXPECT_EQ(webViewerUrl(kBase, QStringLiteral("1.2.3"), QString(), QString()),
              QStringLiteral("https://viewer.example.org/viewer?StudyInstanceUIDs=1.2.3"));
    EXPECT_TRUE(webViewerUrl(kBase, QString(), QStringLiteral("1.2"), QStringLiteral("1.3")).isEmpty());
    EXPECT_TRUE(webViewerUrl(QStringLiteral("not an address"), QStringLiteral("1.2"), {}, {}).isEmpty());
}

TEST(WebViewerLink, ReadsKeysInAnyCaseAndOnlyUids)
{
    struct Case
    {
        const char* url;
        const char* study;
        const char* series;
        const char* sop;
    };
    const Case cases[] = {
        {"https://v/x?StudyInstanceUIDs=1.2&initialSeriesInstanceUID=1.2.3&initialSOPInstanceUID=1.2.3.4",
         "1.2", "1.2.3", "1.2.3.4"},
        {"https://v/x?studyinstanceuids=1.2,9.9&INITIALSOPINSTANCEUID=5.6", "1.2", "", "5.6"},
        {"https://v/x?StudyInstanceUIDs=1.2%2C9.9", "1.2", "", ""},
        {"https://v/x?StudyInstanceUIDs=../etc&initialSOPInstanceUID=1.2%0D%0A", "", "", ""},
        {"https://v/x?other=1.2", "", "", ""},
        {"https://v/x?StudyInstanceUIDs=1.2&StudyInstanceUIDs=3.4", "1.2", "", ""},
    };
    for (const Case& c : cases) {
        const auto t = parseWebViewerUrl(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(t.study.toStdString(), c.study) << c.url;
        EXPECT_EQ(t.series.toStdString(), c.series) << c.url;
        EXPECT_EQ(t.sop.toStdString(), c.sop) << c.url;
    }
    // What is built is read back.
    const auto back = parseWebViewerUrl(QUrl(
        webViewerUrl(kBase, QStringLiteral("1.2"), QStringLiteral("1.2.3"), QStringLiteral("1.2.3.4#2"))));
    EXPECT_EQ(back.study, QStringLiteral("1.2"));
    EXPECT_EQ(back.series, QStringLiteral("1.2.3"));
    EXPECT_EQ(back.sop, QStringLiteral("1.2.3.4"));
}

TEST(WebViewerLink, OnlyTheWebViewerAddressLeavesForTheBrowser)
{
    struct Case
    {
        const char* base;
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://viewer.example.org/viewer", "https://viewer.example.org/viewer?StudyInstanceUIDs=1.2",
         true},
        {"https://viewer.example.org/viewer", "https://VIEWER.example.org/viewer/study?x=1", true},
        {"https://viewer.example.org/viewer", "https://viewer.example.org:443/viewer", true},
        {"https://viewer.example.org/viewer", "https://viewer.example.org/viewerx", false},
        {"https://viewer.example.org/viewer", "https://viewer.example.org/viewer/../admin", false},
        {"https://viewer.example.org/viewer", "https://viewer.example.org/viewer/%2e%2e/admin", false},
        {"https://viewer.example.org/viewer", "https://viewer.example.org:8443/viewer", false},
        {"https://viewer.example.org/viewer", "https://evil.example.org/viewer", false},
        {"https://viewer.example.org/viewer", "https://viewer.example.org.evil.net/viewer", false},
        {"https://viewer.example.org/viewer", "https://user:pw@viewer.example.org/viewer", false},
        {"https://viewer.example.org/viewer", "http://viewer.example.org/viewer", false},
        {"https://viewer.example.org/viewer", "file:///etc/passwd", false},
        {"https://viewer.example.org/viewer", "javascript:alert(1)", false},
        {"https://viewer.example.org/viewer", "smb://viewer.example.org/viewer", false},
        {"http://viewer.example.org/viewer", "http://viewer.example.org/viewer", false},
        {"http://127.0.0.1:8042/ui", "http://127.0.0.1:8042/ui/app?StudyInstanceUIDs=1.2", true},
        {"http://127.0.0.1:8042/ui", "http://127.0.0.1:8043/ui", false},
        {"", "https://viewer.example.org/viewer", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebViewerAddress(QUrl(QString::fromLatin1(c.url)), QString::fromLatin1(c.base)),
                  c.allowed)
            << c.base << " " << c.url;
}

} // namespace
