// Waiting on what a test needs rather than for a fixed time: a condition
// while events run, and a shown window exposed with its OpenGL views drawn.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QOpenGLWidget>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace qd::test {

// Runs events until `done` holds or `ms` milliseconds have passed; its last
// answer.
inline bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Shows `widget` (when hidden) and waits until its window is exposed and
// every visible OpenGL view in it (the widget itself or a child) has put a
// new frame on the screen: from then on its render window has its size and
// its context.
inline bool showAndWaitForFrames(QWidget* widget, int ms = 30000)
{
    QList<QOpenGLWidget*> views = widget->findChildren<QOpenGLWidget*>();
    if (auto* own = qobject_cast<QOpenGLWidget*>(widget))
        views.prepend(own);
    auto drawn = std::make_shared<QSet<QOpenGLWidget*>>();
    QList<QMetaObject::Connection> connections;
    for (QOpenGLWidget* view : views)
        connections.append(
            QObject::connect(view, &QOpenGLWidget::frameSwapped, [drawn, view] { drawn->insert(view); }));
    widget->show();
    for (QOpenGLWidget* view : views)
        view->update();
    const bool exposed = QTest::qWaitForWindowExposed(widget, ms);
    const bool framed = exposed && waitFor(
                                       [&] {
                                           for (QOpenGLWidget* view : views)
                                               if (view->isVisible() && !drawn->contains(view))
                                                   return false;
                                           return true;
                                       },
                                       ms);
    for (const QMetaObject::Connection& c : connections)
        QObject::disconnect(c);
    return framed;
}

} // namespace qd::test
