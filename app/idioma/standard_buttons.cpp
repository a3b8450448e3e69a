// Words of Qt's standard buttons in the languages the translators answer.
#include "app/idioma/standard_buttons.h"

#include <cstring>

namespace qd::app {

namespace {

// Qt's English source, then Portuguese, es, fr, it, ja, zh_CN, ru (UTF-8).
struct ButtonRow
{
    const char* source;
    const char* words[7];
};

const ButtonRow kButtons[] = {
    {"OK", {"OK", "Aceptar", "OK", "OK", "OK", "确定", "ОК"}},
    {"&OK", {"&OK", "&Aceptar", "&OK", "&OK", "OK(&O)", "确定(&O)", "&ОК"}},
    {"Cancel", {"Cancelar", "Cancelar", "Annuler", "Annulla", "キャンセル", "取消", "Отмена"}},
    {"&Cancel", {"&Cancelar", "&Cancelar", "&Annuler", "&Annulla", "キャンセル(&C)", "取消(&C)", "&Отмена"}},
    {"Close", {"Fechar", "Cerrar", "Fermer", "Chiudi", "閉じる", "关闭", "Закрыть"}},
    {"&Close", {"&Fechar", "&Cerrar", "&Fermer", "&Chiudi", "閉じる(&C)", "关闭(&C)", "&Закрыть"}},
    {"Save", {"Salvar", "Guardar", "Enregistrer", "Salva", "保存", "保存", "Сохранить"}},
    {"&Save", {"&Salvar", "&Guardar", "&Enregistrer", "&Salva", "保存(&S)", "保存(&S)", "&Сохранить"}},
    {"Open", {"Abrir", "Abrir", "Ouvrir", "Apri", "開く", "打开", "Открыть"}},
    {"&Open", {"&Abrir", "&Abrir", "&Ouvrir", "&Apri", "開く(&O)", "打开(&O)", "&Открыть"}},
    {"Apply", {"Aplicar", "Aplicar", "Appliquer", "Applica", "適用", "应用", "Применить"}},
    {"Reset", {"Redefinir", "Restablecer", "Réinitialiser", "Reimposta", "リセット", "重置", "Сбросить"}},
    {"Help", {"Ajuda", "Ayuda", "Aide", "Aiuto", "ヘルプ", "帮助", "Справка"}},
    {"Yes", {"Sim", "Sí", "Oui", "Sì", "はい", "是", "Да"}},
    {"&Yes", {"&Sim", "&Sí", "&Oui", "&Sì", "はい(&Y)", "是(&Y)", "&Да"}},
    {"No", {"Não", "No", "Non", "No", "いいえ", "否", "Нет"}},
    {"&No", {"&Não", "&No", "&Non", "&No", "いいえ(&N)", "否(&N)", "&Нет"}},
    {"Yes to All",
     {"Sim para todos", "Sí a todo", "Oui à tout", "Sì a tutto", "すべてはい", "全部是", "Да для всех"}},
    {"No to All",
     {"Não para todos", "No a todo", "Non à tout", "No a tutto", "すべていいえ", "全部否", "Нет для всех"}},
    {"Abort", {"Abortar", "Anular", "Abandonner", "Interrompi", "中止", "中止", "Прервать"}},
    {"Retry", {"Tentar de novo", "Reintentar", "Réessayer", "Riprova", "再試行", "重试", "Повторить"}},
    {"Ignore", {"Ignorar", "Ignorar", "Ignorer", "Ignora", "無視", "忽略", "Пропустить"}},
    {"Discard",
     {"Descartar", "Descartar", "Abandonner les modifications", "Scarta", "破棄", "放弃", "Не сохранять"}},
    {"Don't Save",
     {"Não salvar", "No guardar", "Ne pas enregistrer", "Non salvare", "保存しない", "不保存",
      "Не сохранять"}},
    {"Restore Defaults",
     {"Restaurar padrões", "Restaurar valores predeterminados", "Restaurer les valeurs par défaut",
      "Ripristina predefiniti", "既定値に戻す", "恢复默认值", "Восстановить значения по умолчанию"}},
    {"Show Details...",
     {"Mostrar detalhes...", "Mostrar detalles...", "Afficher les détails...", "Mostra dettagli...",
      "詳細を表示...", "显示详细信息...", "Показать подробности..."}},
    {"Hide Details...",
     {"Ocultar detalhes...", "Ocultar detalles...", "Masquer les détails...", "Nascondi dettagli...",
      "詳細を隠す...", "隐藏详细信息...", "Скрыть подробности..."}},
    {"Choose", {"Escolher", "Elegir", "Choisir", "Scegli", "選択", "选择", "Выбрать"}},
    {"&Choose", {"&Escolher", "&Elegir", "&Choisir", "&Scegli", "選択(&C)", "选择(&C)", "&Выбрать"}},
};

const ButtonRow* findButton(const char* source)
{
    for (const ButtonRow& row : kButtons) {
        if (std::strcmp(row.source, source) == 0)
            return &row;
    }
    return nullptr;
}

// Column of the table for a language: 1 es ... 6 ru; 0 when not in the table.
int columnOf(const QString& language)
{
    static const char* const kColumns[] = {"es", "fr", "it", "ja", "zh_CN", "ru"};
    for (int i = 0; i < 6; ++i) {
        if (language == QLatin1String(kColumns[i]))
            return i + 1;
    }
    return 0;
}

} // namespace

QString StandardButtonsPt::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    static const char* const kContexts[] = {"QPlatformTheme", "QDialogButtonBox", "QMessageBox",
                                            "QFileDialog"};
    bool known = false;
    for (const char* c : kContexts)
        known = known || std::strcmp(c, context) == 0;
    if (!known)
        return {};
    const ButtonRow* row = findButton(sourceText);
    return row ? QString::fromUtf8(row->words[0]) : QString();
}

namespace idioma {

BotoesPadrao::BotoesPadrao(const QString& language, QObject* parent)
    : QTranslator(parent), language_(language)
{}

QString BotoesPadrao::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText || context[0] != 'Q' || std::strcmp(context, "QObject") == 0)
        return {};
    const int column = columnOf(language_);
    const QString source = QString::fromUtf8(sourceText);
    if (column == 0)
        return source;
    const ButtonRow* row = findButton(sourceText);
    return row ? QString::fromUtf8(row->words[column]) : source;
}

} // namespace idioma
} // namespace qd::app
