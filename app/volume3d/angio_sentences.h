// The status sentences of the angio-CT commands, from their JSON answers.
#pragma once

#include <QJsonObject>
#include <QString>

namespace qd::app {

// "Angio-TC: %1 ml de vasos em %2 peças (contraste médio %3 HU)."; a missing
// key reads 0. Numbers with one decimal use the application's default locale.
QString angioSentence(const QJsonObject& answer);

// "Subtração: ..." with the vein sentence when veins were removed, or the
// venous-phase error after a space; without vein removal neither is added.
QString subtractionSentence(const QJsonObject& answer, bool removeVeins);

} // namespace qd::app
