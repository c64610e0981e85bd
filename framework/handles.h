// RAII owners for Win32 handles. The invalid value is part of the type, so a
// file handle (INVALID_HANDLE_VALUE) can never be mistaken for a process or
// mutex handle (NULL), and no handle is closed by hand on an early return.
// Device contexts and GDI objects (bitmaps, brushes, pens, fonts, palettes)
// have their owners in framework/gdi.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include <utility>

// `InvalidBits` is the invalid value as an integer (0 or -1): a pointer
// constant such as INVALID_HANDLE_VALUE cannot be a template argument.
template <typename T, auto Close, std::intptr_t InvalidBits>
class unique_any {
    static T InvalidValue() noexcept { return reinterpret_cast<T>(InvalidBits); }

public:
    unique_any() noexcept = default;
    explicit unique_any(T value) noexcept : m_value(value) {}
    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;
    unique_any(unique_any&& other) noexcept : m_value(other.release()) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~unique_any() { reset(); }

    T get() const noexcept { return m_value; }
    explicit operator bool() const noexcept { return m_value != InvalidValue(); }
    T release() noexcept { return std::exchange(m_value, InvalidValue()); }
    void reset(T value = InvalidValue()) noexcept {
        T old = std::exchange(m_value, value);
        if (old != InvalidValue()) Close(old);
    }
    // For APIs that return the handle through an out-parameter.
    T* put() noexcept { reset(); return &m_value; }

private:
    T m_value = InvalidValue();
};

namespace handle_detail {
inline void CloseKernel(HANDLE h) { ::CloseHandle(h); }
inline void CloseFind(HANDLE h) { ::FindClose(h); }
inline void CloseKey(HKEY h) { ::RegCloseKey(h); }
inline void FreeModuleHandle(HMODULE h) { ::FreeLibrary(h); }
inline void DestroyIconHandle(HICON h) { ::DestroyIcon(h); }
inline void FreeSidHandle(PSID h) { ::FreeSid(h); }
inline void FreeTaskMemory(void* h) { ::CoTaskMemFree(h); }
inline void FreeBstr(BSTR h) { ::SysFreeString(h); }
}  // namespace handle_detail

using unique_handle  = unique_any<HANDLE, handle_detail::CloseKernel, 0>;
using unique_hfile   = unique_any<HANDLE, handle_detail::CloseKernel, -1>;
using unique_hfind   = unique_any<HANDLE, handle_detail::CloseFind, -1>;
using unique_hkey    = unique_any<HKEY, handle_detail::CloseKey, 0>;
using unique_hmodule = unique_any<HMODULE, handle_detail::FreeModuleHandle, 0>;
using unique_hicon   = unique_any<HICON, handle_detail::DestroyIconHandle, 0>;
// A SID from AllocateAndInitializeSid.
using unique_sid     = unique_any<PSID, handle_detail::FreeSidHandle, 0>;

// A string from SysAllocString or a COM method's out-parameter.
using unique_bstr    = unique_any<BSTR, handle_detail::FreeBstr, 0>;

// Memory from the COM task allocator (item lists of the shell, strings).
template <typename T>
using unique_cotaskmem = unique_any<T, handle_detail::FreeTaskMemory, 0>;

// A COM interface pointer that is released when the owner goes.
template <typename T>
class unique_com {
public:
    unique_com() noexcept = default;
    explicit unique_com(T* value) noexcept : m_value(value) {}
    unique_com(const unique_com&) = delete;
    unique_com& operator=(const unique_com&) = delete;
    unique_com(unique_com&& other) noexcept : m_value(other.release()) {}
    unique_com& operator=(unique_com&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~unique_com() { reset(); }

    T* get() const noexcept { return m_value; }
    T* operator->() const noexcept { return m_value; }
    explicit operator bool() const noexcept { return m_value != nullptr; }
    T* release() noexcept { return std::exchange(m_value, nullptr); }
    void reset(T* value = nullptr) noexcept {
        T* old = std::exchange(m_value, value);
        if (old) old->Release();
    }
    // For APIs that return the pointer through an out-parameter.
    T** put() noexcept { reset(); return &m_value; }
    // For QueryInterface-style out-parameters typed void**.
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

private:
    T* m_value = nullptr;
};
