// Representation parameter of the JPEG 2000 transfer syntaxes.
#include "dicom/codec/jpeg2000_parameter.h"

#include <cstring>

namespace qd::dicom {

namespace {
constexpr const char* kClassName = "qd::dicom::Jpeg2000Parameter";
}

Jpeg2000Parameter::Jpeg2000Parameter(bool isLossless, double compressionRatio)
    : lossless(isLossless), ratio(compressionRatio)
{}

DcmRepresentationParameter* Jpeg2000Parameter::clone() const
{
    return new Jpeg2000Parameter(*this);
}

const char* Jpeg2000Parameter::className() const
{
    return kClassName;
}

OFBool Jpeg2000Parameter::operator==(const DcmRepresentationParameter& other) const
{
    // The toolkit compares parameters of any codec; the class name is its
    // stand-in for a type check.
    const char* name = other.className();
    if (name == nullptr || std::strcmp(name, kClassName) != 0)
        return OFFalse;
    const auto& p = static_cast<const Jpeg2000Parameter&>(other);
    return p.lossless == lossless && p.ratio == ratio;
}

} // namespace qd::dicom
