#pragma once
// Read-only bytes held by shared ownership: a picture keeps a view into the
// buffer it was decoded from (a vector of its own, or the arena a load read
// every record into), and the buffer lives as long as any view of it.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace skin {

class ByteView {
public:
    ByteView() = default;
    // A view of [data, data + size) kept alive by owner; a null owner borrows
    // bytes the caller keeps alive for as long as the view is used.
    ByteView(std::shared_ptr<const void> owner, const unsigned char* data, size_t size)
        : owner_(std::move(owner)), data_(data), size_(size) {}

    // Takes the vector over; the view owns it.
    static ByteView adopt(std::vector<unsigned char> bytes) {
        auto owner = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
        const unsigned char* data = owner->data();
        const size_t size = owner->size();
        return ByteView(std::move(owner), data, size);
    }

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const unsigned char& operator[](size_t i) const { return data_[i]; }
    const unsigned char* begin() const { return data_; }
    const unsigned char* end() const { return data_ + size_; }

    // The first n bytes (n at most size()), sharing the owner.
    ByteView prefix(size_t n) const { return ByteView(owner_, data_, n < size_ ? n : size_); }
    const std::shared_ptr<const void>& owner() const { return owner_; }

private:
    std::shared_ptr<const void> owner_;
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace skin
