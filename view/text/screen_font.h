// The screen font of overlay texts (corner texts, measurement labels, spine
// level names) from the "tela/fonte/" settings, and the font files kept in the
// application's resources.
#pragma once

#include <QString>

#include <string>

class QFont;
class vtkTextProperty;

namespace qd::view {

struct ScreenFont
{
    int family = 0; // 0 Inter (resources), 1 Arial, 2 Times, 3 Courier
    bool bold = false;
    bool italic = false;
    int sizePercent = 100; // 60..250
};

// Reads the four keys with their defaults and limits.
ScreenFont readScreenFontSettings();
// The same, read once per process.
const ScreenFont& screenFontSettings();

// A usable copy of a resource font file (":/fontes/<name>") in the user's cache
// folder, as a native UTF-8 path; empty when the resource cannot be read or
// the copy cannot be written.
std::string extractResourceFont(const QString& fileName);
// The family of a resource font registered with Qt, falling back to the
// interface font's family; empty when neither registers.
QString resourceFontFamily(const QString& fileName);

// Applies the screen font to a VTK text property (family, or the Inter file
// with the font-file family; Arial when that file is not available).
void applyScreenFont(vtkTextProperty* property, bool bold);
// Applies it to a Qt font: family, style hint, weight 600 bold / 500 normal,
// italic, pixel size = size percent of `basePixelSize`, at least 6.
void applyScreenFont(QFont& font, double basePixelSize, bool bold);

} // namespace qd::view
