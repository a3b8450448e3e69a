// Representation parameter of the JPEG 2000 transfer syntaxes: lossless or
// lossy coding, and the target compression ratio of lossy coding.
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixel.h>

namespace qd::dicom {

class Jpeg2000Parameter : public DcmRepresentationParameter
{
public:
    explicit Jpeg2000Parameter(bool lossless = true, double ratio = 10.0);
    Jpeg2000Parameter(const Jpeg2000Parameter& other) = default;
    ~Jpeg2000Parameter() override = default;

    DcmRepresentationParameter* clone() const override;
    const char* className() const override;
    OFBool operator==(const DcmRepresentationParameter& other) const override;

    bool lossless = true;
    // Target ratio of uncompressed to compressed bytes; used only when lossy.
    double ratio = 10.0;
};

} // namespace qd::dicom
