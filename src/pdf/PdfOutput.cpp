/*
 * Text gathers in a buffer that is handed on in blocks of about kBlockSize. Spooled ranges are
 * only noted, and copied once something else must follow them, so the sink receives both in the
 * order they were made. position() counts handed-on, pending spooled and buffered bytes alike, so
 * every offset is exact before any byte reaches the sink.
 */
#include "pdf/PdfOutput.h"

#include "platform/AtomicFile.h"
#include "platform/SpoolFile.h"

#include <stdexcept>

namespace orv {

std::string& TPdfOutput::text()
{
    copyPendingSpool();
    return m_buffer;
}

void TPdfOutput::copySpooled(TSpoolFile& spool, uint64_t offset, uint64_t length)
{
    // Ranges (s, 100, 50) then (s, 150, 20) merge into one copy of 70 bytes from 100; a following
    // (s, 300, 10) first sends those 70.
    if (m_spooledLength > 0 && (m_spool != &spool || m_spooledAt + m_spooledLength != offset))
        copyPendingSpool();
    if (m_spooledLength == 0) {
        handOnBuffer();
        m_spool = &spool;
        m_spooledAt = offset;
    }
    m_spooledLength += length;
}

void TPdfOutput::pace()
{
    if (m_buffer.size() >= kBlockSize)
        handOnBuffer();
}

void TPdfOutput::finish()
{
    copyPendingSpool();
    handOnBuffer();
}

TPdfPlaceholder TPdfOutput::reserve(size_t length)
{
    TPdfPlaceholder placeholder{position(), length};
    text().append(length, ' ');
    return placeholder;
}

void TPdfOutput::patch(const TPdfPlaceholder& placeholder, std::string_view bytes)
{
    if (bytes.size() > placeholder.length)
        throw std::logic_error("a PDF placeholder is too short for its value");
    std::string filled(bytes);
    filled.resize(placeholder.length, ' ');
    // Bytes already handed on are reached through overwrite(), after finish() so that they exist
    // in the sink.
    if (placeholder.offset >= m_handedOn + m_spooledLength) {
        // Still in the buffer, which nothing spooled follows.
        m_buffer.replace(placeholder.offset - m_handedOn - m_spooledLength, filled.size(), filled);
        return;
    }
    finish();
    overwrite(placeholder.offset, filled);
}

TMd5::Digest TPdfOutput::digest()
{
    finish();
    // A copy is finished, so the running digest goes on taking later bytes.
    TMd5 copy = m_digest;
    return copy.finish();
}

void TPdfOutput::handOnBuffer()
{
    if (m_buffer.empty())
        return;
    m_digest.update(m_buffer);
    send(m_buffer);
    m_handedOn += m_buffer.size();
    m_buffer.clear();
}

void TPdfOutput::copyPendingSpool()
{
    if (m_spooledLength == 0)
        return;
    sendSpooled(*m_spool, m_spooledAt, m_spooledLength);
    m_handedOn += m_spooledLength;
    m_spooledLength = 0;
}

void TPdfMemoryOutput::sendSpooled(TSpoolFile& spool, uint64_t offset, uint64_t length)
{
    spool.readInto(bytes, offset, length);
}

void TPdfFileOutput::send(std::string_view piece)
{
    m_file.append(piece);
}

void TPdfFileOutput::sendSpooled(TSpoolFile& spool, uint64_t offset, uint64_t length)
{
    m_file.append(spool, offset, length);
}

void TPdfFileOutput::overwrite(uint64_t offset, std::string_view piece)
{
    m_file.overwrite(offset, piece);
}

} // namespace orv
