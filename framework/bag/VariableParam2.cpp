#include "framework/bag/VariableParam2.h"

#include "framework/component/Reports.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace Kavio {

namespace {

// Hosts call the setters through the table: an allocation failure ends as 0, with
// the bag as it was, instead of an exception the host cannot catch.
template <class Map, class V> int Store(std::unique_ptr<Map>& map, unsigned id, V&& value) noexcept
{
    try {
        if (!map)
            map = std::make_unique<Map>();
        map->insert_or_assign(id, std::forward<V>(value));
        return 1;
    } catch (...) {
        return 0;
    }
}

// The stored value, or the zero of the type; erased after reading when remove is set.
template <class Map> typename Map::mapped_type Take(Map* map, unsigned id, int remove)
{
    if (!map)
        return {};
    auto it = map->find(id);
    if (it == map->end())
        return {};
    auto value = it->second;
    if (remove)
        map->erase(it);
    return value;
}

template <class Map> int Contains(const Map* map, unsigned id)
{
    return map && map->count(id) ? 1 : 0;
}

template <class Map> void Erase(Map* map, unsigned id)
{
    if (map)
        map->erase(id);
}

} // namespace

int CVariableParam2::GetComponentID() { return VariableParamComponentId; }
int CVariableParam2::GetVersion() { return 1; }
void CVariableParam2::Release(int) { delete this; }
int CVariableParam2::GetHostFlag() { return 0; }
void CVariableParam2::SetHostFlag(int) {}
void CVariableParam2::Reserved5() { ReportUnimplementedComponent(VariableParamComponentId, L"Reserved5"); }
void CVariableParam2::Reserved6() { ReportUnimplementedComponent(VariableParamComponentId, L"Reserved6"); }
void CVariableParam2::Reserved7() { ReportUnimplementedComponent(VariableParamComponentId, L"Reserved7"); }

int CVariableParam2::SetFloat(unsigned id, float value) { return Store(m_floats, id, value); }
int CVariableParam2::SetBool(unsigned id, BagBool value) { return Store(m_bools, id, value); }
int CVariableParam2::SetDword(unsigned id, unsigned value) { return Store(m_dwords, id, value); }

int CVariableParam2::SetString(unsigned id, const wchar_t* text)
{
    if (!text)
        return 0;
    return Store(m_strings, id, text);
}

int CVariableParam2::SetInt(unsigned id, int value) { return Store(m_ints, id, value); }

int CVariableParam2::GetInt(unsigned id, int remove) { return Take(m_ints.get(), id, remove); }
BagBool CVariableParam2::GetBool(unsigned id, int remove) { return Take(m_bools.get(), id, remove); }
unsigned CVariableParam2::GetDword(unsigned id, int remove) { return Take(m_dwords.get(), id, remove); }
float CVariableParam2::GetFloat(unsigned id, int remove) { return Take(m_floats.get(), id, remove); }

void CVariableParam2::GetString(unsigned id, wchar_t* buffer, unsigned capacity, int remove)
{
    if (!buffer || !m_strings)
        return;
    auto it = m_strings->find(id);
    if (it == m_strings->end() || it->second.size() >= capacity)
        return;
    std::memcpy(buffer, it->second.c_str(), (it->second.size() + 1) * sizeof(wchar_t));
    if (remove)
        m_strings->erase(it);
}

int CVariableParam2::GetStringLength(unsigned id)
{
    if (!m_strings)
        return 0;
    auto it = m_strings->find(id);
    return it == m_strings->end() ? 0 : static_cast<int>(it->second.size());
}

int CVariableParam2::HasInt(unsigned id) { return Contains(m_ints.get(), id); }
int CVariableParam2::HasString(unsigned id) { return Contains(m_strings.get(), id); }
int CVariableParam2::HasDword(unsigned id) { return Contains(m_dwords.get(), id); }
int CVariableParam2::HasBool(unsigned id) { return Contains(m_bools.get(), id); }
int CVariableParam2::HasFloat(unsigned id) { return Contains(m_floats.get(), id); }

void CVariableParam2::ClearAll()
{
    m_ints.reset();
    m_floats.reset();
    m_bools.reset();
    m_dwords.reset();
    m_strings.reset();
    ClearAllFlags();
}

void CVariableParam2::RemoveInt(unsigned id) { Erase(m_ints.get(), id); }
void CVariableParam2::RemoveBool(unsigned id) { Erase(m_bools.get(), id); }
void CVariableParam2::RemoveDword(unsigned id) { Erase(m_dwords.get(), id); }
void CVariableParam2::RemoveFloat(unsigned id) { Erase(m_floats.get(), id); }
void CVariableParam2::RemoveString(unsigned id) { Erase(m_strings.get(), id); }

void CVariableParam2::CopyAllTo(IVariableParam* destination, int clearFirst)
{
    if (!destination)
        return;
    if (clearFirst)
        destination->ClearAll();
    // The maps are looked at only after the clear: when the destination is this bag the
    // clear has just freed them, and copying a bag onto itself with clear first empties it.
    if (m_ints)
        for (const auto& entry : *m_ints)
            destination->SetInt(entry.first, entry.second);
    if (m_bools)
        for (const auto& entry : *m_bools)
            destination->SetBool(entry.first, entry.second);
    if (m_floats)
        for (const auto& entry : *m_floats)
            destination->SetFloat(entry.first, entry.second);
    if (m_dwords)
        for (const auto& entry : *m_dwords)
            destination->SetDword(entry.first, entry.second);
    if (m_strings)
        for (const auto& entry : *m_strings)
            destination->SetString(entry.first, entry.second.c_str());
    for (const auto& entry : m_flags)
        destination->SetFlags(entry.first, entry.second, 1);
}

int CVariableParam2::CopyInt(IVariableParam* destination, unsigned id)
{
    if (!destination || !HasInt(id))
        return 0;
    destination->SetInt(id, GetInt(id, 0));
    return 1;
}

int CVariableParam2::CopyBool(IVariableParam* destination, unsigned id)
{
    if (!destination || !HasBool(id))
        return 0;
    destination->SetBool(id, GetBool(id, 0));
    return 1;
}

int CVariableParam2::CopyDword(IVariableParam* destination, unsigned id)
{
    if (!destination || !HasDword(id))
        return 0;
    destination->SetDword(id, GetDword(id, 0));
    return 1;
}

int CVariableParam2::CopyFloat(IVariableParam* destination, unsigned id)
{
    if (!destination || !HasFloat(id))
        return 0;
    destination->SetFloat(id, GetFloat(id, 0));
    return 1;
}

int CVariableParam2::CopyString(IVariableParam* destination, unsigned id)
{
    const wchar_t* text = GetStringPtr(id);
    if (!destination || !text)
        return 0;
    destination->SetString(id, text);
    return 1;
}

int CVariableParam2::SetValue(unsigned id, int value) { return SetInt(id, value); }
int CVariableParam2::SetValue(unsigned id, const wchar_t* text) { return SetString(id, text); }
int CVariableParam2::SetValue(unsigned id, unsigned value) { return SetDword(id, value); }
int CVariableParam2::SetValue(unsigned id, BagBool value) { return SetBool(id, value); }
int CVariableParam2::SetValue(unsigned id, float value) { return SetFloat(id, value); }

void CVariableParam2::SetFlags(unsigned id, unsigned bits, int set)
{
    if (!HasFlags(id)) {
        try {
            m_flags.emplace(id, bits);
        } catch (...) {
            // Out of memory: the id stays without flags.
        }
    } else if (set) {
        m_flags[id] |= bits;
    } else {
        m_flags[id] &= bits; // AND, not AND NOT: only given bits already on survive
    }
}

unsigned CVariableParam2::GetFlags(unsigned id, int remove) { return Take(&m_flags, id, remove); }
void CVariableParam2::ClearAllFlags() { m_flags.clear(); }
void CVariableParam2::RemoveFlags(unsigned id) { m_flags.erase(id); }
int CVariableParam2::HasFlags(unsigned id) { return Contains(&m_flags, id); }

int CVariableParam2::CopyFlags(IVariableParam* destination, unsigned id)
{
    if (!destination || !HasFlags(id))
        return 0;
    destination->SetFlags(id, GetFlags(id, 0), 1);
    return 1;
}

// Enumeration: First resets the shared position, then yields the smallest id; Next
// yields the entry `position` steps from the smallest id. A missing or empty map fails;
// only First moves the position in that case. Null out pointers are skipped.
template <class T>
int CVariableParam2::Enumerate(const std::unique_ptr<Map<T>>& map, bool first, unsigned* id, T* value)
{
    if (first)
        m_position = 0;
    if (!map || map->empty() || m_position >= map->size())
        return 0;
    auto it = std::next(map->begin(), m_position);
    if (id)
        *id = it->first;
    if (value)
        *value = it->second;
    ++m_position;
    return 1;
}

int CVariableParam2::FirstInt(unsigned* id, int* value) { return Enumerate(m_ints, true, id, value); }
int CVariableParam2::NextInt(unsigned* id, int* value) { return Enumerate(m_ints, false, id, value); }
int CVariableParam2::FirstDword(unsigned* id, unsigned* value) { return Enumerate(m_dwords, true, id, value); }
int CVariableParam2::NextDword(unsigned* id, unsigned* value) { return Enumerate(m_dwords, false, id, value); }
int CVariableParam2::FirstFloat(unsigned* id, float* value) { return Enumerate(m_floats, true, id, value); }
int CVariableParam2::NextFloat(unsigned* id, float* value) { return Enumerate(m_floats, false, id, value); }

int CVariableParam2::FirstBool(unsigned* id, BagBool* value) { return Enumerate(m_bools, true, id, value); }
int CVariableParam2::NextBool(unsigned* id, BagBool* value) { return Enumerate(m_bools, false, id, value); }

// The id is written before the fit test: a text that does not fit gives 0 with the id
// written, the buffer untouched and the position kept, so the next call retries it.
int CVariableParam2::EnumerateString(bool first, unsigned* id, wchar_t* buffer, unsigned capacity)
{
    if (first)
        m_position = 0;
    if (!m_strings || m_strings->empty() || !buffer || m_position >= m_strings->size())
        return 0;
    auto it = std::next(m_strings->begin(), m_position);
    if (id)
        *id = it->first;
    if (it->second.size() >= capacity)
        return 0;
    std::memcpy(buffer, it->second.c_str(), (it->second.size() + 1) * sizeof(wchar_t));
    ++m_position;
    return 1;
}

int CVariableParam2::FirstString(unsigned* id, wchar_t* buffer, unsigned capacity)
{
    return EnumerateString(true, id, buffer, capacity);
}

int CVariableParam2::NextString(unsigned* id, wchar_t* buffer, unsigned capacity)
{
    return EnumerateString(false, id, buffer, capacity);
}

const wchar_t* CVariableParam2::GetStringPtr(unsigned id)
{
    if (!m_strings)
        return nullptr;
    auto it = m_strings->find(id);
    return it == m_strings->end() ? nullptr : it->second.c_str();
}

} // namespace Kavio
