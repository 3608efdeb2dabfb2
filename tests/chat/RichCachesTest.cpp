/*
 * Exercises the tables behind rich text: fonts found by value, links found by id, and picture
 * entries that share one picture per path. The tables hand out pointers, and the tests compare
 * these to show that a record stays in place while others come and go. Ids count upwards, pass
 * over reserved values and live records, and start again at the end of the range. A picture is
 * read when its size is first asked for, not when it is added, so the tests query the size before
 * they look at anything that depends on loading.
 */
#include "chat/richtext/LinkRegistry.h"
#include "chat/richtext/RichFontCache.h"
#include "chat/richtext/RichImageCache.h"

#include "platform/gdi/GdiHandles.h"
#include "tests/imaging/ImageFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace TestImages;

namespace {

// Writes a PNG of one ARGB colour to the scratch path and returns that path. The same name gives
// the same file, so pictures that must differ need different names.
std::wstring SolidPng(const wchar_t* name, int w, int h, uint32_t argb = 0xFF3366CC)
{
    const std::wstring path = Scratch(name);
    WriteFile(path, EncodePng(Rgba{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb)}));
    return path;
}

bool SameSize(SIZE a, SIZE b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

} // namespace

TEST(RichFontCache, FindsEqualEntriesAndAddsTheOthers)
{
    RichFontCache cache;
    RichFontEntry* first = cache.FindOrAdd(L"Tahoma", 9, 1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(9, first->pointSize);
    EXPECT_EQ(1, first->style);
    EXPECT_STREQ(L"Tahoma", first->face);
    EXPECT_EQ(first, cache.FindOrAdd(L"Tahoma", 9, 1));
    // The face is compared with its case, although GDI ignores case in face names, so "tahoma"
    // gets an entry of its own.
    EXPECT_NE(first, cache.FindOrAdd(L"tahoma", 9, 1));
    EXPECT_NE(first, cache.FindOrAdd(L"Tahoma", 10, 1));
    EXPECT_NE(first, cache.FindOrAdd(L"Tahoma", 9, 2));
    // The first entry and the three that differ in face, size or style; the repeated request added
    // nothing. The null face below would be a fifth.
    EXPECT_EQ(4u, cache.Count());
    EXPECT_STREQ(L"", cache.FindOrAdd(nullptr, 9, 0)->face);
}

// The name has to be cut before the search as well as before storing. Otherwise a name of 40
// characters would never equal its stored 31, and each request would add another entry.
TEST(RichFontCache, LongFacesAreStoredAsTheirFirst31Characters)
{
    RichFontCache cache;
    const std::wstring face(40, L'x');
    RichFontEntry* entry = cache.FindOrAdd(face.c_str(), 9, 0);
    EXPECT_EQ(face.substr(0, 31), entry->face);
    EXPECT_EQ(entry, cache.FindOrAdd(face.substr(0, 31).c_str(), 9, 0));
    EXPECT_EQ(entry, cache.FindOrAdd((face + L"yz").c_str(), 9, 0));
}

// Negative ids are valid here, and only 0 and -1 are passed over: INT_MAX is followed by INT_MIN,
// and -2 by 1.
TEST(LinkRegistry, IdsCountUpAndSkipZeroAndMinusOne)
{
    struct Case {
        int32_t first;
        std::vector<int32_t> ids;
    } cases[] = {
        {1, {1, 2, 3}},
        {INT_MAX, {INT_MAX, INT_MIN, INT_MIN + 1}},
        {-3, {-3, -2, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CLinkMgrEx links;
        links.SetNextId(c.first);
        for (int32_t id : c.ids)
            EXPECT_EQ(id, links.Add(0, L"t", 0, 0, L"d")->id);
    }
}

TEST(LinkRegistry, IdsThatComeRoundPassOverLiveRecords)
{
    CLinkMgrEx links;
    RichLinkInfo* one = links.Add(0, L"one", 0, 0, L"");
    links.Add(0, L"two", 0, 0, L"");
    RichLinkInfo* three = links.Add(0, L"three", 0, 0, L"");
    links.Remove(2);
    // Ids 1 and 3 are live and 2 is free. Counting from -2 gives -2, passes over -1, 0 and the
    // live 1 to give 2, then passes over 3 to give 4.
    links.SetNextId(-2);
    EXPECT_EQ(-2, links.Add(0, L"", 0, 0, L"")->id);
    EXPECT_EQ(2, links.Add(0, L"", 0, 0, L"")->id);
    EXPECT_EQ(4, links.Add(0, L"", 0, 0, L"")->id);
    EXPECT_EQ(one, links.Find(1));
    EXPECT_EQ(L"one", one->text);
    EXPECT_EQ(three, links.Find(3));
    EXPECT_EQ(L"three", three->text);
    // Ids 1, 3, -2, 2 and 4.
    EXPECT_EQ(5u, links.Count());
}

TEST(LinkRegistry, StoresFieldsAndRemovesById)
{
    CLinkMgrEx links;
    EXPECT_EQ(0, links.Remove(1));
    RichLinkInfo* a = links.Add(3, L"click", 7, 8, L"http://x");
    // Null strings are stored as empty ones, so readers of text and data need no null check.
    RichLinkInfo* b = links.Add(4, nullptr, 0, 0, nullptr);
    EXPECT_EQ(3, a->type);
    EXPECT_EQ(7, a->param1);
    EXPECT_EQ(8, a->param2);
    EXPECT_EQ(L"click", a->text);
    EXPECT_EQ(L"http://x", a->data);
    EXPECT_EQ(L"", b->text);
    EXPECT_EQ(L"", b->data);
    EXPECT_EQ(a, links.Find(1));
    EXPECT_EQ(nullptr, links.Find(3));
    EXPECT_EQ(0, links.Remove(3));
    EXPECT_EQ(1, links.Remove(1));
    EXPECT_EQ(0, links.Remove(1));
    EXPECT_EQ(nullptr, links.Find(1));
    EXPECT_EQ(b, links.Find(2));
    // A removed id is not handed out again at once: 1 is free, but the counter goes on to 3.
    EXPECT_EQ(3, links.Add(0, L"", 0, 0, L"")->id);
}

TEST(LinkRegistry, ClearDeletesAllAndRestartsAtOne)
{
    struct Log : IObjtEvent<RichLinkInfo> {
        // Reads the record during the call, so the registry must report a link before it destroys
        // it.
        void OnRemove(RichLinkInfo*& link) override { ids.push_back(link->id); }
        std::vector<int32_t> ids;
    } log;
    CLinkMgrEx links;
    links.SetListener(&log);
    links.Add(0, L"a", 0, 0, L"");
    links.Add(0, L"b", 0, 0, L"");
    links.Add(0, L"c", 0, 0, L"");
    links.Remove(2);
    links.Clear();
    // Remove reports 2 at once; Clear then reports the remaining links in the order they were
    // added.
    EXPECT_EQ((std::vector<int32_t>{2, 1, 3}), log.ids);
    EXPECT_EQ(0u, links.Count());
    // Clear also sets the counter back, which Remove does not do.
    EXPECT_EQ(1, links.Add(0, L"", 0, 0, L"")->id);
    links.SetListener(nullptr);
}

// A width above 486 is scaled to 486 and the height follows, even past 400: 1000 x 2000 becomes
// 486 x 972. Only otherwise is a height above 400 scaled to 400: 200 x 972 becomes 200 * 400 / 972
// = 82 wide. A side does not shrink to nothing: 487 x 1 would give a height of 0.998 and shows as
// 1.
TEST(RichImageFit, PicturesAreFittedIntoTheMaximumSize)
{
    struct Case {
        int w, h, fitW, fitH;
    } cases[] = {
        {972, 200, 486, 100}, {200, 972, 82, 400}, {1000, 2000, 486, 972},
        {486, 400, 486, 400}, {300, 300, 300, 300}, {487, 1, 486, 1},
        {1, 401, 1, 400},     {1, 1, 1, 1},
    };
    RichImageCache cache;
    for (const auto& c : cases) {
        const std::wstring name = L"fit_" + std::to_wstring(c.w) + L"x" + std::to_wstring(c.h) + L".png";
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        RichImageEntry* entry = cache.Add(SolidPng(name.c_str(), c.w, c.h).c_str(), L"", nullptr);
        ASSERT_NE(nullptr, entry);
        EXPECT_TRUE(SameSize(SIZE{c.fitW, c.fitH}, entry->picture->GetDisplaySize()));
        // SourceSize does not load the picture by itself, so GetDisplaySize has to come first.
        EXPECT_TRUE(SameSize(SIZE{c.w, c.h}, entry->picture->SourceSize()));
        EXPECT_FALSE(entry->picture->IsAnimated());
    }
}

// The forced size ignores the proportions, so 30 x 10 is shown as 12 x 40. If either side is zero
// or negative, the whole size is 0 x 0.
TEST(RichImageFit, ForcedSizeReplacesTheFitAndMustBePositive)
{
    const std::wstring path = SolidPng(L"forced.png", 30, 10);
    struct Case {
        SIZE forced;
        SIZE shown;
    } cases[] = {{{12, 40}, {12, 40}}, {{0, 5}, {0, 0}}, {{5, -1}, {0, 0}}};
    for (const auto& c : cases) {
        // A cache per case, because adding the same path again would return the picture made for
        // the case before.
        RichImageCache cache;
        cache.SetForcedSize(c.forced, true);
        EXPECT_TRUE(SameSize(c.shown, cache.Add(path.c_str(), L"", nullptr)->picture->GetDisplaySize()));
    }
}

TEST(RichImageCache, EntriesShareOnePicturePerPathLoadedOnce)
{
    const std::wstring path = SolidPng(L"shared.png", 20, 10);
    RichImageCache cache;
    int owner = 0;
    RichImageEntry* a = cache.Add(path.c_str(), L"12", &owner);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(1, a->id);
    EXPECT_EQ(&owner, a->ownerData);
    // Add only records the path; the size query on the next line reads the file, which must happen
    // before the file is deleted.
    EXPECT_FALSE(a->picture->IsLoaded());
    EXPECT_TRUE(SameSize(SIZE{20, 10}, a->picture->GetDisplaySize()));
    EXPECT_EQ(L"12", a->picture->FaceIndex());

    // The file is gone: a second load would fail, the shared picture does not.
    ::DeleteFileW(path.c_str());
    RichImageEntry* b = cache.Add(path.c_str(), L"", nullptr);
    EXPECT_EQ(2, b->id);
    EXPECT_EQ(a->picture, b->picture);
    EXPECT_TRUE(SameSize(SIZE{20, 10}, b->picture->GetDisplaySize()));
    EXPECT_EQ(1u, cache.PictureCount());

    // Paths match exactly, case included.
    std::wstring other = path;
    // Turns ".png" into ".pnG", the same file to Windows but another key to the cache.
    other.back() = L'G';
    EXPECT_NE(a->picture, cache.Add(other.c_str(), L"", nullptr)->picture);
    EXPECT_EQ(2u, cache.PictureCount());
}

TEST(RichImageCache, RemovingEntriesKeepsThePictures)
{
    RichImageCache cache;
    RichImageEntry* a = cache.Add(SolidPng(L"kept.png", 2, 2).c_str(), L"", nullptr);
    EXPECT_EQ(a, cache.Find(1));
    EXPECT_EQ(nullptr, cache.Find(2));
    EXPECT_EQ(0, cache.Remove(2));
    EXPECT_EQ(1, cache.Remove(1));
    EXPECT_EQ(0, cache.Remove(1));
    EXPECT_EQ(nullptr, cache.Find(1));
    EXPECT_EQ(0u, cache.EntryCount());
    EXPECT_EQ(1u, cache.PictureCount());
    // The new entry gets id 2, not the freed 1, and finds the picture that outlived its entry.
    EXPECT_EQ(2, cache.Add(Scratch(L"kept.png").c_str(), L"", nullptr)->id);
    EXPECT_EQ(1u, cache.PictureCount());
}

TEST(RichImageCache, EntryIdsThatComeRoundPassOverLiveEntries)
{
    const std::wstring path = SolidPng(L"round.png", 2, 2);
    RichImageCache cache;
    int owner = 0;
    RichImageEntry* one = cache.Add(path.c_str(), L"", &owner);
    cache.Add(path.c_str(), L"", nullptr);
    RichImageEntry* three = cache.Add(path.c_str(), L"", &owner);
    cache.Remove(2);
    // Ids 1 and 3 are live. After INT_MAX the count goes back to the start, passes over 1 to give
    // 2, and passes over 3 to give 4.
    cache.SetNextEntryId(INT_MAX);
    EXPECT_EQ(INT_MAX, cache.Add(path.c_str(), L"", nullptr)->id);
    EXPECT_EQ(2, cache.Add(path.c_str(), L"", nullptr)->id);
    EXPECT_EQ(4, cache.Add(path.c_str(), L"", nullptr)->id);
    EXPECT_EQ(one, cache.Find(1));
    EXPECT_EQ(three, cache.Find(3));
    EXPECT_EQ(&owner, three->ownerData);
    EXPECT_EQ(5u, cache.EntryCount());

    // Ids are never 0 or negative.
    RichImageCache fresh;
    // Unlike link ids, entry ids do not run through the negative numbers: a start at INT_MIN gives
    // 1.
    fresh.SetNextEntryId(INT_MIN);
    EXPECT_EQ(1, fresh.Add(path.c_str(), L"", nullptr)->id);
}

TEST(RichImageCache, GifPicturesAreAnimatedAndUnreadableOnesHaveNoSize)
{
    // The content decides the format, not the extension: this GIF is named .png, and the text file
    // below is named .gif.
    const std::wstring gif = Scratch(L"anim.png");  // a GIF whatever its name
    WriteFile(gif, EncodeGif(4, 3, std::vector<uint8_t>(12, 1), {0, 0xFF0000}, -1, false));
    const std::wstring text = Scratch(L"text.gif");
    WriteFile(text, {'n', 'o', 'p', 'e'});
    RichImageCache cache;
    RichImage* animated = cache.Add(gif.c_str(), L"", nullptr)->picture;
    EXPECT_TRUE(SameSize(SIZE{4, 3}, animated->GetDisplaySize()));
    EXPECT_TRUE(animated->IsAnimated());
    for (const std::wstring& path : {text, Scratch(L"missing.png"), std::wstring()}) {
        RichImage* bad = cache.Add(path.c_str(), L"", nullptr)->picture;
        EXPECT_TRUE(SameSize(SIZE{0, 0}, bad->GetDisplaySize()));
        EXPECT_FALSE(bad->IsLoaded());
    }
}

TEST(RichImageCache, OnlyLocalFilePathsAreOpened)
{
    const std::wstring local = SolidPng(L"local.png", 3, 3);
    struct Case {
        std::wstring path;
        bool local;
    } cases[] = {
        {local, true},
        {L"relative\\pic.png", true},
        {L"\\root\\pic.png", true},
        {L"\\\\server\\share\\pic.png", false},
        {L"//server/share/pic.png", false},
        {L"\\/server\\share\\pic.png", false},
        {L"\\\\?\\" + local, false},
        {L"\\\\.\\" + local, false},
        {L"\\??\\" + local, false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(c.local, RichImage::IsLocalPath(c.path.c_str()));
        if (!c.local) {
            RichImageCache cache;
            // The prefixed forms of local.png name a file that exists, so a size of 0 x 0 shows
            // that the path was refused and not merely missing.
            EXPECT_TRUE(SameSize(SIZE{0, 0}, cache.Add(c.path.c_str(), L"", nullptr)->picture->GetDisplaySize()));
        }
    }
}

TEST(RichImage, UnloadAndNewPathLoadAgain)
{
    const std::wstring small = SolidPng(L"small.png", 5, 6);
    const std::wstring wide = SolidPng(L"wide.png", 972, 10);
    RichImageCache cache;
    RichImage* picture = cache.Add(small.c_str(), L"1", nullptr)->picture;
    EXPECT_TRUE(SameSize(SIZE{5, 6}, picture->GetDisplaySize()));
    picture->Unload();
    EXPECT_FALSE(picture->IsLoaded());
    // Must be read before the next size query, which loads the file again.
    EXPECT_TRUE(SameSize(SIZE{0, 0}, picture->SourceSize()));
    EXPECT_TRUE(SameSize(SIZE{5, 6}, picture->GetDisplaySize()));

    // Changing the path also changes the key under which the cache finds this picture; the old
    // path then finds nothing.
    picture->SetPath(wide.c_str(), L"2");
    EXPECT_EQ(picture, cache.FindPicture(wide.c_str()));
    EXPECT_EQ(nullptr, cache.FindPicture(small.c_str()));
    EXPECT_EQ(L"2", picture->FaceIndex());
    // 972 x 10 is halved to fit the width of 486.
    EXPECT_TRUE(SameSize(SIZE{486, 5}, picture->GetDisplaySize()));
}

// A picture that fails is not read again on later size queries and draws, even
// when the file has become a good picture meanwhile; Unload and SetPath retry.
TEST(RichImage, AFailedLoadIsKeptUntilUnloadOrANewPath)
{
    const std::vector<uint8_t> good = EncodePng(Rgba{7, 3, std::vector<uint32_t>(21, 0xFF0000FF)});
    struct Case {
        const char* name;
        bool exists;
        bool retryBySetPath;
    } cases[] = {
        {"missing, unloaded", false, false},
        {"broken, unloaded", true, false},
        {"missing, path set again", false, true},
        {"broken, path set again", true, true},
    };
    Gdi::UniqueDC dc(::CreateCompatibleDC(nullptr));
    void* raw = nullptr;
    Gdi::UniqueBitmap target = Gdi::CreateTopDownDib(dc.get(), 7, 3, &raw);
    Gdi::ScopedSelect select(dc.get(), target.get());
    const uint32_t* px = static_cast<const uint32_t*>(raw);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = Scratch(L"late.png");
        ::DeleteFileW(path.c_str());
        // Half of a valid PNG stands for the broken file; in the other cases there is no file at
        // all.
        if (c.exists)
            WriteFile(path, std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
        RichImageCache cache;
        RichImage* picture = cache.Add(path.c_str(), L"", nullptr)->picture;
        EXPECT_TRUE(SameSize(SIZE{0, 0}, picture->GetDisplaySize()));

        WriteFile(path, good);
        // The target is made white, so a draw that wrongly read the now good file would leave blue
        // pixels.
        std::memset(raw, 0xFF, 7 * 3 * 4);
        picture->Draw(dc.get(), RECT{0, 0, 7, 3});
        ::GdiFlush();
        // In a target 7 pixels wide, index 8 is the pixel (1, 1).
        EXPECT_EQ(0xFFFFFFu, px[8] & 0xFFFFFF);
        EXPECT_TRUE(SameSize(SIZE{0, 0}, picture->GetDisplaySize()));
        // Adding the path again returns the same picture, and with it the remembered failure.
        EXPECT_TRUE(SameSize(SIZE{0, 0}, cache.Add(path.c_str(), L"", nullptr)->picture->GetDisplaySize()));
        EXPECT_FALSE(picture->IsLoaded());

        // Setting the path again counts as a new path even when the text is the same, so it clears
        // the failure as Unload does.
        if (c.retryBySetPath)
            picture->SetPath(path.c_str(), L"");
        else
            picture->Unload();
        EXPECT_TRUE(SameSize(SIZE{7, 3}, picture->GetDisplaySize()));
        picture->Draw(dc.get(), RECT{0, 0, 7, 3});
        ::GdiFlush();
        EXPECT_EQ(0x0000FFu, px[8] & 0xFFFFFF);
    }
}

TEST(RichImage, DrawsTheFittedPictureWithItsTransparency)
{
    // 972 x 4 is shown as 486 x 2, so row 1, column 100 lies inside the picture and column 490
    // beyond its right edge.
    const std::wstring path = SolidPng(L"half.png", 972, 4, 0x800000FF);
    RichImageCache cache;
    RichImage* picture = cache.Add(path.c_str(), L"", nullptr)->picture;

    Gdi::UniqueDC dc(::CreateCompatibleDC(nullptr));
    void* raw = nullptr;
    Gdi::UniqueBitmap target = Gdi::CreateTopDownDib(dc.get(), 500, 4, &raw);
    std::memset(raw, 0xFF, 500 * 4 * 4);
    Gdi::ScopedSelect select(dc.get(), target.get());
    const SIZE size = picture->GetDisplaySize();
    picture->Draw(dc.get(), RECT{0, 0, size.cx, size.cy});
    ::GdiFlush();
    const uint32_t* px = static_cast<const uint32_t*>(raw);
    const uint32_t drawn = px[1 * 500 + 100] & 0xFFFFFF;
    EXPECT_EQ(0xFFu, drawn & 0xFF);
    // Alpha 0x80 over white leaves 255 * (255 - 128) / 255 = 127 of red, while blue stays at 255.
    // The tolerance of 1 allows for rounding.
    EXPECT_NEAR(0x7F, static_cast<int>((drawn >> 16) & 0xFF), 1);
    EXPECT_EQ(0xFFFFFFu, px[1 * 500 + 490] & 0xFFFFFF);
}
