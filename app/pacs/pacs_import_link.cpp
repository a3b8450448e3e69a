// The PACS panel's hand-over to the study database (see pacs_import_link.h).
#include "app/pacs/pacs_import_link.h"

#include "app/log/program_log.h"
#include "app/pacs/pacs_panel.h"
#include "app/database/database_panel.h"
#include "net/received_journal.h"

#include <QPointer>

namespace qd::app {

void linkPacsToDatabase(PacsPanel* panel, DatabasePanel* database)
{
    if (!panel || !database)
        return;
    QPointer<DatabasePanel> target(database);
    QObject::connect(panel, &PacsPanel::filesReceived, database,
                     [panel, target](const std::vector<std::filesystem::path>& files, const QString& label,
                                     const QString& source) {
                         if (!target)
                             return;
                         const bool kept = target->importFiles(files, label, source);
                         if (source != QLatin1String("receiver"))
                             return;
                         if (kept)
                             qd::net::confirmReceivedFiles(panel->incomingDir(), files);
                         else
                             logLine(QStringLiteral("PACS: a lista de importação não foi gravada; as imagens "
                                                    "recebidas ficam anotadas para a próxima abertura"));
                     });
}

} // namespace qd::app
