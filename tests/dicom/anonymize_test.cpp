// Anonymised copies of generated CT files enriched with identifying
// attributes, read back with DCMTK's dcmdump: no original identifier, UID,
// date or private element survives, the keyed UIDs cannot be recomputed
// without the key, and a folder of another study is refused.
#include "dicom/anonymize/anonymize.h"
#include "dicom/uid/uid_generation.h"
#include "tools/samplegen/sample_generator.h"

#include <QProcess>
#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace qd::dicom;
namespace sg = qd::tools::samplegen;

struct Source
{
    std::vector<std::string> files;
    std::vector<std::string> secrets; // values that must not reach any copy
    std::string studyUid;
};

QString dump(const std::string& path)
{
    QProcess p;
    p.start(QStringLiteral("dcmdump"),
            {QStringLiteral("+M"), QStringLiteral("+L"), QString::fromStdString(path)});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Three CT slices of the phantom with the identifying attributes of the
// basic profile added (top level, inside a sequence and as private data).
Source writeSource(const QString& dir, const std::string& seed)
{
    sg::CtOptions o;
    o.columns = 16;
    o.rows = 16;
    o.slices = 3;
    o.seed = seed;
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const auto r = sg::writeCt(o, std::filesystem::u8path(dir.toStdString()));
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(r.error.empty()) << r.error;
    Source s;
    for (const auto& f : r.files) {
        DcmFileFormat file;
        EXPECT_TRUE(file.loadFile(f.c_str()).good());
        DcmDataset* ds = file.getDataset();
        ds->putAndInsertString(DCM_PatientName, "SILVA^MARIA JOAQUINA");
        ds->putAndInsertString(DCM_PatientID, "PRONT-778812");
        ds->putAndInsertString(DCM_PatientBirthDate, "19610423");
        ds->putAndInsertString(DCM_RETIRED_OtherPatientIDs, "CPF-12345678909");
        ds->putAndInsertString(DCM_PatientAddress, "RUA DAS PALMEIRAS 45");
        ds->putAndInsertString(DCM_PatientTelephoneNumbers, "5511987654321");
        ds->putAndInsertString(DCM_InstitutionName, "HOSPITAL SANTA LUZIA");
        ds->putAndInsertString(DCM_InstitutionAddress, "AVENIDA CENTRAL 1000");
        ds->putAndInsertString(DCM_ReferringPhysicianName, "PEREIRA^ANTONIO");
        ds->putAndInsertString(DCM_PerformingPhysicianName, "COSTA^HELENA");
        ds->putAndInsertString(DCM_OperatorsName, "TECNICO^JOSE");
        ds->putAndInsertString(DCM_AccessionNumber, "ACC99887766");
        ds->putAndInsertString(DCM_StationName, "TOMOGRAFO-SALA3");
        ds->putAndInsertString(DCM_DeviceSerialNumber, "SN-4455-XK");
        ds->putAndInsertString(DCM_StudyDescription, "TC CRANIO URGENCIA");
        ds->putAndInsertString(DCM_StudyDate, "20240317");
        ds->putAndInsertString(DCM_SeriesDate, "20240317");
        ds->putAndInsertString(DCM_AcquisitionDateTime, "20240317101530");
        ds->putAndInsertString(DCM_ImageComments, "PACIENTE AGITADA");
        ds->putAndInsertString(DCM_PatientSex, "F");
        ds->putAndInsertString(DCM_PatientAge, "062Y");
        ds->putAndInsertString(DcmTag(0x0029, 0x0010, EVR_LO), "FABRICANTE X");
        ds->putAndInsertString(DcmTag(0x0029, 0x1001, EVR_LO), "PRIVADO-SEGREDO");
        auto* item = new DcmItem;
        item->putAndInsertString(DCM_PersonName, "OUTRO^NOME");
        item->putAndInsertString(DCM_ReferencedSOPInstanceUID, "1.2.826.0.1.3680043.2.1.777");
        ds->insertSequenceItem(DCM_ReferencedImageSequence, item);
        EXPECT_TRUE(file.saveFile(f.c_str(), EXS_LittleEndianExplicit).good());
        OFString uid;
        ds->findAndGetOFString(DCM_StudyInstanceUID, uid);
        s.studyUid = uid.c_str();
        s.secrets.push_back(uid.c_str());
        ds->findAndGetOFString(DCM_SeriesInstanceUID, uid);
        s.secrets.push_back(uid.c_str());
        ds->findAndGetOFString(DCM_SOPInstanceUID, uid);
        s.secrets.push_back(uid.c_str());
        if (ds->findAndGetOFString(DCM_FrameOfReferenceUID, uid).good() && !uid.empty())
            s.secrets.push_back(uid.c_str());
        s.files.push_back(f.string());
    }
    for (const char* v : {"SILVA",        "JOAQUINA",
                          "PRONT-778812", "19610423",
                          "12345678909",  "PALMEIRAS",
                          "987654321",    "SANTA LUZIA",
                          "CENTRAL 1000", "PEREIRA",
                          "COSTA^HELENA", "TECNICO",
                          "ACC99887766",  "SALA3",
                          "SN-4455",      "URGENCIA",
                          "20240317",     "AGITADA",
                          "FABRICANTE",   "PRIVADO-SEGREDO",
                          "OUTRO^NOME",   "1.2.826.0.1.3680043.2.1.777"})
        s.secrets.push_back(v);
    return s;
}

TEST(Anonymize, CopiesCarryNoIdentifierOfTheBasicProfile)
{
    QTemporaryDir dir;
    const Source source = writeSource(dir.filePath(QStringLiteral("in")), "anon-a");
    AnonymizeOptions o;
    o.patientName = "ANONIMO";
    o.patientId = "ANON-5F3A9C";
    o.uidKey = "chave-secreta-de-teste";
    std::string error;
    int calls = 0;
    const auto out = anonymizeFiles(
        source.files, dir.filePath(QStringLiteral("out")).toStdString(), o, [&](int, int) { ++calls; },
        nullptr, &error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(out.size(), source.files.size());
    EXPECT_EQ(calls, 3);
    const std::string newStudy = keyedUid(o.uidKey, source.studyUid);
    for (const auto& path : out) {
        const QString text = dump(path);
        for (const auto& secret : source.secrets)
            EXPECT_FALSE(text.contains(QString::fromStdString(secret))) << secret << " in " << path;
        // No private element: dcmdump prints odd groups as (0029,....).
        EXPECT_FALSE(text.contains(QStringLiteral("(0029,"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("[ANONIMO]")));
        EXPECT_TRUE(text.contains(QStringLiteral("[ANON-5F3A9C]")));
        EXPECT_TRUE(text.contains(QStringLiteral("(0012,0062) CS [YES]")));
        EXPECT_TRUE(text.contains(QString::fromStdString("[" + newStudy + "]")));
        EXPECT_TRUE(text.contains(QStringLiteral("[20240101]"))); // the year stays
        // Descriptions, sex and age go by default.
        EXPECT_FALSE(text.contains(QStringLiteral("TC CRANIO")));
        EXPECT_FALSE(text.contains(QStringLiteral("062Y")));
        // The meta header names the new instance.
        EXPECT_TRUE(text.contains(QStringLiteral("(0002,0003) UI [2.25.")));
    }
}

TEST(Anonymize, UidRemapNeedsTheKey)
{
    const std::string uid = "1.2.840.113619.2.55.3.604688119";
    EXPECT_EQ(keyedUid("k1", uid), keyedUid("k1", uid));
    EXPECT_NE(keyedUid("k1", uid), keyedUid("k2", uid));
    EXPECT_NE(keyedUid("k1", uid), remappedUid(uid));
    EXPECT_EQ(keyedUid("k1", uid).rfind("2.25.", 0), 0u);
    EXPECT_LE(keyedUid("k1", uid).size(), 64u);
}

TEST(Anonymize, OptionsKeepWhatTheyName)
{
    QTemporaryDir dir;
    const Source source = writeSource(dir.filePath(QStringLiteral("in")), "anon-b");
    AnonymizeOptions o;
    o.patientName = "X";
    o.patientId = "Y";
    o.keepDates = true;
    o.keepDescriptions = true;
    o.keepPatientTraits = true;
    std::string error;
    const auto out = anonymizeFiles({source.files[0]}, dir.filePath(QStringLiteral("out")).toStdString(), o,
                                    {}, nullptr, &error);
    ASSERT_EQ(out.size(), 1u) << error;
    const QString text = dump(out[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("[20240317]")));
    EXPECT_TRUE(text.contains(QStringLiteral("TC CRANIO URGENCIA")));
    EXPECT_TRUE(text.contains(QStringLiteral("[062Y]")));
    EXPECT_FALSE(text.contains(QStringLiteral("SILVA")));
}

TEST(Anonymize, RefusesAFolderOfAnotherStudyAndReusesItsOwn)
{
    QTemporaryDir dir;
    const Source a = writeSource(dir.filePath(QStringLiteral("a")), "anon-c");
    const Source b = writeSource(dir.filePath(QStringLiteral("b")), "anon-d");
    AnonymizeOptions o;
    o.uidKey = "k";
    const std::string out = dir.filePath(QStringLiteral("out")).toStdString();
    std::string error;
    ASSERT_EQ(anonymizeFiles(a.files, out, o, {}, nullptr, &error).size(), 3u) << error;
    // The same study again lands on the same names.
    EXPECT_EQ(anonymizeFiles(a.files, out, o, {}, nullptr, &error).size(), 3u) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(anonymizeFiles(b.files, out, o, {}, nullptr, &error).empty());
    EXPECT_NE(error.find("outro estudo"), std::string::npos) << error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 3);
}

TEST(Anonymize, CancelAndUnreadableFiles)
{
    QTemporaryDir dir;
    const Source a = writeSource(dir.filePath(QStringLiteral("a")), "anon-e");
    std::string error;
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(
        anonymizeFiles(a.files, dir.filePath(QStringLiteral("o1")).toStdString(), {}, {}, &cancel, &error)
            .empty());
    std::vector<std::string> files = a.files;
    files.insert(files.begin() + 1, dir.filePath(QStringLiteral("nada.dcm")).toStdString());
    const auto out =
        anonymizeFiles(files, dir.filePath(QStringLiteral("o2")).toStdString(), {}, {}, nullptr, &error);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_NE(error.find("nada.dcm: "), std::string::npos) << error;
}

} // namespace
