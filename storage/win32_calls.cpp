#include "storage/win32_calls.h"

namespace zumetra::storage::win32 {
HANDLE Calls::Create(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                     DWORD flags) {
    return ::CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
}
BOOL Calls::Close(HANDLE file) {
    return ::CloseHandle(file);
}
DWORD Calls::Attributes(const wchar_t* path) {
    return ::GetFileAttributesW(path);
}
BOOL Calls::AttributesAndTimes(const wchar_t* path, WIN32_FILE_ATTRIBUTE_DATA* data) {
    return ::GetFileAttributesExW(path, GetFileExInfoStandard, data);
}
BOOL Calls::SetAttributesAndTimes(HANDLE file, FILE_BASIC_INFO* basic) {
    return ::SetFileInformationByHandle(file, FileBasicInfo, basic, sizeof *basic);
}
BOOL Calls::Size(HANDLE file, LARGE_INTEGER* size) {
    return ::GetFileSizeEx(file, size);
}
BOOL Calls::Seek(HANDLE file, LARGE_INTEGER offset) {
    return ::SetFilePointerEx(file, offset, nullptr, FILE_BEGIN);
}
BOOL Calls::Read(HANDLE file, void* bytes, DWORD count, DWORD* got) {
    return ::ReadFile(file, bytes, count, got, nullptr);
}
BOOL Calls::Write(HANDLE file, const void* bytes, DWORD count, DWORD* wrote) {
    return ::WriteFile(file, bytes, count, wrote, nullptr);
}
BOOL Calls::Flush(HANDLE file) {
    return ::FlushFileBuffers(file);
}
BOOL Calls::SetEnd(HANDLE file) {
    return ::SetEndOfFile(file);
}
BOOL Calls::LockFarByte(HANDLE file) {
    OVERLAPPED beyond{};
    beyond.Offset = 0xFFFFFFFE;
    beyond.OffsetHigh = 0x7FFFFFFF;
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &beyond);
}
BOOL Calls::AttributeTag(HANDLE file, FILE_ATTRIBUTE_TAG_INFO* tag) {
    return ::GetFileInformationByHandleEx(file, FileAttributeTagInfo, tag, sizeof *tag);
}
DWORD Calls::FinalPath(HANDLE file, wchar_t* path, DWORD size) {
    return ::GetFinalPathNameByHandleW(file, path, size, FILE_NAME_NORMALIZED);
}
BOOL Calls::MarkForDeletion(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition);
}
// The replaced file keeps its access list, attributes and creation time (the last two Wine
// does not keep). Named, the backup is where the replaced file goes on its way out: else Wine
// makes a file of its own beside it for that, and leaves it there when the call fails.
BOOL Calls::Replace(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
    return ::ReplaceFileW(replaced, replacement, backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr);
}
BOOL Calls::Move(const wchar_t* from, const wchar_t* to, DWORD flags) {
    return ::MoveFileExW(from, to, flags);
}
BOOL Calls::Delete(const wchar_t* path) {
    return ::DeleteFileW(path);
}
bool Calls::ProcessRuns(DWORD id) {
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) {
        // A process of another user may be hidden from this one: only a process that is gone
        // is taken for gone.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return runs;
}
void Calls::Pause(DWORD milliseconds) {
    ::Sleep(milliseconds);
}

}  // namespace zumetra::storage::win32
