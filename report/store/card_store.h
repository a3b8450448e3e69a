// The pending measurement cards of an exam, kept beside its report file
// (".html.medidas", JSON), and the settings the cards read: the report
// language, whether a sentence cites series and image, and the finding type
// last inserted for each place.
#pragma once

#include "report/text/card.h"
#include "report/text/card_vocabulary.h"

#include <QJsonObject>
#include <QString>

#include <set>
#include <string>
#include <vector>

namespace qd::report::medidalaudo {

// The report file's path with ".medidas" appended.
QString storePath(const QString& reportFile);

// Writes the cards (atomically, the last good file kept as ".bak"). An empty
// list removes the file and its backup: true when none is left. An empty
// path fails.
bool saveCards(const QString& path, const std::vector<Cartao>& cards);
// The cards of the file, or of its backup when the file is damaged; empty
// when neither reads. Elements that are not objects are skipped.
std::vector<Cartao> loadCards(const QString& path);

QJsonObject toJson(const Cartao& card);
Cartao fromJson(const QJsonObject& object);

// The language of the interface (the default locale the start-up installs).
Lingua reportLanguage();
// "medidas/laudoSerie", default true.
bool seriesInPhrase();
// The type key stored for a place ("medidas/laudoTipo/<place>") when the
// type vocabulary still knows it; empty otherwise.
std::string rememberedType(const std::string& placeKey);
void rememberType(const std::string& placeKey, const std::string& typeKey);

// Every measurement id listed by the cards.
std::set<std::string> cardUids(const std::vector<Cartao>& cards);
// Stable: place order of the vocabulary (99 off it), series, image, arrival.
void sortCards(std::vector<Cartao>& cards);
// The measured values as the report writes them.
std::string formatMeasured(const std::vector<double>& mm, Lingua lingua);
// The card's sentence (the type is left out while it is a suggestion).
std::string composePhrase(const Cartao& card, Lingua lingua, bool withReference);

} // namespace qd::report::medidalaudo
