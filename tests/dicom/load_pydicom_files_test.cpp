// Every image file of Debian's pydicom sample set loads to the values the
// file holds, as pydicom, the DCMTK tools and opj_decompress read them.
#include "dicom/header/image_header.h"
#include "dicom/load/load_volume.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>
#include <cstring>

using namespace qd::dicom;

namespace {

// Writes each file's modality-scaled values (colour as the 0.299/0.587/0.114
// grey) as float64 frames × rows × columns. pydicom reads the file; JPEG,
// JPEG-LS and RLE are first unpacked by the DCMTK tools, JPEG 2000 frames by
// opj_decompress, and the values are taken from the raw pixel bytes.
const char* kReferenceScript = R"PY(
import sys, os, json, struct, subprocess, tempfile
import pydicom
from pydicom.encaps import generate_pixel_data_frame
src, out = sys.argv[1], sys.argv[2]
JPEG = {'1.2.840.10008.1.2.4.50', '1.2.840.10008.1.2.4.51', '1.2.840.10008.1.2.4.57', '1.2.840.10008.1.2.4.70'}
JLS = {'1.2.840.10008.1.2.4.80', '1.2.840.10008.1.2.4.81'}
RLE = {'1.2.840.10008.1.2.5'}
J2K = {'1.2.840.10008.1.2.4.90', '1.2.840.10008.1.2.4.91'}
LOSSY = {'1.2.840.10008.1.2.4.50', '1.2.840.10008.1.2.4.51', '1.2.840.10008.1.2.4.81', '1.2.840.10008.1.2.4.91'}

def siz(stream):
    i = stream.find(b'\xff\x51')
    if i < 0:
        raise Exception('no SIZ')
    csiz = struct.unpack('>H', stream[i + 38:i + 40])[0]
    comps = []
    for c in range(csiz):
        s = stream[i + 40 + 3 * c]
        comps.append(((s & 0x7f) + 1, bool(s & 0x80)))
    return comps

def j2k_frames(ds, frames, tmp):
    values = []
    for n, frame in enumerate(generate_pixel_data_frame(ds.PixelData, frames)):
        jp2 = frame[4:8] == b'jP  '
        name = os.path.join(tmp, 'f%d.%s' % (n, 'jp2' if jp2 else 'j2k'))
        with open(name, 'wb') as f:
            f.write(frame)
        raw = os.path.join(tmp, 'f%d.rawl' % n)
        r = subprocess.run(['opj_decompress', '-i', name, '-o', raw], capture_output=True)
        if r.returncode:
            raise Exception('opj_decompress failed')
        comps = siz(frame)
        prec, sgnd = comps[0]
        data = open(raw, 'rb').read()
        size = 1 if prec <= 8 else 2
        fmt = '<' + {1: 'b' if sgnd else 'B', 2: 'h' if sgnd else 'H'}[size]
        count = len(data) // size
        vals = list(struct.unpack('<%d%s' % (count, fmt[1]), data))
        # Planar components: interleave them back to pixel order.
        spp = len(comps)
        if spp > 1:
            per = count // spp
            vals = [vals[c * per + p] for p in range(per) for c in range(spp)]
        pr = int(ds.get('PixelRepresentation', 0))
        if pr == 1 and not sgnd:
            vals = [v - (1 << prec) if v >= (1 << (prec - 1)) else v for v in vals]
        elif pr == 0 and sgnd:
            vals = [v + (1 << prec) if v < 0 else v for v in vals]
        values.extend(vals)
    return values

def native(ds, frames):
    ba, bs = int(ds.BitsAllocated), int(ds.BitsStored)
    pr = int(ds.get('PixelRepresentation', 0))
    spp = int(ds.get('SamplesPerPixel', 1))
    count = int(ds.Rows) * int(ds.Columns) * spp * frames
    data = ds.PixelData
    e = '<' if ds.is_little_endian else '>'
    if ba == 8:
        raw = list(data[:count])
    elif ba == 16:
        raw = list(struct.unpack(e + '%dH' % count, data[:2 * count]))
    elif ba == 32:
        raw = list(struct.unpack(e + '%dI' % count, data[:4 * count]))
    else:
        raise Exception('bits allocated %d' % ba)
    mask = (1 << bs) - 1
    vals = []
    for v in raw:
        v &= mask
        if pr == 1 and v >= (1 << (bs - 1)):
            v -= 1 << bs
        vals.append(v)
    if spp > 1 and int(ds.get('PlanarConfiguration', 0)) == 1:
        per = int(ds.Rows) * int(ds.Columns)
        planar = []
        for f in range(frames):
            block = vals[f * per * spp:(f + 1) * per * spp]
            planar.extend(block[c * per + p] for p in range(per) for c in range(spp))
        vals = planar
    return vals

def ybr_to_rgb(y, cb, cr):
    def clip(x):
        return max(0.0, min(255.0, x))
    return (clip(y + 1.402 * (cr - 128)), clip(y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128)),
            clip(y + 1.772 * (cb - 128)))

with tempfile.TemporaryDirectory() as tmp:
    for name in sorted(os.listdir(src)):
        path = os.path.join(src, name)
        if not os.path.isfile(path):
            continue
        try:
            ds = pydicom.dcmread(path)
            if 'PixelData' not in ds:
                continue
            if 'ModalityLUTSequence' in ds:
                raise Exception('modality LUT')
            ts = str(ds.file_meta.get('TransferSyntaxUID', '')) if hasattr(ds, 'file_meta') else ''
            frames = int(ds.get('NumberOfFrames', 1) or 1)
            pi = str(ds.get('PhotometricInterpretation', ''))
            tool = 'dcmdjpeg' if ts in JPEG else 'dcmdjpls' if ts in JLS else 'dcmdrle' if ts in RLE else None
            if tool:
                dst = os.path.join(tmp, 'plain.dcm')
                r = subprocess.run([tool, path, dst], capture_output=True)
                if r.returncode:
                    raise Exception(tool + ' failed')
                ds = pydicom.dcmread(dst)
                pi = str(ds.get('PhotometricInterpretation', ''))
                vals = native(ds, frames)
            elif ts in J2K:
                vals = j2k_frames(ds, frames, tmp)
                if pi.startswith('YBR_RCT') or pi.startswith('YBR_ICT'):
                    pi = 'RGB'
            else:
                if pi == 'YBR_FULL_422':
                    raise Exception('uncompressed 4:2:2')
                vals = native(ds, frames)
            spp = int(ds.get('SamplesPerPixel', 1))
            rows, cols = int(ds.Rows), int(ds.Columns)
            if spp == 1:
                slope = float(ds.get('RescaleSlope', 1) or 1)
                intercept = float(ds.get('RescaleIntercept', 0) or 0)
                grey = [v * slope + intercept for v in vals]
            else:
                grey = []
                for p in range(0, len(vals), 3):
                    r, g, b = vals[p], vals[p + 1], vals[p + 2]
                    if pi in ('YBR_FULL', 'YBR_FULL_422'):
                        r, g, b = ybr_to_rgb(r, g, b)
                    grey.append(r * 0.299 + g * 0.587 + b * 0.114)
            if len(grey) != frames * rows * cols:
                raise Exception('size')
        except Exception as e:
            print(json.dumps({'name': name, 'skip': str(e)[:100]}))
            continue
        with open(os.path.join(out, name + '.raw'), 'wb') as f:
            f.write(struct.pack('<%dd' % len(grey), *grey))
        print(json.dumps({'name': name, 'frames': frames, 'rows': rows, 'cols': cols,
                          'colour': spp != 1, 'lossy': ts in LOSSY, 'syntax': ts}))
)PY";

} // namespace

TEST(LoadPydicomFiles, EveryImageDecodesToTheFileValues)
{
    const QString source = qd::test::pydicomTestFiles();
    if (!QDir(source).exists())
        GTEST_SKIP() << "python3-pydicom's sample files are not installed";
    QTemporaryDir out;
    const auto reference =
        qd::test::runProcess("/usr/bin/python3", {"-c", kReferenceScript, source, out.path()}, 300000);
    ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();

    int compared = 0;
    for (const QString& line : reference.out.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject entry = QJsonDocument::fromJson(line.toUtf8()).object();
        const QString name = entry.value("name").toString();
        if (entry.contains("skip"))
            continue; // the second decoder cannot read it either
        SCOPED_TRACE(name.toStdString());
        const int frames = entry.value("frames").toInt();
        const int rows = entry.value("rows").toInt();
        const int cols = entry.value("cols").toInt();
        const bool colour = entry.value("colour").toBool();
        const bool lossy = entry.value("lossy").toBool();

        QFile raw(out.filePath(name + ".raw"));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        ASSERT_EQ(bytes.size(), static_cast<qsizetype>(frames) * rows * cols * 8);
        std::vector<double> expected(static_cast<std::size_t>(frames) * rows * cols);
        std::memcpy(expected.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));

        const auto header = readImageHeader((source + "/" + name).toStdString());
        ASSERT_TRUE(header.has_value());
        const Volume v = loadVolume(*header, {}, nullptr, 2);
        ASSERT_TRUE(v.error.empty()) << v.error;
        EXPECT_TRUE(v.failedSlices.empty());
        int dims[3];
        v.image->GetDimensions(dims);
        ASSERT_EQ(dims[0], cols);
        ASSERT_EQ(dims[1], rows);
        ASSERT_EQ(dims[2], frames);
        // Lossy streams may round differently in another decoder; grey made
        // from colour rounds once more.
        double tolerance = (lossy ? 3.0 : 0.0) + (colour ? 2.0 : 0.0);
        double worst = 0.0;
        for (int f = 0; f < frames; ++f)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const double want = expected[(static_cast<std::size_t>(f) * rows + r) * cols + c];
                    const double got = v.image->GetScalarComponentAsDouble(c, rows - 1 - r, f, 0);
                    const double allowed = tolerance + std::abs(want) * 1e-6; // 32-bit values in float
                    worst = std::max(worst, std::abs(got - want) - allowed);
                }
        EXPECT_LE(worst, 0.0) << entry.value("syntax").toString().toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 40);
}
