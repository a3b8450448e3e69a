// The short Portuguese sentences a physician sees when something fails, and
// the cleaned raw detail that goes to the log for support.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QWidget;

namespace qd::app::usererror {

// Kinds 0 to 25; see text() for the sentences.
inline constexpr int kLastKind = 25;
inline constexpr int kGenericKind = 24; // "Não deu para terminar..."

struct UserError
{
    int kind = -1;
    QString message;
    QString detail;
    QString supportCode;
};

// The sentence of a kind (retry wording for kinds 4 and 8). A kind outside
// the table gets the generic sentence, never an empty one.
QString text(int kind, int retrySeconds = -1);
// The support code of a kind; the generic one outside the table.
QString supportCode(int kind);
QString withRetry(const QString& sentence, int retrySeconds);
QString durationText(int seconds);

UserError describe(int kind, const QString& rawDetail, int retrySeconds = -1,
                   const QStringList& extraTerms = {});
// Raw text without credentials, secrets, patient data, paths and noise.
QString redact(const QString& raw, const QStringList& extraTerms = {});

QString logLineText(const UserError& error);
QString supportText(const UserError& error);
// Logs the record and returns its message.
QString logAndText(const UserError& error);
QString report(int kind, const QString& rawDetail, int retrySeconds = -1);
void showDialog(QWidget* parent, const QString& title, const UserError& error);
QString fromException(const std::exception& e, const QString& toolName = {});

int kindFromText(const QString& raw, int fallbackKind);
int kindForException(const std::exception& e);
int kindForWriteFailure(const QString& path);
// The same, with the free bytes of the volume holding a folder supplied by
// the caller (-1 when unknown).
int kindForWriteFailure(const QString& path, const std::function<qint64(const QString& folder)>& freeBytes);

bool looksTechnical(const QString& text);
QString lowerFirst(const QString& text);

} // namespace qd::app::usererror
