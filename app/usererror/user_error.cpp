// User-facing error sentences, their support codes and the cleaning of raw
// details before they reach the log.
#include "app/usererror/user_error.h"

#include "app/log/program_log.h"
#include "app/usererror/scrub_identifiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStorageInfo>

#include <new>

namespace qd::app::usererror {
namespace {

struct Entry
{
    const char* code;
    const char* sentence;
};

const Entry kTable[kLastKind + 1] = {
    {"PACS-01", QT_TRANSLATE_NOOP("QObject", "O PACS não respondeu. Confira a rede e tente de novo.")},
    {"PACS-02",
     QT_TRANSLATE_NOOP("QObject", "O PACS recusou o pedido. Confira em Buscar no PACS › Configurar.")},
    {"PACS-03", QT_TRANSLATE_NOOP("QObject", "Algum PACS não respondeu; a lista pode estar incompleta.")},
    {"PACS-04", QT_TRANSLATE_NOOP("QObject", "Não deu para baixar do PACS. Tente de novo em instantes.")},
    {"PACS-05", QT_TRANSLATE_NOOP("QObject", "O PACS não recebeu o envio.")},
    {"PACS-06",
     QT_TRANSLATE_NOOP("QObject",
                       "Recebimento do PACS desligado. Confira a porta em Buscar no PACS › Configurar.")},
    {"PACS-07",
     QT_TRANSLATE_NOOP("QObject", "O PACS da clínica não está configurado no RIS. Avise o suporte.")},
    {"PACS-08", QT_TRANSLATE_NOOP(
                    "QObject", "Não foi possível enviar ao PACS; tente de novo pelo menu Envios pendentes.")},
    {"REDE-01", QT_TRANSLATE_NOOP("QObject", "A conexão caiu.")},
    {"RIS-01", QT_TRANSLATE_NOOP("QObject", "Não deu para baixar o exame. Abra de novo pelo RIS.")},
    {"RIS-02",
     QT_TRANSLATE_NOOP("QObject", "O link do RIS veio incompleto. Clique de novo em abrir no RIS.")},
    {"RIS-03",
     QT_TRANSLATE_NOOP("QObject", "O RIS não respondeu. Abra o exame de novo pelo RIS em instantes.")},
    {"RIS-04",
     QT_TRANSLATE_NOOP("QObject", "A imagem não chegou ao laudo. Confira a internet e envie de novo.")},
    {"RIS-05",
     QT_TRANSLATE_NOOP("QObject", "Não deu para baixar o exame anterior. Tente de novo em instantes.")},
    {"ATU-01", QT_TRANSLATE_NOOP("QObject", "Não deu para procurar atualizações agora. Tente mais tarde.")},
    {"ATU-02",
     QT_TRANSLATE_NOOP("QObject", "A atualização não baixou. Confira a internet e tente mais tarde.")},
    {"ARQ-01",
     QT_TRANSLATE_NOOP("QObject",
                       "Não deu para abrir o arquivo compactado; pode estar incompleto. Baixe de novo.")},
    {"SOVRA-01", QT_TRANSLATE_NOOP("QObject", "Sem conexão com o Sovra. Confira a internet e peça de novo.")},
    {"SOVRA-02",
     QT_TRANSLATE_NOOP("QObject",
                       "O Sovra demorou mais que o normal para responder. Peça de novo em instantes.")},
    {"SOVRA-03",
     QT_TRANSLATE_NOOP("QObject", "O Sovra não conseguiu responder agora. Peça de novo em instantes.")},
    {"LOGIN-01",
     QT_TRANSLATE_NOOP("QObject", "Sem conexão com o servidor. Confira a internet e entre de novo.")},
    {"DISCO-01", QT_TRANSLATE_NOOP("QObject", "Sem espaço em disco. Libere espaço e tente de novo.")},
    {"DISCO-02",
     QT_TRANSLATE_NOOP("QObject", "Não deu para gravar o arquivo. Escolha outra pasta e tente de novo.")},
    {"MEM-01",
     QT_TRANSLATE_NOOP("QObject", "Faltou memória. Feche outros exames ou programas e tente de novo.")},
    {"FERR-01",
     QT_TRANSLATE_NOOP("QObject", "Não deu para terminar. Tente de novo; se repetir, avise o suporte.")},
    {"PDF-01",
     QT_TRANSLATE_NOOP("QObject",
                       "Não deu para gerar o PDF. Feche o arquivo se estiver aberto e tente de novo.")},
};

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

const Entry& entryFor(int kind)
{
    return kTable[kind >= 0 && kind <= kLastKind ? kind : kGenericKind];
}

constexpr qint64 kLowSpaceBytes = 209715200; // 200 MiB
constexpr int kMaxDetail = 400;

struct Replacement
{
    QRegularExpression re;
    QString with;
};

// Every expression is compiled once per process and only read afterwards.
const std::vector<Replacement>& leadingRules()
{
    static const std::vector<Replacement> rules = [] {
        const auto ci = QRegularExpression::CaseInsensitiveOption;
        std::vector<Replacement> r;
        // Web addresses keep scheme and host only.
        r.push_back({QRegularExpression(
                         QString::fromUtf8(
                             R"re(\b([a-z][a-z0-9+.\-]*)://(?:[^@/\s?#"'<>]*@)?([^/\s?#"'<>]+)[^\s"'<>]*)re"),
                         ci),
                     QStringLiteral("\\1://\\2")});
        // Secrets outside addresses: bearer tokens and token or password values.
        r.push_back({QRegularExpression(QStringLiteral(R"re(\bBearer\s+[A-Za-z0-9\-._~+/]+=*)re"), ci),
                     QStringLiteral("Bearer [removido]")});
        r.push_back(
            {QRegularExpression(
                 QStringLiteral(
                     R"re(("?\b(?:access_token|refresh_token|id_token|client_secret|api_?key|password|passwd|senha|token)"?\s*[:=]\s*)(?:"[^"]*"|'[^']*'|[^\s"'&,;}\]]+))re"),
                 ci),
             QStringLiteral("\\1[removido]")});
        // Patient attributes by name and by group 0010 tag.
        r.push_back(
            {QRegularExpression(
                 QStringLiteral(
                     R"re(\b(Patient(?:'s)?\s?(?:Name|ID|BirthDate|Address)|OtherPatientIDs)\b\s*[=:]\s*[^\n;,)\]]*)re"),
                 ci),
             QStringLiteral("\\1=[removido]")});
        r.push_back({QRegularExpression(QStringLiteral(R"re(\(0010,[0-9A-Fa-f]{4}\)[^\n;]*)re")),
                     QStringLiteral("(0010) [removido]")});
        // Windows and POSIX paths.
        r.push_back({QRegularExpression(
                         QStringLiteral(R"re(\b[A-Za-z]:[\\/](?:[^\\/\n"'<>|:]+[\\/])*[^\s"'<>|:,;)]*)re")),
                     QStringLiteral("[caminho]")});
        r.push_back({QRegularExpression(QStringLiteral(
                         R"re((?<![\w.:/\\])(?:~/|/)(?=[^\s/])(?:[^/\n"'<>:]+/)+[^\s"'<>:,;)]*)re")),
                     QStringLiteral("[caminho]")});
        return r;
    }();
    return rules;
}

const QRegularExpression& ipv4Pattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(\b\d{1,3}(?:\.\d{1,3}){3}\b)re"));
    return re;
}

qint64 volumeFreeBytes(const QString& folder)
{
    const QStorageInfo volume(folder);
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}

} // namespace

QString durationText(int seconds)
{
    const qint64 s = seconds;
    if (s < 60)
        return Tr::tr("%1 s").arg(std::max<qint64>(s, 1));
    if (s < 3600)
        return Tr::tr("%1 min").arg((s + 59) / 60);
    return Tr::tr("%1 h").arg((s + 3599) / 3600);
}

QString withRetry(const QString& sentence, int retrySeconds)
{
    if (retrySeconds < 0)
        return Tr::tr("%1 Tentando de novo em instantes.").arg(sentence);
    return Tr::tr("%1 Tentando de novo em %2.").arg(sentence, durationText(retrySeconds));
}

QString text(int kind, int retrySeconds)
{
    const QString sentence = Tr::tr(entryFor(kind).sentence);
    if (kind == 4 || kind == 8)
        return withRetry(sentence, retrySeconds);
    return sentence;
}

QString supportCode(int kind)
{
    return QString::fromLatin1(entryFor(kind).code);
}

QString redact(const QString& raw, const QStringList& extraTerms)
{
    QString t = raw;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    for (const Replacement& rule : leadingRules())
        t.replace(rule.re, rule.with);

    // Addresses are kept, so they hide from the digit rules of the scrub.
    QStringList addresses;
    auto it = ipv4Pattern().globalMatch(t);
    while (it.hasNext()) {
        const QString a = it.next().captured(0);
        if (!addresses.contains(a))
            addresses.append(a);
    }
    for (int i = 0; i < addresses.size(); ++i)
        t.replace(addresses.at(i), QStringLiteral("@@ip%1@@").arg(i));
    t = scrubIdentifiers(t, extraTerms);
    for (int i = 0; i < addresses.size(); ++i)
        t.replace(QStringLiteral("@@ip%1@@").arg(i), addresses.at(i));

    t = t.simplified();
    if (t.size() > kMaxDetail)
        t = t.left(kMaxDetail - 1) + QChar(0x2026);
    return t;
}

UserError describe(int kind, const QString& rawDetail, int retrySeconds, const QStringList& extraTerms)
{
    UserError e;
    e.kind = kind;
    e.message = text(kind, retrySeconds);
    if (!rawDetail.trimmed().isEmpty())
        e.detail = redact(rawDetail, extraTerms);
    e.supportCode = supportCode(kind);
    return e;
}

QString logLineText(const UserError& error)
{
    QString line = QStringLiteral("Aviso ao médico [%1] %2").arg(error.supportCode, error.message);
    if (!error.detail.isEmpty())
        line += QStringLiteral(" | detalhe: ") + error.detail;
    return line;
}

QString supportText(const UserError& error)
{
    QString s = Tr::tr("Código para o suporte: %1").arg(error.supportCode);
    if (!error.detail.isEmpty())
        s += QLatin1Char('\n') + error.detail;
    return s;
}

QString logAndText(const UserError& error)
{
    // Logged also without detail, so every failure the user saw leaves a trace.
    logLine(logLineText(error));
    return error.message;
}

QString report(int kind, const QString& rawDetail, int retrySeconds)
{
    return logAndText(describe(kind, rawDetail, retrySeconds));
}

void showDialog(QWidget* parent, const QString& title, const UserError& error)
{
    logAndText(error);
    QMessageBox box(QMessageBox::Warning, title, error.message, QMessageBox::Ok, parent);
    box.setDetailedText(supportText(error));
    box.exec();
}

QString fromException(const std::exception& e, const QString& toolName)
{
    const UserError error = describe(kindForException(e), QString::fromUtf8(e.what()), -1);
    QString line = logLineText(error);
    if (!toolName.isEmpty())
        line += QStringLiteral(" | ferramenta: ") + toolName;
    logLine(line);
    if (toolName.isEmpty())
        return error.message;
    return QStringLiteral("%1: %2").arg(toolName, lowerFirst(error.message));
}

int kindFromText(const QString& raw, int fallbackKind)
{
    static const QRegularExpression refused(QString::fromUtf8(
        "recusou|não aceita|nao aceita|não conhece|nao conhece|ae ?title|senha|não oferece|nao oferece"));
    static const QRegularExpression noAnswer(
        QString::fromUtf8("não respondeu|nao respondeu|iniciar a rede|tempo|timeout|timed "
                          "out|conex|connection|unreachable|host|rede"));
    const QString lower = raw.toLower();
    if (refused.match(lower).hasMatch())
        return 1;
    if (noAnswer.match(lower).hasMatch())
        return 0;
    return fallbackKind;
}

int kindForException(const std::exception& e)
{
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return 23;
    const QString what = QString::fromUtf8(e.what()).toLower();
    if (what.contains(QLatin1String("bad_alloc")) || what.contains(QLatin1String("memory")) ||
        what.contains(QString::fromUtf8("memória")))
        return 23;
    return 24;
}

int kindForWriteFailure(const QString& path, const std::function<qint64(const QString& folder)>& freeBytes)
{
    if (path.isEmpty())
        return 22;
    // The nearest folder that exists; the walk ends at the root at the latest.
    QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    while (!QFileInfo::exists(folder)) {
        const QString parent = QDir::cleanPath(QFileInfo(folder).absolutePath());
        if (parent == folder)
            break;
        folder = parent;
    }
    const qint64 available = freeBytes ? freeBytes(folder) : -1;
    return available >= 0 && available < kLowSpaceBytes ? 21 : 22;
}

int kindForWriteFailure(const QString& path)
{
    return kindForWriteFailure(path, volumeFreeBytes);
}

bool looksTechnical(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral(
            R"re(\berrno\b|exception|\bC-(?:FIND|MOVE|GET|STORE|ECHO)\b|\b0x[0-9a-f]+|\bHTTP\b|std::|bad_alloc|\bDIMSE\b|\bAE ?title\b|\b(?:WADO|QIDO|STOW)\b|\bsocket\b|\bSSL\b|\bTLS\b|DICOMweb|StudyInstanceUID|zip_url|wadoRoot|\bnull(?:ptr)?\b|\btimed? ?out\b|\bnot found\b|connection (?:refused|closed|reset)|unreachable|error (?:transferring|downloading)|server replied|operation canceled|unknown error|\bfailed\b|\bcannot\b|\bunable to\b|\bEC_[A-Za-z]+|\bDUL_|\bASC_|segmentation|vector::|_M_)re"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

QString lowerFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toLower() + text.mid(1);
}

} // namespace qd::app::usererror
