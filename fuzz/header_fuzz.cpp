// libFuzzer target: one file's header reading, tag lookup, tag listing and
// single-file scan must never crash, hang, leak or trust a frame count the
// file cannot hold, whatever its bytes.
#include "dicom/header/image_header.h"
#include "dicom/header/read_tags.h"
#include "dicom/header/tag_text.h"
#include "dicom/scan/file_scan.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string scratchPath()
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/qd-header-fuzz-" + std::to_string(getpid()) + ".dcm";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The toolkit's warnings about damaged input would drown the fuzzer's output.
    OFLog::configure(OFLogger::FATAL_LOG_LEVEL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = scratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    if (auto header = qd::dicom::readImageHeader(path)) {
        (void)qd::dicom::readPixelCalibration(header->images.front(), header->modality);
        // A declared frame count sizes every load: it never outgrows what the
        // file can hold (a bit of native pixel data, or an 8-byte fragment
        // item, per frame at the very least).
        if (static_cast<std::uint64_t>(header->images.front().frames) > 8 * std::uint64_t(size) + 1)
            __builtin_trap();
    }
    (void)qd::dicom::listFileElements(path);
    (void)qd::dicom::readTags(
        path, {"PatientName", "Rows", "(0019,100C)", "TransferSyntaxUID", "ImagePositionPatient"});
    (void)qd::dicom::scanFiles({path}, {}, 1);
    return 0;
}
