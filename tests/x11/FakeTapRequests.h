/*
 * Plays the X server's part for the tap: one object implements the pointer, selection and shield
 * interfaces, so pointer and shield requests share one log and their relative order can be
 * compared. Selections are kept in a list of their own and leave no mark in that order.
 */
#pragma once

#include "platform/x11/TapRequests.h"

#include <optional>
#include <string>
#include <vector>

namespace quillmere::testing {

// Records the tap's requests as text, in order, and answers from its fields.
class FakeTapRequests final : public x11::PointerRequests,
                              public x11::SelectionRequests,
                              public x11::ShieldRequests {
public:
    // Empty until a test sets it, so an unprepared query answers with no pointer state.
    std::optional<x11::PointerState> pointer;
    std::vector<std::string> log;
    std::vector<x11::TapEvents> selections;

    std::optional<x11::PointerState> queryPointer() override {
        log.push_back("query");
        return pointer;
    }
    void warpPointer(desktop::PixelPoint to) override {
        log.push_back("warp " + std::to_string(to.x) + "," + std::to_string(to.y));
    }
    void select(const x11::TapEvents& events) override { selections.push_back(events); }
    x11::XResource createShield(const desktop::PixelRect& r) override {
        const x11::XResource id = nextWindow_++;
        log.push_back("create " + std::to_string(id) + " " + std::to_string(r.x) + "," +
                      std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                      std::to_string(r.height));
        return id;
    }
    void destroyShield(x11::XResource shield) override { record("destroy", shield); }
    void showShield(x11::XResource shield) override { record("show", shield); }
    void hideShield(x11::XResource shield) override { record("hide", shield); }
    void raiseShield(x11::XResource shield) override { record("raise", shield); }

private:
    void record(const char* what, x11::XResource id) {
        log.push_back(std::string(what) + " " + std::to_string(id));
    }
    // Ids count up from 100 and are not reused after a destroy, so "hide 100" names the same
    // shield throughout the log.
    x11::XResource nextWindow_ = 100;
};

} // namespace quillmere::testing
