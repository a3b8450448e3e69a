// Secondary-capture series written from pictures into the study of a
// generated CT, read back with DCMTK; and the choice of the template series
// of a shown volume, which never falls to another exam.
#include "dicom/series_info.h"
#include "dicom/volume.h"
#include "dicom/write/capture_series.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace qd::dicom;

std::string templateCt(const QTemporaryDir& dir)
{
    qd::tools::samplegen::CtOptions o;
    o.columns = 16;
    o.rows = 16;
    o.slices = 1;
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const auto r =
        qd::tools::samplegen::writeCt(o, std::filesystem::u8path(dir.filePath("ct").toStdString()));
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(r.error.empty()) << r.error;
    return r.files.at(0).string();
}

CaptureImage picture(int w, int h, std::uint8_t shade)
{
    CaptureImage c;
    c.width = w;
    c.height = h;
    c.rgb.assign(static_cast<std::size_t>(w) * h * 3, shade);
    return c;
}

std::string text(DcmDataset* ds, const DcmTagKey& key)
{
    OFString v;
    ds->findAndGetOFStringArray(key, v);
    return v.c_str();
}

TEST(CaptureSeries, WritesASecondaryCaptureSeriesOfTheTemplateStudy)
{
    QTemporaryDir dir;
    const std::string source = templateCt(dir);
    DcmFileFormat tmpl;
    ASSERT_TRUE(tmpl.loadFile(source.c_str()).good());
    std::string error;
    const auto files =
        writeCaptureSeries({picture(7, 5, 10), picture(0, 5, 1), picture(4, 4, 200)}, source,
                           "Curvo - corte B", 9104, dir.filePath("out/9104").toStdString(), &error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(files.size(), 2u); // the empty picture is skipped
    std::string series;
    for (std::size_t i = 0; i < files.size(); ++i) {
        DcmFileFormat f;
        ASSERT_TRUE(f.loadFile(files[i].c_str()).good());
        DcmDataset* ds = f.getDataset();
        EXPECT_EQ(text(ds, DCM_SOPClassUID), UID_SecondaryCaptureImageStorage);
        EXPECT_EQ(text(ds, DCM_StudyInstanceUID), text(tmpl.getDataset(), DCM_StudyInstanceUID));
        EXPECT_EQ(text(ds, DCM_PatientID), text(tmpl.getDataset(), DCM_PatientID));
        EXPECT_NE(text(ds, DCM_SeriesInstanceUID), text(tmpl.getDataset(), DCM_SeriesInstanceUID));
        EXPECT_EQ(text(ds, DCM_SeriesDescription), "Curvo - corte B");
        EXPECT_EQ(text(ds, DCM_SeriesNumber), "9104");
        EXPECT_EQ(text(ds, DCM_InstanceNumber), std::to_string(i + 1));
        EXPECT_EQ(text(ds, DCM_PhotometricInterpretation), "RGB");
        EXPECT_EQ(text(ds, DCM_Modality), "CT");
        EXPECT_EQ(files[i], dir.filePath("out/9104/").toStdString() + text(ds, DCM_SOPInstanceUID) + ".dcm");
        if (i == 0)
            series = text(ds, DCM_SeriesInstanceUID);
        EXPECT_EQ(text(ds, DCM_SeriesInstanceUID), series);
    }
    // No temporary file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.filePath("out/9104").toStdString()), {}),
              2);
}

TEST(CaptureSeries, Failures)
{
    QTemporaryDir dir;
    const std::string source = templateCt(dir);
    std::string error;
    EXPECT_TRUE(writeCaptureSeries({picture(2, 2, 1)}, dir.filePath("nada.dcm").toStdString(), "x", 1,
                                   dir.filePath("o").toStdString(), &error)
                    .empty());
    EXPECT_EQ(error, "não foi possível ler o arquivo de origem");
    EXPECT_TRUE(writeCaptureSeries({}, source, "x", 1, dir.filePath("o").toStdString(), &error).empty());
    EXPECT_EQ(error, "nenhuma imagem para gravar");
    EXPECT_TRUE(writeCaptureSeries({picture(2, 2, 1)}, source, "x", 1, source + "/sub", &error).empty());
    EXPECT_EQ(error.rfind("não foi possível criar ", 0), 0u) << error;
}

TEST(CaptureSeries, TemplateSeriesStaysInTheVolumesStudy)
{
    const auto series = [](const char* study, const char* uid, bool images) {
        SeriesInfo s;
        s.studyUid = study;
        s.seriesUid = uid;
        if (images)
            s.images.resize(1);
        return s;
    };
    const std::vector<SeriesInfo> list = {series("prior", "p1", true), series("now", "n1", false),
                                          series("now", "n2", true), series("now", "n3", true)};
    const struct
    {
        const char* study;
        const char* uid;
        int expected;
    } cases[] = {{"now", "n3", 3},    {"now", "n1", 2}, {"now", "zz", 2},
                 {"other", "zz", -1}, {"", "zz", -1},   {"now", "p1", 2}};
    for (const auto& c : cases) {
        Volume v;
        v.studyUid = c.study;
        v.seriesUid = c.uid;
        EXPECT_EQ(findSeriesOfVolume(list, v), c.expected) << c.study << " " << c.uid;
    }
}

} // namespace
