// The push of an image into the report the RIS is writing: which exam gets
// it, the questions where it could land in the wrong report, and the post.
#include "app/audit/audit.h"
#include "app/keyimages/key_image_room.h" // key-image room
#include "app/launch/launch_opener.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/ris/ris_push.h"
#include "app/ris/ris_sync.h"
#include "app/usererror/user_error.h"
#include "dicom/text/dicom_date.h"
#include "secure/watermark.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QApplication>
#include <QDate>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSettings>

#include <vtkImageData.h>

namespace qd::app {
namespace {

constexpr int kRisPushErrorKind = 12; // "RIS-04"

// The active frame as drawn with its measurements, top row first.
QImage captureView(qd::view::SliceView* view)
{
    // image push: the view's own capture
    return view ? view->renderToQImage() : QImage();
}

} // namespace

QNetworkAccessManager* MainWindow::networkAccess()
{
    auto* manager =
        findChild<QNetworkAccessManager*>(QStringLiteral("redeJanela"), Qt::FindDirectChildrenOnly);
    if (!manager) {
        manager = new QNetworkAccessManager(this);
        manager->setObjectName(QStringLiteral("redeJanela"));
    }
    return manager;
}

audit::Object MainWindow::auditObject() const
{
    if (d_->seriesList_.empty())
        return {};
    return audit::objectForStudy(this, QString::fromStdString(d_->seriesList_.front().studyUid));
}

QString MainWindow::risExamForStudy(const QString& studyUid, QString* label, QString* date) const
{
    // key-image room: the link's exam of the study, or of a study of the same patient the link named
    return KeyImageRoom::of(const_cast<MainWindow*>(this))->reportRisExam(studyUid.toStdString(), label, date);
}

void MainWindow::pushImageToRis(const RisPush& request)
{
    auto finish = [done = request.done](bool ok) {
        if (done)
            done(ok);
    };
    qd::view::SliceView* view = d_->viewerGrid_ ? d_->viewerGrid_->activeView() : nullptr;
    const bool frameHasVolume = view && view->hasVolume();
    const int activePane = d_->viewerGrid_ ? d_->viewerGrid_->activePane() : -1;
    QString activeStudy;
    if (frameHasVolume && activePane >= 0 && activePane < kPanes) {
        const int index = d_->paneSeries_[activePane];
        if (index >= 0 && index < static_cast<int>(d_->seriesList_.size()))
            activeStudy = QString::fromStdString(d_->seriesList_[index].studyUid);
    }
    if (activeStudy.isEmpty() && frameHasVolume)
        activeStudy = activeStudyUid();

    // 1-5: the exam whose report gets the image.
    if (request.image.isNull() && !frameHasVolume) {
        finish(false);
        return;
    }
    QString examId = request.examId.isEmpty() ? activeRisExamId() : request.examId;
    QString priorLabel;
    QString priorDate;
    if (examId.isEmpty() && frameHasVolume)
        examId = risExamForStudy(activeStudy, &priorLabel, &priorDate);
    const QString risExamId = launchOpener()->context().lastExamId;
    if (examId.isEmpty()) {
        if (request.done) {
            finish(false);
            return;
        }
        const QString text = risExamId.isEmpty()
                                 ? tr("Abra o exame pelo botão do RIS para enviar imagens ao laudo dele.")
                                 : tr("Esta imagem não é do paciente do exame %1, aberto pelo RIS: ela não "
                                      "vai para o laudo dele.")
                                       .arg(risExamId);
        QMessageBox box(QMessageBox::Information, tr("Enviar para o laudo"), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText); // the exam id comes from a launch link
        box.exec();
        return;
    }
    if (!priorLabel.isEmpty()) {
        QMessageBox box(
            QMessageBox::Question, tr("Enviar para o laudo"),
            tr("Imagem do exame anterior (%1) vai para o laudo do exame %2. Enviar?").arg(priorDate, examId),
            QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText); // the date is the file's own text when it is no date
        box.setInformativeText(tr("Ela leva \"Exame anterior\" e a data gravados na imagem."));
        QPushButton* send = box.addButton(tr("Enviar"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(tr("Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.exec();
        if (box.clickedButton() != send) {
            finish(false);
            return;
        }
    }

    // 6: the RIS may be showing another exam right now.
    if (!request.skipRoomCheck) {
        RisSync::Entry newest;
        if (RisSync::matchLatest(RisSync::instance().entries(), examId, &newest) == 2) {
            QMessageBox box(QMessageBox::Warning, tr("Enviar para o laudo"),
                            tr("O RIS está no exame %1, mas esta imagem vai para o laudo do exame %2.")
                                .arg(newest.examId, examId),
                            QMessageBox::NoButton, this);
            box.setTextFormat(Qt::PlainText); // exam ids come from the RIS
            box.setInformativeText(tr("Confira se é o paciente certo antes de enviar."));
            QPushButton* send =
                box.addButton(tr("Enviar para o exame %1").arg(examId), QMessageBox::AcceptRole);
            QPushButton* cancel = box.addButton(tr("Cancelar"), QMessageBox::RejectRole);
            box.setDefaultButton(cancel);
            box.exec();
            if (box.clickedButton() != send) {
                finish(false);
                return;
            }
        }
    }

    // 7-9: the image, its export mark and its data URL.
    const bool captured = request.image.isNull();
    QImage image = captured ? captureView(view) : request.image;
    if (image.isNull()) {
        finish(false);
        return;
    }
    if (captured && !priorLabel.isEmpty())
        stampPriorLabel(image, priorLabel);
    qd::secure::watermarkImage(image, qd::secure::watermarkValue());
    const QByteArray dataUrl = risImageDataUrl(image);

    // 10-12.
    const QStringList origins = risPushOrigins(launchOpener()->context().lastRisOrigin,
                                               QSettings().value(QStringLiteral("ris/origem")).toString(),
                                               risPushSettings().defaultOrigin);
    if (d_->statusLabel_)
        d_->statusLabel_->showText(tr("Enviando a imagem para o laudo..."));
    const audit::Object subject = !request.studyUid.isEmpty() ? audit::objectForStudy(this, request.studyUid)
                                  : captured                  ? audit::objectForActiveView(this)
                                                              : auditObject();

    // 13: the attempts run on the GUI thread and end with the window.
    auto* run = new RisPushRun(networkAccess(), origins, examId, dataUrl, this);
    QPointer<MainWindow> self(this);
    run->onFinished = [self, run, subject, examId,
                       done = request.done](bool accepted, const QStringList& tried, const QString& reason) {
        run->deleteLater();
        if (!self)
            return;
        const QString destination = QCoreApplication::translate("MainWindow", "RIS, exame %1")
                                        .arg(audit::pseudonym(QStringLiteral("r"), examId));
        audit::record(QStringLiteral("enviar-ris"), subject, destination, accepted,
                      QCoreApplication::translate("MainWindow", "imagem para o laudo"));
        if (done) {
            done(accepted);
            return;
        }
        if (accepted) {
            if (self->d_->statusLabel_)
                self->d_->statusLabel_->showText(tr("Imagem enviada para o RIS."));
            return;
        }
        const usererror::UserError error = usererror::describe(
            kRisPushErrorKind,
            QStringLiteral("nenhum RIS aceitou: %1 | %2").arg(tried.join(QStringLiteral(", ")), reason));
        if (self->d_->statusLabel_)
            self->d_->statusLabel_->showPlain(error.message);
        usererror::showDialog(self, tr("Enviar para o laudo"), error);
    };
    run->start();
}

} // namespace qd::app
