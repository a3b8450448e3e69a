// The "Gerar PDF" dialog driven like a user would: images listed once and
// returned in list order, removal, the patient-name choice, the physician's
// data and the breast status kept only on confirmation.
#include "report/pdf/report_pdf_branding.h"
#include "report/widgets/report_pdf_choices_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

QImage solid(QColor colour)
{
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(colour);
    return i;
}

// Runs `act` on the dialog once it is shown (it may close the dialog).
void whenShown(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

template <typename T> T* child(QDialog* d, const char* name)
{
    T* w = d->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class ReportPdfChoicesTest : public ::testing::Test
{
protected:
    void SetUp() override { QSettings().remove(QStringLiteral("laudoPdf")); }
    void TearDown() override { QSettings().remove(QStringLiteral("laudoPdf")); }
};

TEST_F(ReportPdfChoicesTest, ImagesInListOrder)
{
    const QImage red = solid(Qt::red), green = solid(Qt::green), blue = solid(Qt::blue),
                 grey = solid(Qt::gray);
    ReportPdfChoices current;
    current.images = {{QStringLiteral("Axial"), red}, {QString(), green}, {QStringLiteral("Nula"), QImage()}};
    // Red offered again (same image) is listed once, ticked; blue comes unticked.
    const std::vector<ReportPdfImage> offered{{QStringLiteral("Repetida"), red},
                                              {QStringLiteral("Figura"), blue}};
    int grabs = 0;
    whenShown([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Gerar PDF"));
        auto* list = child<QListWidget>(d, "qdPdfImagens");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Axial"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Imagem"));
        EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
        child<QPushButton>(d, "qdPdfQuadroAtual")->click(); // grey, ticked, last
        list->item(2)->setCheckState(Qt::Checked);          // blue ticked after grey was added
        list->item(0)->setCheckState(Qt::Unchecked);
        list->setCurrentRow(1);
        child<QPushButton>(d, "qdPdfRemover")->click(); // green goes although ticked
        child<QPushButton>(d, "qdPdfGerar")->click();
    });
    const auto result = askReportPdfChoices(
        nullptr, current,
        [&] {
            ++grabs;
            return grey;
        },
        offered, nullptr);
    ASSERT_TRUE(result);
    EXPECT_EQ(grabs, 1);
    ASSERT_EQ(result->images.size(), 2);
    EXPECT_EQ(result->images[0].image.cacheKey(), blue.cacheKey());
    EXPECT_EQ(result->images[1].image.cacheKey(), grey.cacheKey());
    EXPECT_EQ(result->images[1].caption, QStringLiteral("Quadro atual"));

    // Unticking every row gives no images; no grab function, no grab button.
    whenShown([](QDialog* d) {
        EXPECT_TRUE(child<QPushButton>(d, "qdPdfQuadroAtual")->isHidden());
        auto* list = child<QListWidget>(d, "qdPdfImagens");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        child<QPushButton>(d, "qdPdfGerar")->click();
    });
    const auto none = askReportPdfChoices(nullptr, current, {}, offered, nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->images.isEmpty());
}

TEST_F(ReportPdfChoicesTest, AFrameOfAnotherExamIsRefused)
{
    whenShown([](QDialog* d) {
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("O quadro ativo não mostra este exame."));
            box->accept();
        });
        child<QPushButton>(d, "qdPdfQuadroAtual")->click();
        EXPECT_EQ(child<QListWidget>(d, "qdPdfImagens")->count(), 0);
        d->reject();
    });
    EXPECT_FALSE(askReportPdfChoices(
        nullptr, ReportPdfChoices(), [] { return QImage(); }, {}, nullptr));
}

TEST_F(ReportPdfChoicesTest, ChoicesAreKeptOnlyOnConfirmation)
{
    QSettings().setValue(QStringLiteral("laudoPdf/medico"), QStringLiteral("Dra. Helena Prado"));
    MammoBreastStatus breast;
    breast.mastectomyLeft = true;
    breast.axillaRight = 2;

    // Cancel: nothing stored, the breast status untouched.
    whenShown([](QDialog* d) {
        child<QLineEdit>(d, "qdPdfMedico")->setText(QStringLiteral("Outro Nome"));
        child<QCheckBox>(d, "qdPdfNomePaciente")->setChecked(false);
        child<QCheckBox>(d, "qdPdfMastectomiaD")->setChecked(true);
        d->reject();
    });
    EXPECT_FALSE(askReportPdfChoices(nullptr, ReportPdfChoices(), {}, {}, &breast));
    EXPECT_EQ(loadReportPdfHeader().physician, QStringLiteral("Dra. Helena Prado"));
    EXPECT_TRUE(ReportPdfChoices().includePatientName);
    EXPECT_FALSE(breast.mastectomyRight);

    whenShown([](QDialog* d) {
        EXPECT_TRUE(child<QCheckBox>(d, "qdPdfMastectomiaE")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "qdPdfAxilaD")->currentIndex(), 2);
        child<QLineEdit>(d, "qdPdfMedico")->setText(QStringLiteral("  Dr. Paulo Reis "));
        child<QLineEdit>(d, "qdPdfCrm")->setText(QStringLiteral("CRM-SP 654321"));
        child<QLineEdit>(d, "qdPdfRqe")->setText(QStringLiteral("rqe 9"));
        child<QCheckBox>(d, "qdPdfNomePaciente")->setChecked(false);
        child<QCheckBox>(d, "qdPdfMastectomiaD")->setChecked(true);
        child<QComboBox>(d, "qdPdfAxilaD")->setCurrentIndex(-1); // no selection: "não informado"
        child<QComboBox>(d, "qdPdfAxilaE")->setCurrentIndex(1);
        child<QPushButton>(d, "qdPdfGerar")->click();
    });
    const auto result = askReportPdfChoices(nullptr, ReportPdfChoices(), {}, {}, &breast);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->includePatientName);
    EXPECT_FALSE(ReportPdfChoices().includePatientName); // the next PDF starts from it
    const ReportPdfBranding b = loadReportPdfHeader();
    EXPECT_EQ(b.physician, QStringLiteral("Dr. Paulo Reis"));
    EXPECT_EQ(b.registration, QStringLiteral("CRM-SP 654321 · RQE 9"));
    EXPECT_TRUE(breast.mastectomyRight);
    EXPECT_TRUE(breast.mastectomyLeft);
    EXPECT_EQ(breast.axillaRight, 0);
    EXPECT_EQ(breast.axillaLeft, 1);
}

} // namespace
