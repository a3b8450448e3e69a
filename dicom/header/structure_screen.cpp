// The structure screen: an iterative walk over element headers that counts
// sequence nesting and bounds inflation, run before the toolkit parses a file.
#include "dicom/header/structure_screen.h"

#include "dicom/header/raw_elements.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace qd::dicom {

namespace {

constexpr std::uint64_t kOpenEnd = ~std::uint64_t(0); // a container of undefined length
constexpr std::size_t kWindow = std::size_t(32) << 10;

enum class Got { Ok, End, TooFar };

// Sources give bytes by position: read(pos, out, n), and size() (kOpenEnd
// when unknown). The inflating source only moves forward: every request
// starts at or after the start of the one before.

// A file read through one window: element headers close together cost one
// read, and values are skipped without being read.
class FileSource
{
public:
    FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    Got read(std::uint64_t pos, std::uint8_t* out, std::size_t n)
    {
        if (pos > size_ || n > size_ - pos)
            return Got::End;
        if (pos < start_ || pos + n > start_ + filled_) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_ - pos));
            window_.resize(kWindow);
            filled_ = 0;
            if (!raw::readAt(fd_, window_.data(), want, pos))
                return Got::End;
            start_ = pos;
            filled_ = want;
        }
        std::memcpy(out, window_.data() + (pos - start_), n);
        return Got::Ok;
    }
    std::uint64_t size() const { return size_; }

private:
    int fd_;
    std::uint64_t size_;
    std::vector<std::uint8_t> window_;
    std::uint64_t start_ = 0;
    std::size_t filled_ = 0;
};

// A raw deflate stream (the deflated transfer syntax) inflated on demand into
// a window that slides forward; nothing beyond the window is kept, and
// nothing past kMaxInflatedBytes is ever produced.
template <typename Compressed> class InflateSource
{
public:
    InflateSource(Compressed& compressed, std::uint64_t offset) : in_(compressed), inPos_(offset)
    {
        ok_ = inflateInit2(&zs_, -MAX_WBITS) == Z_OK;
        out_.resize(kWindow);
        input_.resize(kWindow);
    }
    ~InflateSource()
    {
        if (ok_)
            inflateEnd(&zs_);
    }
    InflateSource(const InflateSource&) = delete;
    InflateSource& operator=(const InflateSource&) = delete;

    Got read(std::uint64_t pos, std::uint8_t* out, std::size_t n)
    {
        if (!ok_ || pos < outStart_)
            return Got::End;
        if (pos > kMaxInflatedBytes || n > kMaxInflatedBytes - pos)
            return Got::TooFar;
        while (pos + n > outStart_ + outLen_) {
            if (ended_)
                return Got::End;
            // Keep only what the request still needs.
            if (pos >= outStart_ + outLen_) {
                outStart_ += outLen_;
                outLen_ = 0;
            } else if (pos > outStart_) {
                const std::size_t drop = static_cast<std::size_t>(pos - outStart_);
                std::memmove(out_.data(), out_.data() + drop, outLen_ - drop);
                outLen_ -= drop;
                outStart_ = pos;
            }
            if (zs_.avail_in == 0 && !refill())
                return Got::End;
            zs_.next_out = out_.data() + outLen_;
            zs_.avail_out = static_cast<uInt>(out_.size() - outLen_);
            const int rc = inflate(&zs_, Z_NO_FLUSH);
            outLen_ = out_.size() - zs_.avail_out;
            if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR))
                ended_ = true;
            if (outStart_ + outLen_ > kMaxInflatedBytes)
                return Got::TooFar;
        }
        std::memcpy(out, out_.data() + (pos - outStart_), n);
        return Got::Ok;
    }
    std::uint64_t size() const { return kOpenEnd; }

private:
    bool refill()
    {
        const std::uint64_t total = in_.size();
        if (inPos_ >= total) {
            ended_ = true;
            return false;
        }
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(input_.size(), total - inPos_));
        if (in_.read(inPos_, input_.data(), want) != Got::Ok) {
            ended_ = true;
            return false;
        }
        inPos_ += want;
        zs_.next_in = input_.data();
        zs_.avail_in = static_cast<uInt>(want);
        return true;
    }

    Compressed& in_;
    std::uint64_t inPos_;
    z_stream zs_{};
    bool ok_ = false;
    bool ended_ = false;
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> out_;
    std::uint64_t outStart_ = 0;
    std::size_t outLen_ = 0;
};

struct Syntax
{
    bool bigEndian = false;
    bool explicitVr = true;
};

constexpr Syntax kImplicitLittle{false, false};

bool upperLetter(std::uint8_t c)
{
    return c >= 'A' && c <= 'Z';
}

bool knownVr(const std::uint8_t* vr)
{
    return raw::vrKind(vr) != 0;
}

// VRs whose explicit encoding carries a 32-bit length. Unknown VRs of two
// capital letters are read with a 32-bit length too, as the toolkit does.
bool longLength(const std::uint8_t* vr)
{
    const int kind = raw::vrKind(vr);
    return kind == 2 || (kind == 0 && upperLetter(vr[0]) && upperLetter(vr[1]));
}

bool isVr(const std::uint8_t* vr, const char* name)
{
    return vr[0] == std::uint8_t(name[0]) && vr[1] == std::uint8_t(name[1]);
}

struct Frame
{
    enum class Kind : std::uint8_t { Sequence, Item, Pixels };
    Kind kind;
    std::uint64_t end; // kOpenEnd: closed by a delimiter
    Syntax syntax;     // of the elements inside
};

constexpr std::uint32_t kItem = 0xFFFEE000u;
constexpr std::uint32_t kItemEnd = 0xFFFEE00Du;
constexpr std::uint32_t kSequenceEnd = 0xFFFEE0DDu;
constexpr std::uint32_t kPixelData = 0x7FE00010u;

// Walks elements the way the toolkit's reader descends into them, without
// recursion. Whatever could be a sequence to the toolkit counts as one:
// explicit SQ, any element of undefined length but pixel data, and a
// defined-length value of implicit or UN encoding that starts like items.
// Where the bytes stop making sense, the walk goes on after the innermost
// container of known length (the toolkit may do the same); inside containers
// closed only by delimiters it ends, as the toolkit's reading would.
template <typename Source> class Walker
{
public:
    Walker(Source& source, bool inflated) : source_(source), inflated_(inflated) {}

    // From `pos` at the top level in `top`; with `metaOnly`, stops before the
    // first top-level element outside group 0002 and reports its transfer
    // syntax UID. `pos` ends where the walk stopped.
    Structure walk(std::uint64_t& pos, Syntax top, bool metaOnly, std::string* transferSyntax)
    {
        stack_.clear();
        depth_ = 0;
        for (;;) {
            while (!stack_.empty() && stack_.back().end != kOpenEnd && pos >= stack_.back().end)
                pop();
            const Syntax s = stack_.empty() ? top : stack_.back().syntax;
            std::uint8_t h[8];
            const Got got = source_.read(pos, h, 8);
            if (got == Got::TooFar)
                return Structure::InflatesTooFar;
            if (got != Got::Ok)
                return Structure::Sound;
            const std::uint16_t group = raw::get16(h, s.bigEndian);
            const std::uint32_t tag = (std::uint32_t(group) << 16) | raw::get16(h + 2, s.bigEndian);
            const Frame::Kind inside = stack_.empty() ? Frame::Kind::Item : stack_.back().kind;

            if (inside != Frame::Kind::Item) {
                // A sequence or encapsulated pixel data: items and the delimiter.
                const std::uint32_t length = raw::get32(h + 4, s.bigEndian);
                if (tag == kSequenceEnd && stack_.back().end == kOpenEnd) {
                    pop();
                    pos += 8;
                } else if (tag == kItem && inside == Frame::Kind::Pixels && length != raw::kUndefinedLength) {
                    if (!declared(pos + 8, length))
                        return Structure::InflatesTooFar;
                    pos += 8 + std::uint64_t(length);
                } else if (tag == kItem && inside == Frame::Kind::Sequence) {
                    if (length != raw::kUndefinedLength && !declared(pos + 8, length))
                        return Structure::InflatesTooFar;
                    stack_.push_back({Frame::Kind::Item, end(pos + 8, length), s});
                    pos += 8;
                } else if (!recover(pos)) {
                    return Structure::Sound;
                }
                continue;
            }

            if (tag == kItemEnd && !stack_.empty() && stack_.back().end == kOpenEnd) {
                pop();
                pos += 8;
                continue;
            }
            if (group == 0xFFFE) {
                if (!recover(pos))
                    return Structure::Sound;
                continue;
            }
            if (metaOnly && stack_.empty() && group != 0x0002)
                return Structure::Sound;

            std::uint64_t header = 8;
            std::uint32_t length = 0;
            const std::uint8_t* vr = h + 4;
            if (s.explicitVr) {
                if (longLength(vr)) {
                    std::uint8_t l[4];
                    const Got more = source_.read(pos + 8, l, 4);
                    if (more == Got::TooFar)
                        return Structure::InflatesTooFar;
                    if (more != Got::Ok)
                        return Structure::Sound;
                    length = raw::get32(l, s.bigEndian);
                    header = 12;
                } else {
                    length = raw::get16(h + 6, s.bigEndian);
                }
            } else {
                length = raw::get32(h + 4, s.bigEndian);
            }
            const std::uint64_t value = pos + header;

            if (length == raw::kUndefinedLength) {
                if (tag == kPixelData) {
                    stack_.push_back({Frame::Kind::Pixels, kOpenEnd, s});
                } else {
                    // Explicit UN (or an unknown VR, read alike) of undefined
                    // length holds implicit little-endian items.
                    const bool implicitItems = s.explicitVr && !isVr(vr, "SQ");
                    if (!pushSequence(kOpenEnd, implicitItems ? kImplicitLittle : s))
                        return Structure::TooDeep;
                }
                pos = value;
                continue;
            }
            if (!declared(value, length))
                return Structure::InflatesTooFar;
            if (metaOnly && transferSyntax != nullptr && tag == 0x00020010u && length <= 64) {
                std::uint8_t text[64];
                const Got t = source_.read(value, text, length);
                if (t == Got::TooFar)
                    return Structure::InflatesTooFar;
                if (t == Got::Ok)
                    transferSyntax->assign(reinterpret_cast<const char*>(text), length);
            }
            bool sequence = s.explicitVr && isVr(vr, "SQ");
            Syntax inner = s;
            if (!sequence && length >= 8 && (!s.explicitVr || isVr(vr, "UN") || !knownVr(vr))) {
                // Implicit encoding gives no VR: a value that starts like
                // items may be a sequence to the toolkit's dictionary.
                const Syntax guess = s.explicitVr ? kImplicitLittle : s;
                std::uint8_t first[4];
                const Got peek = source_.read(value, first, 4);
                if (peek == Got::TooFar)
                    return Structure::InflatesTooFar;
                if (peek == Got::Ok) {
                    const std::uint32_t t = (std::uint32_t(raw::get16(first, guess.bigEndian)) << 16) |
                                            raw::get16(first + 2, guess.bigEndian);
                    if (t == kItem) {
                        sequence = true;
                        inner = guess;
                    }
                }
            }
            if (sequence) {
                if (!pushSequence(value + length, inner))
                    return Structure::TooDeep;
                pos = value;
            } else {
                pos = value + length;
            }
        }
    }

private:
    static std::uint64_t end(std::uint64_t value, std::uint32_t length)
    {
        return length == raw::kUndefinedLength ? kOpenEnd : value + length;
    }

    // A declared length an inflated stream could only honour past the cap.
    bool declared(std::uint64_t value, std::uint32_t length) const
    {
        return !inflated_ || (value <= kMaxInflatedBytes && length <= kMaxInflatedBytes - value);
    }

    bool pushSequence(std::uint64_t endPos, Syntax inner)
    {
        if (++depth_ > kMaxSequenceDepth)
            return false;
        stack_.push_back({Frame::Kind::Sequence, endPos, inner});
        return true;
    }

    void pop()
    {
        if (stack_.back().kind == Frame::Kind::Sequence)
            --depth_;
        stack_.pop_back();
    }

    // Goes on after the innermost container of known length; false when
    // there is none.
    bool recover(std::uint64_t& pos)
    {
        while (!stack_.empty()) {
            const std::uint64_t e = stack_.back().end;
            pop();
            if (e != kOpenEnd) {
                if (e <= pos)
                    continue;
                pos = e;
                return true;
            }
        }
        return false;
    }

    Source& source_;
    bool inflated_;
    std::vector<Frame> stack_;
    int depth_ = 0;
};

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmedUid(const std::string& text)
{
    std::string_view v(text);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0'))
        v.remove_suffix(1);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    return v;
}

// The whole screen over a source: meta header, then the data set in the
// syntax the meta header names (or that its first bytes show).
template <typename Source> Structure screen(Source& file)
{
    std::uint64_t pos = 0;
    std::uint8_t head[132];
    bool meta = false;
    if (file.read(0, head, 132) == Got::Ok && std::memcmp(head + 128, "DICM", 4) == 0) {
        pos = 132;
        meta = true;
    } else if (file.read(0, head, 4) == Got::Ok) {
        if (std::memcmp(head, "DICM", 4) == 0) {
            pos = 4;
            meta = true;
        } else {
            meta = raw::get16(head, false) == 0x0002;
        }
    }
    std::string uid;
    if (meta) {
        Walker<Source> walker(file, false);
        const Structure verdict = walker.walk(pos, Syntax{false, true}, true, &uid);
        if (verdict != Structure::Sound)
            return verdict;
    }
    const std::string_view ts = trimmedUid(uid);
    Syntax syntax;
    if (ts == "1.2.840.10008.1.2") {
        syntax = kImplicitLittle;
    } else if (ts == "1.2.840.10008.1.2.2") {
        syntax = Syntax{true, true};
    } else if (ts == "1.2.840.10008.1.2.1.99" || ts == "1.2.840.10008.1.2.4.95") {
        InflateSource<Source> inflated(file, pos);
        Walker<InflateSource<Source>> walker(inflated, true);
        std::uint64_t start = 0;
        return walker.walk(start, Syntax{false, true}, false, nullptr);
    } else if (startsWith(ts, "1.2.840.10008.1.2.")) {
        syntax = Syntax{false, true};
    } else {
        // No syntax named: guessed from the first element, as the toolkit does.
        std::uint8_t first[6];
        if (file.read(pos, first, 6) != Got::Ok)
            return Structure::Sound;
        syntax.explicitVr = upperLetter(first[4]) && upperLetter(first[5]);
        syntax.bigEndian = raw::get16(first, true) < raw::get16(first, false);
    }
    Walker<Source> walker(file, false);
    return walker.walk(pos, syntax, false, nullptr);
}

struct FileKey
{
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t seconds;
    std::int64_t nanoseconds;
    bool operator==(const FileKey&) const = default;
};

struct FileKeyHash
{
    std::size_t operator()(const FileKey& k) const
    {
        std::size_t h = std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.inode));
        for (const std::uint64_t v :
             {static_cast<std::uint64_t>(k.device), static_cast<std::uint64_t>(k.size),
              static_cast<std::uint64_t>(k.seconds), static_cast<std::uint64_t>(k.nanoseconds)})
            h = h * 1099511628211ull ^ std::hash<std::uint64_t>()(v);
        return h;
    }
};

class VerdictCache
{
public:
    bool find(const FileKey& key, Structure& verdict)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = verdicts_.find(key);
        if (it == verdicts_.end())
            return false;
        verdict = it->second;
        return true;
    }
    void store(const FileKey& key, Structure verdict)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Keys are small; a full cache starts over rather than tracking age.
        if (verdicts_.size() >= 16384)
            verdicts_.clear();
        verdicts_[key] = verdict;
    }

private:
    std::mutex mutex_;
    std::unordered_map<FileKey, Structure, FileKeyHash> verdicts_;
};

VerdictCache& verdictCache()
{
    static VerdictCache cache;
    return cache;
}

} // namespace

Structure screenOpenFile(int fd)
{
    struct stat st
    {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return Structure::Sound;
    if (!S_ISREG(st.st_mode))
        return Structure::NotRegular;
    const FileKey key{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    Structure verdict = Structure::Sound;
    if (verdictCache().find(key, verdict))
        return verdict;
    try {
        FileSource source(fd, static_cast<std::uint64_t>(st.st_size));
        verdict = screen(source);
        verdictCache().store(key, verdict);
    } catch (...) {
        verdict = Structure::Sound;
    }
    return verdict;
}

Structure screenFile(const std::string& path)
{
    // Non-blocking and typed on the open descriptor: a FIFO must not block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Structure::Sound;
    const Structure verdict = screenOpenFile(fd);
    ::close(fd);
    return verdict;
}

bool safeToParse(const std::string& path)
{
    return screenFile(path) == Structure::Sound;
}

} // namespace qd::dicom
