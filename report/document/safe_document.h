// A report document that loads images only from its own reports folder:
// names are resolved below that folder, and a name that is absolute, climbs
// with "..", or leads out of it loads nothing. A stock QTextDocument would
// read any local file a pasted or stored HTML names, and that picture would
// then leave the machine in a copy or a PDF.
#pragma once

#include <QTextDocument>

#include <filesystem>

namespace qd::app {

class SafeReportDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit SafeReportDocument(std::filesystem::path folder, QObject* parent = nullptr);

    const std::filesystem::path& folder() const { return folder_; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::filesystem::path folder_;
};

} // namespace qd::app
