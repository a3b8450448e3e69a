// Checked writing of received objects.
#include "net/checked_write.h"

#include "net/association.h"

#include <dcmtk/dcmdata/dcostrmf.h>
#include <dcmtk/dcmdata/dcwcache.h>

#include <filesystem>
#include <system_error>

namespace qd::net::detail {

bool writeFileChecked(DcmFileFormat& file, const std::string& path, std::string& why)
{
    std::error_code ec;
    offile_off_t written = 0;
    {
        DcmWriteCache cache;
        DcmOutputFileStream stream(path.c_str());
        OFCondition cond = stream.status();
        if (cond.good()) {
            file.transferInit();
            cond = file.write(stream, EXS_Unknown, EET_UndefinedLength, &cache, EGL_recalcGL, EPD_noChange, 0,
                              0, 0, EWM_fileformat);
            file.transferEnd();
        }
        if (cond.good()) {
            stream.flush();
            cond = stream.status();
        }
        if (cond.bad()) {
            why = conditionText(cond);
            std::filesystem::remove(path, ec);
            return false;
        }
        written = stream.tell();
    }
    const auto onDisk = std::filesystem::file_size(path, ec);
    if (ec || static_cast<offile_off_t>(onDisk) != written) {
        why = "o arquivo gravado ficou incompleto (disco cheio?)";
        std::filesystem::remove(path, ec);
        return false;
    }
    return true;
}

} // namespace qd::net::detail
