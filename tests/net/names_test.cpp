// Names of received files and the replacement UIDs they fall back on.
#include "dicom/uid/uid_generation.h"
#include "net/storage_names.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using namespace qd::net;
namespace fs = std::filesystem;

TEST(StorageNames, OnlyPlainUidsNameFiles)
{
    const struct
    {
        const char* uid;
        bool plain;
    } cases[] = {{"1.2.840.10008.5.1.4.1.1.2", true},
                 {"1", true},
                 {"", false},
                 {"../../etc/passwd", false},
                 {"1.2.3/4", false},
                 {"1.2.3 ", false},
                 {"1.2.3a", false},
                 {"1234567890123456789012345678901234567890123456789012345678901234", true},
                 {"12345678901234567890123456789012345678901234567890123456789012345", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isPlainUid(c.uid), c.plain) << c.uid;

    EXPECT_EQ(storageStem(UID_CTImageStorage, "1.2.3"), "CT.1.2.3");
    const std::string hostile = storageStem(UID_CTImageStorage, "../../x");
    EXPECT_TRUE(std::regex_match(hostile, std::regex("CT\\.2\\.25\\.[0-9]+"))) << hostile;
    EXPECT_EQ(hostile, storageStem(UID_CTImageStorage, "../../x"));
    EXPECT_EQ(storageStem("9.9.9", "1.2").rfind("UNKNOWN.", 0), 0u);
}

TEST(StorageNames, UniqueNamesNeverReuseAFile)
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    EXPECT_EQ(uniqueFileName(dir, "CT.1", ".dcm"), dir / "CT.1.dcm");
    std::ofstream(dir / "CT.1.dcm") << "x";
    std::ofstream(dir / "CT.1-1.dcm") << "x";
    EXPECT_EQ(uniqueFileName(dir, "CT.1", ".dcm"), dir / "CT.1-2.dcm");
}

TEST(RemappedUid, DeterministicPlainAndShort)
{
    const std::string a = qd::dicom::remappedUid("1.2.3");
    EXPECT_EQ(a, qd::dicom::remappedUid("1.2.3"));
    EXPECT_NE(a, qd::dicom::remappedUid("1.2.4"));
    EXPECT_EQ(a.rfind("2.25.", 0), 0u);
    EXPECT_TRUE(isPlainUid(a));
    EXPECT_LE(a.size(), 44u);
    EXPECT_TRUE(isPlainUid(qd::dicom::remappedUid("")));
}
