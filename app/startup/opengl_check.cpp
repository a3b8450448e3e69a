// OpenGL availability check of the start-up.
#include "app/startup/opengl_check.h"

#include "app/log/program_log.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cstdio>

namespace qd::app {
namespace {
QString glString(QOpenGLContext* ctx, GLenum name)
{
    const auto* s = reinterpret_cast<const char*>(ctx->functions()->glGetString(name));
    return s ? QString::fromLatin1(s) : QStringLiteral("?");
}
} // namespace

bool openGlVersionPasses(int major, int minor)
{
    return major > 3 || (major == 3 && minor >= 2);
}

bool isSoftwareRenderer(const QString& renderer)
{
    return renderer.contains(QLatin1String("llvmpipe"), Qt::CaseInsensitive) ||
           renderer.contains(QLatin1String("softpipe"), Qt::CaseInsensitive);
}

bool headlessPlatform()
{
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

void showCriticalMessage(const QString& text)
{
    if (headlessPlatform()) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QMessageBox::critical(nullptr, QStringLiteral("Orvane Pro"), text, QMessageBox::Ok);
}

OpenGlProbe probeOpenGl(QObject* parent)
{
    OpenGlProbe r;
    auto* ctx = new QOpenGLContext(parent);
    ctx->setFormat(QSurfaceFormat::defaultFormat());
    auto* surface = new QOffscreenSurface(nullptr, parent);
    bool current = false;
    if (ctx->create()) {
        surface->setFormat(ctx->format());
        surface->create();
        current = surface->isValid() && ctx->makeCurrent(surface);
    }
    if (!current) {
        logLine(QStringLiteral("OpenGL: não foi possível criar o contexto"));
        r.found = QObject::tr("nenhum");
        return r;
    }
    r.available = true;
    const QSurfaceFormat f = ctx->format();
    r.major = f.majorVersion();
    r.minor = f.minorVersion();
    r.samples = f.samples();
    r.vendor = glString(ctx, GL_VENDOR);
    r.renderer = glString(ctx, GL_RENDERER);
    r.version = glString(ctx, GL_VERSION);
    logLine(QStringLiteral("OpenGL %1.%2 · %3 · %4 · %5 · amostras %6")
                .arg(r.major)
                .arg(r.minor)
                .arg(r.vendor, r.renderer, r.version)
                .arg(r.samples));
    r.software = isSoftwareRenderer(r.renderer);
    ctx->doneCurrent();
    r.found = QStringLiteral("%1.%2").arg(r.major).arg(r.minor);
    r.passes = openGlVersionPasses(r.major, r.minor);
    return r;
}

bool runOpenGlCheck(QObject* parent, bool* softwareDrawing)
{
    const OpenGlProbe probe = probeOpenGl(parent);
    if (softwareDrawing)
        *softwareDrawing = probe.available && probe.passes && probe.software;
    if (!probe.passes) {
        showCriticalMessage(
            QObject::tr("Este computador não oferece OpenGL 3.2, que o %1 usa para desenhar as "
                        "imagens (encontrado: %2).\n\nInstale ou atualize o driver da placa de "
                        "vídeo. Pela Área de Trabalho Remota ou em máquina virtual o OpenGL "
                        "costuma não estar disponível.")
                .arg(QStringLiteral("Orvane Pro"), probe.found));
        return false;
    }
    if (probe.software) {
        logLine(QStringLiteral("OpenGL do VTK pelo processador: %1").arg(QStringLiteral("nada a trocar")));
        logLine(QStringLiteral("Desenho pelo processador (sem placa de vídeo): %1")
                    .arg(QStringLiteral("escolhido pelo Qt")));
    }
    return true;
}

} // namespace qd::app
