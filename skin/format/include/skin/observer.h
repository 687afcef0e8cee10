#pragma once
// Reports from the long skin operations to whoever shows them (the window's
// labels, list and progress bar, or gcftool's progress line). The core never
// knows a window.

#include <cstdint>
#include <string>

namespace skin {

class SkinObserver {
public:
    virtual ~SkinObserver() = default;
    virtual void skinSize(int64_t /*bytes*/) {}
    virtual void pictureCount(uint16_t /*count*/) {}
    virtual void objectCount(uint16_t /*count*/) {}
    virtual void progressRange(int /*minimum*/, int /*maximum*/, int /*position*/) {}
    virtual void pictureListed(const std::string& /*displayName*/) {}
    virtual void progressPosition(int /*position*/) {}
};

// An observer that ignores every report.
inline SkinObserver& silentObserver() {
    static SkinObserver none;
    return none;
}

}  // namespace skin
