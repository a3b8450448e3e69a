// SUV factors from PET header values: unit, decay correction, reference and
// injection times, decayed dose and lean body mass.
#include "dicom/calibration/suv.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace qd::dicom {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLn2 = 0.69314718055994530942;

std::string squeezeUpper(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
            continue;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

std::string firstDicomValue(const std::string& text)
{
    std::string_view v(text);
    const auto bs = v.find('\\');
    if (bs != std::string_view::npos)
        v = v.substr(0, bs);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    return std::string(v);
}

bool digits(std::string_view t, std::size_t at, std::size_t n, int& value)
{
    if (t.size() < at + n)
        return false;
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        value = value * 10 + (t[i] - '0');
    }
    return true;
}

// A TM value (HH, HHMM, HHMMSS[.f], or with colons) to seconds of the day; NaN when malformed.
double secondsOfDay(const std::string& text)
{
    std::string compact;
    for (char c : firstDicomValue(text))
        if (c != ':')
            compact.push_back(c);
    const std::string_view t(compact);
    int hh = 0;
    int mm = 0;
    if (!digits(t, 0, 2, hh) || hh > 23)
        return kNaN;
    if (t.size() == 2)
        return hh * 3600.0;
    if (!digits(t, 2, 2, mm) || mm > 59)
        return kNaN;
    if (t.size() == 4)
        return hh * 3600.0 + mm * 60.0;
    double ss = 0.0;
    int whole = 0;
    if (!digits(t, 4, 2, whole) || whole > 60)
        return kNaN;
    ss = whole;
    if (t.size() > 6) {
        if (t[6] != '.')
            return kNaN;
        double scale = 0.1;
        for (std::size_t i = 7; i < t.size(); ++i, scale /= 10.0) {
            if (t[i] < '0' || t[i] > '9')
                return kNaN;
            ss += (t[i] - '0') * scale;
        }
    }
    return hh * 3600.0 + mm * 60.0 + ss;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A DA value (YYYYMMDD) to seconds since 1970; NaN when malformed.
double dateSeconds(const std::string& text)
{
    const std::string v = firstDicomValue(text);
    int y = 0;
    int m = 0;
    int d = 0;
    if (v.size() != 8 || !digits(v, 0, 4, y) || !digits(v, 4, 2, m) || !digits(v, 6, 2, d) || m < 1 ||
        m > 12 || d < 1 || d > 31)
        return kNaN;
    return static_cast<double>(daysFromCivil(y, m, d)) * 86400.0;
}

double dicomDateTimeSeconds(const std::string& date, const std::string& time)
{
    const double day = dateSeconds(date);
    const double tod = secondsOfDay(time);
    if (std::isnan(day) || std::isnan(tod))
        return kNaN;
    return day + tod;
}

// A DT value (YYYYMMDD[HHMMSS[.f]][&ZZXX]) to seconds since 1970, zone ignored.
double dicomDtSeconds(const std::string& text)
{
    std::string v = firstDicomValue(text);
    const auto zone = v.find_first_of("+-&", 8);
    if (zone != std::string::npos)
        v.resize(zone);
    if (v.size() < 8)
        return kNaN;
    const double day = dateSeconds(v.substr(0, 8));
    if (std::isnan(day))
        return kNaN;
    if (v.size() == 8)
        return day;
    const double tod = secondsOfDay(v.substr(8));
    if (std::isnan(tod))
        return kNaN;
    return day + tod;
}

void leanBodyMass(qd::dicom::PetQuantities& q, const qd::dicom::PetHeader& h, double factor)
{
    q.suvFactor = factor;
    const double w = h.weightKg;
    const double size = h.heightM;
    const std::string sex = squeezeUpper(h.sex);
    double lbm = 0.0;
    if (size >= 0.5 && size <= 2.6 && w > 0.0 && (sex == "F" || sex == "M")) {
        const double bmi = w / (size * size);
        lbm = sex == "F" ? 9270.0 * w / (8780.0 + 244.0 * bmi) : 9270.0 * w / (6680.0 + 216.0 * bmi);
    }
    q.leanBodyMassKg = lbm;
    if (lbm > 0.0 && w > 0.0)
        q.sulFactor = lbm * factor / w;
}

struct Range
{
    double earliest = kNaN;
    double latest = kNaN;
    void add(double v)
    {
        if (std::isnan(v))
            return;
        if (std::isnan(earliest) || v < earliest)
            earliest = v;
        if (std::isnan(latest) || v > latest)
            latest = v;
    }
    bool valid() const { return !std::isnan(earliest); }
};

qd::dicom::PetQuantities fail(qd::dicom::PetQuantities q, const std::string& error)
{
    q.suvFactor = 0.0;
    q.sulFactor = 0.0;
    q.leanBodyMassKg = 0.0;
    q.error = error;
    return q;
}

} // namespace

std::string minutesText(double minutes)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", 0, minutes);
    std::string text(buffer);
    for (char& c : text)
        if (c == '.' || c == ',')
            c = ',';
    return text;
}

qd::dicom::PetQuantities computeSuv(const qd::dicom::PetHeader& h)
{
    qd::dicom::PetQuantities q;
    q.weightKg = h.weightKg;
    q.injectedDose = h.injectedDose;

    const std::string units = squeezeUpper(h.units);
    double scale = 1.0;
    if (units.empty())
        return fail(q, "o cabeçalho não diz a unidade da imagem");
    if (units == "GML") {
        leanBodyMass(q, h, 1.0);
        q.notes.push_back("A imagem já vem em SUV (g/ml) do aparelho; peso, dose e horários não "
                          "foram conferidos aqui.");
        return q;
    }
    if (units == "CNTS") {
        if (h.philipsSuvFactor > 0.0) {
            leanBodyMass(q, h, h.philipsSuvFactor);
            q.notes.push_back("SUV pelo fator gravado pelo aparelho (Philips); peso, dose e "
                              "horários não foram conferidos aqui.");
            return q;
        }
        if (!(h.philipsActivityFactor > 0.0))
            return fail(q, "a imagem está em contagens (CNTS) sem o fator de conversão do "
                           "fabricante");
        scale = h.philipsActivityFactor;
    } else if (units != "BQML") {
        return fail(q, "a unidade da imagem (" + units + ") não é Bq/ml");
    }

    if (!(h.weightKg > 0.0))
        return fail(q, "falta o peso do paciente no cabeçalho");
    if (!(h.injectedDose > 0.0))
        return fail(q, "falta a dose injetada no cabeçalho");

    const std::string decay = squeezeUpper(h.decayCorrection);
    if (decay.empty())
        return fail(q, "o cabeçalho não diz como a imagem foi corrigida para o decaimento "
                       "(DecayCorrection)");
    if (decay != "START" && decay != "ADMIN" && decay != "NONE")
        return fail(q, "correção de decaimento desconhecida (" + decay + ")");

    const std::string corrected = squeezeUpper(h.correctedImage);
    if (!corrected.empty()) {
        if (corrected.find("ATTN") == std::string::npos)
            return fail(q, "a imagem não tem correção de atenuação (CorrectedImage sem ATTN)");
        if (decay != "NONE" && corrected.find("DECY") == std::string::npos)
            return fail(q, "o cabeçalho se contradiz: DecayCorrection " + decay +
                               ", mas CorrectedImage sem DECY");
    }
    if (!(h.halfLife > 0.0) && decay != "ADMIN")
        return fail(q, "falta a meia-vida do radionuclídeo no cabeçalho");

    // Reference time.
    Range acqDateTime;
    Range acqTimeOfDay;
    for (const auto& [date, time] : h.acquisitions) {
        acqDateTime.add(dicomDateTimeSeconds(date, time));
        acqTimeOfDay.add(secondsOfDay(time));
    }
    const double seriesDateTime = dicomDateTimeSeconds(h.seriesDate, h.seriesTime);
    const double geDateTime = dicomDtSeconds(h.geScanDateTime);
    double reference = kNaN;
    bool datesKnown = false;
    if (!std::isnan(seriesDateTime) &&
        (!acqDateTime.valid() || seriesDateTime <= acqDateTime.earliest + 0.5)) {
        reference = seriesDateTime;
        q.timeBasis = "SeriesTime";
        datesKnown = true;
    } else if (!std::isnan(geDateTime)) {
        reference = geDateTime;
        q.timeBasis = "horário da aquisição gravado pela GE";
        datesKnown = true;
        if (!std::isnan(seriesDateTime))
            q.notes.push_back("O horário da série é posterior ao da aquisição (série "
                              "reprocessada): usei o horário original gravado pela GE.");
    } else if (acqDateTime.valid()) {
        reference = acqDateTime.earliest;
        q.timeBasis = "menor AcquisitionTime das imagens";
        datesKnown = true;
        if (!std::isnan(seriesDateTime))
            q.notes.push_back("O horário da série é posterior ao da aquisição (série "
                              "reprocessada): usei o menor horário de aquisição das imagens.");
    } else {
        const double seriesTod = secondsOfDay(h.seriesTime);
        if (!std::isnan(seriesTod) && (!acqTimeOfDay.valid() || seriesTod <= acqTimeOfDay.earliest + 0.5)) {
            reference = seriesTod;
            q.timeBasis = "SeriesTime";
        } else if (acqTimeOfDay.valid()) {
            reference = acqTimeOfDay.earliest;
            q.timeBasis = "menor AcquisitionTime das imagens";
        }
        if (!std::isnan(reference))
            q.notes.push_back("O cabeçalho não traz as datas: os tempos foram contados só pelas horas.");
    }
    if (std::isnan(reference)) {
        q.timeBasis.clear();
        return fail(q, "falta o horário da aquisição no cabeçalho");
    }

    // Injection time.
    double injection = kNaN;
    bool timeOfDayOnly = true;
    const double injectionDateTime = dicomDtSeconds(h.injectionDateTime);
    if (datesKnown && !std::isnan(injectionDateTime)) {
        injection = injectionDateTime;
        timeOfDayOnly = false;
    } else {
        double tod = secondsOfDay(h.injectionTime);
        if (std::isnan(tod) && !h.injectionDateTime.empty()) {
            const std::string first = firstDicomValue(h.injectionDateTime);
            if (first.size() >= 9) {
                std::string rest = first.substr(8);
                const auto cut = rest.find_first_of("+-&");
                if (cut != std::string::npos)
                    rest.resize(cut);
                tod = secondsOfDay(rest);
            }
        }
        if (!std::isnan(tod)) {
            injection = tod;
            if (datesKnown)
                injection += std::floor(reference / 86400.0) * 86400.0;
        }
    }
    if (std::isnan(injection))
        return fail(q, "falta o horário da injeção no cabeçalho");
    if (injection > reference) {
        const double difference = injection - reference;
        if (timeOfDayOnly && difference > 43200.0)
            injection -= 86400.0;
        else
            return fail(q, "o horário da injeção (" + minutesText(difference / 60.0) +
                               " min depois do início da aquisição) não bate com o da "
                               "aquisição; o SUV dependeria de um tempo de captação que não "
                               "se sabe");
    }
    q.uptakeSeconds = reference - injection;

    // Dose at the reference time.
    const double lambda = h.halfLife > 0.0 ? kLn2 / h.halfLife : 0.0;
    double decayed = h.injectedDose;
    if (decay == "START") {
        decayed = h.injectedDose * std::exp(-lambda * q.uptakeSeconds);
    } else if (decay == "NONE") {
        const Range& images = datesKnown ? acqDateTime : acqTimeOfDay;
        if (!images.valid())
            return fail(q, "imagem sem correção de decaimento e sem o horário de aquisição das "
                           "imagens");
        if (images.latest - images.earliest > 1.0)
            return fail(q, "imagem sem correção de decaimento, com posições de mesa em "
                           "horários diferentes (cada uma precisaria de um fator próprio)");
        double t = images.earliest - injection;
        if (!datesKnown && t < 0.0)
            t += 86400.0;
        if (t < 0.0)
            return fail(q, "a aquisição das imagens é anterior à injeção");
        decayed = h.injectedDose * std::exp(-lambda * t);
        if (h.frameDurationMs > 0.0) {
            const double x = lambda * h.frameDurationMs / 1000.0;
            if (x > 1e-9)
                decayed *= (1.0 - std::exp(-x)) / x;
        }
        q.timeBasis = "AcquisitionTime das imagens";
        q.notes.push_back("Imagem sem correção de decaimento: a dose foi levada ao horário de "
                          "aquisição das imagens.");
    }
    q.doseAtReference = decayed;

    if (std::fabs(h.halfLife - 6586.2) < 329.31 && (q.uptakeSeconds < 3000.0 || q.uptakeSeconds > 5400.0))
        q.notes.push_back("Tempo de captação de " + minutesText(q.uptakeSeconds / 60.0) +
                          " min, fora do habitual para FDG (em torno de 60 min): SUV de exames "
                          "com tempos diferentes não se comparam bem.");

    // A dose decayed to nothing would give an infinite factor, never a valid SUV.
    if (!(decayed > 0.0) || !std::isfinite(decayed))
        return fail(q, "o tempo de captação é longo demais para calcular o SUV");
    leanBodyMass(q, h, scale * h.weightKg * 1000.0 / decayed);
    return q;
}

} // namespace qd::dicom
