// Copies imported files into the image library on the shared pool, each file
// through a temporary name, and names library paths after DICOM UIDs.
#include "db/library/image_library.h"

#include "dicom/pool/shared_pool.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qd::db {
namespace fs = std::filesystem;
namespace {

// Prefix of the temporary names that copies are written under; anything left
// with it after a crash is a partial copy and may be deleted.
constexpr const char* kPartialPrefix = ".qd-copia-";

bool isDicomUid(const std::string& uid)
{
    if (uid.empty() || uid.size() > 64 || uid.front() == '.' || uid.back() == '.')
        return false;
    for (std::size_t i = 0; i < uid.size(); ++i) {
        const char c = uid[i];
        if (c == '.') {
            if (uid[i + 1] == '.')
                return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A content key of the scan: lower-case hexadecimal digits only.
bool isHexKey(const std::string& key)
{
    if (key.empty() || key.size() > 64)
        return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The two forms of a folder that isInsideFolder compares against, made once.
struct FolderForms
{
    fs::path canonical;
    fs::path normal;
    bool valid = false;

    explicit FolderForms(const fs::path& folder)
    {
        if (folder.empty())
            return;
        std::error_code ec;
        canonical = fs::weakly_canonical(folder, ec);
        if (ec || canonical.empty())
            return;
        normal = fs::absolute(folder, ec).lexically_normal();
        valid = !ec;
    }

    bool holds(const fs::path& file) const
    {
        if (!valid || file.empty())
            return false;
        std::error_code ec;
        const fs::path canonicalFile = fs::weakly_canonical(file, ec);
        if (ec || canonicalFile.empty())
            return false;
        const fs::path normalFile = fs::absolute(file, ec).lexically_normal();
        if (ec)
            return false;
        return pathStartsWith(canonicalFile, canonical) && pathStartsWith(normalFile, normal);
    }
};

// One image to bring into the library. Its name is `base` + ".dcm", or
// `base` + "-" + a digest of its bytes + ".dcm" when another, different image
// with the same base is stored (or comes in the same import).
struct CopyTask
{
    std::size_t series = 0;
    std::size_t image = 0;
    fs::path folder;
    std::string base;
    std::string contentKey;  // the scan's, when the import holds another image with this SOP UID
    bool plainTaken = false; // base.dcm was in the library before the import
    bool keyedTaken = false; // so was some base-<digest>.dcm
};

// What one worker made of a task.
struct CopyOutcome
{
    fs::path target;
    bool copied = false;
    bool fresh = false;     // the target did not exist before
    bool keptApart = false; // a different image of the same name was stored before
};

void removePartialCopies(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (name.rfind(kPartialPrefix, 0) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// Moves the whole content of in to out inside the kernel; false on a short
// copy or an error.
bool copyContent(int in, int out)
{
    struct stat st
    {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    off_t left = st.st_size;
    bool kernelCopy = true;
    while (left > 0) {
        ssize_t n = -1;
        if (kernelCopy) {
            n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
        } else {
            n = ::sendfile(out, in, nullptr, static_cast<std::size_t>(left));
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // error, or the source shrank under us
        left -= n;
    }
    // Start writing back now, so the flush before the index write finds
    // little left to do.
    ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

struct Fd
{
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// SHA-256 of a regular file's bytes as lower-case hexadecimal, cut to 32
// digits as the scan's content keys are; empty when it cannot be read whole.
std::string contentDigest(const fs::path& file)
{
    const Fd in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st
    {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        hash.addData(buffer.data(), static_cast<int>(n));
    }
    return hash.result().toHex().left(32).toStdString();
}

// Whether two regular files hold the same bytes.
bool sameContent(const fs::path& a, const fs::path& b)
{
    const Fd x(::open(a.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const Fd y(::open(b.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat sx
    {
    }, sy{};
    if (x.fd < 0 || y.fd < 0 || ::fstat(x.fd, &sx) != 0 || ::fstat(y.fd, &sy) != 0 || !S_ISREG(sx.st_mode) ||
        !S_ISREG(sy.st_mode) || sx.st_size != sy.st_size)
        return false;
    std::vector<char> bx(1 << 16), by(1 << 16);
    off_t at = 0;
    while (at < sx.st_size) {
        const auto want = static_cast<std::size_t>(std::min<off_t>(sx.st_size - at, 1 << 16));
        const ssize_t nx = ::pread(x.fd, bx.data(), want, at);
        const ssize_t ny = ::pread(y.fd, by.data(), want, at);
        if (nx <= 0 || nx != ny || std::memcmp(bx.data(), by.data(), static_cast<std::size_t>(nx)) != 0)
            return false;
        at += nx;
    }
    return true;
}

// Copies source to target so that target is either absent, its earlier
// content or the complete new copy, never a part of it. The copy is written
// as an unnamed file of the target folder and given its name once whole; file
// systems without unnamed files get a temporary name that is renamed.
// `fresh` tells whether the target did not exist before.
bool copyThroughTemporary(const fs::path& source, const fs::path& target, std::size_t taskIndex, bool& fresh)
{
    fresh = false;
    const Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0)
        return false;
    const fs::path folder = target.parent_path();
    const fs::path partial = folder / (std::string(kPartialPrefix) + std::to_string(::getpid()) + "-" +
                                       std::to_string(taskIndex) + ".tmp");

    const Fd unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
    if (unnamed.fd >= 0) {
        if (!copyContent(in.fd, unnamed.fd))
            return false; // the unnamed file goes with its descriptor
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed.fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            fresh = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
        // A file of that name exists (an earlier import): name the copy
        // aside and rename it over, which replaces the old file at once.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, partial.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return false;
    } else {
        const Fd out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (out.fd < 0)
            return false;
        if (!copyContent(in.fd, out.fd)) {
            ::unlink(partial.c_str());
            return false;
        }
    }
    struct stat before
    {};
    const bool existed = ::lstat(target.c_str(), &before) == 0;
    if (::rename(partial.c_str(), target.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    fresh = !existed;
    return true;
}

// Brings one image into the library. The same bytes already stored under
// its plain or keyed name are that image: nothing is written. Otherwise the
// plain name is used while no image of that name was stored; once one was,
// the new image takes the keyed name, so the earlier one is never replaced.
CopyOutcome copyTask(const CopyTask& task, const fs::path& source, std::size_t index)
{
    CopyOutcome outcome;
    const fs::path plain = task.folder / (task.base + ".dcm");
    if (task.plainTaken && sameContent(source, plain)) {
        outcome.target = plain;
        outcome.copied = true;
        return outcome;
    }
    fs::path target = plain;
    if (task.plainTaken || task.keyedTaken || !task.contentKey.empty()) {
        std::string key = isHexKey(task.contentKey) ? task.contentKey : contentDigest(source);
        if (key.empty()) // unreadable: the copy below fails on it too
            key = safeLibraryName(task.contentKey, "conteudo");
        target = task.folder / (task.base + "-" + key + ".dcm");
        if (task.keyedTaken && sameContent(source, target)) {
            outcome.target = target;
            outcome.copied = true;
            return outcome;
        }
        outcome.keptApart = task.plainTaken || task.keyedTaken;
    }
    bool fresh = false;
    outcome.copied = copyThroughTemporary(source, target, index, fresh);
    outcome.fresh = fresh;
    outcome.target = target;
    if (!outcome.copied)
        outcome.keptApart = false;
    return outcome;
}

} // namespace

fs::path libraryFolder(const fs::path& dataDir)
{
    return dataDir / "Biblioteca";
}

std::string safeLibraryName(const std::string& uid, const std::string& fallback)
{
    if (uid.empty())
        return fallback;
    if (isDicomUid(uid))
        return uid;
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(uid), QCryptographicHash::Sha1);
    return fallback + "-" + digest.toHex().left(16).toStdString();
}

int copyIntoLibrary(std::vector<dicom::SeriesInfo>& series, const fs::path& library,
                    const CopyProgress& progress, const std::atomic<bool>* cancel, unsigned threads,
                    std::vector<fs::path>* created, int* keptApart)
{
    const FolderForms inside(library);
    std::vector<CopyTask> tasks;
    std::set<fs::path> folders;
    for (std::size_t s = 0; s < series.size(); ++s) {
        const fs::path folder = library / safeLibraryName(series[s].studyUid, "estudo") /
                                safeLibraryName(series[s].seriesUid, "serie");
        std::size_t position = 0;
        for (std::size_t i = 0; i < series[s].images.size(); ++i) {
            ++position;
            const auto& image = series[s].images[i];
            if (inside.holds(fs::path(image.path)))
                continue;
            CopyTask task;
            task.series = s;
            task.image = i;
            task.folder = folder;
            task.base = image.sopInstanceUid.empty() ? "img" + std::to_string(position)
                                                     : safeLibraryName(image.sopInstanceUid, "img");
            task.contentKey = image.contentKey;
            tasks.push_back(std::move(task));
            folders.insert(folder);
        }
    }
    if (tasks.empty())
        return 0;
    // The names each folder held before this import: a name that an earlier
    // import gave another image is never written over.
    std::map<fs::path, std::set<std::string>> before;
    for (const auto& folder : folders) {
        removePartialCopies(folder);
        auto& names = before[folder];
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.insert(it->path().filename().native());
        fs::create_directories(folder, ec); // a failure shows in each copy
    }
    for (auto& task : tasks) {
        const auto& names = before[task.folder];
        task.plainTaken = names.count(task.base + ".dcm") > 0;
        const std::string keyedPrefix = task.base + "-";
        const auto next = names.lower_bound(keyedPrefix);
        task.keyedTaken = next != names.end() && next->compare(0, keyedPrefix.size(), keyedPrefix) == 0;
    }

    unsigned workers = threads;
    if (workers == 0) {
        workers = std::min(8u, qd::dicom::hardwareThreads());
    }
    workers = static_cast<unsigned>(std::min<std::size_t>(workers, tasks.size()));
    workers = std::max(1u, workers);

    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::atomic<int> failed{0};
    std::vector<CopyOutcome> outcomes(tasks.size());
    std::mutex progressLock;
    const auto work = [&] {
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= tasks.size() || (cancel && cancel->load()))
                return;
            CopyOutcome& outcome = outcomes[index];
            try {
                outcome =
                    copyTask(tasks[index],
                             fs::path(series[tasks[index].series].images[tasks[index].image].path), index);
            } catch (...) {
                outcome = {}; // counted as an input/output failure
            }
            if (!outcome.copied)
                failed.fetch_add(1);
            const std::size_t d = finished.fetch_add(1) + 1;
            if (progress && (d % 32 == 0 || d == tasks.size())) {
                std::lock_guard<std::mutex> hold(progressLock);
                progress(d, tasks.size());
            }
        }
    };
    qd::dicom::runParallel(workers - 1, work);

    // Copied images now live in the library. An image that was not copied is
    // left out of the import: its source path may be a temporary download or
    // a removed disc, and indexing it there would report a failure as stored.
    std::vector<std::vector<char>> drop(series.size());
    for (std::size_t s = 0; s < series.size(); ++s)
        drop[s].assign(series[s].images.size(), 0);
    int apart = 0;
    for (std::size_t k = 0; k < tasks.size(); ++k) {
        auto& image = series[tasks[k].series].images[tasks[k].image];
        const CopyOutcome& outcome = outcomes[k];
        if (outcome.copied) {
            image.path = outcome.target.native();
            if (created && outcome.fresh)
                created->push_back(outcome.target);
            apart += outcome.keptApart ? 1 : 0;
        } else
            drop[tasks[k].series][tasks[k].image] = 1;
    }
    if (keptApart)
        *keptApart = apart;
    std::vector<dicom::SeriesInfo> kept;
    kept.reserve(series.size());
    for (std::size_t s = 0; s < series.size(); ++s) {
        auto& images = series[s].images;
        const bool hadImages = !images.empty();
        std::vector<dicom::ImageEntry> left;
        left.reserve(images.size());
        for (std::size_t i = 0; i < images.size(); ++i)
            if (!drop[s][i])
                left.push_back(std::move(images[i]));
        images = std::move(left);
        if (!hadImages || !images.empty())
            kept.push_back(std::move(series[s]));
    }
    series = std::move(kept);
    return failed.load();
}

int removeCopies(const std::vector<fs::path>& files, const fs::path& library)
{
    const FolderForms inside(library);
    int removed = 0;
    std::set<fs::path> folders;
    for (const auto& file : files) {
        if (!inside.holds(file))
            continue; // only ever a file of the library
        std::error_code ec;
        if (fs::remove(file, ec))
            ++removed;
        folders.insert(file.parent_path());
    }
    // Series folders, then their study folders, when nothing else is left.
    for (const auto& folder : folders) {
        std::error_code ec;
        if (fs::is_empty(folder, ec) && !ec && fs::remove(folder, ec)) {
            const fs::path study = folder.parent_path();
            if (inside.holds(study) && study != library && fs::is_empty(study, ec) && !ec)
                fs::remove(study, ec);
        }
    }
    return removed;
}

void flushLibrary(const fs::path& library)
{
    const int fd = ::open(library.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
}

bool isInsideFolder(const fs::path& file, const fs::path& folder)
{
    if (file.empty() || folder.empty())
        return false;
    return FolderForms(folder).holds(file);
}

void removeFromLibrary(const std::vector<fs::path>& files, const fs::path& library)
{
    std::vector<fs::path> folders;
    for (const fs::path& file : files) {
        if (!isInsideFolder(file, library))
            continue;
        std::error_code ec;
        fs::remove(file, ec);
        folders.push_back(file.parent_path());
        folders.push_back(file.parent_path().parent_path());
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    // A folder always before its own parent.
    std::stable_sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return a.native().size() > b.native().size();
    });
    std::error_code ec;
    const fs::path libraryForm = fs::weakly_canonical(library, ec);
    for (const fs::path& folder : folders) {
        if (!isInsideFolder(folder, library))
            continue;
        std::error_code own;
        if (fs::weakly_canonical(folder, own) == libraryForm)
            continue;
        std::error_code empty;
        if (fs::is_empty(folder, empty) && !empty)
            fs::remove(folder, empty);
    }
}

std::uint64_t sizeInLibrary(const std::vector<fs::path>& files, const fs::path& library)
{
    std::error_code ec;
    const fs::path libraryForm = fs::weakly_canonical(library, ec);
    std::uint64_t total = 0;
    for (const fs::path& file : files) {
        std::error_code own;
        const fs::path form = fs::weakly_canonical(file, own);
        if (own)
            continue;
        const fs::path relative = form.lexically_relative(libraryForm);
        if (relative.empty() || relative == "." || *relative.begin() == "..")
            continue;
        std::error_code size;
        const std::uintmax_t bytes = fs::file_size(form, size);
        if (!size)
            total += bytes;
    }
    return total;
}

bool pathStartsWith(const fs::path& path, const fs::path& prefix)
{
    auto p = path.begin();
    for (auto q = prefix.begin(); q != prefix.end(); ++q) {
        if (q->empty())
            continue;
        if (p == path.end() || *p != *q)
            return false;
        ++p;
    }
    return true;
}

} // namespace qd::db
