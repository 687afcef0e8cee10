#pragma once
// A one-line progress bar on standard error, drawn only when standard error is
// a terminal, so that redirected output and scripts see no control characters.

#include <string>

#include "skin/observer.h"

namespace gcftool {

class ProgressBar final : public skin::SkinObserver {
public:
    explicit ProgressBar(std::string label);
    ~ProgressBar() override;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void progressRange(int minimum, int maximum, int position) override;
    void progressPosition(int position) override;
    // Clears the line; later reports draw nothing.
    void finish();

private:
    void draw(int position);

    std::string label_;
    bool enabled_;
    bool drawn_ = false;
    int minimum_ = 0;
    int maximum_ = 0;
};

}  // namespace gcftool
