// The measurements side panel of the report window: the sizes the text
// cites compared with those measured on the images, disagreeing citations
// underlined in amber and listed, and the image measurements the text does
// not cite. It never changes the text.
#pragma once

#include "report/text/image_measure.h"

#include <QFrame>
#include <QPointer>
#include <QTextCursor>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QTextEdit;
class QVBoxLayout;

namespace qd::app {

class ReportMeasureCheck : public QFrame
{
    Q_OBJECT
public:
    enum Mode { Full, Automatic, Range };

    ReportMeasureCheck(QTextEdit* editor, QWidget* parent);

    static bool isEnabledSetting();
    static void setEnabledSetting(bool on);

    std::function<std::vector<qd::report::medidas::MedidaImagem>()> imageMeasures;
    std::function<void(const std::string&)> openMeasure;

    void showCheck();
    void refresh();
    void checkRange(int from, int to);
    void clear();
    void runCheck(Mode mode, int from = 0, int to = 0);
    void goToWarning(int index);

    bool pinned() const { return pinned_; }
    int warningCount() const { return static_cast<int>(warnings_.size()); }
    QString titleText() const;

private:
    void addLabel(const QString& text, const QString& colour);
    void addLink(const QString& html, const QString& tip);
    void activate(const QString& link);

    QPointer<QTextEdit> editor_;
    bool pinned_ = false;
    std::vector<std::pair<QTextCursor, std::string>> warnings_;
    std::vector<std::string> uncited_;
    QLabel* title_ = nullptr;
    QVBoxLayout* list_ = nullptr;
};

} // namespace qd::app
