// IVariableParam: the property bag, typed values keyed by unsigned 32-bit ids.
// Binary contract: declaration order is slot order (slots 0-7 are IComponent's).
// The five SetValue overloads are declared adjacent and in slot order, which is
// the layout this toolchain produces for them.
#pragma once

#include <kavio/Component.h>

namespace Kavio {

// The bag's boolean: one byte, stored and handed back exactly as the caller passed
// it (a host may pass any non-zero byte for true, an alpha value rides in it). It is
// a byte and not a bool, so that no such value ever sits in a bool object.
using BagBool = unsigned char;

struct IVariableParam : IComponent {
    virtual int SetFloat(unsigned id, float value) = 0;                          // 8
    virtual int SetBool(unsigned id, BagBool value) = 0;                         // 9
    virtual int SetDword(unsigned id, unsigned value) = 0;                       // 10
    virtual int SetString(unsigned id, const wchar_t* text) = 0;                 // 11
    virtual int SetInt(unsigned id, int value) = 0;                              // 12
    virtual int GetInt(unsigned id, int remove) = 0;                             // 13
    virtual BagBool GetBool(unsigned id, int remove) = 0;                        // 14
    virtual unsigned GetDword(unsigned id, int remove) = 0;                      // 15
    virtual float GetFloat(unsigned id, int remove) = 0;                         // 16
    virtual void GetString(unsigned id, wchar_t* buffer, unsigned capacity, int remove) = 0; // 17
    virtual int GetStringLength(unsigned id) = 0;                                // 18
    virtual int HasInt(unsigned id) = 0;                                         // 19
    virtual int HasString(unsigned id) = 0;                                      // 20
    virtual int HasDword(unsigned id) = 0;                                       // 21
    virtual int HasBool(unsigned id) = 0;                                        // 22
    virtual int HasFloat(unsigned id) = 0;                                       // 23
    virtual void ClearAll() = 0;                                                 // 24
    virtual void RemoveInt(unsigned id) = 0;                                     // 25
    virtual void RemoveBool(unsigned id) = 0;                                    // 26
    virtual void RemoveDword(unsigned id) = 0;                                   // 27
    virtual void RemoveFloat(unsigned id) = 0;                                   // 28
    virtual void RemoveString(unsigned id) = 0;                                  // 29
    virtual void CopyAllTo(IVariableParam* destination, int clearFirst) = 0;     // 30
    virtual int CopyInt(IVariableParam* destination, unsigned id) = 0;           // 31
    virtual int CopyBool(IVariableParam* destination, unsigned id) = 0;          // 32
    virtual int CopyDword(IVariableParam* destination, unsigned id) = 0;         // 33
    virtual int CopyFloat(IVariableParam* destination, unsigned id) = 0;         // 34
    virtual int CopyString(IVariableParam* destination, unsigned id) = 0;        // 35
    virtual int SetValue(unsigned id, int value) = 0;                            // 36
    virtual int SetValue(unsigned id, const wchar_t* text) = 0;                  // 37
    virtual int SetValue(unsigned id, unsigned value) = 0;                       // 38
    virtual int SetValue(unsigned id, BagBool value) = 0;                        // 39
    virtual int SetValue(unsigned id, float value) = 0;                          // 40
    virtual void SetFlags(unsigned id, unsigned bits, int set) = 0;              // 41
    virtual unsigned GetFlags(unsigned id, int remove) = 0;                      // 42
    virtual void ClearAllFlags() = 0;                                            // 43
    virtual void RemoveFlags(unsigned id) = 0;                                   // 44
    virtual int HasFlags(unsigned id) = 0;                                       // 45
    virtual int CopyFlags(IVariableParam* destination, unsigned id) = 0;         // 46
    virtual int FirstInt(unsigned* id, int* value) = 0;                          // 47
    virtual int NextInt(unsigned* id, int* value) = 0;                           // 48
    virtual int FirstString(unsigned* id, wchar_t* buffer, unsigned capacity) = 0; // 49
    virtual int NextString(unsigned* id, wchar_t* buffer, unsigned capacity) = 0;  // 50
    virtual int FirstDword(unsigned* id, unsigned* value) = 0;                   // 51
    virtual int NextDword(unsigned* id, unsigned* value) = 0;                    // 52
    virtual int FirstBool(unsigned* id, BagBool* value) = 0;                     // 53
    virtual int NextBool(unsigned* id, BagBool* value) = 0;                      // 54
    virtual int FirstFloat(unsigned* id, float* value) = 0;                      // 55
    virtual int NextFloat(unsigned* id, float* value) = 0;                       // 56
    virtual const wchar_t* GetStringPtr(unsigned id) = 0;                        // 57

protected:
    ~IVariableParam() = default;
};


} // namespace Kavio
