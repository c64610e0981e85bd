// CFile and CMemFile: byte streams to read from, over a disk file or a memory
// buffer (the licence text goes from one into the other).
//
// Nothing here throws: Read returns the number of bytes actually read (short
// at the end of the data), Open reports failure as FALSE.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "framework/handles.h"

class CFile {
public:
    // Opens an existing file for reading; other processes may read it too.
    BOOL Open(const std::wstring& path);
    UINT Read(void* buffer, UINT count);
    ULONGLONG GetLength() const;
    void Close();

private:
    unique_hfile m_file;
};

class CMemFile {
public:
    // Starts with a copy of `size` bytes at `data`, positioned at the start.
    CMemFile(const void* data, size_t size);
    UINT Read(void* buffer, UINT count);

private:
    std::vector<BYTE> m_data;
    size_t m_position = 0;
};
