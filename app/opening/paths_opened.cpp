// Importing opened paths into the study database after a successful opening.
#include "app/opening/paths_opened.h"

#include "app/opening/path_kinds.h"
#include "app/database/database_panel.h"

#include <QCoreApplication>

#include <filesystem>
#include <vector>

namespace qd::app {

PathsOpened::PathsOpened(DatabasePanel* panel, QStringList paths, std::function<void(bool)> done)
    : panel(panel), paths(std::move(paths)), once(std::make_shared<bool>(false)), done(std::move(done))
{}

void PathsOpened::operator()(bool ok) const
{
    if (ok && !*once && panel) {
        *once = true;
        const ImportPlan plan = importPlanFor(paths);
        for (const QString& folder : plan.folders)
            panel->importFolder(folder);
        std::vector<std::filesystem::path> files;
        for (const QString& f : plan.files)
            files.push_back(std::filesystem::u8path(f.toUtf8().toStdString()));
        if (!files.empty())
            panel->importFiles(files,
                               QCoreApplication::translate("qd::app::MainWindow",
                                                           "Adicionando o exame à lista de estudos..."),
                               QStringLiteral("manual"));
    }
    if (done)
        done(ok);
}

} // namespace qd::app
