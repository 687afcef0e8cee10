/*
 * Each callback turns its arguments into a keyword and decimal numbers or a name and passes the
 * line to add, so calls of different kinds share one sequence in events. A test can compare that
 * vector whole, which checks order as well as values.
 */
#pragma once
// An observer that records every report as one line of text, in order.

#include <string>
#include <vector>

#include "skin/observer.h"

namespace testsupport {

class RecordingObserver : public skin::SkinObserver {
public:
    std::vector<std::string> events;

    void skinSize(int64_t bytes) override { add("size " + std::to_string(bytes)); }
    void pictureCount(uint16_t count) override { add("pictures " + std::to_string(count)); }
    void objectCount(uint16_t count) override { add("objects " + std::to_string(count)); }
    void progressRange(int minimum, int maximum, int position) override {
        // The numbers stand as minimum, maximum, position, so progressRange(0, 10, 3) becomes
        // "range 0 10 3".
        add("range " + std::to_string(minimum) + " " + std::to_string(maximum) + " " + std::to_string(position));
    }
    void pictureListed(const std::string& name) override { add("listed " + name); }
    void progressPosition(int position) override { add("position " + std::to_string(position)); }

private:
    void add(std::string event) { events.push_back(std::move(event)); }
};

}  // namespace testsupport
