// Names in other scripts read through SpecificCharacterSet, ISO 2022 code
// extensions included, the same in the scan, the tag readers and the tag
// listing: python3-pydicom's character-set samples are the fixture.
#include "dicom/header/image_header.h"
#include "dicom/header/read_tags.h"
#include "dicom/header/tag_text.h"
#include "dicom/text/dicom_text.h"
#include "tests/dicom/raw_dicom.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

namespace raw = qd::test::raw;
using namespace qd::dicom;

namespace {

std::string charsetFile(const char* name)
{
    return QDir(qd::test::pydicomTestFiles())
        .filePath(QStringLiteral("../charset_files/%1").arg(name))
        .toStdString();
}

struct Sample
{
    const char* file;
    const char* name; // PatientName as UTF-8
};

const Sample kSamples[] = {
    {"chrArab.dcm", "قباني^لنزار"},
    {"chrFren.dcm", "Buc^Jérôme"},
    {"chrFrenMulti.dcm", "Buc^Jérôme"},
    {"chrGerm.dcm", "Äneas^Rüdiger"},
    {"chrGreek.dcm", "Διονυσιος"},
    {"chrH31.dcm", "Yamada^Tarou=山田^太郎=やまだ^たろう"},
    {"chrH32.dcm", "ﾔﾏﾀﾞ^ﾀﾛｳ=山田^太郎=やまだ^たろう"},
    {"chrHbrw.dcm", "שרון^דבורה"},
    {"chrI2.dcm", "Hong^Gildong=洪^吉洞=홍^길동"},
    {"chrJapMulti.dcm", "やまだ^たろう"},
    {"chrJapMultiExplicitIR6.dcm", "やまだ^たろう"},
    {"chrKoreanMulti.dcm", "김희중"},
    {"chrRuss.dcm", "Люкceмбypг"},
    {"chrX1.dcm", "Wang^XiaoDong=王^小東="},
    {"chrX2.dcm", "Wang^XiaoDong=王^小东="},
};

// The stored bytes of an element of the file's data set.
std::string storedBytes(const std::string& path, const DcmTagKey& tag)
{
    DcmFileFormat file;
    EXPECT_TRUE(file.loadFile(path.c_str()).good()) << path;
    OFString value;
    file.getDataset()->findAndGetOFStringArray(tag, value);
    return std::string(value.c_str(), value.length());
}

} // namespace

TEST(TextDecoding, PydicomCharacterSetSamplesReadTheSameEverywhere)
{
    if (!QDir(qd::test::pydicomTestFiles()).exists())
        GTEST_SKIP() << "python3-pydicom's sample files are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.file);
        const std::string path = charsetFile(s.file);
        // The overlays' and panels' reader.
        EXPECT_EQ(readTags(path, {"PatientName"})["PatientName"], s.name);
        // The tag browser.
        std::string listed;
        for (const ElementRow& row : listFileElements(path))
            if (row.tag == "(0010,0010)" && row.depth == 0)
                listed = row.value;
        EXPECT_EQ(listed, s.name);
        // The scan, which fills the lists and the study database: an image
        // carrying the sample's character set and stored name bytes.
        raw::Image image(2, 2, "1");
        image.set(0x00080005,
                  raw::element(0x0008, 0x0005, "CS", storedBytes(path, DCM_SpecificCharacterSet)));
        image.set(0x00100010, raw::element(0x0010, 0x0010, "PN", storedBytes(path, DCM_PatientName)));
        const std::string copy = dir.filePath(QString::fromLatin1(s.file)).toStdString();
        image.write(copy);
        const auto header = readImageHeader(copy);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->patientName, s.name);
    }
}

TEST(TextDecoding, SequenceItemsUseTheCharacterSetInEffectThere)
{
    if (!QDir(qd::test::pydicomTestFiles()).exists())
        GTEST_SKIP() << "python3-pydicom's sample files are not installed";
    // Its own set in the item, and one inherited from the data set.
    for (const char* file : {"chrSQEncoding.dcm", "chrSQEncoding1.dcm"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readTags(charsetFile(file), {"(0010,0010)"})["(0010,0010)"],
                  "ﾔﾏﾀﾞ^ﾀﾛｳ=山田^太郎=やまだ^たろう");
    }
}

TEST(TextDecoding, UndeclaredAndSingleByteTexts)
{
    struct Case
    {
        const char* bytes;
        const char* characterSet;
        TextKind kind;
        const char* expected;
    };
    const Case cases[] = {
        // Writers that leave out their Latin-1 or UTF-8 character set.
        {"JOS\xC9^DA SILVA", "", TextKind::PersonName, "JOSÉ^DA SILVA"},
        {"JOSÉ^DA SILVA", "", TextKind::PersonName, "JOSÉ^DA SILVA"},
        {"JOS\xC9", "ISO_IR 100", TextKind::Value, "JOSÉ"},
        {"JOSÉ", "ISO_IR 192", TextKind::Value, "JOSÉ"},
        // Half-width katakana of JIS X 0201 alone, and in code extensions.
        {"\xD4\xCF\xC0\xDE", "ISO_IR 13", TextKind::PersonName, "ﾔﾏﾀﾞ"},
        {"\xD4\xCF\xC0\xDE^\xC0\xDB\xB3", "ISO 2022 IR 13\\ISO 2022 IR 87", TextKind::PersonName, "ﾔﾏﾀﾞ^ﾀﾛｳ"},
        // Cyrillic by escape sequence after an ASCII start.
        {"Ivanov \x1B-L\xBB\xEE\xDA", "\\ISO 2022 IR 144", TextKind::Value, "Ivanov Люк"},
        // A multi-byte set whose second byte is a backslash: one value.
        {"\x1B$B\x45\x5C\x1B(B", "\\ISO 2022 IR 87", TextKind::Value, "怒"},
        {"plain ASCII", "ISO 2022 IR 87", TextKind::Value, "plain ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decodeText(c.bytes, c.characterSet, c.kind), c.expected);
    }

    // The scan takes a first value only after decoding: cut at the
    // backslash byte, the kanji would be lost.
    QTemporaryDir dir;
    raw::Image image(2, 2, "1");
    image.set(0x00080005, raw::element(0x0008, 0x0005, "CS", "\\ISO 2022 IR 87"));
    image.set(0x0008103E, raw::element(0x0008, 0x103E, "LO", "\x1B$B\x45\x5C\x1B(B"));
    const std::string path = dir.filePath(QStringLiteral("kanji.dcm")).toStdString();
    image.write(path);
    const auto header = readImageHeader(path);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->description, "怒");
}
