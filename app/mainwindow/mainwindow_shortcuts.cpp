// Small operations other parts call on the open study: the calcium score on
// the active pane, the AI findings report of the study, the exam-date labels
// of the panes and the named asymmetric layouts.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/series/series_items.h"
#include "db/study_database.h"
#include "dicom/volume.h"
#include "view/overlay/field_text.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QDate>
#include <QMessageBox>

#include <map>

namespace qd::app {

QWidget* MainWindow::startCalciumScore()
{
    qd::view::SliceView* view = activeView();
    if (!view || !view->hasVolume() || view->modalityText() != QLatin1String("CT")) {
        auto* box = new QMessageBox(QMessageBox::Information, tr("Escore de cálcio"),
                                    tr("Disponível para TC: abra a série axial do escore no quadro ativo."),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("escoreCalcioAviso"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return nullptr;
    }
    // The calcium panel is not in this build yet.
    sayNotAvailable();
    return nullptr;
}

QWidget* MainWindow::reportDialogFor(bool show)
{
    if (d_->seriesList_.empty())
        return nullptr;
    // The AI findings report window is not in this build yet.
    if (show)
        sayNotAvailable();
    return nullptr;
}

void MainWindow::updateExamDateLabels()
{
    // Study UID → date and time as stored: the open study list first, then the
    // patient's other studies in the library; the first entry of a UID stays.
    std::map<QString, QString> studies;
    for (const qd::dicom::SeriesInfo& s : d_->seriesList_)
        studies.emplace(QString::fromStdString(s.studyUid),
                        QString::fromStdString(s.studyDate + s.studyTime));
    if (!d_->seriesList_.empty() && d_->studyDatabase_) {
        const qd::dicom::SeriesInfo& first = d_->seriesList_.front();
        const std::string trimmed = fromDicomText(first.patientId).toStdString();
        std::vector<std::string> ids{first.patientId};
        if (!trimmed.empty() && trimmed != first.patientId)
            ids.push_back(trimmed);
        if (!first.patientId.empty() &&
            (d_->studyDatabase_->isOpen() ||
             d_->studyDatabase_->open(qd::db::databaseFile(qd::db::dataFolder()))))
            for (const qd::db::StudyRow& row : d_->studyDatabase_->studiesOfPatient(ids))
                studies.emplace(QString::fromStdString(row.studyUid),
                                QString::fromStdString(row.studyDate + row.studyTime));
    }
    QString newestUid;
    QString newestText;
    for (const auto& [uid, text] : studies)
        if (newestUid.isEmpty() || text >= newestText) {
            newestUid = uid;
            newestText = text;
        }
    const auto dateOf = [](const QString& text) {
        return QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd"));
    };
    const QDate newestDate = dateOf(newestText);
    const QDate today = QDate::currentDate();
    qd::view::ViewerGrid* grid = viewerGrid();
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* view = grid->pane(i);
        if (!view)
            continue;
        const auto found =
            view->hasVolume() ? studies.find(QString::fromStdString(view->volume().studyUid)) : studies.end();
        if (found == studies.end()) {
            view->setExamDateLabel(QString(), false);
            continue;
        }
        const QDate date = dateOf(found->second);
        QString text;
        if (date.isValid() && date == today)
            text = tr("Mais recente");
        else if (date.isValid() && date < today)
            text = qd::view::patientAgeText(date, today);
        if (studies.size() < 2 || found->first == newestUid) {
            view->setExamDateLabel(text, false);
        } else if (date.isValid() && newestDate.isValid() && date < newestDate) {
            view->setExamDateLabel(text.isEmpty() ? tr("EXAME ANTERIOR") : tr("EXAME ANTERIOR  %1").arg(text),
                                   true);
        } else {
            view->setExamDateLabel(text, false);
        }
    }
}

void MainWindow::applyAsymmetricLayout(const QString& name)
{
    if (d_->viewerGrid_->mprMode())
        for (int i = 1; i < kPanes; ++i)
            d_->paneSeries_[i] = -1;
    if (!d_->viewerGrid_->applyLayoutPreset(name))
        return;
    for (QAction* a : d_->layoutGroup_->actions())
        if (a->objectName() == QStringLiteral("layout-") + name && !a->data().canConvert<QPoint>()) {
            a->setChecked(true);
            d_->currentLayoutAction_ = a;
        }
    fillEmptyPanes();
}

} // namespace qd::app
