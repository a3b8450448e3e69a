// The strip above the report text that holds the measurement cards sent from
// the images: each card proposes a report sentence the physician corrects,
// then inserts into "Achados:", copies or throws away. Nothing reaches the
// report without a click; pending cards stay in the exam's cards file.
#pragma once

#include "report/text/card.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTextDocument;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QWidget;
class QFont;

namespace qd::app {

class MeasureCardsPanel : public QFrame
{
    Q_OBJECT
public:
    using Cartao = qd::report::medidalaudo::Cartao;

    MeasureCardsPanel(const QString& storePath, QWidget* parent = nullptr);
    ~MeasureCardsPanel() override;

    // Writes the sentences into the report (the report window installs it);
    // the flags mark sentences of the assistant. Returns how many went in.
    std::function<int(const QList<QString>& phrases, const QList<bool>& fromAssistant)> insertPhrases;
    // The cards of the exam's measurements whose ids are not in the set.
    std::function<std::vector<Cartao>(const std::set<std::string>& known)> pullCards;

    const std::vector<Cartao>& cards() const { return cards_; }
    int current() const { return current_; }
    const QString& storePath() const { return storePath_; }
    bool hiddenByUser() const { return hiddenByUser_; }

    void addCards(std::vector<Cartao> arriving);
    int pullAll();
    int insertCard(int index);
    int insertMarked();
    void removeCard(int index);
    void copyAll();
    // Writes pending edits now.
    void flush();
    void revealIfAny();
    void revealIfPending();
    void updateHeader();
    void rebuildList();
    void loadEditor(QWidget* except = nullptr);
    void setCurrent(int index);

    // The widgets (tests and the report window read them).
    QLabel* title() const { return title_; }
    QToolButton* pullButton() const { return pull_; }
    QToolButton* copyButton() const { return copy_; }
    QPushButton* insertMarkedButton() const { return insertMarked_; }
    QToolButton* hideButton() const { return hide_; }
    QScrollArea* listArea() const { return listArea_; }
    QWidget* editorArea() const { return editor_; }
    QComboBox* typeCombo() const { return type_; }
    QToolButton* typeMark() const { return typeMark_; }
    QComboBox* placeCombo() const { return place_; }
    QToolButton* placeMark() const { return placeMark_; }
    QLineEdit* measureEdit() const { return measure_; }
    QLabel* measuredLabel() const { return measured_; }
    QLabel* priorLabel() const { return prior_; }
    QPlainTextEdit* phraseEdit() const { return phrase_; }
    QToolButton* redoButton() const { return redo_; }
    QLabel* legend() const { return legend_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* insertButton() const { return insert_; }
    // The rows of the list, in card order.
    QList<QWidget*> rows() const;

signals:
    void countChanged(int count);

private:
    void buildWidgets();
    void saveNow();
    void saveLater();
    void compose(Cartao& card) const;
    void afterListChange();
    void removeAt(int index);
    void rememberType(const Cartao& card) const;
    Cartao* currentCard();
    void onTypeEdited(const QString& text);
    void onPlaceEdited(const QString& text);
    void onMeasureEdited(const QString& text);
    void onPhraseEdited();
    void confirmSuggestion(bool type);
    void redoPhrase();
    void hideByUser();

    QString storePath_;
    std::vector<Cartao> cards_;
    int current_ = -1;
    bool loading_ = false;
    bool hiddenByUser_ = false;
    qint64 nextArrival_ = 1;
    QTimer* saveTimer_ = nullptr;

    QLabel* title_ = nullptr;
    QToolButton* pull_ = nullptr;
    QToolButton* copy_ = nullptr;
    QPushButton* insertMarked_ = nullptr;
    QToolButton* hide_ = nullptr;
    QScrollArea* listArea_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* editor_ = nullptr;
    QComboBox* type_ = nullptr;
    QToolButton* typeMark_ = nullptr;
    QComboBox* place_ = nullptr;
    QToolButton* placeMark_ = nullptr;
    QLineEdit* measure_ = nullptr;
    QLabel* measured_ = nullptr;
    QLabel* prior_ = nullptr;
    QPlainTextEdit* phrase_ = nullptr;
    QToolButton* redo_ = nullptr;
    QLabel* legend_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* insert_ = nullptr;
    QList<QWidget*> rows_;
};

// Sets the document's default font and its default style sheet to that font.
void applyDocumentFont(QTextDocument* document, const QFont& font);

} // namespace qd::app
