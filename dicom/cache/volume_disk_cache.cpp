// Key, names and ".qdv" layout of the volume disk cache.
#include "dicom/cache/volume_disk_cache.h"

#include "dicom/cache/hash64.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace qd::dicom {

namespace {

constexpr char kMagic[8] = {'Q', 'D', 'V', 'O', 'L', 'C', '1', '\0'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint64_t kStudySeed = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kHeaderSeed = 0x165667B19E3779F9ull;

template <typename T> void putLe(std::string& out, T value)
{
    using U = std::make_unsigned_t<T>;
    auto u = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>(u & 0xFF));
        u = static_cast<U>(u >> 8);
    }
}

template <typename T> T getLe(const unsigned char* p)
{
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (int i = int(sizeof(T)) - 1; i >= 0; --i)
        u = static_cast<U>((u << 8) | p[i]);
    return static_cast<T>(u);
}

bool readExact(std::ifstream& in, void* out, std::uint64_t n)
{
    in.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return in.good() && static_cast<std::uint64_t>(in.gcount()) == n;
}

} // namespace

VolumeDiskCache::VolumeDiskCache(std::filesystem::path root, std::string fingerprint)
    : root_(std::move(root)), fingerprint_(std::move(fingerprint))
{
    startWriter();
}

VolumeDiskCache::VolumeDiskCache(std::filesystem::path root, std::uint64_t limitBytes,
                                 std::string fingerprint, std::uint64_t largestVolumeBytes)
    : root_(std::move(root)), fingerprint_(std::move(fingerprint)), limit_(limitBytes),
      largestVolume_(largestVolumeBytes)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::path& folder : {root_, volumesFolder(root_)}) {
        fs::create_directories(folder, ec);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    enforceLimit();
    startWriter();
}

VolumeDiskCache::~VolumeDiskCache()
{
    {
        const std::lock_guard<std::mutex> lock(queueMutex_);
        stopping_ = true;
        queue_.clear();
    }
    queueChanged_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

void VolumeDiskCache::startWriter()
{
    writer_ = std::thread([this] { writerLoop(); });
}

void VolumeDiskCache::writerLoop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(queueMutex_);
            queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            writing_ = true;
        }
        write(job);
        job.owner.reset();
        {
            const std::lock_guard<std::mutex> lock(queueMutex_);
            writing_ = false;
        }
        queueChanged_.notify_all();
    }
}

void VolumeDiskCache::waitIdle()
{
    std::unique_lock<std::mutex> lock(queueMutex_);
    queueChanged_.wait(lock, [this] { return stopping_ || (queue_.empty() && !writing_); });
}

std::optional<VolumeDiskCache::HeaderCheck> VolumeDiskCache::lookup(const std::string& studyUid,
                                                                    const std::string& key)
{
    if (key.empty())
        return std::nullopt;
    const std::filesystem::path path = filePath(studyUid, key);
    HeaderCheck check = checkFile(path, key);
    if (check.valid)
        return check;
    if (check.present) {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return std::nullopt;
}

bool VolumeDiskCache::read(const std::string& studyUid, const std::string& key, const HeaderCheck& entry,
                           void* voxels, void* colour, void* overlay)
{
    namespace fs = std::filesystem;
    const fs::path path = filePath(studyUid, key);
    const Layout& layout = entry.layout;
    const std::uint64_t pixels = std::uint64_t(layout.width) * std::uint64_t(layout.height);
    const std::uint64_t voxelBytes = pixels * std::uint64_t(layout.bytesPerVoxel);
    bool ok = voxels != nullptr && (!layout.hasColour || colour != nullptr) &&
              (!layout.hasOverlay || overlay != nullptr) &&
              entry.sliceHashes.size() == std::size_t(layout.depth);
    if (ok) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(entry.headerLength));
        ok = in.good();
        for (std::int32_t k = 0; ok && k < layout.depth; ++k) {
            auto* v = static_cast<unsigned char*>(voxels) + std::uint64_t(k) * voxelBytes;
            auto* c = layout.hasColour ? static_cast<unsigned char*>(colour) + std::uint64_t(k) * 3 * pixels
                                       : nullptr;
            auto* o = layout.hasOverlay ? static_cast<unsigned char*>(overlay) + std::uint64_t(k) * pixels
                                        : nullptr;
            ok = readExact(in, v, voxelBytes) && (c == nullptr || readExact(in, c, 3 * pixels)) &&
                 (o == nullptr || readExact(in, o, pixels)) &&
                 sliceHash(std::uint64_t(k), v, c, o, layout) == entry.sliceHashes[std::size_t(k)];
        }
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    std::error_code ec;
    if (!ok) {
        fs::remove(path, ec);
        return false;
    }
    // A read counts as a use: eviction goes by modification time.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return true;
}

bool VolumeDiskCache::store(const std::string& studyUid, const std::string& key, const Layout& layout,
                            const Planes& planes, std::shared_ptr<const void> owner)
{
    if (key.empty() || planes.voxels == nullptr || layout.width <= 0 || layout.height <= 0 ||
        layout.depth < 1 || layout.depth > kMaxDepth ||
        (layout.bytesPerVoxel != 2 && layout.bytesPerVoxel != 4) ||
        (layout.hasColour && planes.colour == nullptr) || (layout.hasOverlay && planes.overlay == nullptr))
        return false;
    const std::uint64_t payload = payloadBytes(layout);
    const std::uint64_t total = headerLength(key.size(), layout.depth) + payload;
    Job job;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (total > limit_ || (largestVolume_ > 0 && payload > largestVolume_))
            return false;
        job.generation = generation_;
    }
    // The hashes are taken now, from the volume as loaded: a file whose planes
    // change before they are written fails its check and is never read.
    const std::uint64_t pixels = std::uint64_t(layout.width) * std::uint64_t(layout.height);
    job.sliceHashes.resize(std::size_t(layout.depth));
    for (std::int32_t k = 0; k < layout.depth; ++k) {
        const std::uint64_t i = std::uint64_t(k);
        job.sliceHashes[i] = sliceHash(
            i,
            static_cast<const unsigned char*>(planes.voxels) +
                i * pixels * std::uint64_t(layout.bytesPerVoxel),
            layout.hasColour ? static_cast<const unsigned char*>(planes.colour) + i * 3 * pixels : nullptr,
            layout.hasOverlay ? static_cast<const unsigned char*>(planes.overlay) + i * pixels : nullptr,
            layout);
    }
    job.studyUid = studyUid;
    job.key = key;
    job.layout = layout;
    job.planes = planes;
    job.owner = std::move(owner);
    {
        const std::lock_guard<std::mutex> lock(queueMutex_);
        if (stopping_)
            return false;
        // Only the newest waiting write is kept: a burst of loads must not
        // hold many volumes in memory for the cache's sake.
        queue_.clear();
        queue_.push_back(std::move(job));
    }
    queueChanged_.notify_all();
    return true;
}

void VolumeDiskCache::write(const Job& job)
{
    namespace fs = std::filesystem;
    static std::atomic<std::uint64_t> counter{0};
    const fs::path target = filePath(job.studyUid, job.key);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path temporary =
        target.parent_path() / (target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter.fetch_add(1)));
    const Layout& layout = job.layout;
    const std::uint64_t pixels = std::uint64_t(layout.width) * std::uint64_t(layout.height);
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string header = encodeHeader(job.key, layout, job.sliceHashes);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        for (std::int32_t k = 0; out && k < layout.depth; ++k) {
            const std::uint64_t i = std::uint64_t(k);
            {
                const std::lock_guard<std::mutex> lock(queueMutex_);
                if (stopping_)
                    break;
            }
            const std::uint64_t voxelBytes = pixels * std::uint64_t(layout.bytesPerVoxel);
            out.write(static_cast<const char*>(job.planes.voxels) + i * voxelBytes,
                      static_cast<std::streamsize>(voxelBytes));
            if (layout.hasColour)
                out.write(static_cast<const char*>(job.planes.colour) + i * 3 * pixels,
                          static_cast<std::streamsize>(3 * pixels));
            if (layout.hasOverlay)
                out.write(static_cast<const char*>(job.planes.overlay) + i * pixels,
                          static_cast<std::streamsize>(pixels));
            ok = k + 1 == layout.depth;
        }
        out.flush();
        ok = ok && out.good();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A removal since the job was queued (the study deleted, the cache
        // emptied) wins over the write.
        if (ok && job.generation == generation_)
            fs::rename(temporary, target, ec);
        else
            ec = std::make_error_code(std::errc::operation_canceled);
        if (ec)
            fs::remove(temporary, ec);
    }
    enforceLimit();
}

std::uint64_t VolumeDiskCache::limit() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return limit_;
}

void VolumeDiskCache::setLimit(std::uint64_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        limit_ = bytes;
    }
    enforceLimit();
}

std::uint64_t VolumeDiskCache::usedBytes() const
{
    namespace fs = std::filesystem;
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(volumesFolder(root_), ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec)) {
            const auto size = it->file_size(ec);
            if (!ec)
                total += size;
        }
    return total;
}

void VolumeDiskCache::removeAll()
{
    {
        const std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(volumesFolder(root_), ec), end; !ec && it != end;
         it.increment(ec))
        std::filesystem::remove_all(it->path(), ec);
}

void VolumeDiskCache::removeStudy(const std::string& studyUid)
{
    {
        const std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                    [&](const Job& job) { return job.studyUid == studyUid; }),
                     queue_.end());
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    std::error_code ec;
    std::filesystem::remove_all(volumesFolder(root_) / studyFolderName(studyUid), ec);
}

void VolumeDiskCache::enforceLimit()
{
    namespace fs = std::filesystem;
    const std::lock_guard<std::mutex> lock(mutex_);
    struct Entry
    {
        fs::file_time_type time;
        std::uint64_t size;
        fs::path path;
    };
    std::vector<Entry> files;
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(volumesFolder(root_), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError))
            continue;
        const auto size = it->file_size(fileError);
        const auto time = it->last_write_time(fileError);
        if (fileError)
            continue;
        files.push_back({time, size, it->path()});
        total += size;
    }
    if (total <= limit_)
        return;
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& f : files) {
        if (total <= limit_)
            break;
        if (fs::remove(f.path, ec))
            total -= f.size;
    }
}

namespace {

std::mutex& installedMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<VolumeDiskCache>& installed()
{
    static std::shared_ptr<VolumeDiskCache> cache;
    return cache;
}

} // namespace

std::shared_ptr<VolumeDiskCache> currentDiskCache()
{
    const std::lock_guard<std::mutex> lock(installedMutex());
    return installed();
}

void setDiskCache(std::shared_ptr<VolumeDiskCache> cache)
{
    std::shared_ptr<VolumeDiskCache> old;
    {
        const std::lock_guard<std::mutex> lock(installedMutex());
        old = std::exchange(installed(), std::move(cache));
    }
    // The old cache goes outside the lock.
}

std::string VolumeDiskCache::makeKey(const SeriesInfo& series, const std::string& fingerprint)
{
    if (series.seriesUid.empty() || series.images.empty())
        return {};
    std::string key;
    key.reserve(256 + 128 * series.images.size());
    key += "qdvol\n";
    key += fingerprint;
    key += '\n';
    key += series.seriesUid;
    key += '\n';
    key += std::to_string(series.images.size());
    key += '\n';
    for (const ImageEntry& image : series.images) {
        struct stat st = {};
        if (::stat(image.path.c_str(), &st) != 0)
            return {};
        // st_mtim counts from 1970 on Linux, unlike std::filesystem's clock.
        const std::int64_t ns =
            std::int64_t(st.st_mtim.tv_sec) * 1000000000 + std::int64_t(st.st_mtim.tv_nsec);
        key += image.path;
        key += '\t';
        key += std::to_string(static_cast<std::uint64_t>(st.st_size));
        key += '\t';
        key += std::to_string(ns);
        key += '\t';
        key += std::to_string(image.frames);
        key += '\n';
    }
    return key;
}

std::string VolumeDiskCache::studyFolderName(const std::string& studyUid)
{
    if (studyUid.empty())
        return "sem-estudo";
    return hex16(hash64(studyUid.data(), studyUid.size(), kStudySeed));
}

std::filesystem::path VolumeDiskCache::volumesFolder(const std::filesystem::path& root)
{
    return root / "volumes";
}

std::string VolumeDiskCache::fileName(const std::string& key)
{
    return hex16(hash64(key.data(), key.size(), 1)) + hex16(hash64(key.data(), key.size(), 2)) + ".qdv";
}

std::filesystem::path VolumeDiskCache::filePath(const std::string& studyUid, const std::string& key) const
{
    return volumesFolder(root_) / studyFolderName(studyUid) / fileName(key);
}

std::uint64_t VolumeDiskCache::headerLength(std::uint64_t keyLength, std::int32_t depth)
{
    return 56 + keyLength + 8 * static_cast<std::uint64_t>(depth < 0 ? 0 : depth);
}

std::uint64_t VolumeDiskCache::sliceBytes(const Layout& layout)
{
    const std::uint64_t p =
        std::uint64_t(std::max(layout.width, 0)) * std::uint64_t(std::max(layout.height, 0));
    return p * std::uint64_t(std::max(layout.bytesPerVoxel, 0)) + (layout.hasColour ? 3 * p : 0) +
           (layout.hasOverlay ? p : 0);
}

std::uint64_t VolumeDiskCache::payloadBytes(const Layout& layout)
{
    return std::uint64_t(std::max(layout.depth, 0)) * sliceBytes(layout);
}

std::string VolumeDiskCache::encodeHeader(const std::string& key, const Layout& layout,
                                          const std::vector<std::uint64_t>& sliceHashes)
{
    std::string out;
    out.reserve(56 + key.size() + 8 * sliceHashes.size());
    out.append(kMagic, sizeof kMagic);
    putLe<std::uint32_t>(out, kVersion);
    putLe<std::uint32_t>(out, 0);
    putLe<std::uint64_t>(out, key.size());
    out += key;
    putLe<std::int32_t>(out, layout.scalarType);
    putLe<std::int32_t>(out, layout.bytesPerVoxel);
    putLe<std::int32_t>(out, layout.width);
    putLe<std::int32_t>(out, layout.height);
    putLe<std::int32_t>(out, layout.depth);
    out.push_back(layout.hasColour ? 1 : 0);
    out.push_back(layout.hasOverlay ? 1 : 0);
    out.push_back(0);
    out.push_back(0);
    for (std::uint64_t h : sliceHashes)
        putLe<std::uint64_t>(out, h);
    putLe<std::uint64_t>(out, hash64(out.data(), out.size(), kHeaderSeed));
    return out;
}

std::uint64_t VolumeDiskCache::sliceHash(std::uint64_t k, const void* voxels, const void* colour,
                                         const void* overlay, const Layout& layout)
{
    const std::uint64_t p = std::uint64_t(layout.width) * std::uint64_t(layout.height);
    std::uint64_t h = hash64(voxels, p * std::uint64_t(layout.bytesPerVoxel), k + 1);
    if (layout.hasColour && colour != nullptr)
        h = hash64(colour, 3 * p, h);
    if (layout.hasOverlay && overlay != nullptr)
        h = hash64(overlay, p, h);
    return h;
}

VolumeDiskCache::HeaderCheck VolumeDiskCache::checkFile(const std::filesystem::path& path,
                                                        const std::string& key)
{
    HeaderCheck check;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return check;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return check;
    check.present = true;

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return check;
    unsigned char head[24];
    if (!readExact(in, head, sizeof head) || std::memcmp(head, kMagic, sizeof kMagic) != 0 ||
        getLe<std::uint32_t>(head + 8) != kVersion)
        return check;
    const auto keyLength = getLe<std::uint64_t>(head + 16);
    if (keyLength > kMaxKeyLength || keyLength != key.size())
        return check;
    std::string storedKey(keyLength, '\0');
    if (!readExact(in, storedKey.data(), keyLength) || storedKey != key)
        return check;

    unsigned char fields[24];
    if (!readExact(in, fields, sizeof fields))
        return check;
    Layout layout;
    layout.scalarType = getLe<std::int32_t>(fields);
    layout.bytesPerVoxel = getLe<std::int32_t>(fields + 4);
    layout.width = getLe<std::int32_t>(fields + 8);
    layout.height = getLe<std::int32_t>(fields + 12);
    layout.depth = getLe<std::int32_t>(fields + 16);
    layout.hasColour = fields[20] != 0;
    layout.hasOverlay = fields[21] != 0;
    if ((layout.bytesPerVoxel != 2 && layout.bytesPerVoxel != 4) || layout.width <= 0 || layout.height <= 0 ||
        layout.depth < 1 || layout.depth > kMaxDepth)
        return check;

    std::vector<unsigned char> table(8 * std::size_t(layout.depth) + 8);
    if (!readExact(in, table.data(), table.size()))
        return check;
    std::vector<std::uint64_t> hashes(std::size_t(layout.depth));
    for (std::size_t k = 0; k < hashes.size(); ++k)
        hashes[k] = getLe<std::uint64_t>(table.data() + 8 * k);
    const auto storedHeaderHash = getLe<std::uint64_t>(table.data() + 8 * hashes.size());

    const std::string rebuilt = encodeHeader(key, layout, hashes);
    if (getLe<std::uint64_t>(reinterpret_cast<const unsigned char*>(rebuilt.data()) + rebuilt.size() - 8) !=
        storedHeaderHash)
        return check;
    if (size != rebuilt.size() + payloadBytes(layout))
        return check;

    check.valid = true;
    check.layout = layout;
    check.sliceHashes = std::move(hashes);
    check.headerLength = rebuilt.size();
    return check;
}

} // namespace qd::dicom
