#pragma once
// A COM interface released when it goes out of scope.

namespace win32 {

template <class T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (p_ != nullptr) p_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    // Where a creating call puts the interface.
    void** out() { return reinterpret_cast<void**>(&p_); }
    T** typedOut() { return &p_; }

private:
    T* p_ = nullptr;
};

}  // namespace win32
