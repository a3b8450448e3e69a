// The station catalogue: one list for the process, filled by the program's
// built-in registrations on first use and by any later ones (GUI thread only).
#include "measure/engine/station_catalog.h"

#include <algorithm>

namespace qd::measure {
namespace {

std::vector<Station>& catalogue()
{
    static std::vector<Station> list;
    return list;
}

std::uint64_t& generation()
{
    static std::uint64_t g = 0;
    return g;
}

struct BuiltIn
{
    void (*registerAll)() = nullptr;
    bool done = false;
};

BuiltIn& builtIn()
{
    static BuiltIn b;
    return b;
}

void ensureBuiltIn()
{
    BuiltIn& b = builtIn();
    if (b.done || !b.registerAll)
        return;
    b.done = true;
    b.registerAll();
}

} // namespace

void registerStation(Station station)
{
    ensureBuiltIn();
    auto& list = catalogue();
    const auto same =
        std::find_if(list.begin(), list.end(), [&](const Station& s) { return s.key == station.key; });
    if (same != list.end())
        *same = std::move(station);
    else
        list.push_back(std::move(station));
    ++generation();
}

const std::vector<Station>& stations()
{
    ensureBuiltIn();
    return catalogue();
}

const Station* findStation(const QString& key)
{
    for (const Station& s : stations())
        if (s.key == key)
            return &s;
    return nullptr;
}

std::uint64_t stationsGeneration()
{
    ensureBuiltIn();
    return generation();
}

void setBuiltInStations(void (*registerAll)())
{
    builtIn().registerAll = registerAll;
}

void resetStationsForTest()
{
    catalogue().clear();
    builtIn().done = false;
    ++generation();
}

} // namespace qd::measure
