// Independent readers for the generator's tests: DCMTK (and OpenJPEG for
// JPEG 2000) read the files back; nothing here uses the generator's code.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qd::test::dicomread {

using Path = std::filesystem::path;

struct Header
{
    std::string sopClass, sopInstance, transferSyntax, studyUid, seriesUid, frameUid;
    std::string modality;
    int instance = 0;
    int rows = 0, columns = 0, frames = 1;
    int bitsStored = 0, pixelRepresentation = 0;
    std::array<double, 3> position{};    // ImagePositionPatient
    std::array<double, 6> orientation{}; // ImageOrientationPatient
    std::array<double, 2> pixelSpacing{};
    double sliceThickness = 0, spacingBetweenSlices = 0, sliceLocation = 0, tilt = 0;
    double echoTime = 0;
    int echoNumber = 0;
};

// Reads the attributes above; fails the current test on a read error.
Header readHeader(const Path& file);
// Headers of every file in dir (non-recursive, *.dcm), InstanceNumber order.
std::vector<Header> readSeries(const Path& dir, const std::string& prefix = "");
std::vector<Path> seriesFiles(const Path& dir, const std::string& prefix = "");

// Modality values (rescale applied) through DCMTK's image decoder.
std::vector<int> readHu(const Path& file);
// Stored 16-bit samples, decoded to native little endian by DCMTK's codecs.
std::vector<std::uint16_t> readStored16(const Path& file);
// Encapsulated pixel data: item 0 is the offset table, then the fragments.
std::vector<std::vector<std::uint8_t>> readItems(const Path& file);
// A JPEG 2000 codestream decoded by OpenJPEG; also reports its precision
// and signedness.
std::vector<int> decodeJ2k(const std::vector<std::uint8_t>& codestream, int& precision, bool& isSigned);

std::vector<std::uint8_t> readBytes(const Path& file);
// Every regular file under dir, relative generic names, sorted.
std::vector<std::string> listTree(const Path& dir);

struct ToolResult
{
    int exitCode = -1;
    QString out, err;
};
// Runs a program (found on PATH or absolute) with arguments, no shell.
ToolResult runTool(const QString& program, const QStringList& args, int timeoutMs = 120000);
// Path of a program built by the project.
QString builtProgram(const QString& name);

} // namespace qd::test::dicomread
