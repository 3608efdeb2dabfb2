#include "host/ui/HostBag.h"

#include "host/log/CallLog.h"

#include <cwchar>
#include <map>
#include <string>

namespace KavioHost {

namespace {

using Kavio::IVariableParam;

// Typed maps keyed by id; each enumeration keeps its own position.
class HostBag final : public IVariableParam {
public:
    int GetComponentID() override { return 282; }
    int GetVersion() override { return 1; }
    void Release(int) override { delete this; }
    int GetHostFlag() override { return m_hostFlag; }
    void SetHostFlag(int value) override { m_hostFlag = value; }
    void Reserved5() override { LogUnexpected(L"IComponent", 5); }
    void Reserved6() override { LogUnexpected(L"IComponent", 6); }
    void Reserved7() override { LogUnexpected(L"IComponent", 7); }

    int SetFloat(unsigned id, float value) override { m_floats[id] = value; return 1; }
    int SetBool(unsigned id, Kavio::BagBool value) override { m_bools[id] = value; return 1; }
    int SetDword(unsigned id, unsigned value) override { m_dwords[id] = value; return 1; }
    int SetString(unsigned id, const wchar_t* text) override
    {
        if (!text)
            return 0;
        m_strings[id] = text;
        return 1;
    }
    int SetInt(unsigned id, int value) override { m_ints[id] = value; return 1; }
    int GetInt(unsigned id, int remove) override { return Take(m_ints, id, remove); }
    Kavio::BagBool GetBool(unsigned id, int remove) override { return Take(m_bools, id, remove); }
    unsigned GetDword(unsigned id, int remove) override { return Take(m_dwords, id, remove); }
    float GetFloat(unsigned id, int remove) override { return Take(m_floats, id, remove); }
    // Copies only when the text fits with its terminator; removes only what it copied.
    void GetString(unsigned id, wchar_t* buffer, unsigned capacity, int remove) override
    {
        auto it = m_strings.find(id);
        if (it == m_strings.end() || !buffer || it->second.size() >= capacity)
            return;
        wmemcpy(buffer, it->second.c_str(), it->second.size() + 1);
        if (remove)
            m_strings.erase(it);
    }
    int GetStringLength(unsigned id) override
    {
        auto it = m_strings.find(id);
        return it == m_strings.end() ? 0 : static_cast<int>(it->second.size());
    }
    int HasInt(unsigned id) override { return m_ints.count(id) ? 1 : 0; }
    int HasString(unsigned id) override { return m_strings.count(id) ? 1 : 0; }
    int HasDword(unsigned id) override { return m_dwords.count(id) ? 1 : 0; }
    int HasBool(unsigned id) override { return m_bools.count(id) ? 1 : 0; }
    int HasFloat(unsigned id) override { return m_floats.count(id) ? 1 : 0; }
    void ClearAll() override
    {
        m_ints.clear();
        m_strings.clear();
        m_dwords.clear();
        m_bools.clear();
        m_floats.clear();
    }
    void RemoveInt(unsigned id) override { m_ints.erase(id); }
    void RemoveBool(unsigned id) override { m_bools.erase(id); }
    void RemoveDword(unsigned id) override { m_dwords.erase(id); }
    void RemoveFloat(unsigned id) override { m_floats.erase(id); }
    void RemoveString(unsigned id) override { m_strings.erase(id); }
    void CopyAllTo(IVariableParam* destination, int clearFirst) override
    {
        if (!destination || destination == this)
            return;
        if (clearFirst)
            destination->ClearAll();
        for (auto& [id, v] : m_ints) destination->SetInt(id, v);
        for (auto& [id, v] : m_strings) destination->SetString(id, v.c_str());
        for (auto& [id, v] : m_dwords) destination->SetDword(id, v);
        for (auto& [id, v] : m_bools) destination->SetBool(id, v);
        for (auto& [id, v] : m_floats) destination->SetFloat(id, v);
        for (auto& [id, v] : m_flags) destination->SetFlags(id, v, 1);
    }
    int CopyInt(IVariableParam* d, unsigned id) override
    {
        auto it = m_ints.find(id);
        return d && it != m_ints.end() ? d->SetInt(id, it->second) : 0;
    }
    int CopyBool(IVariableParam* d, unsigned id) override
    {
        auto it = m_bools.find(id);
        return d && it != m_bools.end() ? d->SetBool(id, it->second) : 0;
    }
    int CopyDword(IVariableParam* d, unsigned id) override
    {
        auto it = m_dwords.find(id);
        return d && it != m_dwords.end() ? d->SetDword(id, it->second) : 0;
    }
    int CopyFloat(IVariableParam* d, unsigned id) override
    {
        auto it = m_floats.find(id);
        return d && it != m_floats.end() ? d->SetFloat(id, it->second) : 0;
    }
    int CopyString(IVariableParam* d, unsigned id) override
    {
        auto it = m_strings.find(id);
        return d && it != m_strings.end() ? d->SetString(id, it->second.c_str()) : 0;
    }
    int SetValue(unsigned id, int value) override { return SetInt(id, value); }
    int SetValue(unsigned id, const wchar_t* text) override { return SetString(id, text); }
    int SetValue(unsigned id, unsigned value) override { return SetDword(id, value); }
    int SetValue(unsigned id, Kavio::BagBool value) override { return SetBool(id, value); }
    int SetValue(unsigned id, float value) override { return SetFloat(id, value); }
    void SetFlags(unsigned id, unsigned bits, int set) override
    {
        unsigned& flags = m_flags[id];
        flags = set ? (flags | bits) : (flags & ~bits);
    }
    unsigned GetFlags(unsigned id, int remove) override { return Take(m_flags, id, remove); }
    void ClearAllFlags() override { m_flags.clear(); }
    void RemoveFlags(unsigned id) override { m_flags.erase(id); }
    int HasFlags(unsigned id) override { return m_flags.count(id) ? 1 : 0; }
    int CopyFlags(IVariableParam* d, unsigned id) override
    {
        auto it = m_flags.find(id);
        if (!d || it == m_flags.end())
            return 0;
        d->SetFlags(id, it->second, 1);
        return 1;
    }
    int FirstInt(unsigned* id, int* value) override { return First(m_ints, m_intPos, id, value); }
    int NextInt(unsigned* id, int* value) override { return Next(m_ints, m_intPos, id, value); }
    int FirstString(unsigned* id, wchar_t* buffer, unsigned capacity) override
    {
        m_stringPos = m_strings.begin();
        return StringAt(id, buffer, capacity);
    }
    int NextString(unsigned* id, wchar_t* buffer, unsigned capacity) override
    {
        if (m_stringPos != m_strings.end())
            ++m_stringPos;
        return StringAt(id, buffer, capacity);
    }
    int FirstDword(unsigned* id, unsigned* value) override { return First(m_dwords, m_dwordPos, id, value); }
    int NextDword(unsigned* id, unsigned* value) override { return Next(m_dwords, m_dwordPos, id, value); }
    int FirstBool(unsigned* id, Kavio::BagBool* value) override { return First(m_bools, m_boolPos, id, value); }
    int NextBool(unsigned* id, Kavio::BagBool* value) override { return Next(m_bools, m_boolPos, id, value); }
    int FirstFloat(unsigned* id, float* value) override { return First(m_floats, m_floatPos, id, value); }
    int NextFloat(unsigned* id, float* value) override { return Next(m_floats, m_floatPos, id, value); }
    const wchar_t* GetStringPtr(unsigned id) override
    {
        auto it = m_strings.find(id);
        return it == m_strings.end() ? nullptr : it->second.c_str();
    }

private:
    template <class T>
    static T Take(std::map<unsigned, T>& map, unsigned id, int remove)
    {
        auto it = map.find(id);
        if (it == map.end())
            return T{};
        T value = it->second;
        if (remove)
            map.erase(it);
        return value;
    }

    // Enumeration positions are invalidated by a change of the map, as with
    // any bag; a caller does not modify a map while enumerating it.
    template <class T>
    static int First(std::map<unsigned, T>& map, typename std::map<unsigned, T>::iterator& pos, unsigned* id, T* value)
    {
        pos = map.begin();
        return At(map, pos, id, value);
    }
    template <class T>
    static int Next(std::map<unsigned, T>& map, typename std::map<unsigned, T>::iterator& pos, unsigned* id, T* value)
    {
        if (pos != map.end())
            ++pos;
        return At(map, pos, id, value);
    }
    template <class T>
    static int At(std::map<unsigned, T>& map, typename std::map<unsigned, T>::iterator pos, unsigned* id, T* value)
    {
        if (pos == map.end())
            return 0;
        if (id)
            *id = pos->first;
        if (value)
            *value = pos->second;
        return 1;
    }
    int StringAt(unsigned* id, wchar_t* buffer, unsigned capacity)
    {
        if (m_stringPos == m_strings.end())
            return 0;
        if (id)
            *id = m_stringPos->first;
        if (buffer && capacity) {
            size_t n = m_stringPos->second.size() < capacity ? m_stringPos->second.size() : capacity - 1;
            wmemcpy(buffer, m_stringPos->second.c_str(), n);
            buffer[n] = L'\0';
        }
        return 1;
    }

    int m_hostFlag = 0;
    std::map<unsigned, int> m_ints;
    std::map<unsigned, std::wstring> m_strings;
    std::map<unsigned, unsigned> m_dwords;
    std::map<unsigned, Kavio::BagBool> m_bools;
    std::map<unsigned, float> m_floats;
    std::map<unsigned, unsigned> m_flags;
    std::map<unsigned, int>::iterator m_intPos = m_ints.end();
    std::map<unsigned, std::wstring>::iterator m_stringPos = m_strings.end();
    std::map<unsigned, unsigned>::iterator m_dwordPos = m_dwords.end();
    std::map<unsigned, Kavio::BagBool>::iterator m_boolPos = m_bools.end();
    std::map<unsigned, float>::iterator m_floatPos = m_floats.end();
};

} // namespace

Kavio::IVariableParam* NewBag()
{
    return new HostBag();
}

} // namespace KavioHost
