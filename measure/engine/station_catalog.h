// The catalogue of analysis stations: each station registers itself once
// (key, title, body region, opener and how menus and screen protocols show
// it); the Tools menu, the screen protocols and the station hints read it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qd::measure {

// What a station gets from the window that opens it.
class StationHost
{
public:
    virtual ~StationHost() = default;
    // The one sentence of a feature that is not in this build.
    virtual void sayNotAvailable() = 0;
};

struct Station
{
    QString key;         // stable id, the same in every language ("vascular", "pirads" ...)
    QString title;       // the name shown (screen protocols, hints), translated
    QString region;      // body-region key of the tool catalogue ("vascular", "coracao", "pelve" ...)
    QString description; // one line on what it shows, translated; may be empty

    // Tools menu: the group submenu and the entry, both Portuguese sources
    // translated in the main window's context; empty text: no entry.
    const char* menuGroup = nullptr;
    const char* menuText = nullptr;
    QString objectName;
    QStringList searchPhrases; // lower case, no accents

    // Screen protocols: a station with an exam name may be opened by a
    // screen row; these make its factory row and pick its series.
    std::string screenExam;
    std::string screenModality;
    std::string screenWords;             // "|" alternatives matched in the study
    std::string seriesTerms;             // "|" alternatives; empty: no series choice of its own
    bool screenAfterComputation = false; // its screen exists only once computed
    bool computesOnOpen = false;         // has a computation to start at opening

    // False while the station is not in this build: its opener only says so
    // and its menu entry is marked as such.
    bool available = true;
    // Opens the station for the exam on screen; `compute` starts its
    // computation at once where it has one.
    std::function<void(StationHost& host, bool compute)> open;
};

// Adds a station; a key registered before is replaced in its place.
void registerStation(Station station);
// The program's list of its built-in stations, called once, on the
// catalogue's first use after this (the catalogue knows no station itself).
void setBuiltInStations(void (*registerAll)());
// Every station, in registration order.
const std::vector<Station>& stations();
// The station with exactly that key, or null.
const Station* findStation(const QString& key);
// Grows with every registration: readers that keep what they built from the
// catalogue rebuild it when this changed.
std::uint64_t stationsGeneration();

// Tests only: empties the catalogue; the built-in list runs again on next use.
void resetStationsForTest();

} // namespace qd::measure
