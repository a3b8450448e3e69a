// Tag text of real DICOM files written with DCMTK: key and name requests,
// value-text rules, sequences, private tags, files without a meta header and
// files that are no DICOM at all.
#include "dicom/header/tag_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

using namespace qd::dicom;

const DcmTagKey kPrivateDuration(0x0019, 0x105A);

void fillCommon(DcmDataset& ds)
{
    ds.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
    ds.putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1.9");
    ds.putAndInsertString(DCM_Modality, "CT");
    ds.putAndInsertString(DCM_PixelSpacing, "0.5\\0.75");
    ds.putAndInsertString(DCM_ImageComments, std::string(1024, 'a').c_str());
    ds.putAndInsertString(DCM_DerivationDescription, std::string(1025, 'b').c_str());
    const Uint8 bytes[4] = {1, 2, 3, 4};
    ds.putAndInsertUint8Array(DCM_ICCProfile, bytes, 4); // OB, short
    // Private element with its creator, as scanners write it.
    ds.putAndInsertString(DcmTag(0x0019, 0x0010, EVR_LO), "SIEMENS CT VA0  COAD");
    ds.putAndInsertString(DcmTag(kPrivateDuration, EVR_DS), "123.5");
    // Two items; the second holds an element absent from the top level.
    for (int i = 0; i < 2; ++i) {
        auto* item = new DcmItem;
        item->putAndInsertString(DCM_ReferencedSOPInstanceUID, i == 0 ? "1.2.3.1" : "1.2.3.2");
        if (i == 1)
            item->putAndInsertString(DCM_CodeMeaning, "Coxa");
        ds.insertSequenceItem(DCM_ReferencedImageSequence, item);
    }
    // A reference to another series comes before the series' own UID in
    // element order: the top-level value must still be the one found.
    auto* reference = new DcmItem;
    reference->putAndInsertString(DCM_SeriesInstanceUID, "9.9.9");
    ds.insertSequenceItem(DCM_ReferencedSeriesSequence, reference);
    ds.putAndInsertString(DCM_SeriesInstanceUID, "1.2.3.4");
    const Uint16 pixels[4] = {1, 2, 3, 4};
    ds.putAndInsertUint16(DCM_Rows, 2);
    ds.putAndInsertUint16(DCM_Columns, 2);
    ds.putAndInsertUint16Array(DCM_PixelData, pixels, 4);
}

std::string writeWithMeta(const QTemporaryDir& dir, const QString& name)
{
    DcmFileFormat file;
    fillCommon(*file.getDataset());
    const std::string path = dir.filePath(name).toStdString();
    EXPECT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    return path;
}

std::string writeWithoutMeta(const QTemporaryDir& dir, const QString& name)
{
    DcmDataset ds;
    fillCommon(ds);
    const std::string path = dir.filePath(name).toStdString();
    EXPECT_TRUE(ds.saveFile(path.c_str(), EXS_LittleEndianImplicit).good());
    return path;
}

TEST(TagText, KeyAndNameRequestsFollowTheirOwnRules)
{
    QTemporaryDir dir;
    const std::string path = writeWithMeta(dir, "a.dcm");
    const auto tags = readTags(path, {"(0002,0010)",
                                      "(0008,1140)",
                                      "ReferencedImageSequence",
                                      "(0028,2000)",
                                      "(0020,4000)",
                                      "(0008,2111)",
                                      "ImageComments",
                                      "DerivationDescription",
                                      "PixelSpacing",
                                      "(0028,0030)",
                                      "(0019,105A)",
                                      "(0019,105a)",
                                      "0019,105a",
                                      "CodeMeaning",
                                      "(0008,0104)",
                                      "Modality",
                                      "Modality",
                                      "(0019,105G)",
                                      "(019,105A)",
                                      "NoSuchName",
                                      "TransferSyntaxUID",
                                      "SeriesInstanceUID",
                                      "(0020,000E)"});
    EXPECT_EQ(tags.at("(0002,0010)"), UID_LittleEndianExplicitTransferSyntax);
    EXPECT_EQ(tags.at("(0008,1140)"), "2 itens");
    EXPECT_EQ(tags.count("ReferencedImageSequence"), 0u);
    EXPECT_EQ(tags.at("(0028,2000)"), "<4 bytes>");
    EXPECT_EQ(tags.at("(0020,4000)"), std::string(1024, 'a'));
    EXPECT_EQ(tags.at("(0008,2111)"), "<1026 bytes>"); // padded to even length
    EXPECT_EQ(tags.at("ImageComments"), std::string(1024, 'a'));
    EXPECT_EQ(tags.at("DerivationDescription").size(), 1025u); // names get the string form
    EXPECT_EQ(tags.at("PixelSpacing"), "0.5\\0.75");
    EXPECT_EQ(tags.at("(0028,0030)"), "0.5\\0.75");
    EXPECT_EQ(tags.at("(0019,105A)"), "123.5");
    EXPECT_EQ(tags.at("(0019,105a)"), "123.5");
    EXPECT_EQ(tags.at("0019,105a"), "123.5");
    EXPECT_EQ(tags.at("CodeMeaning"), "Coxa"); // found inside a sequence item
    EXPECT_EQ(tags.at("(0008,0104)"), "Coxa");
    EXPECT_EQ(tags.at("Modality"), "CT");
    EXPECT_EQ(tags.at("TransferSyntaxUID"), UID_LittleEndianExplicitTransferSyntax);
    EXPECT_EQ(tags.at("SeriesInstanceUID"), "1.2.3.4"); // the top level before a nested reference
    EXPECT_EQ(tags.at("(0020,000E)"), "1.2.3.4");
    for (const char* absent : {"(0019,105G)", "(019,105A)", "NoSuchName"})
        EXPECT_EQ(tags.count(absent), 0u) << absent;
}

TEST(TagText, FileWithoutMetaHeaderStillTellsItsTransferSyntax)
{
    QTemporaryDir dir;
    const std::string path = writeWithoutMeta(dir, "bare.dcm");
    const auto tags = readTags(path, {"TransferSyntaxUID", "(0002,0010)", "Modality"});
    EXPECT_EQ(tags.at("TransferSyntaxUID"), UID_LittleEndianImplicitTransferSyntax);
    EXPECT_EQ(tags.count("(0002,0010)"), 0u);
    EXPECT_EQ(tags.at("Modality"), "CT");
}

TEST(TagText, LatinOneTextsComeBackAsUtf8)
{
    QTemporaryDir dir;
    DcmFileFormat file;
    file.getDataset()->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 100");
    file.getDataset()->putAndInsertString(DCM_PatientName, "JOS\xC9^CONCEI\xC7\xC3O");
    file.getDataset()->putAndInsertString(DCM_StudyDescription, "T\xD3RAX");
    const std::string path = dir.filePath("latin.dcm").toStdString();
    ASSERT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    EXPECT_EQ(readTags(path, {"PatientName"}).at("PatientName"), "JOS\xC3\x89^CONCEI\xC3\x87\xC3\x83O");
    bool found = false;
    for (const ElementRow& row : listFileElements(path))
        if (row.tag == "(0008,1030)") {
            EXPECT_EQ(row.value, "T\xC3\x93RAX");
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST(TagText, ElementListWalksMetaThenDataSetWithItemsAfterTheirSequence)
{
    QTemporaryDir dir;
    const std::vector<ElementRow> rows = listFileElements(writeWithMeta(dir, "a.dcm"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().tag.substr(0, 5), "(0002");
    std::size_t seq = 0;
    while (seq < rows.size() && rows[seq].tag != "(0008,1140)")
        ++seq;
    ASSERT_LT(seq + 5, rows.size());
    EXPECT_EQ(rows[seq].vr, "SQ");
    EXPECT_EQ(rows[seq].value, "2 itens");
    EXPECT_EQ(rows[seq].depth, 0);
    EXPECT_EQ(rows[seq + 1].tag, "Item 1");
    EXPECT_EQ(rows[seq + 1].depth, 1);
    EXPECT_TRUE(rows[seq + 1].name.empty() && rows[seq + 1].vr.empty() && rows[seq + 1].value.empty());
    EXPECT_EQ(rows[seq + 2].tag, "(0008,1155)");
    EXPECT_EQ(rows[seq + 2].depth, 2);
    EXPECT_EQ(rows[seq + 3].tag, "Item 2");
    EXPECT_EQ(rows[seq + 4].tag, "(0008,0104)");
    EXPECT_EQ(rows[seq + 4].value, "Coxa");
    EXPECT_EQ(rows[seq + 5].tag, "(0008,1155)");
    EXPECT_EQ(rows[seq + 6].depth, 0);
}

// The pixel data are listed as one row whose value is only their size, for
// native and for compressed (fragmented) files alike.
TEST(TagText, PixelDataAreListedBySizeOnly)
{
    QTemporaryDir dir;
    const std::string samples = "/usr/lib/python3/dist-packages/pydicom/data/test_files/";
    const struct
    {
        std::string path;
        std::string value;
    } cases[] = {{writeWithMeta(dir, "a.dcm"), "<8 bytes>"},
                 {samples + "CT_small.dcm", "<32768 bytes>"},
                 {samples + "MR_small_RLE.dcm", "<6108 bytes em 1 fragmento>"}};
    for (const auto& c : cases) {
        const auto rows = listFileElements(c.path);
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [](const ElementRow& r) { return r.tag == "(7FE0,0010)"; });
        ASSERT_NE(it, rows.end()) << c.path;
        EXPECT_EQ(it->name, "PixelData");
        EXPECT_EQ(it->depth, 0);
        EXPECT_EQ(it->value, c.value) << c.path;
    }
}

TEST(TagText, PrivateTagsKeepAnEmptyNameExceptInTheElementList)
{
    QTemporaryDir dir;
    const std::string path = writeWithMeta(dir, "a.dcm");
    std::map<std::string, std::string> names{{"(0010,0010)", "Mantido"}, {"(0008,0060)", ""}};
    fileTagNames(path, names);
    EXPECT_EQ(names.at("(0010,0010)"), "Mantido");     // not in the file: left alone
    EXPECT_EQ(names.at("(0008,0060)"), "Modality");    // empty name filled
    EXPECT_EQ(names.at("(0008,0104)"), "CodeMeaning"); // from a sequence item
    EXPECT_EQ(names.at("(0002,0010)"), "TransferSyntaxUID");
    ASSERT_EQ(names.count("(0019,105A)"), 1u);
    EXPECT_EQ(names.at("(0019,105A)"), "");
    EXPECT_EQ(tagNameOfKey("(0019,105A)"), "");
    bool listed = false;
    for (const ElementRow& row : listFileElements(path))
        if (row.tag == "(0019,105A)") {
            EXPECT_EQ(row.name, "Tag privada");
            listed = true;
        }
    EXPECT_TRUE(listed);
}

TEST(TagText, NamesAndKeyTexts)
{
    EXPECT_EQ(tagKeyText("PatientName"), "(0010,0010)");
    EXPECT_EQ(tagKeyText("PixelData"), "(7FE0,0010)");
    EXPECT_EQ(tagKeyText("NoSuchName"), "");
    EXPECT_EQ(tagKeyText(""), "");
    EXPECT_EQ(tagNameOfKey("(0010,0010)"), "PatientName");
    EXPECT_EQ(tagNameOfKey("(7fe0,0010)"), "PixelData");
    EXPECT_EQ(tagNameOfKey("0010,0010"), "");
    struct Case
    {
        const char* text;
        bool key;
    };
    for (const Case& c : {Case{"(0010,0010)", true}, Case{"(abcd,EF01)", true}, Case{"(0010,0010", false},
                          Case{"0010,0010", false}, Case{"(0010;0010)", false}, Case{"(001G,0010)", false},
                          Case{"(010,00010)", false}, Case{"(+010,0010)", false}, Case{"( 010,0010)", false},
                          Case{"(0010,0010) ", false}, Case{"", false}}) {
        EXPECT_EQ(isTagKeyText(c.text), c.key) << c.text;
        DcmTagKey key(0x1111, 0x2222);
        EXPECT_EQ(parseTagKey(c.text, key), c.key) << c.text;
        if (!c.key) {
            EXPECT_EQ(key, DcmTagKey(0x1111, 0x2222)) << c.text; // untouched on failure
        }
    }
    DcmTagKey key;
    ASSERT_TRUE(parseTagKey("(abcd,EF01)", key));
    EXPECT_EQ(key, DcmTagKey(0xABCD, 0xEF01));
}

TEST(TagText, DeeplyNestedSequencesAreListedOnlyToTheBound)
{
    QTemporaryDir dir;
    DcmFileFormat file;
    DcmItem* level = file.getDataset();
    for (int i = 0; i < kMaxSequenceNesting + 10; ++i) {
        auto* item = new DcmItem;
        level->insertSequenceItem(DCM_ReferencedImageSequence, item);
        level = item;
    }
    level->putAndInsertString(DCM_CodeMeaning, "fundo");
    const std::string path = dir.filePath("deep.dcm").toStdString();
    ASSERT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    const auto rows = listFileElements(path);
    ASSERT_FALSE(rows.empty());
    int deepest = 0;
    for (const ElementRow& row : rows) {
        deepest = std::max(deepest, row.depth);
        EXPECT_NE(row.value, "fundo");
    }
    EXPECT_EQ(deepest, 2 * kMaxSequenceNesting);
    std::map<std::string, std::string> names;
    fileTagNames(path, names);
    EXPECT_EQ(names.count("(0008,0104)"), 0u);
}

TEST(TagText, WhatIsNoDicomFileGivesNothing)
{
    QTemporaryDir dir;
    const std::string text = dir.filePath("notas.txt").toStdString();
    {
        QFile f(QString::fromStdString(text));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é DICOM\n");
    }
    const std::string fifo = dir.filePath("fila").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A file cut short in the middle of its data set.
    const std::string whole = writeWithMeta(dir, "inteiro.dcm");
    const std::string cut = dir.filePath("cortado.dcm").toStdString();
    {
        QFile in(QString::fromStdString(whole));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QFile out(QString::fromStdString(cut));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() / 3));
    }
    for (const std::string& path : {std::string(), dir.path().toStdString(), text, fifo,
                                    dir.filePath("ausente.dcm").toStdString(), cut}) {
        EXPECT_TRUE(readTags(path, {"Modality", "(0008,0060)", "TransferSyntaxUID"}).empty()) << path;
        EXPECT_TRUE(listFileElements(path).empty()) << path;
        std::map<std::string, std::string> names{{"(0008,0060)", "x"}};
        fileTagNames(path, names);
        EXPECT_EQ(names.size(), 1u) << path;
    }
}

} // namespace
