// The send-syntax table and the conversion of one file for sending.
#include "net/send_syntax.h"

#include "dicom/codec/jpeg2000_parameter.h"
#include "dicom/open_image.h"
#include "dicom/uid/uid_generation.h"
#include "net/pixel_signature.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcrlerp.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrplol.h>
#include <dcmtk/dcmjpeg/djrploss.h>
#include <dcmtk/dcmjpls/djencode.h>
#include <dcmtk/dcmjpls/djrparam.h>

#include <array>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace qd::net {

const std::vector<SendSyntax>& sendSyntaxes()
{
    static const std::vector<SendSyntax> table{
        {"implicit", "1.2.840.10008.1.2", "Implicit VR Little Endian", false, false, true},
        {"explicit", "1.2.840.10008.1.2.1", "Explicit VR Little Endian", false, false, true},
        {"deflated", "1.2.840.10008.1.2.1.99", "Deflated Explicit VR Little Endian", false, false, true},
        {"jpegLosslessSV1", "1.2.840.10008.1.2.4.70", "JPEG Lossless (Process 14 SV1)", true, false, true},
        {"jpegLossless14", "1.2.840.10008.1.2.4.57", "JPEG Lossless (Process 14)", true, false, true},
        {"jpegLsLossless", "1.2.840.10008.1.2.4.80", "JPEG-LS Lossless", true, false, true},
        {"jpegLsNear", "1.2.840.10008.1.2.4.81", "JPEG-LS Near-Lossless", true, true, true},
        {"jpeg2000Lossless", "1.2.840.10008.1.2.4.90", "JPEG 2000 Lossless", true, false, true},
        {"jpeg2000", "1.2.840.10008.1.2.4.91", "JPEG 2000", true, true, true},
        {"htj2kLossless", "1.2.840.10008.1.2.4.201", "HTJ2K Lossless", true, false, false},
        {"htj2kRpcl", "1.2.840.10008.1.2.4.202", "HTJ2K Lossless RPCL", true, false, false},
        {"htj2k", "1.2.840.10008.1.2.4.203", "HTJ2K", true, true, false},
        {"rle", "1.2.840.10008.1.2.5", "RLE Lossless", true, false, true},
        {"jpegBaseline", "1.2.840.10008.1.2.4.50", "JPEG Baseline (Process 1)", true, true, true},
        {"jpegExtended", "1.2.840.10008.1.2.4.51", "JPEG Extended (Process 2 & 4)", true, true, true},
    };
    return table;
}

const SendSyntax* findSendSyntax(const std::string& key)
{
    if (key.empty())
        return nullptr;
    for (const SendSyntax& row : sendSyntaxes()) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

namespace {

void registerSendEncoders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qd::dicom::registerCodecs();
        DJEncoderRegistration::registerCodecs(ECC_lossyYCbCr, EUC_default, OFFalse, 0, 0, 0, OFTrue, ESS_422,
                                              OFTrue, OFFalse, 0, 0, 0.0, 0.0, 0, 0, 0, 0, OFTrue, OFTrue,
                                              OFFalse, OFFalse, OFTrue);
        DJLSEncoderRegistration::registerCodecs(0, 0, 0, 0, OFFalse, 0, OFTrue, EJLSUC_default, OFFalse,
                                                DJLSCodecParameter::interleaveDefault, OFTrue);
        DcmRLEEncoderRegistration::registerCodecs(OFFalse, 0, OFTrue, OFFalse);
    });
}

std::unique_ptr<DcmRepresentationParameter> parameterFor(const std::string& key)
{
    if (key == "jpegLosslessSV1")
        return std::make_unique<DJ_RPLossless>(1, 0);
    if (key == "jpegLossless14")
        return std::make_unique<DJ_RPLossless>(6, 0);
    if (key == "jpegLsLossless")
        return std::make_unique<DJLSRepresentationParameter>(0, OFTrue);
    if (key == "jpegLsNear")
        return std::make_unique<DJLSRepresentationParameter>(2, OFFalse);
    if (key == "jpeg2000Lossless")
        return std::make_unique<qd::dicom::Jpeg2000Parameter>(true, 10.0);
    if (key == "jpeg2000")
        return std::make_unique<qd::dicom::Jpeg2000Parameter>(false, 10.0);
    if (key == "rle")
        return std::make_unique<DcmRLERepresentationParameter>();
    if (key == "jpegBaseline" || key == "jpegExtended")
        return std::make_unique<DJ_RPLossy>(90);
    return nullptr;
}

bool isAlwaysLossy(std::string_view uid)
{
    static constexpr std::array<std::string_view, 23> suffixes{
        "50", "51", "52",  "53",  "54",  "55",  "56",  "59",  "60",  "61",  "62", "63",
        "64", "81", "100", "101", "102", "103", "104", "105", "106", "107", "108"};
    constexpr std::string_view prefix = "1.2.840.10008.1.2.4.";
    if (uid.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view rest = uid.substr(prefix.size());
    for (std::string_view s : suffixes) {
        if (rest == s)
            return true;
    }
    return false;
}

bool loadHeaderFirst(DcmFileFormat& file, const std::string& path)
{
    return file.loadFile(path.c_str(), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).good();
}

} // namespace

TranscodeOutcome transcodeForSend(const fs::path& source, const SendSyntax& row, const fs::path& output,
                                  std::string* note)
{
    const auto fail = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(output, ec);
        if (note != nullptr)
            *note = why;
        return TranscodeOutcome::failed;
    };
    if (!row.encodable)
        return fail("codificador indisponível");
    const DcmXfer targetXfer(row.uid.c_str());
    const E_TransferSyntax target = targetXfer.getXfer();
    if (target == EXS_Unknown)
        return fail("sintaxe desconhecida");
    registerSendEncoders();

    std::string sourcePath;
    std::string outputPath;
    try {
        sourcePath = source.string();
        outputPath = output.string();
    } catch (...) {
        return fail("caminho do arquivo");
    }

    DcmFileFormat file;
    if (!loadHeaderFirst(file, sourcePath))
        return fail("arquivo ilegível");
    DcmDataset* dataset = file.getDataset();
    if (!dataset->tagExists(DCM_PixelData))
        return TranscodeOutcome::noPixelData;
    const E_TransferSyntax original = dataset->getOriginalXfer();
    if (original == target)
        return TranscodeOutcome::alreadyInSyntax;

    OFString lossyFlag;
    OFString sopInstance;
    dataset->findAndGetOFString(DCM_LossyImageCompression, lossyFlag);
    dataset->findAndGetOFString(DCM_SOPInstanceUID, sopInstance);
    const bool sourceLossy = lossyFlag == "01" || isAlwaysLossy(DcmXfer(original).getXferID());
    if (sourceLossy && row.compressed)
        return TranscodeOutcome::keptLossy;

    if (dataset->loadAllDataIntoMemory().bad() ||
        dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad())
        return fail("arquivo ilegível");
    detail::PixelSignature sourceSignature;
    if (!detail::readPixelSignature(*dataset, sourceSignature))
        return fail("pixels ilegíveis");

    if (row.compressed) {
        if (sourceSignature.values.empty() || sourceSignature.bitsOutsideStored)
            return fail("bits fora do padrão");
        if (detail::hasOverlayInPixelBits(*dataset))
            return fail("bits fora do padrão");
        if (row.lossy && sourceSignature.hasModalityLut)
            return fail("LUT de modalidade");
        if (row.key == "jpegBaseline" && sourceSignature.bitsStored > 8)
            return fail("JPEG de 8 bits em imagem de mais de 8 bits");
        const std::unique_ptr<DcmRepresentationParameter> parameter = parameterFor(row.key);
        const OFCondition encoded = dataset->chooseRepresentation(target, parameter.get());
        if (encoded.bad())
            return fail(encoded.text());
    }

    if (!dataset->canWriteXfer(target, EXS_Unknown))
        return fail("conversão recusada");
    if (sourceLossy)
        dataset->putAndInsertString(DCM_LossyImageCompression, "01");

    if (row.lossy) {
        if (!sopInstance.empty()) {
            const std::string uid =
                qd::dicom::remappedUid("qd-envio|" + row.key + "|" + std::string(sopInstance.c_str()));
            dataset->putAndInsertString(DCM_SOPInstanceUID, uid.c_str());
        }
        if (row.key == "jpeg2000") {
            std::string text = "Lossy compression with JPEG 2000";
            OFString ratio;
            if (dataset->findAndGetOFString(DCM_LossyImageCompressionRatio, ratio).good() && !ratio.empty())
                text += ", compression ratio " + std::string(ratio.c_str());
            OFString previous;
            if (dataset->findAndGetOFString(DCM_DerivationDescription, previous).good() && !previous.empty())
                text = std::string(previous.c_str()) + "; " + text;
            if (text.size() > 1024)
                text.resize(1024);
            dataset->putAndInsertString(DCM_DerivationDescription, text.c_str());
        }
    }

    const OFCondition saved = file.saveFile(outputPath.c_str(), target, EET_ExplicitLength, EGL_recalcGL,
                                            EPD_noChange, 0, 0, EWM_updateMeta);
    if (saved.bad())
        return fail(saved.text());

    // Verification: the copy must load in the target syntax, decode, and
    // show the source's pixels (exactly, or within the lossy tolerance).
    DcmFileFormat copy;
    detail::PixelSignature copySignature;
    if (!loadHeaderFirst(copy, outputPath) || copy.getDataset()->getOriginalXfer() != target ||
        copy.getDataset()->loadAllDataIntoMemory().bad() ||
        copy.getDataset()->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad() ||
        !detail::readPixelSignature(*copy.getDataset(), copySignature))
        return fail("conferência: não decodifica");
    const bool same = row.lossy ? detail::pixelsMatchLossy(sourceSignature, copySignature)
                                : detail::pixelsMatchExactly(sourceSignature, copySignature);
    if (!same)
        return fail("conferência: pixels diferentes");
    return TranscodeOutcome::converted;
}

} // namespace qd::net
