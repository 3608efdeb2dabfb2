// Checks of a module's self-description against a component's table, record
// by record: through the description interface, or as a host built by another
// compiler reads it (the registry's slots by number, the records by their
// byte offsets and sizes).
#pragma once

#include <windows.h>

#include <vector>

namespace kvltest {

// One record of a self-description as a component's table gives it.
struct DescribedRow {
    unsigned id;
    unsigned valueType;
    const wchar_t* name;
    unsigned kind; // 0 property, 1 event
    const wchar_t* typeName;
    const wchar_t* defaultText;
};

// The twelve window properties that some controls describe first.
extern const std::vector<DescribedRow> kWindowPropertyRows;

// Checks the library's description of `componentId` record by record.
void ExpectDescription(HMODULE library, unsigned componentId, const wchar_t* name, const wchar_t* category,
                       const std::vector<DescribedRow>& rows);

// The same through the raw slots of the description the library's
// GetSelfDescription answers: a component record of 264 bytes (id at 4, name
// at 8, category at 136), items of 1184 bytes (id at 4, value type at 8, name
// at 12, kind at 140, type name at 144, default at 664).
void ExpectRawDescription(HMODULE library, unsigned componentId, const wchar_t* name, const wchar_t* category,
                          const std::vector<DescribedRow>& rows);

} // namespace kvltest
