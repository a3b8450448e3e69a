// The start-up check that the machine offers OpenGL 3.2, which every image
// view needs, and whether drawing falls back to the processor.
#pragma once

#include <QString>

class QObject;

namespace qd::app {

struct OpenGlProbe
{
    bool available = false; // a context could be made current
    int major = 0;
    int minor = 0;
    QString vendor, renderer, version;
    int samples = 0;
    bool software = false; // llvmpipe or softpipe
    QString found;         // "3.1", or "nenhum" without a context
    bool passes = false;   // 3.2 or newer
};

bool openGlVersionPasses(int major, int minor);
bool isSoftwareRenderer(const QString& renderer);

// Makes a context and an offscreen surface (children of parent, which keeps
// them) with the default surface format and reads what the driver offers;
// writes the log lines of the check.
OpenGlProbe probeOpenGl(QObject* parent);

// Runs the probe; when it does not pass, tells the user. False: end with 3.
bool runOpenGlCheck(QObject* parent, bool* softwareDrawing);

// True on platforms without a screen (offscreen, minimal): a message box
// there would wait forever for a click nobody can give, so the text goes to
// the standard error stream instead.
bool headlessPlatform();
void showCriticalMessage(const QString& text);

} // namespace qd::app
