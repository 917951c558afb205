#pragma once

#include "ShellFixture.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakeServices.h"
#include "platform/gnome/GnomeEventTapFactory.h"
#include "platform/gnome/GnomeSession.h"
#include "platform/qt/QtMainQueue.h"

#include <memory>
#include <string>
#include <vector>

namespace quillmere::testing {

// The real guard on the GNOME backend of the test shell, with the dock's edge
// read from the shell's Dash to Dock; the rest faked so that nothing outside
// the test's own session counts.
struct GuardedShellSession {
    QtMainQueue queue;
    std::unique_ptr<gnome::GnomeSession> session = gnome::GnomeSession::open(queue);
    fake::FakeOpener opener;
    fake::FakeSettingsStore settings;
    fake::FakeLanguageSource languages;
    fake::FakeLoginItem loginItem;
    std::unique_ptr<platform::Platform> platform;
    std::shared_ptr<DockMouseGuard> guard;
    std::vector<GuardEvent> messages;

    GuardedShellSession() {
        if (!session) {
            return;
        }
        platform = std::make_unique<platform::Platform>(
            platform::Platform{queue, session->taps(), session->displays(), session->dock(),
                               session->trust(), opener, settings, languages, loginItem});
        guard = DockMouseGuard::create(*platform);
        guard->onEvent = [this](const GuardEvent& event) { messages.push_back(event); };
    }

    ~GuardedShellSession() {
        guard.reset();
        platform.reset();
        session.reset();
    }

    std::string displayId(std::size_t index) const {
        const auto displays = DockMouseGuard::displays(*platform);
        return index < displays.size() ? displays[index].id : std::string();
    }

    bool said(const GuardEvent& message) const {
        for (const auto& m : messages) {
            if (m == message) {
                return true;
            }
        }
        return false;
    }
};

// A shell test with the guarded session open and trusted by the extension.
class GuardedShellFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        guarded_ = std::make_unique<GuardedShellSession>();
        ASSERT_TRUE(guarded_->session) << "Mutter's display configuration does not answer";
        ASSERT_TRUE(spinUntil([this] { return guarded_->session->trust().isProcessTrusted(); }));
    }

    // The session goes before what a test's teardown puts back.
    void closeSession() { guarded_.reset(); }

public:
    GuardedShellSession& guarded() { return *guarded_; }

private:
    std::unique_ptr<GuardedShellSession> guarded_;
};

} // namespace quillmere::testing
