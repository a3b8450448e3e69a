// The theme switch: stores the user's dark/light choice, swaps palette and
// application sheet, converts every widget's own sheet to its light form and
// back, and keeps image frames and a few named bars dark.
#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace qd::app {

class ThemeMode : public QObject
{
    Q_OBJECT

public:
    // The one theme object of the process, created on first use.
    static ThemeMode* instance();

    // The stored mode: 1 light, 0 dark (settings key "aparencia/tema").
    int loadSetting() const;
    // Switches to light without saving when the stored mode is light.
    void applyStoredMode();
    // Switches the whole application; with save, the choice is stored first
    // (also when it is already in force). Mode 1 is light, any other dark.
    void applyGlobalStyle(int mode, bool save);
    // The light rewrite of a dark style-sheet text, cached by the dark text.
    QString lightStyleSheet(const QString& dark);
    // The light form for a widget and every widget below it.
    void applyLightToTree(QWidget* widget);
    // Adds the checkable "Tema claro" entry to the main window's view menu.
    void addLightThemeAction(QObject* mainWindow, QWidget* menu);

    // Sheet set on always-dark widgets while the light theme is active.
    QString darkFrameSheet() const { return darkFrameSheet_; }
    int cachedSheetCount() const { return int(lightCache_.size()); }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void changed(bool light);

private:
    ThemeMode() = default;

    bool filterInstalled_ = false;
    QString darkFrameSheet_;
    QHash<QString, QString> lightCache_;
};

} // namespace qd::app

namespace qd::ui {

// The light form of one widget; null is ignored.
void applyLightTheme(qd::app::ThemeMode* theme, QWidget* widget);
// Undoes what applyLightTheme recorded on one widget; null is ignored.
void restoreDarkTheme(QWidget* widget);
// The widget's own dark sheet, also while a light sheet is set on it.
QString themedStyleSheet(const QWidget* widget);
void setThemeSheets(QWidget* widget, const QString& dark, const QString& light);
// Image frames, views, a few report windows and named bars stay dark, and so
// does everything inside them.
bool isAlwaysDark(const QObject* object);
bool insideAlwaysDark(const QObject* object);

// Colours for custom painting; each keeps the alpha of the colour given and
// returns it unchanged in the dark theme.
QColor themeTextColor(const QObject* widget, const QColor& colour);
QColor themeColor(const QColor& colour);
QColor themeLineColor(const QColor& colour);
QColor contrastColor(const QColor& colour, const QColor& background);
bool lightThemeActive();

} // namespace qd::ui
