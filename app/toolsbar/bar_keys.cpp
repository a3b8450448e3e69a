// Keys of the tools bar's items and the ordering by a saved key list.
#include "app/toolsbar/bar_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace qd::app {

namespace menulayout {
QString translateMenuText(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    plain = plain.trimmed();
    return QCoreApplication::translate("qd::app::menulayout", plain.toUtf8().constData());
}
} // namespace menulayout

namespace toolsbar {
namespace {

// Earlier names of menu entries and the names they carry today; the arrangement
// saved under the earlier names still finds the commands.
const char* const kRenames[][2] = {
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "BI-RADS mamografia (esquema CC/MLO e PDF)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Laudo BI-RADS (mamografia, com esquema CC e MLO)...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "Bull's eye (cintilografia / RM cardíaca)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Bull's eye — cintilografia e RM cardíaca (17 segmentos)...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow",
                       "Fração de ejeção do VE (RM cine, eco, TC cardíaca dinâmica)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Fração de ejeção do VE (RM cine, eco, TC dinâmica)...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "TAVI Report (planejamento de TAVI)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow",
                       "Laudo TAVI — medidas marcadas no exame vão para o relatório...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "Lung-RADS automático — nódulos pulmonares (LungZ)"),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "LungZ — estação pulmonar (nódulos, enfisema e vias aéreas)")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "LungZ — nódulos pulmonares (automático)"),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "LungZ — estação pulmonar (nódulos, enfisema e vias aéreas)")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "LungZ — densidade dos pulmões..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "LungZ — estação pulmonar (nódulos, enfisema e vias aéreas)")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "Coronárias (angio-TC do coração, automática)"),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Coronárias: árvore 3D, vaso esticado, coração 3D e cálcio")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "Planejamento de TAVI (3 pontos do anel)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "TAVI — implante valvar: anel, óstios e acessos")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "Região 3D (crescimento de região, volume em cm³)"),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Região 3D (volume em cm³)")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "Escore de cálcio (Agatston)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Escore de cálcio...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow",
                       "Fração de ejeção do VE (Simpson: RM cine, eco, TC dinâmica)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Fração de ejeção do VE (RM cine, eco, TC dinâmica)...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "CarotiZ — estenose de carótida (NASCET/ECST)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "CarotiZ — estenose de carótida...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "StitchZ (colar estações)"),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "ComposeZ (composição de imagens – coluna e panorâmicas)")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "StitchZ (juntar séries)"),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "ComposeZ (composição de imagens – coluna e panorâmicas)")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "PI-RADS Report (próstata)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Laudo PI-RADS (próstata)...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "BI-RADS Report (mamografia, com esquema CC e MLO)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Laudo BI-RADS (mamografia, com esquema CC e MLO)...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow", "Liver Report (fígado, Couinaud)..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Laudo do fígado (Couinaud)...")},
    {QT_TRANSLATE_NOOP("qd::app::MainWindow",
                       "TAVI Report — medidas marcadas no exame vão para o relatório..."),
     QT_TRANSLATE_NOOP("qd::app::MainWindow",
                       "Laudo TAVI — medidas marcadas no exame vão para o relatório...")},
};

QString windowText(const char* source)
{
    return QCoreApplication::translate("qd::app::MainWindow", source);
}

QString withoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QToolButton* itemButton(QAction* item)
{
    auto* widgetAction = qobject_cast<QWidgetAction*>(item);
    return widgetAction ? qobject_cast<QToolButton*>(widgetAction->defaultWidget()) : nullptr;
}

} // namespace

QString barItemKey(QAction* item)
{
    if (!item || item->isSeparator() || item->property("qdBarraInterno").toBool())
        return {};
    if (QToolButton* button = itemButton(item)) {
        if (QAction* command = button->defaultAction())
            return withoutAmpersands(command->text());
        const QString stored = button->property("qdBarraChave").toString();
        return stored.isEmpty() ? button->toolTip() + QLatin1Char('|') + button->text() : stored;
    }
    return withoutAmpersands(item->text());
}

QString canonicalActionText(const QString& text)
{
    for (const auto& pair : kRenames)
        if (windowText(pair[0]) == text)
            return menulayout::translateMenuText(windowText(pair[1]));
    return menulayout::translateMenuText(text);
}

QString withoutCount(const QString& text)
{
    static const QRegularExpression count(QStringLiteral(" \\(\\d+\\)"));
    return withoutAmpersands(text).remove(count);
}

QAction* findActionByText(QObject* root, const QString& text, bool warn)
{
    if (root) {
        const QString wanted = canonicalActionText(text);
        const auto actions = root->findChildren<QAction*>();
        for (QAction* a : actions)
            if (withoutCount(a->text()) == wanted)
                return a;
    }
    if (warn)
        qWarning("Barra de ferramentas: ação não encontrada: %s", qUtf8Printable(text));
    return nullptr;
}

QAction* findPlainActionByText(QObject* root, const QString& text)
{
    if (!root)
        return nullptr;
    const QString wanted = canonicalActionText(text);
    const auto actions = root->findChildren<QAction*>();
    for (QAction* a : actions)
        if (!qobject_cast<QWidgetAction*>(a) && !a->isSeparator() && !a->menu() &&
            withoutAmpersands(a->text()) == wanted)
            return a;
    return nullptr;
}

QString shortButtonText(const QString& text)
{
    QString label = withoutAmpersands(text);
    const int paren = label.indexOf(QLatin1Char('('));
    if (paren >= 0)
        label.truncate(paren);
    const int dash = label.indexOf(QStringLiteral(" — "));
    if (dash >= 0)
        label.truncate(dash);
    label.remove(QStringLiteral("..."));
    return label.trimmed();
}

std::vector<int> orderByKeys(const QStringList& itemKeys, const QStringList& wanted)
{
    const int n = static_cast<int>(itemKeys.size());
    std::vector<int> result;
    std::vector<bool> placed(static_cast<std::size_t>(n), false);
    for (const QString& key : wanted) {
        for (int i = 0; i < n; ++i) {
            if (!placed[i] && !itemKeys.at(i).isEmpty() && itemKeys.at(i) == key) {
                placed[i] = true;
                result.push_back(i);
                break;
            }
        }
    }
    // Items the list does not name (new buttons, separators) stay beside the
    // item that precedes them on the bar.
    for (int i = 0; i < n; ++i) {
        if (placed[i])
            continue;
        placed[i] = true;
        if (i == 0) {
            result.insert(result.begin(), i);
            continue;
        }
        const auto before = std::find(result.begin(), result.end(), i - 1);
        result.insert(before == result.end() ? result.end() : before + 1, i);
    }
    return result;
}

} // namespace toolsbar
} // namespace qd::app
