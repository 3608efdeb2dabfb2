#pragma once
// Growable arrays of fixed-size records kept by value in one buffer, and the
// observer told about each record that leaves one.

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

// Told about a record (a pointer into the array, valid during the call) just
// before it is overwritten, erased or cleared. One virtual slot.
template <class T>
class IObjtEvent {
public:
    virtual void OnRemove(T*& record) = 0;

protected:
    ~IObjtEvent() = default;
};

// Records are moved with block copies, so T must be trivially copyable.
// Growth is geometric (appending n records copies O(n) records in all); an
// addition that cannot allocate returns 0 and leaves the array as it was.
// Indexes are int; operations answer 1 on success and 0 on failure.
template <class T>
class RichRecordArray {
    static_assert(std::is_trivially_copyable<T>::value, "records are moved as bytes");

public:
    RichRecordArray() = default;
    ~RichRecordArray() { delete[] m_buffer; }
    RichRecordArray(const RichRecordArray&) = delete;
    RichRecordArray& operator=(const RichRecordArray&) = delete;

    // Empties the array (no listener calls) and frees the buffer.
    void Init()
    {
        delete[] m_buffer;
        m_buffer = nullptr;
        m_end = nullptr;
        m_capacity = 0;
        m_used = 0;
        m_count = 0;
    }

    // Does not take ownership; null removes the listener.
    void SetListener(IObjtEvent<T>* listener) { m_listener = listener; }

    int Append(const T& record)
    {
        if (!Reserve(m_count + 1))
            return 0;
        std::memcpy(m_buffer + m_used, &record, m_recordSize);
        Grown();
        return 1;
    }

    // An index below 0 or at or past the count appends.
    int InsertAt(int index, const T& record)
    {
        if (index < 0 || index >= m_count)
            return Append(record);
        const T copy = record;  // record may live in the buffer that moves
        if (!Reserve(m_count + 1))
            return 0;
        uint8_t* at = m_buffer + static_cast<size_t>(index) * m_recordSize;
        std::memmove(at + m_recordSize, at, m_used - static_cast<size_t>(index) * m_recordSize);
        std::memcpy(at, &copy, m_recordSize);
        Grown();
        return 1;
    }

    int ReplaceAt(int index, const T& record)
    {
        T* at = At(index);
        if (!at)
            return 0;
        const T copy = record;
        Notify(at);
        std::memcpy(static_cast<void*>(At(index)), &copy, m_recordSize);
        return 1;
    }

    // Removes up to n records from index; n is cut to the records that exist.
    int EraseRange(int index, int n)
    {
        if (index < 0 || index >= m_count)
            return 0;
        if (n <= 0)
            return 1;
        if (n > m_count - index)
            n = m_count - index;
        for (int i = index; i < index + n; ++i)
            Notify(At(i));
        uint8_t* at = m_buffer + static_cast<size_t>(index) * m_recordSize;
        const size_t removed = static_cast<size_t>(n) * m_recordSize;
        std::memmove(at, at + removed, m_used - static_cast<size_t>(index) * m_recordSize - removed);
        m_used -= removed;
        m_count -= n;
        m_end = m_buffer + m_used;
        return 1;
    }

    // Tells the listener about every record; keeps the buffer unless asked.
    void Clear(bool freeBuffer)
    {
        for (int i = 0; i < m_count; ++i)
            Notify(At(i));
        m_used = 0;
        m_count = 0;
        m_end = m_buffer;
        if (freeBuffer)
            Init();
    }

    // Gives back the room beyond the records (all of it when there are
    // none); when memory runs out the array keeps its buffer.
    void Compact()
    {
        if (m_used == m_capacity)
            return;
        if (m_count == 0) {
            Init();
            return;
        }
        uint8_t* fitted = new (std::nothrow) uint8_t[m_used];
        if (!fitted)
            return;
        std::memcpy(fitted, m_buffer, m_used);
        delete[] m_buffer;
        m_buffer = fitted;
        m_capacity = m_used;
        m_end = m_buffer + m_used;
    }

    T* At(int index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        return reinterpret_cast<T*>(m_buffer + static_cast<size_t>(index) * m_recordSize);
    }
    T* First() const { return At(0); }
    T* Last() const { return At(m_count - 1); }
    // The record after one of this array's records; null past the end.
    T* Next(const T* record) const
    {
        if (!record || m_count == 0)
            return nullptr;
        const uint8_t* next = reinterpret_cast<const uint8_t*>(record) + m_recordSize;
        if (next < m_buffer || next >= m_end)
            return nullptr;
        return reinterpret_cast<T*>(const_cast<uint8_t*>(next));
    }
    int Count() const { return m_count; }
    size_t CapacityBytes() const { return m_capacity; }

private:
    void Notify(T* record)
    {
        if (m_listener)
            m_listener->OnRemove(record);
    }

    void Grown()
    {
        m_used += m_recordSize;
        ++m_count;
        m_end = m_buffer + m_used;
    }

    // Makes room for count records; on failure nothing changes.
    bool Reserve(int count)
    {
        if (count <= 0 || count == std::numeric_limits<int>::max())
            return false;
        const size_t needed = static_cast<size_t>(count);
        if (needed > std::numeric_limits<size_t>::max() / m_recordSize)
            return false;
        if (needed * m_recordSize <= m_capacity)
            return true;
        size_t records = m_capacity / m_recordSize;
        records = records < 8 ? 8 : records;
        while (records < needed)
            records = records > std::numeric_limits<size_t>::max() / 2 ? needed : records * 2;
        if (records > std::numeric_limits<size_t>::max() / m_recordSize)
            records = needed;
        uint8_t* grown = new (std::nothrow) uint8_t[records * m_recordSize];
        if (!grown && records > needed) {
            records = needed;
            grown = new (std::nothrow) uint8_t[records * m_recordSize];
        }
        if (!grown)
            return false;
        if (m_used)
            std::memcpy(grown, m_buffer, m_used);
        delete[] m_buffer;
        m_buffer = grown;
        m_capacity = records * m_recordSize;
        m_end = m_buffer + m_used;
        return true;
    }

    const size_t m_recordSize = sizeof(T);
    uint8_t* m_buffer = nullptr;
    uint8_t* m_end = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    int m_count = 0;
    IObjtEvent<T>* m_listener = nullptr;
};
