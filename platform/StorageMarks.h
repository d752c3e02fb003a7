#pragma once

// The element flags that every stored prototype carries ("storageElementFlags", stored as the
// integer). DefaultElement marks the plain element of its kind (the plain chip); the others say
// in which builds an element belongs.
namespace Platform {

enum class StorageMarks : int {
    None = 0,
    DefaultElement = 2,
    WorkInProgress = 4,
    DebugOnly = 8,
    ReleaseOnly = 16,
};

constexpr StorageMarks operator|(StorageMarks a, StorageMarks b) {
    return static_cast<StorageMarks>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr StorageMarks operator&(StorageMarks a, StorageMarks b) {
    return static_cast<StorageMarks>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr StorageMarks operator~(StorageMarks a) { return static_cast<StorageMarks>(~static_cast<int>(a)); }
inline StorageMarks& operator|=(StorageMarks& a, StorageMarks b) { return a = a | b; }
inline StorageMarks& operator&=(StorageMarks& a, StorageMarks b) { return a = a & b; }
// True when `marks` holds every flag of `flag` (and `flag` is not None).
constexpr bool HasMark(StorageMarks marks, StorageMarks flag) {
    return flag != StorageMarks::None && (marks & flag) == flag;
}

} // namespace Platform
