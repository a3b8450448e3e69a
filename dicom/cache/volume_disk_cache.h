// The on-disk cache of decoded volumes: the key that ties a cache file to a
// series and the state of its files, the folder and file names, and the
// ".qdv" file layout with its header hash and chained slice hashes.
#pragma once

#include "dicom/series_info.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qd::dicom {

class VolumeDiskCache
{
public:
    // The shape of a cached volume.
    struct Layout
    {
        std::int32_t scalarType = 0; // 4 short, 5 unsigned short, 10 float
        std::int32_t bytesPerVoxel = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t depth = 0;
        bool hasColour = false;  // an RGB copy of every slice, 3 bytes a pixel
        bool hasOverlay = false; // an overlay mask of every slice, 1 byte a pixel
    };

    // What a reader learns from a file's header.
    struct HeaderCheck
    {
        bool present = false; // a regular file whose size could be read
        bool valid = false;   // every header rule holds and the size is exact
        Layout layout;
        std::vector<std::uint64_t> sliceHashes;
        std::uint64_t headerLength = 0; // where the voxel planes start
    };

    // The planes of a volume in memory, each laid out slice after slice as in
    // the file; colour and overlay are null when the layout has none.
    struct Planes
    {
        const void* voxels = nullptr;
        const void* colour = nullptr;
        const void* overlay = nullptr;
    };

    static constexpr std::uint64_t kMaxKeyLength = 67108864; // 64 MiB
    static constexpr std::int32_t kMaxDepth = 1000000;

    // root: the cache's root folder; fingerprint: the program build's
    // identity, part of every key, so a new build never reads old files.
    VolumeDiskCache(std::filesystem::path root, std::string fingerprint);
    // The installed form: a byte limit (0 stores nothing) and the largest
    // volume it takes. The root and its volume folder are created owner-only
    // (0700): the files hold decoded patient images.
    VolumeDiskCache(std::filesystem::path root, std::uint64_t limitBytes, std::string fingerprint,
                    std::uint64_t largestVolumeBytes);
    // Drops the queued writes and waits for the writer (a write in progress
    // leaves only its temporary file, which is removed).
    ~VolumeDiskCache();
    VolumeDiskCache(const VolumeDiskCache&) = delete;
    VolumeDiskCache& operator=(const VolumeDiskCache&) = delete;

    // The valid file of a key in a study, or nothing. A file that is there but
    // fails the header checks is removed.
    std::optional<HeaderCheck> lookup(const std::string& studyUid, const std::string& key);
    // Reads the voxel planes of a looked-up entry into planes of its layout and
    // checks every slice hash. True when the planes hold the cached volume; a
    // file that fails is removed and the planes must be filled otherwise.
    bool read(const std::string& studyUid, const std::string& key, const HeaderCheck& entry, void* voxels,
              void* colour, void* overlay);
    // Hashes the planes now and queues the write on the cache's own thread;
    // owner keeps the planes alive until it ends. The file appears under its
    // final name only complete (written aside, then renamed). False when the
    // volume is not stored (no room under the limit, larger than allowed).
    bool store(const std::string& studyUid, const std::string& key, const Layout& layout,
               const Planes& planes, std::shared_ptr<const void> owner);
    // Returns when no write is queued or running.
    void waitIdle();

    std::uint64_t limit() const;
    std::uint64_t largestVolume() const { return largestVolume_; }
    // A new limit; the least recently used files go until the rest fits.
    void setLimit(std::uint64_t bytes);
    // Bytes taken by the cache files.
    std::uint64_t usedBytes() const;
    // Deletes every cache file.
    void removeAll();
    // Deletes the files of one study (its study folder): a deleted study
    // leaves no decoded copy behind.
    void removeStudy(const std::string& studyUid);
    // Evicts least recently used files (by modification time) down to the limit.
    void enforceLimit();

    const std::filesystem::path& root() const { return root_; }
    const std::string& fingerprint() const { return fingerprint_; }

    // The key text of a series; empty (not cacheable) without a series UID,
    // without images, or when a file's size or modification time cannot be
    // read. Touches the file system.
    static std::string makeKey(const SeriesInfo& series, const std::string& fingerprint);
    // "sem-estudo" without a study UID, else 16 hexadecimal digits.
    static std::string studyFolderName(const std::string& studyUid);
    static std::filesystem::path volumesFolder(const std::filesystem::path& root);
    // 32 hexadecimal digits and ".qdv".
    static std::string fileName(const std::string& key);
    std::filesystem::path filePath(const std::string& studyUid, const std::string& key) const;

    // Header bytes from the magic to the header hash, inclusive.
    static std::string encodeHeader(const std::string& key, const Layout& layout,
                                    const std::vector<std::uint64_t>& sliceHashes);
    static std::uint64_t headerLength(std::uint64_t keyLength, std::int32_t depth);
    // Bytes of one slice over all planes (voxels, colour, overlay), and of all.
    static std::uint64_t sliceBytes(const Layout& layout);
    static std::uint64_t payloadBytes(const Layout& layout);

    // Chained hash of slice k: voxels (seed k + 1), then colour and overlay
    // when present (seeded with the hash so far). Null planes are skipped.
    static std::uint64_t sliceHash(std::uint64_t k, const void* voxels, const void* colour,
                                   const void* overlay, const Layout& layout);

    // Reads and checks the header of a cache file against the expected key.
    // The slice hashes are compared by the reader after it reads the payload.
    static HeaderCheck checkFile(const std::filesystem::path& path, const std::string& key);

private:
    struct Job
    {
        std::string studyUid;
        std::string key;
        Layout layout;
        Planes planes;
        std::vector<std::uint64_t> sliceHashes;
        std::shared_ptr<const void> owner;
        std::uint64_t generation = 0;
    };
    void startWriter();
    void writerLoop();
    void write(const Job& job);

    std::filesystem::path root_;
    std::string fingerprint_;
    std::uint64_t limit_ = 0;
    std::uint64_t largestVolume_ = 0;
    std::uint64_t generation_ = 0; // raised by every removal; older queued writes are dropped
    mutable std::mutex mutex_;

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Job> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

// The process-wide installed cache (null when none); read by loads on any
// thread, replaced on the GUI thread, both under one mutex.
std::shared_ptr<VolumeDiskCache> currentDiskCache();
void setDiskCache(std::shared_ptr<VolumeDiskCache> cache);

} // namespace qd::dicom
