// Frame of the study-list panel.
#include "db/panel/database_panel.h"

#include <QVBoxLayout>

namespace qd::app {

DatabasePanel::DatabasePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("painelBanco"));
    new QVBoxLayout(this);
}

void DatabasePanel::updateRowMarks()
{
    update();
}

void DatabasePanel::importFolder(const QString& folder)
{
    if (!folder.isEmpty())
        emit importRequested(folder);
}

} // namespace qd::app
