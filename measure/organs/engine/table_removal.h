// Removal of the table, mattress, splints and head rests from a CT volume: a
// keep-mask that is 0 on dense matter outside the patient and 1 elsewhere.
#pragma once

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <string>

namespace qd::measure::organs {

struct TableRemovalParams
{
    double bodyHu = -400;           // dense tissue of the patient lies above it
    double airHu = -600;            // air lies below it
    double radius = 5;              // cells of the coarse grid searched around a piece's core
    double minThicknessMm = 12;     // thinner matter (table tops, sheets, splints) has no core
    double growLimitHu = 250;       // the patient's edge grows back only into matter at or below it
    double largeMinMl = 20;         // a large piece left out of the patient is counted
    double cellMm = 1.5;            // cell size of the coarse working grid
    double fractionOfLargest = 0.3; // a piece at least this share of the largest joins the patient
    double fractionOfLength = 0.35; // or one as long as this share of the scan (legs, arms)
};

struct TableRemovalResult
{
    vtkSmartPointer<vtkImageData> mask; // unsigned char, 1 keep, 0 removed; null on failure
    double outside_ml = 0.0;
    double patient_ml = 0.0;
    std::int32_t patient_pieces = 0;
    std::int32_t large_objects = 0;
    double seconds = 0.0;
    std::string error; // UTF-8, empty on success
};

// Runs on any thread and touches only its inputs. Failures leave `mask` null:
// "volume vazio", "volume pequeno demais", "o exame não tem ar em volta do
// paciente (já recortado?)", "tipo de voxel não suportado", "não achei o
// paciente (nada espesso acima do limiar)".
TableRemovalResult removeTable(vtkImageData* volume, const TableRemovalParams& params);

} // namespace qd::measure::organs
