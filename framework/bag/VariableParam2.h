// The library's property bag: typed values keyed by unsigned 32-bit ids in five typed
// maps plus a flag map. Hosts call it only by slot position, so every operation keeps
// the exact results of the interface contract, including its quirks (one enumeration
// position shared by all types, SetFlags with a zero switch ANDing).
#pragma once

#include <kavio/VariableParam.h>

#include <map>
#include <memory>
#include <string>

namespace Kavio {

enum : int { VariableParamComponentId = 282 };

class CVariableParam2 : public IVariableParam {
public:
    CVariableParam2() = default;
    // Virtual for classes built on the bag; its entries follow slot 57, so the
    // interface's slots are unchanged.
    virtual ~CVariableParam2() = default;
    CVariableParam2(const CVariableParam2&) = delete;
    CVariableParam2& operator=(const CVariableParam2&) = delete;

    // IComponent
    int GetComponentID() override;
    int GetVersion() override;
    void Release(int force) override; // deletes the bag at once, whatever the module's flags
    int GetHostFlag() override;
    void SetHostFlag(int value) override;
    void Reserved5() override; // the reserved slots report their own name
    void Reserved6() override;
    void Reserved7() override;

    // IVariableParam
    int SetFloat(unsigned id, float value) override;
    int SetBool(unsigned id, BagBool value) override;
    int SetDword(unsigned id, unsigned value) override;
    int SetString(unsigned id, const wchar_t* text) override;
    int SetInt(unsigned id, int value) override;
    int GetInt(unsigned id, int remove) override;
    BagBool GetBool(unsigned id, int remove) override;
    unsigned GetDword(unsigned id, int remove) override;
    float GetFloat(unsigned id, int remove) override;
    void GetString(unsigned id, wchar_t* buffer, unsigned capacity, int remove) override;
    int GetStringLength(unsigned id) override;
    int HasInt(unsigned id) override;
    int HasString(unsigned id) override;
    int HasDword(unsigned id) override;
    int HasBool(unsigned id) override;
    int HasFloat(unsigned id) override;
    void ClearAll() override;
    void RemoveInt(unsigned id) override;
    void RemoveBool(unsigned id) override;
    void RemoveDword(unsigned id) override;
    void RemoveFloat(unsigned id) override;
    void RemoveString(unsigned id) override;
    void CopyAllTo(IVariableParam* destination, int clearFirst) override;
    int CopyInt(IVariableParam* destination, unsigned id) override;
    int CopyBool(IVariableParam* destination, unsigned id) override;
    int CopyDword(IVariableParam* destination, unsigned id) override;
    int CopyFloat(IVariableParam* destination, unsigned id) override;
    int CopyString(IVariableParam* destination, unsigned id) override;
    int SetValue(unsigned id, int value) override;
    int SetValue(unsigned id, const wchar_t* text) override;
    int SetValue(unsigned id, unsigned value) override;
    int SetValue(unsigned id, BagBool value) override;
    int SetValue(unsigned id, float value) override;
    void SetFlags(unsigned id, unsigned bits, int set) override;
    unsigned GetFlags(unsigned id, int remove) override;
    void ClearAllFlags() override;
    void RemoveFlags(unsigned id) override;
    int HasFlags(unsigned id) override;
    int CopyFlags(IVariableParam* destination, unsigned id) override;
    int FirstInt(unsigned* id, int* value) override;
    int NextInt(unsigned* id, int* value) override;
    int FirstString(unsigned* id, wchar_t* buffer, unsigned capacity) override;
    int NextString(unsigned* id, wchar_t* buffer, unsigned capacity) override;
    int FirstDword(unsigned* id, unsigned* value) override;
    int NextDword(unsigned* id, unsigned* value) override;
    int FirstBool(unsigned* id, BagBool* value) override;
    int NextBool(unsigned* id, BagBool* value) override;
    int FirstFloat(unsigned* id, float* value) override;
    int NextFloat(unsigned* id, float* value) override;
    const wchar_t* GetStringPtr(unsigned id) override;

private:
    template <class T> using Map = std::map<unsigned, T>;

    // Each typed map is absent until the first store of its type and stays, even
    // empty, until ClearAll. Booleans are kept as the raw byte the caller passed.
    std::unique_ptr<Map<int>> m_ints;
    std::unique_ptr<Map<std::wstring>> m_strings;
    std::unique_ptr<Map<unsigned>> m_dwords;
    std::unique_ptr<Map<BagBool>> m_bools;
    std::unique_ptr<Map<float>> m_floats;
    unsigned m_position = 0; // shared by the enumerations of all five types
    Map<unsigned> m_flags;

    template <class T> int Enumerate(const std::unique_ptr<Map<T>>& map, bool first,
                                     unsigned* id, T* value);
    int EnumerateString(bool first, unsigned* id, wchar_t* buffer, unsigned capacity);
};

} // namespace Kavio
