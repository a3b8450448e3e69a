// PET header values needed for SUV, and the SUV quantities computed from them.
// The records are shared with the SUV computation (qd::dicom::computeSuv).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qd::dicom {

// Values read from one PET file; texts empty and numbers 0 when absent.
struct PetHeader
{
    std::string units;           // Units (0054,1001)
    std::string decayCorrection; // DecayCorrection (0054,1102)
    std::string correctedImage;  // CorrectedImage (0028,0051), values joined by backslashes
    double weightKg = 0.0;       // PatientWeight
    double heightM = 0.0;        // PatientSize
    std::string sex;             // PatientSex
    double injectedDose = 0.0;   // RadionuclideTotalDose of the first radiopharmaceutical item
    double halfLife = 0.0;       // RadionuclideHalfLife of the same item
    std::string seriesDate;
    std::string seriesTime;
    // (AcquisitionDate, AcquisitionTime) per image of the series.
    std::vector<std::pair<std::string, std::string>> acquisitions;
    std::string geScanDateTime;         // (0009,100D) under creator "GEMS_PETD_01"
    std::string injectionDateTime;      // RadiopharmaceuticalStartDateTime
    std::string injectionTime;          // RadiopharmaceuticalStartTime
    double frameDurationMs = 0.0;       // ActualFrameDuration
    double philipsSuvFactor = 0.0;      // (7053,1000) under "Philips PET Private Group"
    double philipsActivityFactor = 0.0; // (7053,1009) under the same creator
};

// SUV quantities of a PET series.
struct PetQuantities
{
    double suvFactor = 0.0; // stored value × suvFactor = body-weight SUV; 0 when unknown
    double sulFactor = 0.0; // the same normalised to lean body mass
    double weightKg = 0.0;
    double leanBodyMassKg = 0.0;
    double injectedDose = 0.0;      // Bq
    double doseAtReference = 0.0;   // Bq, decayed to the reference time
    double uptakeSeconds = -1.0;    // reference time − injection time; −1 when missing
    std::string timeBasis;          // which time was taken as reference
    std::string error;              // empty when suvFactor is valid
    std::vector<std::string> notes; // warnings for the physician
};

// Reads the PET header of one file (UTF-8 path) and computes its SUV
// quantities. `acquisitions` are the (date, time) pairs of the series' images;
// when empty, the file's own pair is used. Never throws.
PetQuantities readPetHeader(const std::string& path,
                            const std::vector<std::pair<std::string, std::string>>& acquisitions);

// The header values alone (for checks of the private-tag rules); `ok` false
// when the file cannot be read.
PetHeader readPetHeaderValues(const std::string& path,
                              const std::vector<std::pair<std::string, std::string>>& acquisitions,
                              bool* ok = nullptr);

} // namespace qd::dicom
