// Entry point of the workstation. For now it only shows the main window shell
// and can save it as a picture ("--snapshot FILE"); the full start-up follows.
#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane Pro"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.18"));
    QApplication::setOrganizationName(QStringLiteral("Brennic"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption snapshot(QStringLiteral("snapshot"),
                                QStringLiteral("Abre, salva a janela como PNG e sai."),
                                QStringLiteral("arquivo"));
    parser.addOption(snapshot);
    parser.addPositionalArgument(QStringLiteral("caminho"), QStringLiteral("Pasta, arquivo ou DICOMDIR."));
    parser.process(app);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orvane Pro"));
    const QStringList paths = parser.positionalArguments();
    auto* label = new QLabel(paths.isEmpty() ? QStringLiteral("Orvane Pro")
                                             : QStringLiteral("Orvane Pro — %1").arg(paths.first()),
                             &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1280, 800);
    window.show();

    if (parser.isSet(snapshot)) {
        const QString file = parser.value(snapshot);
        QTimer::singleShot(500, &window, [&window, file] {
            const bool ok = window.grab().save(file, "PNG");
            QApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
