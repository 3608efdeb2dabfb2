// Calls an operation of a binary interface by its slot number, the way a host built
// with another compiler does: the object's first word points at its table of
// operations. The types are written here on purpose, independently of include/kavio/,
// so that a shifted slot in an interface header fails the test instead of moving with it.
//
// Every call is checked at the stack pointer: the arguments are pushed by a small
// assembly thunk that compares ESP before and after the call, and the test fails
// when the callee popped anything but its own arguments. A slot declared with the
// wrong argument count, or a shifted slot of another arity, is caught this way.
//
//   CallSlot        thiscall: object in ECX, callee pops its arguments
//   CallStdSlot     stdcall (COM): object as the first argument, callee pops it too
//   CallCdeclSlot   cdecl (variadic slots): object as the first argument, caller pops
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

extern "C" {
// Pushes words[count - 1] .. words[0], loads ECX, calls fn and stores in *popped the
// bytes by which the callee moved ESP up. Both names are the same code: the second
// only tells the compiler to read the result from the FPU stack.
std::uint64_t kvltest_call_checked(const void* fn, void* ecx, const std::uint32_t* words, int count, int* popped);
long double kvltest_call_checked_fp(const void* fn, void* ecx, const std::uint32_t* words, int count, int* popped);
}

namespace kvltest {

// The address in slot `slot` of the object's table.
inline void* SlotAddress(void* object, int slot)
{
    return (*static_cast<void* const* const*>(object))[slot];
}

namespace detail {

constexpr int kMaxWords = 32;

struct Words {
    std::uint32_t word[kMaxWords] = {};
    int count = 0;
};

template <class T>
void Push(Words& words, const T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "slot arguments are plain words");
    constexpr int n = static_cast<int>((sizeof(T) + 3) / 4);
    if (words.count + n > kMaxWords) {
        ADD_FAILURE() << "too many argument words for a slot call";
        return;
    }
    std::memcpy(&words.word[words.count], &value, sizeof(T));
    words.count += n;
}

template <class Result>
Result Invoke(const void* fn, void* ecx, const Words& words, int expectedPop, const char* kind, int slot)
{
    int popped = -1;
    std::uint64_t raw = 0;
    long double fp = 0;
    if constexpr (std::is_floating_point<Result>::value)
        fp = kvltest_call_checked_fp(fn, ecx, words.word, words.count, &popped);
    else
        raw = kvltest_call_checked(fn, ecx, words.word, words.count, &popped);
    EXPECT_EQ(expectedPop, popped) << kind << " slot " << slot << ": the callee popped " << popped
                                   << " bytes of arguments, its caller pushed " << words.count * 4;
    if constexpr (std::is_void<Result>::value) {
        (void)raw;
        (void)fp;
    } else if constexpr (std::is_floating_point<Result>::value) {
        return static_cast<Result>(fp);
    } else {
        static_assert(sizeof(Result) <= 8 && std::is_trivially_copyable<Result>::value,
                      "slot results come back in EAX or EDX:EAX");
        Result result;
        std::memcpy(&result, &raw, sizeof(Result));
        return result;
    }
}

template <class... Args>
Words Pack(Args... args)
{
    Words words;
    (Push(words, args), ...);
    return words;
}

} // namespace detail

template <class Result, class... Args>
Result CallSlot(void* object, int slot, Args... args)
{
    const detail::Words words = detail::Pack(args...);
    return detail::Invoke<Result>(SlotAddress(object, slot), object, words, words.count * 4, "thiscall", slot);
}

// The same through the table at byte offset `offset` of the object (a second base's table).
template <class Result, class... Args>
Result CallSlotAt(void* object, std::ptrdiff_t offset, int slot, Args... args)
{
    return CallSlot<Result, Args...>(static_cast<char*>(object) + offset, slot, args...);
}

template <class Result, class... Args>
Result CallStdSlot(void* object, int slot, Args... args)
{
    const detail::Words words = detail::Pack(object, args...);
    return detail::Invoke<Result>(SlotAddress(object, slot), nullptr, words, words.count * 4, "stdcall", slot);
}

template <class Result, class... Args>
Result CallCdeclSlot(void* object, int slot, Args... args)
{
    const detail::Words words = detail::Pack(object, args...);
    return detail::Invoke<Result>(SlotAddress(object, slot), nullptr, words, 0, "cdecl", slot);
}

} // namespace kvltest
