// The COM helpers of platform/com: the object base's QueryInterface table and
// reference count, and the owners of interface pointers, BSTRs and VARIANTs.
#include "platform/com/Bstr.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct ITestBase : IUnknown {
    virtual int STDMETHODCALLTYPE Base() = 0;
};
struct ITestDerived : ITestBase {
    virtual int STDMETHODCALLTYPE Derived() = 0;
};
struct ITestOther : IUnknown {
    virtual int STDMETHODCALLTYPE Other() = 0;
};

} // namespace

__CRT_UUID_DECL(ITestBase, 0x7d0c3a10, 0x1111, 0x4a4a, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01)
__CRT_UUID_DECL(ITestDerived, 0x7d0c3a10, 0x1111, 0x4a4a, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02)
__CRT_UUID_DECL(ITestOther, 0x7d0c3a10, 0x1111, 0x4a4a, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03)

namespace {

int g_destroyed = 0;

class Thing final : public Com::Object<Thing, ITestDerived, ITestOther> {
public:
    using Interfaces = Com::Interfaces<ITestDerived, ITestBase, ITestOther>;
    ~Thing() { ++g_destroyed; }
    int STDMETHODCALLTYPE Base() override { return 1; }
    int STDMETHODCALLTYPE Derived() override { return 2; }
    int STDMETHODCALLTYPE Other() override { return 3; }
};

class ComTest : public ::testing::Test {
protected:
    void SetUp() override { g_destroyed = 0; }
};

using ObjectTest = ComTest;

TEST_F(ObjectTest, QueryInterfaceAnswersTheListedInterfacesAndTheirBases)
{
    Thing* thing = new Thing;
    struct Row {
        const char* name;
        IID iid;
        HRESULT hr;
        void* pointer;
    } rows[] = {
        {"IUnknown", IID_IUnknown, S_OK, static_cast<ITestDerived*>(thing)},
        {"ITestDerived", __uuidof(ITestDerived), S_OK, static_cast<ITestDerived*>(thing)},
        {"ITestBase (a base of the first)", __uuidof(ITestBase), S_OK, static_cast<ITestDerived*>(thing)},
        {"ITestOther (second table)", __uuidof(ITestOther), S_OK, static_cast<ITestOther*>(thing)},
        {"IDispatch (not listed)", IID_IDispatch, E_NOINTERFACE, nullptr},
    };
    ASSERT_NE(static_cast<void*>(static_cast<ITestDerived*>(thing)), static_cast<void*>(static_cast<ITestOther*>(thing)));
    ULONG expectedCount = 1;
    for (const Row& row : rows) {
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(row.hr, thing->QueryInterface(row.iid, &out)) << row.name;
        EXPECT_EQ(row.pointer, out) << row.name;
        if (row.hr == S_OK)
            ++expectedCount;
        EXPECT_EQ(expectedCount, thing->RefCountValue()) << row.name;
    }
    EXPECT_EQ(E_POINTER, thing->QueryInterface(IID_IUnknown, nullptr));

    // Asked through the second table, IUnknown is still the same pointer.
    void* unknown = nullptr;
    ASSERT_EQ(S_OK, static_cast<ITestOther*>(thing)->QueryInterface(IID_IUnknown, &unknown));
    EXPECT_EQ(static_cast<void*>(static_cast<ITestDerived*>(thing)), unknown);
    ++expectedCount;

    while (expectedCount-- > 1)
        thing->Release();
    EXPECT_EQ(0, g_destroyed);
    EXPECT_EQ(0u, thing->Release());
    EXPECT_EQ(1, g_destroyed);
}

TEST_F(ObjectTest, CountStartsAtOneAndTheLastReleaseDeletesOnce)
{
    Thing* thing = new Thing;
    EXPECT_EQ(1u, thing->RefCountValue());
    EXPECT_EQ(2u, thing->AddRef());
    EXPECT_EQ(3u, static_cast<ITestOther*>(thing)->AddRef());
    EXPECT_EQ(2u, static_cast<ITestOther*>(thing)->Release());
    EXPECT_EQ(1u, thing->Release());
    EXPECT_EQ(0, g_destroyed);
    EXPECT_EQ(0u, thing->Release());
    EXPECT_EQ(1, g_destroyed);
}

TEST_F(ObjectTest, ReferencesTakenAndDroppedOnManyThreadsBalance)
{
    Thing* thing = new Thing;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([thing] {
            for (int i = 0; i < 20000; ++i) {
                thing->AddRef();
                thing->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1u, thing->RefCountValue());
    EXPECT_EQ(0, g_destroyed);
    thing->Release();
    EXPECT_EQ(1, g_destroyed);
}

using PtrTest = ComTest;

TEST_F(PtrTest, AdoptTakesOverAndARawPointerTakesANewReference)
{
    Thing* thing = new Thing;
    {
        Com::Ptr<ITestDerived> adopted = Com::Ptr<ITestDerived>::Adopt(thing);
        EXPECT_EQ(1u, thing->RefCountValue());
        Com::Ptr<ITestDerived> shared(thing);
        EXPECT_EQ(2u, thing->RefCountValue());
        Com::Ptr<ITestDerived> copy = shared;
        EXPECT_EQ(3u, thing->RefCountValue());
        Com::Ptr<ITestDerived> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(3u, thing->RefCountValue());
        Com::Ptr<ITestBase> base = moved; // converting copy
        EXPECT_EQ(4u, thing->RefCountValue());
        EXPECT_EQ(1, base->Base());
        shared = shared; // self-assignment keeps the reference
        EXPECT_EQ(4u, thing->RefCountValue());
        moved.reset();
        EXPECT_EQ(3u, thing->RefCountValue());
    }
    EXPECT_EQ(1, g_destroyed);
}

TEST_F(PtrTest, ReceiveDropsTheOldReferenceAndDetachHandsItOver)
{
    Thing* first = new Thing;
    Thing* second = new Thing;
    Com::Ptr<ITestDerived> p = Com::Ptr<ITestDerived>::Adopt(first);
    ITestDerived** slot = p.Receive();
    EXPECT_EQ(1, g_destroyed);
    EXPECT_EQ(nullptr, *slot);
    *slot = second; // an out parameter handing over its reference
    EXPECT_EQ(second, p.get());
    ITestDerived* raw = p.Detach();
    EXPECT_FALSE(p);
    EXPECT_EQ(1u, second->RefCountValue());
    raw->Release();
    EXPECT_EQ(2, g_destroyed);
}

TEST_F(PtrTest, AsAsksTheObjectForAnotherInterface)
{
    Com::Ptr<ITestDerived> p = Com::Ptr<ITestDerived>::Adopt(new Thing);
    Com::Ptr<ITestOther> other = p.As<ITestOther>();
    ASSERT_TRUE(other);
    EXPECT_EQ(3, other->Other());
    EXPECT_FALSE(p.As<IDispatch>());
    EXPECT_FALSE(Com::Ptr<ITestDerived>().As<ITestOther>());
    other.reset();
    p.reset();
    EXPECT_EQ(1, g_destroyed);
}

TEST(BstrTest, NullEmptyAndEmbeddedNuls)
{
    EXPECT_EQ(nullptr, Com::Bstr().get());
    EXPECT_EQ(nullptr, Com::Bstr(static_cast<const wchar_t*>(nullptr)).get());
    EXPECT_EQ(0u, Com::Bstr().Length());
    EXPECT_EQ(L"", Com::Bstr().Text());

    Com::Bstr empty(L"");
    ASSERT_NE(nullptr, empty.get());
    EXPECT_EQ(0u, empty.Length());

    // The C string constructor stops at the first NUL; the counted one does not.
    EXPECT_EQ(2u, Com::Bstr(L"ab\0cd").Length());
    const wchar_t withNul[] = L"ab\0cd";
    Com::Bstr counted(withNul, 5);
    EXPECT_EQ(5u, counted.Length());
    EXPECT_EQ(std::wstring(withNul, 5), counted.Text());
    EXPECT_EQ(std::wstring(withNul, 5), Com::Bstr(std::wstring(withNul, 5)).Text());
}

TEST(BstrTest, CopyMoveAdoptAndDetach)
{
    Com::Bstr text(L"caf\u00e9");
    Com::Bstr copy = text.Copy();
    EXPECT_NE(text.get(), copy.get());
    EXPECT_EQ(text.Text(), copy.Text());

    BSTR raw = copy.get();
    Com::Bstr moved = std::move(copy);
    EXPECT_EQ(raw, moved.get());
    EXPECT_EQ(nullptr, copy.get());

    BSTR detached = moved.Detach();
    EXPECT_EQ(nullptr, moved.get());
    Com::Bstr adopted = Com::Bstr::Adopt(detached);
    EXPECT_EQ(raw, adopted.get());

    BSTR* out = adopted.Receive();
    EXPECT_EQ(nullptr, *out);
    *out = SysAllocString(L"filled");
    EXPECT_EQ(L"filled", adopted.Text());
    EXPECT_EQ(nullptr, Com::Bstr().Copy().get());
}

// Counts its references, to see what a VARIANT does with them.
class Counted final : public Com::Object<Counted, IDispatch> {
public:
    using Interfaces = Com::Interfaces<IDispatch>;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

TEST(VariantTest, ValuesOfEachKind)
{
    EXPECT_EQ(VT_EMPTY, Com::Variant().Type());
    EXPECT_EQ(VT_NULL, Com::Variant::Null().Type());

    Com::Variant i(42);
    EXPECT_EQ(VT_I4, i.Type());
    EXPECT_EQ(42, V_I4(i.get()));
    Com::Variant d(2.5);
    EXPECT_EQ(VT_R8, d.Type());
    EXPECT_EQ(2.5, V_R8(d.get()));
    Com::Variant b(true);
    EXPECT_EQ(VT_BOOL, b.Type());
    EXPECT_EQ(VARIANT_TRUE, V_BOOL(b.get()));
    EXPECT_EQ(VARIANT_FALSE, V_BOOL(Com::Variant(false).get()));

    Com::Variant s(L"text");
    EXPECT_EQ(VT_BSTR, s.Type());
    EXPECT_STREQ(L"text", V_BSTR(s.get()));
    Com::Variant nullString(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(VT_BSTR, nullString.Type());
    EXPECT_EQ(nullptr, V_BSTR(nullString.get()));
}

TEST(VariantTest, AnObjectIsHeldForTheLifeOfTheValue)
{
    Counted* object = new Counted;
    {
        Com::Variant held(static_cast<IDispatch*>(object));
        EXPECT_EQ(VT_DISPATCH, held.Type());
        EXPECT_EQ(2u, object->RefCountValue());
        Com::Variant copy = held.Copy();
        EXPECT_EQ(3u, object->RefCountValue());
        copy.Receive();
        EXPECT_EQ(VT_EMPTY, copy.Type());
        EXPECT_EQ(2u, object->RefCountValue());

        Com::Variant moved = std::move(held);
        EXPECT_EQ(VT_EMPTY, held.Type());
        EXPECT_EQ(2u, object->RefCountValue());

        VARIANT raw;
        moved.Detach(&raw);
        EXPECT_EQ(VT_EMPTY, moved.Type());
        EXPECT_EQ(2u, object->RefCountValue());
        Com::Variant adopted = Com::Variant::Adopt(raw);
        EXPECT_EQ(VT_EMPTY, V_VT(&raw));
        EXPECT_EQ(VT_DISPATCH, adopted.Type());
    }
    EXPECT_EQ(1u, object->RefCountValue());
    object->Release();
}

TEST(VariantTest, AVectorOfValuesIsAVariantArray)
{
    std::vector<Com::Variant> values;
    values.emplace_back(L"second");
    values.emplace_back(1);
    VARIANT* array = Com::VariantArray(values);
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(VT_BSTR, V_VT(&array[0]));
    EXPECT_STREQ(L"second", V_BSTR(&array[0]));
    EXPECT_EQ(VT_I4, V_VT(&array[1]));
    EXPECT_EQ(1, V_I4(&array[1]));
    std::vector<Com::Variant> none;
    EXPECT_EQ(nullptr, Com::VariantArray(none));
}

} // namespace
