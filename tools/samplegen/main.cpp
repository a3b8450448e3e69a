// qd-samplegen: writes the deterministic synthetic sample studies.
#include "tools/samplegen/sample_generator.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace sg = qd::tools::samplegen;

namespace {

constexpr const char* kUsage =
    "usage: qd-samplegen --out DIR [--set sample] [options]\n"
    "\n"
    "Writes synthetic DICOM studies of a body phantom under DIR: CT/, CT-J2K/,\n"
    "CT-JLS/, CT-RLE/, CT-JPEG/, MF/ (Enhanced CT), MR/, SC/, DICOMDIR/ and\n"
    "estudo.zip. The same options always write byte-identical files.\n"
    "\n"
    "options:\n"
    "  --only LIST          comma-separated parts: ct, ct-j2k, ct-jls, ct-rle,\n"
    "                       ct-jpeg, mf, mr, sc, dicomdir, zip (default: all)\n"
    "  --size N             CT matrix N x N (default 512)\n"
    "  --slices N           CT slices (default 60)\n"
    "  --spacing MM         CT slice spacing, 0.5 to 5 (default 2.5)\n"
    "  --thickness MM       CT slice thickness (default: the spacing)\n"
    "  --pixel-spacing MM   CT in-plane spacing (default: 360 mm field of view)\n"
    "  --plane P            axial, coronal, sagittal, oblique or tilt (default axial)\n"
    "  --angle DEG          oblique rotation or gantry tilt (default 20)\n"
    "  --signed             store CT pixels as signed 16-bit\n"
    "  --noise HU           deterministic noise added to the CT (default 0)\n"
    "  --seed TEXT          seed of the UIDs (default orvane-ct / orvane-mr)\n"
    "  --mr-size N          MR matrix N x N (default 256)\n"
    "  --mr-slices N        MR slices (default 20)\n"
    "  -h, --help           this text\n"
    "\n"
    "exit status: 0 written, 1 could not write, 2 bad arguments\n";

int usageError(const std::string& message)
{
    std::fprintf(stderr, "qd-samplegen: %s\n(see qd-samplegen --help)\n", message.c_str());
    return 2;
}

std::optional<long> parseInt(std::string_view s)
{
    std::string text(s);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0)
        return std::nullopt;
    return v;
}

std::optional<double> parseNumber(std::string_view s)
{
    std::string text(s);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || v != v)
        return std::nullopt;
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    sg::SampleSetOptions options;
    std::string out;
    std::string set = "sample";
    bool seedGiven = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--signed") {
            options.ct.signedPixels = true;
            continue;
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--")
            return usageError("unexpected argument \"" + std::string(arg) + "\"");
        if (i + 1 >= argc)
            return usageError(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        auto integer = [&](long lo, long hi, int& target) -> std::string {
            const auto v = parseInt(value);
            if (!v || *v < lo || *v > hi)
                return std::string(arg) + " must be a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi) + " (got \"" + std::string(value) + "\")";
            target = int(*v);
            return {};
        };
        auto number = [&](double& target) -> std::string {
            const auto v = parseNumber(value);
            if (!v)
                return std::string(arg) + " must be a number (got \"" + std::string(value) + "\")";
            target = *v;
            return {};
        };
        std::string error;
        if (arg == "--out") {
            out = value;
        } else if (arg == "--set") {
            set = value;
        } else if (arg == "--only") {
            std::string list(value);
            std::size_t start = 0;
            while (start <= list.size()) {
                const auto comma = std::min(list.find(',', start), list.size());
                if (comma > start)
                    options.only.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
            if (options.only.empty())
                error = "--only needs at least one part";
        } else if (arg == "--size") {
            error = integer(8, 4096, options.ct.columns);
            options.ct.rows = options.ct.columns;
        } else if (arg == "--slices") {
            error = integer(1, 5000, options.ct.slices);
        } else if (arg == "--spacing") {
            error = number(options.ct.sliceSpacing);
        } else if (arg == "--thickness") {
            error = number(options.ct.sliceThickness);
        } else if (arg == "--pixel-spacing") {
            error = number(options.ct.pixelSpacing[0]);
            options.ct.pixelSpacing[1] = options.ct.pixelSpacing[0];
        } else if (arg == "--plane") {
            if (!sg::parsePlane(value, options.ct.plane))
                error = "--plane must be axial, coronal, sagittal, oblique or tilt (got \"" +
                        std::string(value) + "\")";
        } else if (arg == "--angle") {
            error = number(options.ct.angleDegrees);
        } else if (arg == "--noise") {
            error = number(options.ct.noiseHu);
        } else if (arg == "--seed") {
            options.ct.seed = std::string(value) + "-ct";
            options.mr.seed = std::string(value) + "-mr";
            seedGiven = !value.empty();
            if (!seedGiven)
                error = "--seed must not be empty";
        } else if (arg == "--mr-size") {
            error = integer(8, 2048, options.mr.columns);
            options.mr.rows = options.mr.columns;
        } else if (arg == "--mr-slices") {
            error = integer(1, 1000, options.mr.slices);
        } else {
            error = "unknown option " + std::string(arg);
        }
        if (!error.empty())
            return usageError(error);
    }
    if (out.empty())
        return usageError("--out DIR is required");
    if (set != "sample")
        return usageError("--set must be \"sample\" (got \"" + set + "\")");
    if (auto error = sg::checkSampleSetOptions(options); !error.empty())
        return usageError(error);

    // DCMTK's encoders chat at info level; warnings and errors still show.
    OFLog::configure(OFLogger::WARN_LOG_LEVEL);
    const auto result = sg::writeSampleSet(options, out);
    if (!result.error.empty()) {
        std::fprintf(stderr, "qd-samplegen: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("%s\n", result.summary.c_str());
    return 0;
}
