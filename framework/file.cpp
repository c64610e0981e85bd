/*
 * CFile reads a disk file through an owned handle, and CMemFile reads from its own copy of a
 * buffer. Both return the number of bytes actually delivered, and 0 on error or at the end.
 */
#include "framework/file.h"

#include <cstring>

BOOL CFile::Open(const std::wstring& path) {
    // Closing first means a failed Open leaves no file open, rather than the previous one.
    Close();
    m_file.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(m_file);
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!m_file || count == 0) return 0;
    DWORD read = 0;
    if (!::ReadFile(m_file.get(), buffer, count, &read, nullptr)) return 0;
    return read;
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size{};
    if (!m_file || !::GetFileSizeEx(m_file.get(), &size)) return 0;
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::Close() { m_file.reset(); }

CMemFile::CMemFile(const void* data, size_t size)
    : m_data(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size) {}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (m_position >= m_data.size()) return 0;
    const size_t available = m_data.size() - m_position;
    // The last read is cut short at the end of the copy: with 10 bytes left and count 64, 10 are
    // copied.
    const size_t copied = count < available ? count : available;
    std::memcpy(buffer, m_data.data() + m_position, copied);
    m_position += copied;
    return static_cast<UINT>(copied);
}
