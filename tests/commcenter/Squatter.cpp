// Another program of the session that takes the comm center's name first:
//   commcenter_squatter <process id> <ready event> <quit event>
// publishes "comm_center<process id>" holding addresses outside any module (its
// own heap and private code pages, and addresses nothing maps), sets the ready
// event and keeps the block until the quit event (or 60 s).
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    const std::wstring name = L"comm_center" + std::wstring(argv[1]);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (!ready || !quit)
        return 3;

    void* heap = std::malloc(64);
    std::memset(heap, 0xC3, 64);
    void* code = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    std::memset(code, 0xC3, 4096);
    const void* const table[5] = {heap, code, static_cast<char*>(code) + 16, reinterpret_cast<void*>(0x00001000),
                                  reinterpret_cast<void*>(0x7FFF0000)};

    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 20, name.c_str());
    if (!mapping || GetLastError() == ERROR_ALREADY_EXISTS)
        return 4;
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (!view)
        return 5;
    std::memcpy(view, table, sizeof(table));
    SetEvent(ready);
    WaitForSingleObject(quit, 60000);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return 0;
}
