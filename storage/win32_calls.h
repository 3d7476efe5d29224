#pragma once

#include <windows.h>

#include "storage/call_table.h"

// The system calls a save makes on Windows, behind one table so that a test can stand in for
// the system: see the order of the calls, fail one, or stop the save between two of them.
namespace zumetra::storage::win32 {

// Each call is the system's own unless a table derived from this one overrides it.
class Calls {
  public:
    virtual ~Calls() = default;
    virtual HANDLE Create(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                          DWORD flags);
    virtual BOOL Close(HANDLE file);
    virtual DWORD Attributes(const wchar_t* path);
    virtual BOOL AttributesAndTimes(const wchar_t* path, WIN32_FILE_ATTRIBUTE_DATA* data);
    virtual BOOL SetAttributesAndTimes(HANDLE file, FILE_BASIC_INFO* basic);
    virtual BOOL Size(HANDLE file, LARGE_INTEGER* size);
    virtual BOOL Seek(HANDLE file, LARGE_INTEGER offset);
    virtual BOOL Read(HANDLE file, void* bytes, DWORD count, DWORD* got);
    virtual BOOL Write(HANDLE file, const void* bytes, DWORD count, DWORD* wrote);
    virtual BOOL Flush(HANDLE file);
    virtual BOOL SetEnd(HANDLE file);
    // Locks a byte far past any end a file has, which no reader reads: a lock among our own
    // saves that keeps nobody from reading.
    virtual BOOL LockFarByte(HANDLE file);
    virtual BOOL AttributeTag(HANDLE file, FILE_ATTRIBUTE_TAG_INFO* tag);
    // The path the handle leads to, as GetFinalPathNameByHandleW gives it; 0 on failure.
    virtual DWORD FinalPath(HANDLE file, wchar_t* path, DWORD size);
    // The file goes when the handle is closed.
    virtual BOOL MarkForDeletion(HANDLE file);
    virtual BOOL Replace(const wchar_t* replaced, const wchar_t* replacement,
                         const wchar_t* backup);
    virtual BOOL Move(const wchar_t* from, const wchar_t* to, DWORD flags);
    virtual BOOL Delete(const wchar_t* path);
    // Whether the process of that id is running.
    virtual bool ProcessRuns(DWORD id);
    virtual void Pause(DWORD milliseconds);
};

// The table in use.
inline Calls& Current() {
    return *TableInUse<Calls>();
}

using UsingCalls = UsingTable<Calls>;

}  // namespace zumetra::storage::win32
