// Large blocks on Windows come straight from VirtualAlloc. Large pages save the address
// translation work that streaming through 100 MB costs, but Windows gives them only to a process
// whose user holds the "Lock pages in memory" right, and only once it is switched on; without it
// (the usual case) the block takes plain pages.

#include <windows.h>

#include <mutex>

#include "LargeMemory.h"

namespace vyx {
namespace {

// The large-page size when this process may use large pages, else 0.
SIZE_T UsableLargePageSize() {
  static SIZE_T size = 0;
  static std::once_flag checked;
  std::call_once(checked, [] {
    const SIZE_T minimum = ::GetLargePageMinimum();
    if (minimum == 0) {
      return;
    }
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
      return;
    }
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges succeeds also when the right is not held; only the last error tells.
    if (::LookupPrivilegeValueW(nullptr, SE_LOCK_MEMORY_NAME, &privileges.Privileges[0].Luid) &&
        ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
        ::GetLastError() == ERROR_SUCCESS) {
      size = minimum;
    }
    ::CloseHandle(token);
  });
  return size;
}

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (const SIZE_T page = UsableLargePageSize(); page != 0 && bytes >= page) {
    const SIZE_T size = (bytes + page - 1) / page * page;
    // Fails when the physical memory is too fragmented for large pages: plain pages then.
    if (void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES,
                                     PAGE_READWRITE)) {
      return block;
    }
  }
  void* block = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return block;
}

void FreeLarge(void* memory, std::size_t) noexcept {
  ::VirtualFree(memory, 0, MEM_RELEASE);
}

// Windows has no call that supplies fresh private pages ahead of their first write.
void PrepareForWriting(void*, std::size_t) noexcept {}

bool PreparesForWriting() noexcept {
  return false;
}

}  // namespace vyx
