// The sample set and the qd-samplegen program: DCMTK's own tools on every
// file, determinism, replacing a previous set, argument errors, the DICOMDIR
// and the ZIP (checked with unzip).
#include "tests/tools/dicom_read.h"
#include "tests/tools/samplegen_fixture.h"
#include "tools/samplegen/sample_generator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdicdir.h>
#include <dcmtk/dcmdata/dcdirrec.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <signal.h>

namespace sg = qd::tools::samplegen;
namespace dr = qd::test::dicomread;
using Path = std::filesystem::path;

namespace {

// Noise gives the codecs real entropy and makes any variant that is not a
// true re-encoding of the CT show up.
const QStringList kSmallSet{"--size", "64",        "--slices", "8",           "--noise",
                            "25",     "--mr-size", "32",       "--mr-slices", "4"};

sg::SampleSetOptions smallSet()
{
    sg::SampleSetOptions o;
    o.ct.columns = o.ct.rows = 64;
    o.ct.slices = 8;
    o.ct.noiseHu = 25;
    o.mr.columns = o.mr.rows = 32;
    o.mr.slices = 4;
    return o;
}

QString q(const Path& p)
{
    return QString::fromStdString(p.string());
}

dr::ToolResult generate(const Path& out, QStringList extra = kSmallSet)
{
    return dr::runTool(dr::builtProgram("qd-samplegen"),
                       QStringList{"--out", q(out), "--set", "sample"} + extra);
}

// Lines a DCMTK tool prints for warnings, errors and fatal errors.
QStringList problems(const dr::ToolResult& r)
{
    QStringList found;
    for (const auto& line : (r.out + "\n" + r.err).split('\n')) {
        if (line.startsWith("W:") || line.startsWith("E:") || line.startsWith("F:"))
            found << line;
    }
    return found;
}

void writeFile(const Path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

} // namespace

TEST_F(Samplegen, SampleSetIsCompleteAndByteIdenticalAcrossRuns)
{
    const auto a = root() / "a", b = root() / "b";
    const auto ra = generate(a);
    ASSERT_EQ(ra.exitCode, 0) << ra.err.toStdString();
    const auto rb = generate(b);
    ASSERT_EQ(rb.exitCode, 0) << rb.err.toStdString();
    EXPECT_TRUE(ra.err.isEmpty()) << ra.err.toStdString();
    EXPECT_TRUE(ra.out.startsWith("qd-samplegen: wrote ")) << ra.out.toStdString();
    EXPECT_EQ(ra.out.count('\n'), 1) << "one summary line";

    const auto files = dr::listTree(a);
    ASSERT_EQ(files, dr::listTree(b));
    for (const auto& f : files)
        EXPECT_EQ(dr::readBytes(a / f), dr::readBytes(b / f)) << f;

    std::map<std::string, int> perFolder;
    for (const auto& f : files)
        ++perFolder[f.substr(0, f.find('/'))];
    const std::map<std::string, int> expected{
        {".qd-samplegen", 1}, {"CT", 8}, {"CT-J2K", 8},     {"CT-JLS", 8}, {"CT-RLE", 8},
        {"CT-JPEG", 8},       {"MF", 1}, {"MR", 4 + 4 * 4}, {"SC", 1},     {"DICOMDIR", 8 + 1 + 1 + 20 + 1},
        {"estudo.zip", 1}};
    EXPECT_EQ(perFolder, expected);
    // Nothing but the two sets beside them: no half-built folder left over.
    std::set<std::string> siblings;
    for (const auto& e : std::filesystem::directory_iterator(root()))
        siblings.insert(e.path().filename().string());
    EXPECT_EQ(siblings, (std::set<std::string>{"a", "b"}));
}

TEST_F(Samplegen, SampleSetPassesDcmtkTools)
{
    const auto out = root() / "set";
    const auto result = sg::writeSampleSet(smallSet(), out);
    ASSERT_EQ(result.error, "");

    QStringList dicomFiles;
    for (const auto& f : dr::listTree(out)) {
        if (f != ".qd-samplegen" && f != "estudo.zip")
            dicomFiles << q(out / f);
    }
    ASSERT_EQ(dicomFiles.size(), 8 * 5 + 1 + 1 + 20 + 31);
    const auto dump = dr::runTool("dcmdump", dicomFiles);
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(problems(dump), QStringList());

    dicomFiles.removeAll(q(out / "DICOMDIR" / "DICOMDIR"));
    const auto ftest = dr::runTool("dcmftest", dicomFiles);
    EXPECT_EQ(ftest.exitCode, 0) << ftest.out.toStdString();
    EXPECT_EQ(ftest.out.count("yes: "), dicomFiles.size());

    // Every lossless variant renders exactly like the uncompressed CT, each
    // through the DCMTK tool that carries its codec.
    struct Render
    {
        const char* tool;
        Path file;
        QStringList extra;
    };
    const Render renders[] = {
        {"dcm2pnm", out / "CT" / "IM0003.dcm", {}},
        {"dcm2pnm", out / "CT-RLE" / "IM0003.dcm", {}},
        {"dcmj2pnm", out / "CT-JPEG" / "IM0003.dcm", {}},
        {"dcml2pnm", out / "CT-JLS" / "IM0003.dcm", {}},
        {"dcm2pnm", out / "MF" / "IM0001.dcm", {"--frame", "3"}},
    };
    std::vector<std::uint8_t> reference;
    for (const auto& r : renders) {
        SCOPED_TRACE(std::string(r.tool) + " " + r.file.string());
        const auto pgm = root() / "render.pgm";
        const auto run = dr::runTool(r.tool, QStringList{"--write-raw-pnm", "--set-window", "40", "400"} +
                                                 r.extra + QStringList{q(r.file), q(pgm)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const auto bytes = dr::readBytes(pgm);
        ASSERT_GT(bytes.size(), 64u * 64u);
        if (reference.empty())
            reference = bytes;
        EXPECT_TRUE(bytes == reference);
        std::filesystem::remove(pgm);
    }
    for (const auto& file : {out / "MR" / "T2-0008.dcm", out / "SC" / "IM0001.dcm"}) {
        const auto run = dr::runTool("dcm2pnm", {q(file), q(root() / "x.pnm")});
        EXPECT_EQ(run.exitCode, 0) << file;
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

TEST_F(Samplegen, SampleSetReplacesOnlyItsOwnFolder)
{
    const auto out = root() / "mine";
    ASSERT_EQ(generate(out, kSmallSet + QStringList{"--only", "sc"}).exitCode, 0);
    writeFile(out / "stale.txt", "old");
    // Left by a killed run whose process is gone: cleared by the next run.
    writeFile(root() / ".mine.partial-99999999" / "CT" / "IM0001.dcm", "half");
    const auto again = generate(out, kSmallSet + QStringList{"--only", "sc,mf"});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(dr::listTree(out),
              (std::vector<std::string>{".qd-samplegen", "MF/IM0001.dcm", "SC/IM0001.dcm"}));

    const auto foreign = root() / "foreign";
    writeFile(foreign / "notes.txt", "keep me");
    const auto refused = generate(foreign, kSmallSet + QStringList{"--only", "sc"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("not written by qd-samplegen")) << refused.err.toStdString();
    EXPECT_EQ(dr::listTree(foreign), (std::vector<std::string>{"notes.txt"}));

    writeFile(root() / "plain-file", "x");
    const auto blocked = generate(root() / "plain-file" / "set", kSmallSet + QStringList{"--only", "sc"});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_FALSE(blocked.err.isEmpty());

    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(root()))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"mine", "foreign", "plain-file"}));
}

TEST_F(Samplegen, KilledRunLeavesNoSetBehind)
{
    const auto out = root() / "set";
    QProcess process;
    process.start(dr::builtProgram("qd-samplegen"),
                  {"--out", q(out), "--set", "sample", "--size", "512", "--slices", "400"});
    ASSERT_TRUE(process.waitForStarted());
    // Kill it once it has started writing.
    const auto partial = root() / (".set.partial-" + std::to_string(process.processId()));
    QElapsedTimer clock;
    clock.start();
    while (!std::filesystem::exists(partial / "CT") && clock.elapsed() < 20000 &&
           process.state() == QProcess::Running)
        QThread::msleep(5);
    ASSERT_EQ(process.state(), QProcess::Running) << "finished before it could be killed";
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished();

    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(std::filesystem::exists(partial)) << "the half-built set stays hidden";
}

TEST_F(Samplegen, CommandLineRejectsBadArguments)
{
    const QString out = q(root() / "never");
    struct Case
    {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"--set", "sample"}, "--out"},
        {{"--out"}, "needs a value"},
        {{"--out", out, "--set", "everything"}, "--set"},
        {{"--out", out, "--slices", "0"}, "--slices"},
        {{"--out", out, "--size", "abc"}, "--size"},
        {{"--out", out, "--spacing", "0.4"}, "slice spacing"},
        {{"--out", out, "--spacing", "5.5"}, "slice spacing"},
        {{"--out", out, "--plane", "diagonal"}, "--plane"},
        {{"--out", out, "--only", "ct,pet"}, "pet"},
        {{"--out", out, "--angle", "60"}, "angle"},
        {{"--out", out, "--bogus", "1"}, "--bogus"},
        {{"--out", out, "stray"}, "stray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto r = dr::runTool(dr::builtProgram("qd-samplegen"), c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(std::filesystem::exists(root() / "never"));

    const auto help = dr::runTool(dr::builtProgram("qd-samplegen"), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("usage: qd-samplegen"));
}

TEST_F(Samplegen, DicomdirReferencesEveryFileOfTheSet)
{
    auto options = smallSet();
    options.only = {"dicomdir"};
    const auto out = root() / "set";
    ASSERT_EQ(sg::writeSampleSet(options, out).error, "");
    // Only the file set was asked for; its sources were not kept.
    const auto tree = dr::listTree(out);
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                            [](const std::string& f) { return f.rfind("DICOMDIR/", 0) != 0; }),
              1);

    const auto fileSet = out / "DICOMDIR";
    std::set<std::string> onDisk;
    for (const auto& f : dr::listTree(fileSet)) {
        if (f != "DICOMDIR")
            onDisk.insert(f);
    }
    ASSERT_EQ(onDisk.size(), 8u + 1u + 1u + 20u);

    DcmDicomDir dicomdir((fileSet / "DICOMDIR").c_str());
    ASSERT_TRUE(dicomdir.error().good());
    std::map<E_DirRecType, int> records;
    std::set<std::string> referenced, instances;
    const std::regex component("[A-Z0-9_]{1,8}");
    std::function<void(DcmDirectoryRecord&)> walk = [&](DcmDirectoryRecord& record) {
        for (unsigned long i = 0; i < record.cardSub(); ++i) {
            DcmDirectoryRecord* sub = record.getSub(i);
            ++records[sub->getRecordType()];
            OFString id;
            if (sub->findAndGetOFStringArray(DCM_ReferencedFileID, id).good()) {
                std::string path = id.c_str();
                std::size_t start = 0;
                for (std::size_t end; (end = path.find('\\', start)) != std::string::npos; start = end + 1)
                    EXPECT_TRUE(std::regex_match(path.substr(start, end - start), component)) << path;
                EXPECT_TRUE(std::regex_match(path.substr(start), component)) << path;
                std::replace(path.begin(), path.end(), '\\', '/');
                referenced.insert(path);
                const auto h = dr::readHeader(fileSet / path);
                OFString sopInstance, sopClass, syntax;
                sub->findAndGetOFString(DCM_ReferencedSOPInstanceUIDInFile, sopInstance);
                sub->findAndGetOFString(DCM_ReferencedSOPClassUIDInFile, sopClass);
                sub->findAndGetOFString(DCM_ReferencedTransferSyntaxUIDInFile, syntax);
                EXPECT_EQ(sopInstance.c_str(), h.sopInstance) << path;
                EXPECT_EQ(sopClass.c_str(), h.sopClass) << path;
                EXPECT_EQ(syntax.c_str(), h.transferSyntax) << path;
                EXPECT_TRUE(instances.insert(h.sopInstance).second) << "duplicate UID " << path;
            }
            walk(*sub);
        }
    };
    walk(dicomdir.getRootRecord());
    EXPECT_EQ(referenced, onDisk);
    EXPECT_EQ(records[ERT_Patient], 2);
    EXPECT_EQ(records[ERT_Study], 2);
    EXPECT_EQ(records[ERT_Series], 5); // CT, Enhanced CT, capture, T1, T2
    EXPECT_EQ(records[ERT_Image], 30);
}

TEST_F(Samplegen, ZipOfTheFileSetPassesUnzip)
{
    auto options = smallSet();
    options.only = {"zip"};
    const auto zipped = root() / "zipped";
    ASSERT_EQ(sg::writeSampleSet(options, zipped).error, "");
    options.only = {"dicomdir"};
    const auto plain = root() / "plain";
    ASSERT_EQ(sg::writeSampleSet(options, plain).error, "");
    const auto zip = zipped / "estudo.zip";

    const auto test = dr::runTool("unzip", {"-t", q(zip)});
    EXPECT_EQ(test.exitCode, 0) << test.out.toStdString();
    EXPECT_TRUE(test.out.contains("No errors detected")) << test.out.toStdString();
    const auto listing = dr::runTool("unzip", {"-Z1", q(zip)});
    std::vector<std::string> names;
    for (const auto& line : listing.out.split('\n', Qt::SkipEmptyParts))
        names.push_back(line.toStdString());
    const auto expected = dr::listTree(plain / "DICOMDIR");
    EXPECT_EQ(names, expected);

    const auto extracted = root() / "extracted";
    ASSERT_EQ(dr::runTool("unzip", {"-q", q(zip), "-d", q(extracted)}).exitCode, 0);
    ASSERT_EQ(dr::listTree(extracted), expected);
    for (const auto& f : expected)
        EXPECT_EQ(dr::readBytes(extracted / f), dr::readBytes(plain / "DICOMDIR" / f)) << f;
}

TEST_F(Samplegen, ZipKeepsAwkwardFilesIntact)
{
    const auto src = root() / "src";
    std::mt19937 random(7);
    std::string noise(100000, '\0');
    for (auto& c : noise)
        c = char(random());
    const std::map<std::string, std::string> files{
        {"empty", ""},
        {"random.bin", noise}, // deflate cannot shrink it: stored
        {"zeros.bin", std::string(1 << 20, '\0')},
        {"a/b/c/deep.txt", "deep\n"},
        {"relatório.txt", "acentuação\n"},
    };
    for (const auto& [name, bytes] : files)
        writeFile(src / name, bytes);
    const auto zip = root() / "awkward.zip";
    ASSERT_EQ(sg::writeZip(src, zip), "");

    const auto test = dr::runTool("unzip", {"-t", q(zip)});
    EXPECT_EQ(test.exitCode, 0) << test.out.toStdString();
    const auto verbose = dr::runTool("unzip", {"-v", q(zip)});
    for (const auto& line : verbose.out.split('\n')) {
        if (line.endsWith("random.bin")) {
            EXPECT_TRUE(line.contains("Stored")) << line.toStdString();
        }
        if (line.endsWith("zeros.bin")) {
            EXPECT_TRUE(line.contains("Defl:N")) << line.toStdString();
        }
        if (line.contains(QRegularExpression("^\\s*\\d+\\s+(Stored|Defl)"))) {
            EXPECT_TRUE(line.contains("2024-01-15 09:30")) << line.toStdString();
        }
    }
    const auto out = root() / "out";
    ASSERT_EQ(dr::runTool("unzip", {"-q", q(zip), "-d", q(out)}).exitCode, 0);
    for (const auto& [name, bytes] : files) {
        const auto got = dr::readBytes(out / name);
        EXPECT_EQ(std::string(got.begin(), got.end()), bytes) << name;
    }
}

TEST_F(Samplegen, UidsAreStableValidAndDistinct)
{
    const std::regex valid(R"(2\.25\.[1-9][0-9]{0,38})");
    std::set<std::string> seen;
    const std::string seeds[] = {"",   "a", "b", "orvane-ct/study", "orvane-ct/study ", std::string(500, 'x'),
                                 "ção"};
    for (const auto& seed : seeds) {
        const auto uid = sg::uidFromSeed(seed);
        EXPECT_TRUE(std::regex_match(uid, valid)) << uid;
        EXPECT_LE(uid.size(), 64u);
        EXPECT_EQ(uid, sg::uidFromSeed(seed));
        EXPECT_TRUE(seen.insert(uid).second) << seed;
    }
}
