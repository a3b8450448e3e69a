// The report PDF branding: the registration line from CRM and RQE, legacy
// settings, the logo, and the branding dialog with its preview.
#include "report/pdf/report_pdf_branding.h"
#include "report/widgets/report_branding_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

class ReportPdfBrandingTest : public ::testing::Test
{
protected:
    void SetUp() override { QSettings().remove(QStringLiteral("laudoPdf")); }
    void TearDown() override { QSettings().remove(QStringLiteral("laudoPdf")); }
};

TEST_F(ReportPdfBrandingTest, RegistrationLine)
{
    const struct
    {
        const char* crm;
        const char* rqe;
        const char* line;
    } rows[] = {
        {"CRM-SP 123456", "rqe 55", "CRM-SP 123456 · RQE 55"},
        {"CRM-SP 123456", "RQE", "CRM-SP 123456"},
        {"", "55", "RQE 55"},
        {"  CRM-RJ 52.1234  ", "  RQE:  ", "CRM-RJ 52.1234 · RQE :"},
        {"", "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(composeRegistrationLine(QString::fromUtf8(r.crm), QString::fromUtf8(r.rqe)),
                  QString::fromUtf8(r.line))
            << r.crm << " | " << r.rqe;
    }

    const struct
    {
        const char* line;
        const char* crm;
        const char* rqe;
    } legacy[] = {
        {"CRM-SP 123456 RQE: nº 55", "CRM-SP 123456", "55"},
        {"CRM-SP 123456 · RQE 55", "CRM-SP 123456", "55"},
        {"CRM/MG 40.321 - rqe nº 1234", "CRM/MG 40.321", "1234"},
        {"CRM-SP 123456", "CRM-SP 123456", ""},
        {"CRM-SP 123456 FREQUENTE", "CRM-SP 123456 FREQUENTE", ""}, // "RQE" inside a word is no marker
    };
    for (const auto& r : legacy) {
        QString crm, rqe;
        splitRegistrationLine(QString::fromUtf8(r.line), &crm, &rqe);
        EXPECT_EQ(crm, QString::fromUtf8(r.crm)) << r.line;
        EXPECT_EQ(rqe, QString::fromUtf8(r.rqe)) << r.line;
        splitRegistrationLine(QString::fromUtf8(r.line), nullptr, nullptr);
    }
}

TEST_F(ReportPdfBrandingTest, SettingsAndLegacyLine)
{
    QSettings s;
    s.setValue(QStringLiteral("laudoPdf/registro"), QStringLiteral("CRM-SP 123456 RQE: nº 55"));
    ReportPdfBranding b = loadReportPdfHeader();
    EXPECT_EQ(b.crm, QStringLiteral("CRM-SP 123456"));
    EXPECT_EQ(b.rqe, QStringLiteral("55"));
    EXPECT_EQ(b.registration, QStringLiteral("CRM-SP 123456 · RQE 55"));
    EXPECT_TRUE(b.signatureLine); // missing key: the line is drawn

    // Stored CRM or RQE are never replaced by the legacy line.
    s.setValue(QStringLiteral("laudoPdf/rqe"), QStringLiteral("77"));
    b = loadReportPdfHeader();
    EXPECT_EQ(b.crm, QString());
    EXPECT_EQ(b.registration, QStringLiteral("RQE 77"));

    b.clinic = QStringLiteral("Clínica São Lucas");
    b.crm = QStringLiteral("  CRM-SP 9  ");
    b.rqe = QStringLiteral(" 12 ");
    b.signatureLine = false;
    b.registration = QStringLiteral("ignorado");
    saveReportPdfBranding(b);
    EXPECT_EQ(s.value(QStringLiteral("laudoPdf/crm")).toString(), QStringLiteral("CRM-SP 9"));
    EXPECT_EQ(s.value(QStringLiteral("laudoPdf/registro")).toString(), QStringLiteral("CRM-SP 9 · RQE 12"));
    const ReportPdfBranding back = loadReportPdfHeader();
    EXPECT_EQ(back.clinic, QStringLiteral("Clínica São Lucas"));
    EXPECT_FALSE(back.signatureLine);
    EXPECT_EQ(back.registration, QStringLiteral("CRM-SP 9 · RQE 12"));
}

TEST_F(ReportPdfBrandingTest, Logo)
{
    QTemporaryDir dir;
    QImage wide(600, 200, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ReportPdfBranding b;
    b.logoPath = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(wide.save(b.logoPath));
    EXPECT_EQ(loadReportPdfLogo(b, 200).size(), QSize(600, 200));
    EXPECT_EQ(loadReportPdfLogo(b, 64).size(), QSize(192, 64));
    b.logoPath = dir.filePath(QStringLiteral("nao-existe.png"));
    EXPECT_TRUE(loadReportPdfLogo(b, 64).isNull());
    b.logoPath.clear();
    EXPECT_TRUE(loadReportPdfLogo(b, 64).isNull());
}

// The first column with dark ink in the clinic-name band of the preview.
int firstInkColumn(const QImage& preview)
{
    for (int x = 0; x < preview.width(); ++x) {
        for (int y = 16; y < 38; ++y) {
            if (qGray(preview.pixel(x, y)) < 120)
                return x;
        }
    }
    return -1;
}

TEST_F(ReportPdfBrandingTest, DialogPreviewAndSave)
{
    QTemporaryDir dir;
    QImage square(100, 100, QImage::Format_RGB32);
    square.fill(QColor(0, 160, 0));
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(square.save(logo));
    QSettings().setValue(QStringLiteral("laudoPdf/medico"), QStringLiteral("Dra. Helena Prado"));

    ReportBrandingDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modelo dos laudos em PDF"));
    auto* clinic = dialog.findChild<QLineEdit*>(QStringLiteral("qdMarcaClinica"));
    auto* logoPath = dialog.findChild<QLineEdit*>(QStringLiteral("qdMarcaLogo"));
    auto* crm = dialog.findChild<QLineEdit*>(QStringLiteral("qdMarcaCrm"));
    auto* preview = dialog.findChild<QLabel*>(QStringLiteral("qdMarcaPrevia"));
    ASSERT_TRUE(clinic && logoPath && crm && preview);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("qdMarcaMedico"))->text(),
              QStringLiteral("Dra. Helena Prado"));
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("qdMarcaAssinatura"))->isChecked());

    // Empty clinic: the placeholder name is drawn from x 0.
    QImage shown = preview->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_EQ(shown.size(), QSize(560, 90));
    EXPECT_GE(firstInkColumn(shown), 0);
    EXPECT_LT(firstInkColumn(shown), 4);
    // An unreadable logo changes nothing.
    logoPath->setText(dir.filePath(QStringLiteral("quebrado.png")));
    EXPECT_LT(firstInkColumn(preview->pixmap(Qt::ReturnByValue).toImage()), 4);
    // A logo: drawn 64 px high at (0, 8), the name 14 px to its right.
    logoPath->setText(logo);
    clinic->setText(QStringLiteral("Clínica São Lucas"));
    shown = preview->pixmap(Qt::ReturnByValue).toImage();
    EXPECT_EQ(QColor(shown.pixel(32, 40)), QColor(0, 160, 0));
    EXPECT_EQ(QColor(shown.pixel(32, 5)), QColor(Qt::white));
    EXPECT_GE(firstInkColumn(shown.copy(64, 0, 496, 90)) + 64, 78);
    EXPECT_LT(firstInkColumn(shown.copy(64, 0, 496, 90)) + 64, 84);
    EXPECT_NE(QColor(shown.pixel(300, 84)), QColor(Qt::white)); // the rule

    crm->setText(QStringLiteral("  CRM-SP 123456 "));
    dialog.findChild<QPushButton*>(QStringLiteral("qdMarcaTirar"))->click();
    EXPECT_TRUE(logoPath->text().isEmpty());
    dialog.findChild<QPushButton*>(QStringLiteral("qdMarcaSalvar"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ReportPdfBranding saved = loadReportPdfHeader();
    EXPECT_EQ(saved.clinic, QStringLiteral("Clínica São Lucas"));
    EXPECT_EQ(saved.crm, QStringLiteral("CRM-SP 123456"));
    EXPECT_TRUE(saved.logoPath.isEmpty());
    EXPECT_EQ(saved.registration, QStringLiteral("CRM-SP 123456"));
}

} // namespace
