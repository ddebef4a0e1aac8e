// Memory for secrets: passwords and the key bytes made from them. The buffers are zeroed before
// they are given back (on destruction, on growth and on Wipe), so a forgotten password does not
// linger in freed memory. Growth never leaves a copy behind because the allocator wipes the
// old block. There is no small-string buffer to forget about: everything lives in the heap block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// Overwrites memory in a way the optimiser may not drop.
void SecureZero(void* data, std::size_t size) noexcept;

// Zeroes the whole buffer of a std::string / std::wstring (also its unused capacity and a
// small-string buffer) and leaves it empty. For temporaries that briefly held a secret.
template <typename Char>
void WipeString(std::basic_string<Char>& text) noexcept {
    text.resize(text.capacity());
    SecureZero(text.data(), text.size() * sizeof(Char));
    text.clear();
}

template <typename T>
struct ZeroingAllocator {
    using value_type = T;
    ZeroingAllocator() = default;
    template <typename U>
    ZeroingAllocator(const ZeroingAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return std::allocator<T>{}.allocate(count); }
    void deallocate(T* block, std::size_t count) noexcept {
        SecureZero(block, count * sizeof(T));
        std::allocator<T>{}.deallocate(block, count);
    }
    template <typename U>
    bool operator==(const ZeroingAllocator<U>&) const noexcept {
        return true;
    }
};

// Key bytes in the system ANSI code page.
using SecureBytes = std::vector<uint8_t, ZeroingAllocator<uint8_t>>;

// A password as the user typed it. Deliberately not convertible to std::wstring.
class SecureWString {
  public:
    SecureWString() = default;
    explicit SecureWString(std::wstring_view text) : chars_(text.begin(), text.end()) {}
    SecureWString(const SecureWString&) = default;
    SecureWString& operator=(const SecureWString&) = default;
    SecureWString(SecureWString&& other) noexcept = default;
    SecureWString& operator=(SecureWString&& other) noexcept = default;
    ~SecureWString() { Wipe(); }

    bool empty() const { return chars_.empty(); }
    std::size_t size() const { return chars_.size(); }
    std::wstring_view view() const { return {chars_.data(), chars_.size()}; }
    const wchar_t* data() const { return chars_.data(); }

    // Forgets the password now (the allocator zeroes the block when it is freed).
    void Wipe() noexcept {
        SecureZero(chars_.data(), chars_.size() * sizeof(wchar_t));
        chars_.clear();
    }

    bool operator==(const SecureWString& other) const { return view() == other.view(); }

  private:
    std::vector<wchar_t, ZeroingAllocator<wchar_t>> chars_;
};

}  // namespace vp
