// Triage, texts and the index and file stages of a study deletion. No
// widgets: the panel asks the question and shows the texts.
#include "app/database/study_deletion.h"

#include "db/library/image_library.h"
#include "db/study_database.h"
#include "dicom/cache/volume_disk_cache.h"
#include "dicom/series_info.h"

#include <QObject>

#include <algorithm>
#include <system_error>

namespace qd::app::exclusao {
namespace {

const QString kAssistant = QStringLiteral("Sovra");

bool has(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Every candidate of `second` that `first` does not hold yet, appended.
void appendNew(std::vector<Exame>& first, const std::vector<Exame>& second)
{
    for (const Exame& e : second) {
        const bool known =
            std::any_of(first.begin(), first.end(), [&e](const Exame& f) { return f.uid == e.uid; });
        if (!known)
            first.push_back(e);
    }
}

QString joined(const std::vector<qd::dicom::SeriesInfo>& series, std::string qd::dicom::SeriesInfo::*field)
{
    return QString::fromStdString(qd::dicom::distinctValues(series, field));
}

} // namespace

Triagem triar(const std::vector<Exame>& candidates, const Situacao& situation)
{
    Triagem t;
    QStringList seen;
    for (const Exame& e : candidates) {
        if (e.uid.isEmpty() || seen.contains(e.uid))
            continue;
        seen.append(e.uid);
        if (situation.abertos.contains(e.uid))
            t.abertos.push_back(e);
        else if (situation.emUsoSovra.contains(e.uid))
            t.emUsoSovra.push_back(e);
        else if (situation.baixando.contains(e.uid))
            t.baixando.push_back(e);
        else
            t.podem.push_back(e);
    }
    return t;
}

TriagemConfirmada triarEConfirmar(const std::vector<Exame>& candidates,
                                  const std::function<Situacao()>& situation,
                                  const std::function<bool(const Confirmacao&)>& confirm)
{
    TriagemConfirmada out;
    out.triagem = triar(candidates, situation ? situation() : Situacao{});
    if (out.triagem.podem.empty() || !confirm)
        return out;
    if (!confirm(confirmacao(out.triagem)))
        return out;
    out.confirmada = true;
    // The question was open for a while: a study opened, taken by the
    // assistant or started downloading meanwhile stays.
    const Triagem again = triar(out.triagem.podem, situation ? situation() : Situacao{});
    out.triagem.podem = again.podem;
    appendNew(out.triagem.abertos, again.abertos);
    appendNew(out.triagem.emUsoSovra, again.emUsoSovra);
    appendNew(out.triagem.baixando, again.baixando);
    return out;
}

Confirmacao confirmacao(const Triagem& triagem)
{
    Confirmacao c;
    const int n = static_cast<int>(triagem.podem.size());
    c.titulo = n == 1 ? QObject::tr("Excluir exame") : QObject::tr("Excluir %1 exames").arg(n);
    c.texto = n == 1 ? QObject::tr("Excluir o exame de %1 da lista deste computador?")
                           .arg(rotulo(triagem.podem.front()))
                     : QObject::tr("Excluir %1 exames da lista deste computador?").arg(n);
    QStringList paragraphs;
    paragraphs << QObject::tr(
                      "Apaga deste computador as cópias das imagens, o laudo gravado aqui (com as imagens "
                      "do laudo e o rascunho do %1) e a marca de achado crítico. Não tem como desfazer.")
                      .arg(kAssistant);
    paragraphs << QObject::tr(
        "O CD ou a pasta de onde o exame foi importado não são tocados. Não apaga do PACS "
        "nem do RIS.");
    if (n > 1)
        paragraphs << listaNomes(triagem.podem);
    if (!triagem.abertos.empty() || !triagem.emUsoSovra.empty() || !triagem.baixando.empty())
        paragraphs << QObject::tr("Ficam de fora: %1.").arg(resumoFicam(triagem)) + QLatin1Char('\n') +
                          motivos(triagem).join(QLatin1Char('\n'));
    c.informativo = paragraphs.join(QStringLiteral("\n\n"));
    return c;
}

QString rotulo(const Exame& exame)
{
    QString name = exame.nome.trimmed();
    if (name.isEmpty())
        name = QObject::tr("Exame sem nome");
    const QString date = exame.data.trimmed();
    return date.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, date);
}

QString listaNomes(const std::vector<Exame>& exames)
{
    QStringList lines;
    const std::size_t shown = std::min<std::size_t>(exames.size(), 5);
    for (std::size_t i = 0; i < shown; ++i)
        lines << QStringLiteral("• ") + rotulo(exames[i]);
    if (exames.size() > 5)
        lines << QObject::tr("e mais %1").arg(static_cast<int>(exames.size() - 5));
    return lines.join(QLatin1Char('\n'));
}

QString resumoFicam(const Triagem& triagem)
{
    QStringList parts;
    const int a = static_cast<int>(triagem.abertos.size());
    if (a == 1)
        parts << QObject::tr("1 aberto na tela");
    else if (a > 1)
        parts << QObject::tr("%1 abertos na tela").arg(a);
    if (!triagem.emUsoSovra.empty())
        parts << QObject::tr("%1 em uso pelo %2")
                     .arg(static_cast<int>(triagem.emUsoSovra.size()))
                     .arg(kAssistant);
    if (!triagem.baixando.empty())
        parts << QObject::tr("%1 baixando").arg(static_cast<int>(triagem.baixando.size()));
    return parts.join(QStringLiteral(", "));
}

QString resumoPulados(const Triagem& triagem)
{
    const int k =
        static_cast<int>(triagem.abertos.size() + triagem.emUsoSovra.size() + triagem.baixando.size());
    if (k == 0)
        return {};
    if (k == 1)
        return QObject::tr("1 pulado: %1.").arg(resumoFicam(triagem));
    return QObject::tr("%1 pulados: %2.").arg(k).arg(resumoFicam(triagem));
}

QStringList motivos(const Triagem& triagem)
{
    QStringList lines;
    if (triagem.abertos.size() == 1)
        lines << QObject::tr(
            "Este exame está carregado no visualizador: abra outro exame para poder excluí-lo.");
    else if (triagem.abertos.size() > 1)
        lines << QObject::tr(
            "Estes exames estão carregados no visualizador: abra outro exame para poder excluí-los.");
    if (!triagem.emUsoSovra.empty())
        lines << QObject::tr("Em uso pelo %1: espere o laudo ou o rascunho terminar.").arg(kAssistant);
    if (!triagem.baixando.empty())
        lines << QObject::tr("Baixando: espere o download terminar.");
    return lines;
}

QString nadaExcluido(const Triagem& triagem)
{
    std::vector<Exame> kept = triagem.abertos;
    kept.insert(kept.end(), triagem.emUsoSovra.begin(), triagem.emUsoSovra.end());
    kept.insert(kept.end(), triagem.baixando.begin(), triagem.baixando.end());
    if (kept.size() == 1 && triagem.abertos.size() == 1)
        return QObject::tr(
            "Este exame está carregado no visualizador: abra outro exame para poder excluí-lo.");
    QStringList paragraphs;
    paragraphs << QObject::tr("Nenhum exame foi excluído. %1").arg(resumoPulados(triagem));
    if (kept.size() > 1)
        paragraphs << listaNomes(kept);
    paragraphs << motivos(triagem).join(QLatin1Char('\n'));
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString resumoFinal(const Resultado& resultado, const Triagem& triagem)
{
    QStringList sentences;
    const int r = static_cast<int>(resultado.removidos.size());
    sentences << (r == 0   ? QObject::tr("Nenhum exame excluído.")
                  : r == 1 ? QObject::tr("1 exame excluído.")
                           : QObject::tr("%1 exames excluídos.").arg(r));
    const int f = static_cast<int>(resultado.naoRemovidos.size());
    if (f == 1)
        sentences << QObject::tr("1 não excluído: o banco não respondeu.");
    else if (f > 1)
        sentences << QObject::tr("%1 não excluídos: o banco não respondeu.").arg(f);
    const QString skipped = resumoPulados(triagem);
    if (!skipped.isEmpty())
        sentences << skipped;
    const int v = static_cast<int>(resultado.voltaram.size());
    if (v == 1)
        sentences << QObject::tr("1 voltou à lista no meio (importado de novo): os arquivos dele ficaram.");
    else if (v > 1)
        sentences << QObject::tr(
                         "%1 voltaram à lista no meio (importados de novo): os arquivos deles ficaram.")
                         .arg(v);
    const auto m = static_cast<qulonglong>(resultado.modificados);
    if (m == 1)
        sentences << QObject::tr("1 arquivo modificado durante a exclusão ficou.");
    else if (m > 1)
        sentences << QObject::tr("%1 arquivos modificados durante a exclusão ficaram.").arg(m);
    return sentences.join(QLatin1Char(' '));
}

QString avisoNaoExcluidos(const Resultado& resultado, const Triagem& triagem)
{
    if (resultado.naoRemovidos.empty())
        return {};
    std::vector<Exame> studies;
    for (const std::string& uid : resultado.naoRemovidos) {
        const QString u = QString::fromStdString(uid);
        const auto found = std::find_if(triagem.podem.begin(), triagem.podem.end(),
                                        [&u](const Exame& e) { return e.uid == u; });
        studies.push_back(found != triagem.podem.end() ? *found : Exame{u, QString(), QString()});
    }
    const int f = static_cast<int>(studies.size());
    QStringList paragraphs;
    paragraphs << (f == 1
                       ? QObject::tr(
                             "Este exame não foi excluído: o banco de exames não respondeu (pode estar "
                             "ocupado por uma importação). Nada dele foi apagado.")
                       : QObject::tr("%1 exames não foram excluídos: o banco de exames não respondeu (pode "
                                     "estar ocupado por uma importação). Nada deles foi apagado.")
                             .arg(f));
    paragraphs << listaNomes(studies);
    paragraphs << QObject::tr("Tente excluir de novo daqui a pouco.");
    if (!resultado.erro.empty())
        paragraphs << QObject::tr("Detalhe: %1").arg(QString::fromUtf8(resultado.erro.c_str()));
    return paragraphs.join(QStringLiteral("\n\n"));
}

AuditSubject auditSubjectOf(const std::vector<qd::dicom::SeriesInfo>& series)
{
    using S = qd::dicom::SeriesInfo;
    return AuditSubject{joined(series, &S::studyUid), joined(series, &S::accessionNumber),
                        joined(series, &S::patientId), joined(series, &S::modality),
                        joined(series, &S::studyDescription)};
}

AuditSubject objetoAuditoria(const AuditSubjects& subjects, const std::string& uid)
{
    const auto found = subjects.find(uid);
    if (found != subjects.end() && !found->second.studyUid.isEmpty())
        return found->second;
    AuditSubject only;
    only.studyUid = QString::fromUtf8(uid.c_str());
    return only;
}

NoBanco removeFromIndex(qd::db::StudyDatabase& db, const std::vector<std::string>& uids)
{
    NoBanco out;
    out.inicio = std::filesystem::file_time_type::clock::now();
    for (const std::string& uid : uids) {
        if (uid.empty() || has(out.removidos, uid) || has(out.naoRemovidos, uid))
            continue;
        std::vector<std::filesystem::path> paths;
        if (db.removeStudy(uid, &paths)) {
            out.removidos.push_back(uid);
            out.arquivosPorExame.emplace_back(uid, std::move(paths));
        } else {
            out.naoRemovidos.push_back(uid);
            if (out.erro.empty())
                out.erro = db.lastError();
        }
    }
    return out;
}

Resultado removeStudyFiles(qd::db::StudyDatabase& db, const NoBanco& noBanco,
                           const std::filesystem::path& library,
                           const std::function<void(const std::string&)>& perStudy,
                           const std::function<void(int, int)>& progress)
{
    Resultado r;
    r.removidos = noBanco.removidos;
    r.naoRemovidos = noBanco.naoRemovidos;
    r.erro = noBanco.erro;
    std::size_t total = noBanco.removidos.size();
    for (const auto& entry : noBanco.arquivosPorExame)
        total += entry.second.size();
    std::size_t done = 0;
    const auto report = [&] {
        if (progress)
            progress(static_cast<int>(done), static_cast<int>(total));
    };
    const std::shared_ptr<qd::dicom::VolumeDiskCache> diskCache = qd::dicom::currentDiskCache();
    for (const std::string& uid : noBanco.removidos) {
        // Decoded copies of the study's volumes leave with it.
        if (diskCache)
            diskCache->removeStudy(uid);
        if (perStudy)
            perStudy(uid);
        ++done;
        report();
    }
    constexpr std::size_t kChunk = 200;
    for (const auto& [uid, paths] : noBanco.arquivosPorExame) {
        for (std::size_t start = 0; start < paths.size(); start += kChunk) {
            // Imported again meanwhile: what is left of it stays.
            if (db.hasStudy(uid)) {
                r.voltaram.push_back(uid);
                break;
            }
            const std::size_t end = std::min(paths.size(), start + kChunk);
            std::vector<std::filesystem::path> removal;
            for (std::size_t i = start; i < end; ++i) {
                std::error_code ec;
                const auto written = std::filesystem::last_write_time(paths[i], ec);
                if (!ec && written > noBanco.inicio)
                    ++r.modificados;
                else
                    removal.push_back(paths[i]);
            }
            std::vector<bool> existed;
            existed.reserve(removal.size());
            for (const auto& path : removal) {
                std::error_code ec;
                existed.push_back(std::filesystem::symlink_status(path, ec).type() !=
                                      std::filesystem::file_type::not_found &&
                                  !ec);
            }
            qd::db::removeFromLibrary(removal, library);
            for (std::size_t i = 0; i < removal.size(); ++i) {
                std::error_code ec;
                if (existed[i] && !std::filesystem::exists(std::filesystem::symlink_status(removal[i], ec)))
                    ++r.arquivosApagados;
            }
            done += end - start;
            report();
        }
    }
    if (done < total) {
        done = total;
        report();
    }
    return r;
}

} // namespace qd::app::exclusao

namespace qd::app {

// The source form keeps its "%1": it is what the reverse dictionary of the
// interface language looks up.
QString deleteEntryText(int count, bool translated)
{
    if (count > 1)
        return translated ? QObject::tr("Excluir %1 exames selecionados...").arg(count)
                          : QStringLiteral("Excluir %1 exames selecionados...");
    return translated ? QObject::tr("Excluir estudo...") : QStringLiteral("Excluir estudo...");
}

QString deleteMenuText(int count, bool translated)
{
    if (count > 1)
        return translated ? QObject::tr("Excluir %1 exames selecionados do banco...").arg(count)
                          : QStringLiteral("Excluir %1 exames selecionados do banco...");
    return translated ? QObject::tr("Excluir estudo selecionado do banco...")
                      : QStringLiteral("Excluir estudo selecionado do banco...");
}

} // namespace qd::app
