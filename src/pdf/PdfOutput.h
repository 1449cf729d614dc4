#pragma once

#include "codecs/Md5.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

class TAtomicFile;
class TSpoolFile;

// Bytes reserved in the output, to be filled once their value is known.
struct TPdfPlaceholder {
    uint64_t offset = 0;
    size_t length = 0;
};

// Where a document's bytes go as they are made: it counts them (every
// offset of the file is known), digests what passes through it, and hands
// small pieces on in large blocks; spooled objects that follow each other
// in the spool are copied in one piece.
class TPdfOutput {
public:
    virtual ~TPdfOutput() = default;

    uint64_t position() const { return m_handedOn + m_spooledLength + m_buffer.size(); }
    // The buffer to append text to.
    std::string& text();
    void copySpooled(TSpoolFile& spool, uint64_t offset, uint64_t length);
    // Hands the buffer on once it is large.
    void pace();
    void finish();

    // Writes `length` blanks to be replaced by patch().
    TPdfPlaceholder reserve(size_t length);
    // Fills a placeholder; `bytes` shorter than it are followed by blanks.
    void patch(const TPdfPlaceholder& placeholder, std::string_view bytes);

    // The MD5 digest of the bytes so far, spooled copies left out (their
    // owner digests them when it spools them).
    TMd5::Digest digest();

protected:
    virtual void send(std::string_view bytes) = 0;
    virtual void sendSpooled(TSpoolFile& spool, uint64_t offset, uint64_t length) = 0;
    // Replaces bytes already handed on.
    virtual void overwrite(uint64_t offset, std::string_view bytes) = 0;

private:
    static constexpr size_t kBlockSize = 1 << 20;

    void handOnBuffer();
    void copyPendingSpool();

    std::string m_buffer;
    uint64_t m_handedOn = 0;
    TSpoolFile* m_spool = nullptr;
    uint64_t m_spooledAt = 0;
    uint64_t m_spooledLength = 0;
    TMd5 m_digest;
};

class TPdfMemoryOutput final : public TPdfOutput {
public:
    std::string bytes;

protected:
    void send(std::string_view piece) override { bytes += piece; }
    void sendSpooled(TSpoolFile& spool, uint64_t offset, uint64_t length) override;
    void overwrite(uint64_t offset, std::string_view piece) override { bytes.replace(offset, piece.size(), piece); }
};

// Appends to an atomic file's temporary name.
class TPdfFileOutput final : public TPdfOutput {
public:
    explicit TPdfFileOutput(TAtomicFile& file)
        : m_file(file)
    {
    }

protected:
    void send(std::string_view piece) override;
    void sendSpooled(TSpoolFile& spool, uint64_t offset, uint64_t length) override;
    void overwrite(uint64_t offset, std::string_view piece) override;

private:
    TAtomicFile& m_file;
};

} // namespace orv
