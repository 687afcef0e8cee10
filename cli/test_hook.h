#pragma once
// The reports of a write (save, extract, import, carry, apply) on their way
// to its progress bar, with a stop for the tests that interrupt gcftool.
//
// Those tests must stop a write at a chosen record on any machine, however
// loaded, which no signal sent after a measured delay does. So a build with
// the tests (ZORM_TEST_HOOKS, POSIX) reads two variables from the
// environment: with ZORM_TEST_SIGNAL_AFTER_RECORD=N the program sends itself
// the signal numbered ZORM_TEST_SIGNAL (SIGTERM when unset) right after
// record N (from 0) is reported written, where a user's Ctrl+C or kill could
// land. The signal is handled as any other: the write's temporary file is
// removed and the program ends by it. ZORM_TEST_NAMED_TEMPORARY_FILES=1
// makes the write's temporary files named ones, as on a file system without
// unnamed files, so that a file the stop leaves behind can be seen. Other
// builds only pass the reports on.

#include <string>

#include "skin/observer.h"

namespace gcftool {

class WriteReports final : public skin::SkinObserver {
public:
    explicit WriteReports(skin::SkinObserver& shown);

    void skinSize(int64_t bytes) override { shown_.skinSize(bytes); }
    void pictureCount(uint16_t count) override { shown_.pictureCount(count); }
    void objectCount(uint16_t count) override { shown_.objectCount(count); }
    void progressRange(int minimum, int maximum, int position) override {
        shown_.progressRange(minimum, maximum, position);
    }
    void pictureListed(const std::string& name) override { shown_.pictureListed(name); }
    void progressPosition(int position) override;

private:
    skin::SkinObserver& shown_;
    int stopAfter_ = -1;  // the record after which the test's signal comes; -1: none
    int signal_ = 0;
};

}  // namespace gcftool
