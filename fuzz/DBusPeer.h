#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <string>

struct DBusConnection;
struct DBusMessage;

namespace quillmere::fuzz {

// A D-Bus link inside the fuzzer, Qt's end on one side as the application has
// it and libdbus on the other, which answers each call with a reply that the
// input makes: of a signature near the one expected, with values of any
// size. So the reply reaches the code under test as Qt demarshals one from
// the bus, with every mismatch of types a real sender can make.
class DBusPeer final {
public:
    // The one link of the process, with the Qt application it needs, made at the first call.
    static DBusPeer& instance();

    DBusPeer();
    ~DBusPeer();
    DBusPeer(const DBusPeer&) = delete;
    DBusPeer& operator=(const DBusPeer&) = delete;

    // A reply as Qt hands it over; its signature is `expected`, or near it.
    QDBusMessage reply(const std::string& expected, FuzzedDataProvider& input);
    // A call of member as Qt hands it to an object; its signature is
    // `expected`, or near it.
    QDBusMessage call(const std::string& member, const std::string& expected,
                      FuzzedDataProvider& input);

private:
    // The body the input makes, after the message's header.
    void appendBody(DBusMessage* message, const std::string& expected, FuzzedDataProvider& input);

    QDBusServer server_;
    std::unique_ptr<QDBusConnection> qt_;
    DBusConnection* peer_ = nullptr;
    std::unique_ptr<QDBusVirtualObject> catcher_;
};

} // namespace quillmere::fuzz
