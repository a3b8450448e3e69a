// The road of received and downloaded files into the study database: the
// PACS panel's files go to the database import, and files the storage
// receiver acknowledged leave its journal only once the import queue keeps
// them on disk, so nothing acknowledged to a sender is ever left out.
#pragma once

namespace qd::app {

class DatabasePanel;
class PacsPanel;

void linkPacsToDatabase(PacsPanel* panel, DatabasePanel* database);

} // namespace qd::app
