// Shared dark style vocabulary: builders that return ready style-sheet texts
// and apply functions that set them on widgets. Always the dark form; the
// light theme rewrites the texts when it is active.
#pragma once

#include <QColor>
#include <QString>

class QDockWidget;
class QToolBar;
class QWidget;

namespace qd::ui {

// Bit flags of buttonStyleSheet and formStyleSheet.
enum StyleFlag {
    FormLabels = 1,      // form sheet: label and check-box rule
    AlsoToolButtons = 2, // button sheet: selectors also name QToolButton
    FormFields = 4,      // form sheet: input-field rule
    BoldButtons = 8,     // button sheet: bold button text
};

// Values. Packed colours are 0x00BBGGRR (red in the lowest byte).
QString px(int n);
QString rgbName(unsigned packed);
QColor rgbColor(unsigned packed);
unsigned toneRgb(int tone);
QString flatGradient(unsigned packed);

// Label styles. Tones 1..7: secondary, muted, amber, red, green, blue,
// accent; any other tone is the default text colour.
QString labelStyle(int tone, int sizePx, bool bold);
QString fontSizeStyle(int sizePx);
QString textColorStyle();
QString emphasisStyle();
QString errorBorderStyle();

// Apply functions: replace the widget's style sheet; null is ignored.
void applyCaptionStyle(QWidget* widget, int tone);
void applySmallCaptionStyle(QWidget* widget, int tone);
void applyToneStyle(QWidget* widget, int tone);
void applyBoldLabelStyle(QWidget* widget);
void applyEmphasisStyle(QWidget* widget);
void applyButtonStyle(QWidget* widget);
void applyFormStyle(QWidget* widget, int flags);
void applyErrorBorder(QWidget* widget, bool on);

// Side docks: left or right only, closable and movable, never floating.
void configureSideDock(QDockWidget* dock);

QString buttonStyleSheet(int flags);
QString formStyleSheet(int flags);
QString compactButtonStyleSheet();
QString listStyleSheet();
QString transparentScrollStyle();
QString transparentFrameStyle();
QString frameBorderStyle(unsigned packed);
QString paneNoticeStyle();
QString accentFrameStyle(const QString& objectName);
QString namedFrameBorderStyle(const QString& objectName);
QString sectionTitleStyle(const QString& selector, int marginTop);
QString accentTintStyle(const QString& selector);
QString paneHeaderStyleSheet();
QString toolsBarStyleSheet();
QString toolsBarInnerStyleSheet();
QString toolbarFieldStyleSheet();
QString toolbarIconButtonStyleSheet(const QString& objectName);
QString statusButtonStyleSheet();
QString studyBrowserTopStyleSheet(const QString& fontFamily);

// Rules for tool-bar buttons tagged by markToolbarButtons (part of the
// application style sheet).
QString toolbarButtonStyleSheet();
// Tags the tool bar's own buttons with qdBarra "icone" or "texto" and
// re-polishes the ones whose tag changed. Null is ignored.
void markToolbarButtons(QToolBar* toolBar);

} // namespace qd::ui
