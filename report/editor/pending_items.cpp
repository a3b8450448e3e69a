// The process-wide registry of pending-item sources.
#include "report/editor/pending_items.h"

#include "report/editor/report_services.h"

#include <QPointer>
#include <QSettings>
#include <QWidget>

namespace qd::app::pendencias {

namespace {

struct Entry
{
    QPointer<QObject> owner;
    QPointer<QObject> guard;
    bool hasGuard = false;
    QString key;
    Fonte source;

    bool live() const { return owner && (!hasGuard || guard); }
};

std::vector<Entry>& registry()
{
    static std::vector<Entry> entries;
    return entries;
}

void purge()
{
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Entry& e) { return !e.live(); }), r.end());
}

} // namespace

void registrar(QObject* owner, const QString& key, Fonte source, QObject* guard)
{
    if (!owner || key.isEmpty() || !source)
        return;
    purge();
    for (Entry& e : registry()) {
        if (e.owner == owner && e.key == key) {
            e.guard = guard;
            e.hasGuard = guard != nullptr;
            e.source = std::move(source);
            return;
        }
    }
    registry().push_back({owner, guard, guard != nullptr, key, std::move(source)});
}

std::vector<Item> coletar(const std::string& studyKey)
{
    std::vector<Item> out;
    if (studyKey.empty())
        return out;
    purge();
    const std::vector<Entry> copy = registry();
    for (const Entry& e : copy) {
        if (!e.live() || !e.source)
            continue;
        if (auto* widget = qobject_cast<QWidget*>(e.owner.data()); widget && !widget->isVisible())
            continue;
        for (Item item : e.source(studyKey)) {
            if (item.titulo.trimmed().isEmpty())
                continue;
            if (item.acao) {
                QPointer<QObject> owner = e.owner;
                std::function<void()> own = std::move(item.acao);
                item.acao = [owner, own] {
                    if (!owner)
                        return;
                    if (auto* w = qobject_cast<QWidget*>(owner.data())) {
                        QWidget* window = w->window();
                        if (window->isMinimized())
                            window->showNormal();
                        window->raise();
                        window->activateWindow();
                    }
                    own();
                };
            }
            out.push_back(std::move(item));
        }
    }
    return out;
}

QString chaveConferir()
{
    const auto& provider = reportServices().userProfileId;
    const QString profile = provider ? provider() : QString();
    return QStringLiteral("laudo/perfis/%1/conferirPendencias")
        .arg(profile.isEmpty() ? QStringLiteral("local") : profile);
}

bool conferirAtivo()
{
    return QSettings().value(chaveConferir(), true).toBool();
}

} // namespace qd::app::pendencias
